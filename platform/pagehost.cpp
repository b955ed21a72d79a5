// The page host: a browser view confined to the skin folder, with a bridge carrying events and bound
// values between the page and C++.
#include "platform/pagehost.h"

#include "platform/skinscheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QQuickWidget>
#include <QResizeEvent>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>
#include <utility>

namespace {

// How long a loaded document may take to announce its bridge before it is loaded again; doubled for each
// reload in a row, so a slow machine gets there in the end.
constexpr int kBridgeWaitMs = 15000;

// Loads in a row that a page's renderer may end before the host stops loading that page again.
constexpr int kRendererRestarts = 3;

// How long the release of a key waits for the press that would make it the desktop's repeat of a held key.
// The desktop sends both at once; a press that comes later than this is still taken as the repeat it is,
// only after the page had the release.
constexpr int kRepeatWaitMs = 60;

// Documents whose last acting press the host remembers.
constexpr size_t kRememberedDocuments = 8;

// Shown in the view's place when a page cannot be shown at all.
const char16_t kPageFailed[] = u"页面无法显示。\n请重新打开此页面。";

// Pages' scripts run in the main world; the bridge lives in this isolated one, sharing only the DOM,
// so no page script can reach C++.
constexpr quint32 kBridgeWorld = QWebEngineScript::ApplicationWorld;

// Lets the engine fetch nothing but the skin folder (and blank pages).
class SkinOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (scheme != QLatin1String(skinscheme::schemeName()) && scheme != QLatin1String("about") &&
            scheme != QLatin1String("data"))
            info.block(true);
    }
};

// Refuses every navigation away from the skin folder, whoever asks for it (the program, a link, a
// script).
class HostPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (url.scheme().compare(QLatin1String(skinscheme::schemeName()), Qt::CaseInsensitive) == 0)
            return skinscheme::fileFor(url).has_value();
        return url == QUrl(QStringLiteral("about:blank"));
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    // The engine's own script boxes are never shown: a box nobody answers would hold the program, and a
    // page's question is no question of the program's. The engine asks the same confirm whether to leave a
    // page whose "beforeunload" handler objects: the program's navigation and close go on.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return true; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
};

const QString& bridgeScriptSource() {
    static const QString source = [] {
        QByteArray source;
        // The channel's own script first: the bridge talks through it. Both are run when a skin page's
        // document is made.
        for (const char* name : {":/qtwebchannel/qwebchannel.js", ":/velmora/pagebridge.js"}) {
            QFile f(QString::fromLatin1(name));
            if (f.open(QIODevice::ReadOnly))
                source += f.readAll() + '\n';
            else
                qWarning("page host: the page bridge's script %s is missing", name);
        }
        return QString::fromUtf8(source);
    }();
    return source;
}

QString toJson(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A call of the bridge's `method` in its world, whose result is 0 when the bridge has not run there. The
// bridge is the world's window's own property: an element of the page that bears its name is not.
QString bridgeCall(const QString& method) {
    return QStringLiteral("(function(d){return d?d.value.%1:0;})"
                          "(Object.getOwnPropertyDescriptor(window,'__velmoraHost'))")
        .arg(method);
}

// The script that hands a document the host's event map and values when the document is made.
constexpr char kStartScript[] = "velmora-start";

// The keys a page that reserves them never acts on: F1 to F12 and anything pressed with Ctrl. They still
// reach the application's key relay, which sees every press before any widget.
bool isReservedKey(const QKeyEvent* ke) {
    return (ke->key() >= Qt::Key_F1 && ke->key() <= Qt::Key_F12) || (ke->modifiers() & Qt::ControlModifier);
}

} // namespace

// The object the page's bridge script talks to.
class PageBridge : public QObject {
    Q_OBJECT
public:
    explicit PageBridge(PageHost* host) : QObject(host), m_host(host) {}

public slots:
    void pageEvent(const QString& document, int press, const QJsonArray& events, const QJsonObject& values) {
        m_host->onPageEvent(document, press, events, values);
    }
    void valuesChanged(const QJsonObject& values) { m_host->onValues(values); }
    void announce() { m_host->bindPage(); }

private:
    PageHost* m_host;
};

