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

// Shown in the view's place when a page cannot be shown at all.
const char16_t kPageFailed[] = u"页面无法显示。\n请重新打开此页面。";

// Pages' scripts run in the main world; the bridge lives in this isolated one, sharing only the DOM,
// so no page script can reach C++.
constexpr quint32 kBridgeWorld = QWebEngineScript::ApplicationWorld;

// The bridge script, run when a skin page's document is ready. It listens on the document in the
// bubble phase, so the page's own handlers (a row click writing "seq") have run when the event and
// the snapshot of bound values are sent. Only what the learner did acts: a click or a choice that a
// script made up (el.click(), dispatchEvent) runs no handler; it only brings the bound values up to date.
// A trusted click is not enough: the engine marks as trusted the click it sends to a label's control,
// also when a script clicked the label. A click acts only as the end of the learner's own press: the
// release of the mouse inside the clicked element (or on a label of it), or Enter or Space on it, in the
// same task that dispatches the click, and each element at most once per press.
const char kBridgeScript[] = R"JS(
(function () {
  'use strict';
  if (location.protocol !== 'skin:' || window.__velmoraHost) return;
  var host = { cfg: null, bridge: null, queue: [], pushed: false };
  window.__velmoraHost = host;

  function isRadio(el) { return el.tagName === 'INPUT' && String(el.type).toLowerCase() === 'radio'; }
  function radioGroup(name) {
    return Array.prototype.filter.call(document.getElementsByTagName('input'), function (el) {
      return isRadio(el) && (el.name === name || el.getAttribute('id') === name);
    });
  }
  function values() {
    var out = {};
    if (!host.cfg) return out;
    host.cfg.bound.forEach(function (b) {
      if (b.kind === 'radio') {
        var group = radioGroup(b.id);
        if (!group.length) return;
        var index = -1;
        for (var i = 0; i < group.length; ++i) if (group[i].checked) { index = i; break; }
        out[b.id] = index;
        return;
      }
      var el = document.getElementById(b.id);
      if (!el) return;
      if (b.kind === 'check') out[b.id] = !!el.checked;
      else if (b.kind === 'inner') out[b.id] = el.innerText;
      else out[b.id] = (el.value === undefined || el.value === null) ? '' : String(el.value);
    });
    return out;
  }
  function describe(el) {
    return { id: el.getAttribute('id'), cls: el.getAttribute('class') || '', tag: el.tagName };
  }
  function send(args) {
    if (host.bridge) host.bridge[args[0]].apply(host.bridge, args.slice(1));
    else host.queue.push(args);
  }
  function sendEvent(kind, key, el) { send(['pageEvent', kind, key, describe(el), values()]); }

  // The learner's last press: the element it ended on, and the elements whose click it has already made
  // act. It lasts until the engine's next task: the click a press makes is dispatched in the same one.
  // A key stroke is one press from its key-down to its key-up, whichever of them the engine clicks on; it
  // counts only on the element that had the focus when the key went down, so a script that moves the focus
  // while the key is down does not pass the learner's key on to another button.
  var press = null, keyPress = null;
  function arm(p) {
    press = p;
    setTimeout(function () { if (press === p) press = null; }, 0);
  }
  function activates(ev) { return ev.key === 'Enter' || ev.key === ' ' || ev.key === 'Spacebar'; }
  function trustedElement(ev) { return ev.isTrusted && ev.target && ev.target.nodeType === 1; }
  window.addEventListener('mouseup', function (ev) {
    if (trustedElement(ev)) arm({ target: ev.target, acted: [] });
  }, true);
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (ev) {
      if (!trustedElement(ev) || !activates(ev)) return;
      if (type === 'keydown') keyPress = { target: ev.target, acted: [] };
      if (keyPress && keyPress.target === ev.target) arm(keyPress);
      else press = null;
    }, true);
  });
  function isLearnersClick(ev) {
    var el = ev.target;
    if (!ev.isTrusted || !press || !el || el.nodeType !== 1 || press.acted.indexOf(el) >= 0) return false;
    var label = press.target.closest ? press.target.closest('label') : null;
    if (!el.contains(press.target) && !(label && label.control === el)) return false;
    press.acted.push(el);
    return true;
  }

  document.addEventListener('click', function (ev) {
    if (!host.cfg || !isLearnersClick(ev)) return;
    var idEl = null, clsEl = null, cls = null;
    for (var el = ev.target; el && el.nodeType === 1; el = el.parentElement) {
      var id = el.getAttribute('id');
      if (!idEl && id !== null && host.cfg.ids.indexOf(id) >= 0) idEl = el;
      if (!clsEl && el.classList) {
        for (var i = 0; i < el.classList.length; ++i) {
          if (host.cfg.classes.indexOf(el.classList[i]) >= 0) { clsEl = el; cls = el.classList[i]; break; }
        }
      }
    }
    if (idEl) sendEvent('click', idEl.getAttribute('id'), idEl);
    if (clsEl) sendEvent('class', cls, clsEl);
  }, false);
  document.addEventListener('change', function (ev) {
    if (!host.cfg) return;
    var el = ev.target;
    var id = el && el.getAttribute ? el.getAttribute('id') : null;
    if (ev.isTrusted && el && el.tagName === 'SELECT' && id !== null && host.cfg.selects.indexOf(id) >= 0)
      sendEvent('change', id, el);
    else send(['valuesChanged', values()]);
  }, false);
  document.addEventListener('input', function () {
    if (host.cfg) send(['valuesChanged', values()]);
  }, false);

  host.push = function (vals) {
    if (!host.cfg) return;
    host.cfg.bound.forEach(function (b) {
      if (!(b.id in vals)) return;
      var v = vals[b.id];
      if (b.kind === 'radio') {
        radioGroup(b.id).forEach(function (el, i) { el.checked = (i === v); });
        return;
      }
      var el = document.getElementById(b.id);
      if (!el) return;
      if (b.kind === 'check') el.checked = !!v;
      else if (b.kind === 'inner') el.innerText = v;
      else el.value = v;
    });
  };
  // Called by the host once the document has loaded: 1 when this document is new (values pushed),
  // 2 when it was already connected (a same-document navigation; the page keeps what it shows).
  host.load = function (cfg, vals) {
    host.cfg = cfg;
    if (host.pushed) return 2;
    host.pushed = true;
    host.push(vals);
    return 1;
  };

  // The host may have asked for the set-up before this script ran: announcing ourselves makes it ask
  // again, whatever the order.
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host.bridge = channel.objects.host;
    var queued = host.queue;
    host.queue = [];
    queued.forEach(send);
    host.bridge.announce();
  });
})();
)JS";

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
};

