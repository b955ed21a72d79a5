// Helpers for tests that drive real pages.
#include "tests/shell/pagetest.h"

#include "platform/pagehost.h"
#include "tests/common/testsupport.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWindow>
#include <cstdlib>

namespace pagetest {

QByteArray picture(QSize size, QColor colour, const char* format) {
    return testsupport::solidPicture(size, colour, format);
}

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitLoaded(PageHost& host, int timeoutMs) {
    QSignalSpy spy(&host, &PageHost::pageLoaded);
    if (!spy.wait(timeoutMs))
        return false;
    return spy.last().at(0).toBool();
}

bool load(PageHost& host, const QString& pathOrUrl, int timeoutMs) {
    QSignalSpy spy(&host, &PageHost::pageLoaded);
    if (!host.navigate(pathOrUrl))
        return false;
    if (!spy.wait(timeoutMs))
        return false;
    return spy.last().at(0).toBool();
}

bool loadsAfter(PageHost& host, const std::function<void()>& action, int timeoutMs) {
    QSignalSpy spy(&host, &PageHost::pageLoaded);
    action();
    return waitUntil(
        [&] {
            for (const QList<QVariant>& signal : spy)
                if (signal.at(0).toBool())
                    return host.isLoaded();
            return false;
        },
        timeoutMs);
}

static QVariant runIn(PageHost& host, quint32 world, const QString& script, int timeoutMs) {
    QVariant result;
    bool done = false;
    QEventLoop loop;
    host.view()->page()->runJavaScript(script, world, [&](const QVariant& v) {
        result = v;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    return result;
}

QVariant js(PageHost& host, const QString& script, int timeoutMs) {
    return runIn(host, QWebEngineScript::MainWorld, script, timeoutMs);
}

// Waits until the page has drawn a frame since the call: the second animation frame from now starts
// after the first one was drawn. Run in a world of the helper's own, out of the page's sight.
static bool frameDrawn(PageHost& host, int timeoutMs) {
    static int serial = 0;
    const int n = ++serial;
    runIn(host, QWebEngineScript::UserWorld,
          QStringLiteral("requestAnimationFrame(function(){requestAnimationFrame(function(){"
                         "window.__pagetestFrame=%1;});});")
              .arg(n),
          timeoutMs);
    return waitUntil(
        [&] {
            return runIn(host, QWebEngineScript::UserWorld, QStringLiteral("window.__pagetestFrame"),
                         timeoutMs)
                       .toInt() == n;
        },
        timeoutMs);
}

QImage composed(QWidget* window) {
    QWindow* handle = window->windowHandle();
    return handle->screen()->grabWindow(handle->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool shown(PageHost& host, QPoint at, QColor colour, int timeoutMs) {
    if (!waitUntil([&] { return host.isLoaded(); }, timeoutMs) || !frameDrawn(host, timeoutMs))
        return false;
    const QPoint inWindow = host.mapTo(host.window(), at);
    const auto near = [&](QColor c) {
        return std::abs(c.red() - colour.red()) <= 12 && std::abs(c.green() - colour.green()) <= 12 &&
               std::abs(c.blue() - colour.blue()) <= 12;
    };
    return waitUntil([&] { return near(composed(host.window()).pixelColor(inWindow)); }, timeoutMs);
}

QPoint centreOf(PageHost& host, const QString& selector) {
    const QString script =
        QStringLiteral("(function(){var e=document.querySelector(%1);if(!e)return null;"
                       "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                       "if(r.width<=0||r.height<=0)return null;"
                       "return [Math.round(r.left+r.width/2),Math.round(r.top+r.height/2)];})()")
            .arg(QStringLiteral("'") + QString(selector).replace(QLatin1Char('\''), QStringLiteral("\\'")) +
                 QStringLiteral("'"));
    QVariantList p = js(host, script).toList();
    if (p.size() != 2)
        return QPoint(-1, -1);
    return QPoint(p[0].toInt(), p[1].toInt());
}

QWidget* inputWidget(PageHost& host) {
    QWidget* w = host.view()->focusProxy();
    return w ? w : host.view();
}

bool focus(PageHost& host, const QString& selector) {
    waitUntil([&] { return host.isLoaded(); }, 60000);
    // The learner's keys reach the page that has the keyboard.
    QWidget* input = inputWidget(host);
    input->activateWindow();
    input->setFocus(Qt::OtherFocusReason);
    if (!waitUntil([&] { return input->hasFocus(); }))
        return false;
    const QString element = QStringLiteral("document.querySelector('%1')").arg(selector);
    if (!js(host,
            QStringLiteral("(function(){var e=%1;if(!e)return false;var s=document.createElement('span');"
                           "s.tabIndex=0;s.id='__pagetestTab';e.parentNode.insertBefore(s,e);s.focus();"
                           "return document.activeElement===s;})()")
                .arg(element))
             .toBool())
        return false;
    QTest::keyClick(input, Qt::Key_Tab);
    const bool arrived = waitUntil(
        [&] { return js(host, QStringLiteral("document.activeElement===%1").arg(element)).toBool(); });
    js(host, QStringLiteral("document.getElementById('__pagetestTab').remove()"));
    return arrived;
}

bool choose(PageHost& host, const QString& selector, const QString& value) {
    if (!focus(host, selector))
        return false;
    const QString select = QStringLiteral("document.querySelector('%1')").arg(selector);
    const QVariantList at =
        js(host, QStringLiteral("(function(){var s=%1;if(!s)return null;var i=-1;"
                                "for(var k=0;k<s.options.length;++k)if(s.options[k].value==='%2')i=k;"
                                "return [s.selectedIndex,i,s.options.length];})()")
                     .arg(select, value))
            .toList();
    if (at.size() != 3 || at[1].toInt() < 0)
        return false;
    const int from = at[0].toInt(), to = at[1].toInt(), last = at[2].toInt() - 1;
    QWidget* w = inputWidget(host);
    // The first and the last option are one key away (a single change); others step there.
    if (to != from && (to == 0 || to == last))
        QTest::keyClick(w, to == 0 ? Qt::Key_Home : Qt::Key_End);
    else
        for (int i = from; i != to; i += to > from ? 1 : -1)
            QTest::keyClick(w, to > from ? Qt::Key_Down : Qt::Key_Up);
    return waitUntil([&] { return js(host, select + QStringLiteral(".selectedIndex")).toInt() == to; });
}

// Whether the page is drawn as it stays: the document, every picture and the fonts have arrived, and the
// page has been painted. An image input's picture is asked for once more, by a picture of the helper's
// own that the engine serves from the same request; it arrives (or fails) with the input's. A picture
// that failed has arrived too: the page is laid out without it for good.
static bool arrivedAndPainted(PageHost& host) {
    return runIn(host, QWebEngineScript::UserWorld,
                 QStringLiteral(
                     "(function(){if(document.readyState!=='complete'||document.fonts.status!=='loaded'||"
                     "!performance.getEntriesByType('paint').length)return false;"
                     "var asked=window.__pagetestPictures=window.__pagetestPictures||{};"
                     "var all=Array.prototype.slice.call(document.images);"
                     "document.querySelectorAll('input[type=image]').forEach(function(e){"
                     "if(!e.getAttribute('src'))return;if(!asked[e.src]){asked[e.src]=new Image();"
                     "asked[e.src].src=e.src;}all.push(asked[e.src]);});"
                     "return all.every(function(i){return i.complete;});})()"),
                 testsupport::kHangGuardMs)
        .toBool();
}

bool drawnWhole(PageHost& host) {
    return waitUntil([&] { return host.isLoaded() && arrivedAndPainted(host); }) &&
           frameDrawn(host, testsupport::kHangGuardMs);
}

bool click(PageHost& host, const QString& selector) {
    // A click on a page whose event map is not connected yet goes nowhere, as it would for the learner
    // on a page still loading. The learner clicks what the page shows, laid out with its pictures and
    // fonts: on a page loaded again, an image input gets its picture from the engine's cache only after
    // the document's load, and everything below it is higher by the picture's height until then. The
    // engine also drops clicks on a document it has not drawn yet (after a navigation within the skin
    // folder it keeps showing the previous one meanwhile), so the point is taken after a frame drawn once
    // all of it has arrived.
    if (!drawnWhole(host))
        return false;
    const QPoint at = centreOf(host, selector);
    if (at.x() < 0)
        return false;
    QTest::mouseClick(inputWidget(host), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

} // namespace pagetest