QWebEngineProfile* PageHost::profile() {
    static QPointer<QWebEngineProfile> shared;
    if (!shared) {
        skinscheme::registerScheme();
        setPageEngineSwitches();
        shared = new QWebEngineProfile(qApp); // no storage name: nothing is kept on disk
        shared->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        shared->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        shared->installUrlSchemeHandler(skinscheme::schemeName(), new skinscheme::Handler(shared));
        shared->setUrlRequestInterceptor(new SkinOnlyInterceptor(shared));
        QWebEngineSettings* s = shared->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        // A page loading under the one shown must not take the keys: pages take the focus when they are
        // shown or clicked.
        s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    }
    return shared;
}

// Draws a scene that the learner cannot see off screen, once the event at hand is done.
static void drawHiddenScene(QQuickWidget* scene) {
    QTimer::singleShot(0, scene, [scene] {
        if (!scene->isVisible())
            scene->grabFramebuffer();
    });
}

bool PageHost::isReturnedKey(const QObject* target) {
    return qobject_cast<const PageHost*>(target) != nullptr;
}

PageHost::PageHost(QWidget* parent) : QWidget(parent) {
    m_view = new QWebEngineView(this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* page = new HostPage(profile(), m_view);
    m_view->setPage(page);

    QWebEngineScript script;
    script.setName(QStringLiteral("velmora-bridge"));
    script.setSourceCode(bridgeScriptSource());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(kBridgeWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("host"), new PageBridge(this));
    page->setWebChannel(m_channel, kBridgeWorld);

    connect(page, &QWebEnginePage::loadStarted, this, &PageHost::onLoadStarted);
    // A shown page is laid out again after each piece of its document the engine receives, and each
    // layout of a list of many thousand rows costs as much as the whole list: a large document is
    // loaded with the view hidden and laid out once, when it has all arrived. The engine reports each
    // navigation's end with its URL, so a load cut short by another one does not show the view early.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            if (skinscheme::isLargeDocument(info.url())) {
                // Its garbage is collected when a small page replaces it, whether it arrived whole or not.
                m_largeShown = true;
                m_heldFor = info.url();
                holdView(true);
            }
        } else if (info.url() == m_heldFor) {
            m_heldFor.clear();
            holdView(false);
        }
    });
    connect(page, &QWebEnginePage::loadFinished, this, &PageHost::onLoadFinished);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &PageHost::onRendererGone);
    m_view->installEventFilter(this);
    setFocusProxy(m_view);

    // Drawn by the program itself: it shows when no renderer can.
    m_failure = new QLabel(QString::fromUtf16(kPageFailed), this);
    m_failure->setObjectName(QStringLiteral("pageFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->setAutoFillBackground(true);
    QPalette failurePalette = m_failure->palette();
    failurePalette.setColor(QPalette::Window, Qt::white);
    failurePalette.setColor(QPalette::WindowText, QColor(64, 64, 64));
    m_failure->setPalette(failurePalette);
    QFont failureFont = m_failure->font();
    failureFont.setPixelSize(16);
    m_failure->setFont(failureFont);
    m_failure->hide();
    m_bridgeWatch.setSingleShot(true);
    connect(&m_bridgeWatch, &QTimer::timeout, this, &PageHost::reloadSilentPage);
    m_releaseWait.setSingleShot(true);
    m_releaseWait.setInterval(kRepeatWaitMs);
    connect(&m_releaseWait, &QTimer::timeout, this, &PageHost::releaseHeldKey);
}

PageHost::~PageHost() {
    // The engine answers pending set-up requests while its page goes: let it go while this host is whole.
    m_bridgeWatch.stop();
    // Pending requests are answered with nothing while the view goes: they find no view to act on.
    delete std::exchange(m_view, nullptr);
}

bool PageHost::navigate(const QString& pathOrUrl) {
    if (pathOrUrl.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) {
        load(QUrl(QStringLiteral("about:blank")));
        return true;
    }
    std::optional<QString> rel = skinscheme::relativeNameOf(pathOrUrl);
    if (!rel) {
        qWarning("page host: refused to open %s (not in the skin folder)", qUtf8Printable(pathOrUrl));
        return false;
    }
    // The document shown now is on its way out: nothing is bound until the new one has loaded.
    m_loaded = false;
    m_finished = false;
    load(skinscheme::urlFor(*rel));
    return true;
}

// By value: the url may be the noted page, which is forgotten before the load starts.
void PageHost::load(QUrl url) {
    if (m_loadWhenShown && isHidden()) {
        m_pendingUrl = url;
        m_loaded = false;
        return;
    }
    m_pendingUrl.clear();
    m_askedUrl = url;
    showFailure(false);
    giveStartValues();
    m_view->page()->load(url);
}

void PageHost::giveStartValues() {
    // The bridge puts these into the new document as soon as it has been read, before the engine draws it
    // whole: the page never shows its own defaults first and the host's values a moment later. The host
    // still binds the document once it has loaded, with the members of that moment.
    QWebEngineScriptCollection& scripts = m_view->page()->scripts();
    for (const QWebEngineScript& old : scripts.find(QLatin1String(kStartScript)))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(QLatin1String(kStartScript));
    script.setSourceCode(QStringLiteral("window.__velmoraStart = {cfg: %1, vals: %2};")
                             .arg(toJson(configuration()), toJson(memberValues())));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(kBridgeWorld);
    script.setRunsOnSubFrames(false);
    scripts.insert(script);
}

void PageHost::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (!visible && m_releaseWhenHidden)
        releaseHiddenDocument();
    // Loaded once the caller is done: a handler that shows the page and then navigates it at once
    // loads only the page it asked for.
    if (visible && !m_pendingUrl.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (!m_pendingUrl.isEmpty() && !isHidden())
                load(m_pendingUrl);
        });
}