const QString& bridgeScriptSource() {
    static const QString source = [] {
        QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QByteArray channelJs;
        if (f.open(QIODevice::ReadOnly))
            channelJs = f.readAll();
        return QString::fromUtf8(channelJs) + QString::fromUtf8(kBridgeScript);
    }();
    return source;
}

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
    void pageEvent(const QString& kind, const QString& key, const QJsonObject& element,
                   const QJsonObject& values) {
        m_host->onPageEvent(kind, key, element, values);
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
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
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
    m_view->page()->load(url);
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

static QString toJson(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void PageHost::pushToPage() {
    m_mirror = memberValues();
    if (m_loaded)
        m_view->page()->runJavaScript(
            QStringLiteral("window.__velmoraHost && window.__velmoraHost.push(%1)").arg(toJson(m_mirror)),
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
    const QString script = QStringLiteral("window.__velmoraHost ? window.__velmoraHost.load(%1, %2) : 0")
                               .arg(toJson(configuration()), toJson(values));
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

void PageHost::onPageEvent(const QString& kind, const QString& key, const QJsonObject& element,
                           const QJsonObject& values) {
    onValues(values);
    const QHash<QString, Handler>* map = kind == QLatin1String("click")    ? &m_clickIds
                                         : kind == QLatin1String("class")  ? &m_clickClasses
                                         : kind == QLatin1String("change") ? &m_selectChanges
                                                                           : nullptr;
    if (!map || !map->contains(key))
        return;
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

void PageHost::watchFocusProxy() {
    // The view hands keyboard focus to an inner widget that can change when the page's renderer does.
    if (QWidget* proxy = m_view->focusProxy())
        proxy->installEventFilter(this);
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
    return QWidget::eventFilter(watched, event);
}

void PageHost::resizeEvent(QResizeEvent* event) {
    m_view->setGeometry(rect());
    m_failure->setGeometry(rect());
    QWidget::resizeEvent(event);
}

#include "pagehost.moc"