QUrl PageHost::url() const {
    return m_pendingUrl.isEmpty() ? m_view->page()->url() : m_pendingUrl;
}

QUrl PageHost::requestedUrl() const {
    if (!m_pendingUrl.isEmpty())
        return m_pendingUrl;
    return m_askedUrl.isEmpty() ? m_view->page()->requestedUrl() : m_askedUrl;
}

void PageHost::onClick(const QString& id, Handler handler) {
    m_clickIds.insert(id, std::move(handler));
}

void PageHost::onClassClick(const QString& className, Handler handler) {
    m_clickClasses.insert(className, std::move(handler));
}

void PageHost::onSelectChange(const QString& id, Handler handler) {
    m_selectChanges.insert(id, std::move(handler));
}

void PageHost::bindText(const QString& id, QString* member) {
    m_bindings.push_back({id, Kind::Text, member});
}

void PageHost::bindInnerText(const QString& id, QString* member) {
    m_bindings.push_back({id, Kind::InnerText, member});
}

void PageHost::bindInt(const QString& id, int* member) {
    m_bindings.push_back({id, Kind::Int, member});
}

void PageHost::bindCheck(const QString& id, bool* member) {
    m_bindings.push_back({id, Kind::Check, member});
}

void PageHost::bindCheck(const QString& id, int* member) {
    m_bindings.push_back({id, Kind::CheckInt, member});
}

void PageHost::bindRadio(const QString& name, int* member) {
    m_bindings.push_back({name, Kind::Radio, member});
}

void PageHost::bindSelect(const QString& id, QString* member) {
    m_bindings.push_back({id, Kind::Select, member});
}

QJsonObject PageHost::memberValues() const {
    QJsonObject values;
    for (const Binding& b : m_bindings) {
        switch (b.kind) {
        case Kind::Text:
        case Kind::InnerText:
        case Kind::Select:
            values.insert(b.id, *static_cast<QString*>(b.member));
            break;
        case Kind::Int:
            values.insert(b.id, QString::number(*static_cast<int*>(b.member)));
            break;
        case Kind::Check:
            values.insert(b.id, *static_cast<bool*>(b.member));
            break;
        case Kind::CheckInt:
            values.insert(b.id, *static_cast<int*>(b.member) != 0);
            break;
        case Kind::Radio:
            values.insert(b.id, *static_cast<int*>(b.member));
            break;
        }
    }
    return values;
}

QJsonObject PageHost::configuration() const {
    auto keys = [](const QHash<QString, Handler>& map) {
        QJsonArray a;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            a.append(it.key());
        return a;
    };
    QJsonArray bound;
    for (const Binding& b : m_bindings) {
        static const char* const kinds[] = {"text", "inner", "int", "check", "radio", "select", "check"};
        bound.append(QJsonObject{{QStringLiteral("id"), b.id},
                                 {QStringLiteral("kind"), QLatin1String(kinds[static_cast<int>(b.kind)])}});
    }
    return QJsonObject{{QStringLiteral("ids"), keys(m_clickIds)},
                       {QStringLiteral("classes"), keys(m_clickClasses)},
                       {QStringLiteral("selects"), keys(m_selectChanges)},
                       {QStringLiteral("bound"), bound}};
}

QString htmlEscaped(const QString& value) {
    // Single quotes too: the course's pages quote attributes either way.
    return value.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

void PageHost::pushToPage() {
    m_mirror = memberValues();
    if (m_loaded)
        m_view->page()->runJavaScript(bridgeCall(QStringLiteral("push(%1)").arg(toJson(m_mirror))),
                                      kBridgeWorld);
}

bool PageHost::readFromPage() {
    bool allOk = true;
    for (const Binding& b : m_bindings) {
        auto it = m_mirror.constFind(b.id);
        if (it == m_mirror.constEnd())
            continue;
        switch (b.kind) {
        case Kind::Text:
        case Kind::InnerText:
        case Kind::Select:
            *static_cast<QString*>(b.member) = it->toString();
            break;
        case Kind::Int: {
            bool ok = false;
            int n = it->toString().trimmed().toInt(&ok, 10);
            if (ok)
                *static_cast<int*>(b.member) = n;
            else
                allOk = false;
            break;
        }
        case Kind::Check:
            *static_cast<bool*>(b.member) = it->toBool();
            break;
        case Kind::CheckInt:
            *static_cast<int*>(b.member) = it->toBool() ? 1 : 0;
            break;
        case Kind::Radio:
            *static_cast<int*>(b.member) = it->toInt(-1);
            break;
        }
    }
    return allOk;
}

void PageHost::endDialog(bool ok) {
    if (ok)
        readFromPage();
    hide();
}

void PageHost::holdView(bool hold) {
    if (!m_view || hold == m_view->isHidden())
        return;
    if (hold) {
        m_heldViewHadFocus = m_view->hasFocus() || (m_view->focusProxy() && m_view->focusProxy()->hasFocus());
        m_view->hide();
        setCursor(Qt::BusyCursor);
        return;
    }
    m_view->show();
    unsetCursor();
    if (std::exchange(m_heldViewHadFocus, false))
        m_view->setFocus();
}

void PageHost::onLoadStarted() {
    m_loaded = false;
    m_finished = false;
    m_bridgeStarted = false;
    m_bridgeWatch.stop();
}

void PageHost::onLoadFinished(bool ok) {
    watchFocusProxy();
    // A large document replaced by a small one (the blank page it was let go for, or another page) leaves
    // its garbage to collect; one replaced by another large one is collected as that one is built.
    if (ok) {
        const bool wasLarge = std::exchange(m_largeShown, skinscheme::isLargeDocument(m_view->page()->url()));
        if (wasLarge && !m_largeShown)
            collectReleasedDocument();
    }
    // The blank page a hidden host's document was let go for: the host stands for the page noted.
    if (!m_pendingUrl.isEmpty())
        return;
    m_finished = true;
    const bool skinPage =
        url().scheme().compare(QLatin1String(skinscheme::schemeName()), Qt::CaseInsensitive) == 0;
    if (!ok || !skinPage) {
        // No bridge runs there: blank pages, and loads cut short by another navigation.
        m_silentReloads = 0;
        emit pageLoaded(false);
        return;
    }
    bindPage();
    if (!m_loaded)
        m_bridgeWatch.start(kBridgeWaitMs << std::min(m_silentReloads, 3));
}

void PageHost::bindPage() {
    const QJsonObject values = memberValues();
    const QString script =
        bridgeCall(QStringLiteral("load(%1,%2)").arg(toJson(configuration()), toJson(values)));
    QPointer<PageHost> self(this);
    m_view->page()->runJavaScript(script, kBridgeWorld, [self, values](const QVariant& result) {
        if (!self)
            return;
        // 0: the bridge script has not run yet; it announces itself when it has.
        const int state = result.toInt();
        if (state == 1)
            self->m_mirror = values;
        if (state == 0 && self->m_finished && !self->m_bridgeStarted && self->m_view) {
            // The document has loaded and its bridge script has not run: in a renderer process that
            // other pages share, the engine sometimes leaves the page's own scripts out of a later
            // document. The bridge is started from here, once per document; it announces itself.
            self->m_bridgeStarted = true;
            self->m_view->page()->runJavaScript(bridgeScriptSource(), kBridgeWorld);
        }
        if (state == 0 || !self->m_finished || self->m_loaded)
            return;
        self->m_loaded = true;
        self->m_silentReloads = 0;
        self->m_rendererRestarts = 0;
        self->m_bridgeWatch.stop();
        emit self->pageLoaded(true);
    });
}

void PageHost::onRendererGone() {
    if (!m_view) // the host is going
        return;
    // The document went with its renderer, and with it the end of any load the view was held for: the
    // view comes back at once, and the page the host last asked for loads again in a new renderer.
    m_heldFor.clear();
    holdView(false);
    m_loaded = false;
    m_finished = false;
    m_bridgeWatch.stop();
    if (m_rendererRestarts >= kRendererRestarts) {
        // A page that takes its renderer down each time it loads is not loaded again and again: the
        // failed load is reported, and the next navigation starts afresh.
        qWarning("page host: the renderer of %s keeps ending; not loading it again",
                 qUtf8Printable(requestedUrl().toString()));
        m_rendererRestarts = 0;
        // What the dead renderer leaves in the view is not the page: the learner sees why instead.
        showFailure(true);
        emit pageLoaded(false);
        return;
    }
    ++m_rendererRestarts;
    // Not from inside the engine's report of the renderer's end.
    QTimer::singleShot(0, this, [this] {
        const QUrl url = requestedUrl();
        if (!url.isEmpty() && m_pendingUrl.isEmpty())
            m_view->page()->load(url);
    });
}

void PageHost::showFailure(bool failed) {
    if (!m_failure || failed != m_failure->isHidden())
        return;
    if (failed) {
        m_view->hide();
        m_failure->setGeometry(rect());
        m_failure->show();
        m_failure->raise();
        return;
    }
    m_failure->hide();
    m_view->show();
}

void PageHost::reloadSilentPage() {
    // The document loaded but its bridge never announced itself: without it every click is lost.
    qWarning("page host: %s loaded without its bridge; loading it again", qUtf8Printable(url().toString()));
    ++m_silentReloads;
    m_view->page()->triggerAction(QWebEnginePage::Reload);
}

void PageHost::onValues(const QJsonObject& values) {
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_mirror.insert(it.key(), it.value());
}

void PageHost::onPageEvent(const QString& document, int press, const QJsonArray& events,
                           const QJsonObject& values) {
    onValues(values);
    // The page's bridge sends each of the learner's presses once; the host holds to that whatever reaches
    // it: a press acts once, and never after a later one of its document. The last few documents are
    // remembered, for what a document that has gone still had on its way.
    auto seen = std::find_if(m_lastPresses.begin(), m_lastPresses.end(),
                             [&](const std::pair<QString, int>& p) { return p.first == document; });
    if (seen != m_lastPresses.end() && press <= seen->second)
        return;
    if (seen != m_lastPresses.end())
        m_lastPresses.erase(seen);
    else if (m_lastPresses.size() >= kRememberedDocuments)
        m_lastPresses.pop_back();
    m_lastPresses.insert(m_lastPresses.begin(), {document, press});
    for (const QJsonValue& v : events) {
        const QJsonObject event = v.toObject();
        const QString kind = event.value(QStringLiteral("kind")).toString();
        const QString key = event.value(QStringLiteral("key")).toString();
        const QHash<QString, Handler>* map = kind == QLatin1String("click")    ? &m_clickIds
                                             : kind == QLatin1String("class")  ? &m_clickClasses
                                             : kind == QLatin1String("change") ? &m_selectChanges
                                                                               : nullptr;
        if (!map || !map->contains(key))
            continue;
        const QJsonObject element = event.value(QStringLiteral("element")).toObject();
        PageElement e;
        const QJsonValue id = element.value(QStringLiteral("id"));
        e.hasId = id.isString();
        e.id = id.toString();
        e.className = element.value(QStringLiteral("cls")).toString();
        e.tagName = element.value(QStringLiteral("tag")).toString();
        // Run outside the bridge's message delivery: a handler may open a modal box or replace this page.
        Handler h = map->value(key);
        QTimer::singleShot(0, this, [h, e] { h(e); });
    }
}

void PageHost::watchFocusProxy() {
    // The view hands keyboard focus to an inner widget that can change when the page's renderer does.
    if (QWidget* proxy = m_view->focusProxy())
        proxy->installEventFilter(this);
}

// A key held down on X11 reaches the program as a stream of presses, each after a release: the desktop's
// repeat. Qt marks such a pair as repeated only when the press has already arrived as it reads the release,
// which an idle program often does first; the engine then takes each pair as a new stroke, and Space or
// Enter on a page's button clicks it again and again. The desktop gives both events of its repeat one time
// stamp, which no learner's release and next press share: a release waits here for a moment, and a press of
// the same key with the same time stamp makes it a repeat, as the engine takes it (no release, a repeated
// press). Any other input first lets the waiting release through, as does the end of the wait.
bool PageHost::heldKeyFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const auto repeats = [&](const KeyRelease& r) {
            return r.event && r.target == watched && r.event->key() == ke->key() &&
                   r.event->nativeScanCode() == ke->nativeScanCode() &&
                   r.event->timestamp() == ke->timestamp();
        };
        if (ke->isAutoRepeat() || (!repeats(m_heldRelease) && !repeats(m_lastRelease))) {
            releaseHeldKey();
            m_lastRelease = {};
            return false;
        }
        m_releaseWait.stop();
        m_heldRelease = {};
        m_lastRelease = {};
        QKeyEvent repeat(QEvent::KeyPress, ke->key(), ke->modifiers(), ke->nativeScanCode(),
                         ke->nativeVirtualKey(), ke->nativeModifiers(), ke->text(), true, ke->count(),
                         ke->device());
        repeat.setTimestamp(ke->timestamp());
        watched->event(&repeat);
        ke->setAccepted(repeat.isAccepted());
        return true;
    }
    case QEvent::KeyRelease: {
        releaseHeldKey();
        auto* ke = static_cast<QKeyEvent*>(event);
        // A release without a time stamp (made by the program itself) is never a repeat's.
        if (ke->isAutoRepeat() || ke->timestamp() == 0)
            return false;
        m_heldRelease = {watched, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(ke->clone()))};
        m_releaseWait.start();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusOut:
    case QEvent::Hide:
        releaseHeldKey();
        return false;
    default:
        return false;
    }
}

void PageHost::releaseHeldKey() {
    m_releaseWait.stop();
    KeyRelease held = std::move(m_heldRelease);
    m_heldRelease = {};
    if (!held.event || !held.target)
        return;
    held.target->event(held.event.get());
    m_lastRelease = std::move(held);
}

bool PageHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, &PageHost::watchFocusProxy);
    // A frame the engine finishes for a view that has just been hidden is never taken, as a hidden view
    // draws nothing, and the engine's compositor then wakes sixty times a second, waiting for it to be
    // taken, until the view is shown again. The inner widget's frame timer still fires for that frame: the
    // hidden scene is then drawn once off screen, which takes it.
    if (event->type() == QEvent::Timer && !m_view->isVisible())
        if (auto* scene = qobject_cast<QQuickWidget*>(watched))
            drawHiddenScene(scene);
    // A navigation may put a new inner widget in the view's place. One that arrives while the page is
    // hidden has never been drawn, so its frame timer never runs, and the compositor waits for its first
    // frame in the same way: it is drawn once off screen, after which its timer runs as any other's.
    if (watched == m_view && event->type() == QEvent::ChildPolished)
        if (auto* scene = qobject_cast<QQuickWidget*>(static_cast<QChildEvent*>(event)->child())) {
            scene->installEventFilter(this);
            if (!m_view->isVisible())
                drawHiddenScene(scene);
        }
    if (m_bReserveKeys && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        if (watched != m_view && isReservedKey(static_cast<QKeyEvent*>(event)))
            return true; // the engine neither prepares an editing command nor acts on the key
    }
    if (m_view && watched != m_view && watched == m_view->focusProxy() && heldKeyFilter(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void PageHost::resizeEvent(QResizeEvent* event) {
    m_view->setGeometry(rect());
    m_failure->setGeometry(rect());
    QWidget::resizeEvent(event);
}

#include "pagehost.moc"
