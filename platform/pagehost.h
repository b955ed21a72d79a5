// A page of the skin folder in an embedded browser: navigation, click and change maps, bound values.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QWebEngineProfile;
class QWebEngineView;
class QWebChannel;

// The engine's switches the page host relies on; the engine reads them once, when the first profile is
// made. Inline, so that the start-up benchmark's bare browser program runs with them too.
// - Every page of the program shares one renderer process: they are all the program's own files, and a
//   process per page costs its start and its memory each.
// - That renderer keeps its priority while no page of it is on screen: a page is hidden while a large
//   document arrives, and the engine would otherwise lower the renderer's priority just when the learner
//   waits for it, so that on a busy machine the page takes many times longer to appear.
// - The script engine collects garbage when its heap fills up or when the program asks, not on the timer it
//   otherwise starts some seconds after any page changed: that collection ran in the first seconds of an
//   exam (whose start changes several pages) and woke every thread of the renderer while the learner only
//   read. The one page change that leaves much garbage, a large document let go while hidden
//   (PageHost::setReleaseWhenHidden), asks for the collection itself, through kPageCollectorName.
inline constexpr char kPageCollectorName[] = "velmoraCollect";
inline void setPageEngineSwitches() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--renderer-process-limit"))
        flags += " --renderer-process-limit=1";
    if (!flags.contains("--disable-renderer-backgrounding"))
        flags += " --disable-renderer-backgrounding";
    if (!flags.contains("--js-flags"))
        flags += QByteArray(" --js-flags=\"--no-memory-reducer --expose-gc-as=") + kPageCollectorName + '"';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// A value from the learning records, a status file or the catalogue as it is written into a generated
// page, as element text or as a quoted attribute value: it shows as written and is never read as markup.
// The course texts that pages show with their own formatting (chapter names, descriptions) go through
// courseMarkup() (platform/coursemarkup.h) instead, which keeps formatting only.
QString htmlEscaped(const QString& value);

// The element an event came from.
struct PageElement {
    QString id; // its id attribute (empty when it has none)
    bool hasId = false;
    QString className; // its class attribute
    QString tagName;   // upper case, as the document reports it
};

// Hosts one browser view. Pages come only from the skin folder (served through the skin: scheme);
// anything else is refused, so the bridge to C++ is never offered to another page.
//
// Events: a click on an element (or inside it) whose id is mapped calls that handler; a click inside an
// element of a mapped class calls the class handler, after the id handler; a change of a mapped select
// calls its handler. Handlers run on the user-interface thread, after the page's own scripts. Only the
// learner's own input acts, one press at most once, on the element it began and ended on (the bridge's
// script, platform/pagebridge.js, says how); what a page's script makes up acts never.
//
// Bound values: every event carries the page's current bound values, which the host keeps as a mirror,
// so readFromPage() is synchronous. pushToPage() sends the members to the page; a page that has not
// finished loading gets them when it has.
class PageHost : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(const PageElement&)>;

    explicit PageHost(QWidget* parent = nullptr);
    ~PageHost() override;

    // Starts loading a file of the skin folder, given as a plain path or a "file://" URL, or
    // "about:blank". Returns false, and leaves the current page, for anything else.
    bool navigate(const QString& pathOrUrl);
    // The page shown, or the one waiting to be shown (see setLoadWhenShown).
    QUrl url() const;
    // The page last asked for, loaded or not.
    QUrl requestedUrl() const;
    // True once the current document has loaded and its event map is connected.
    bool isLoaded() const { return m_loaded; }
    // Ctrl combinations and F1 to F12 never act in this page (they still reach the key relay, and so
    // the question's key hook). Off: the page uses them as any browser does (editing keys in inputs).
    void reserveKeys(bool on) { m_bReserveKeys = on; }
    // With `on`, navigate() on a hidden host only notes the page, which starts loading when the host is
    // shown: a page built at start-up costs nothing before the learner first sees it.
    void setLoadWhenShown(bool on) { m_loadWhenShown = on; }
    // With `on`, a large document is let go while the host is hidden, so that the renderer gives its memory
    // back; a show that no navigation follows loads it again.
    void setReleaseWhenHidden(bool on) { m_releaseWhenHidden = on; }
    void setVisible(bool visible) override;

    // Event map.
    void onClick(const QString& id, Handler handler);
    void onClassClick(const QString& className, Handler handler);
    void onSelectChange(const QString& id, Handler handler);
    // The same for member handlers in the program's form: they take the element and return a result.
    template <class T> void onClick(const QString& id, T* obj, int (T::*fn)(const PageElement*)) {
        onClick(id, [obj, fn](const PageElement& e) { (obj->*fn)(&e); });
    }
    template <class T> void onClassClick(const QString& className, T* obj, int (T::*fn)(const PageElement*)) {
        onClassClick(className, [obj, fn](const PageElement& e) { (obj->*fn)(&e); });
    }
    template <class T> void onSelectChange(const QString& id, T* obj, int (T::*fn)(const PageElement*)) {
        onSelectChange(id, [obj, fn](const PageElement& e) { (obj->*fn)(&e); });
    }

    // Data exchange with members the caller keeps alive as long as this host.
    void bindText(const QString& id, QString* member);      // an input's value
    void bindInnerText(const QString& id, QString* member); // an element's text
    void bindInt(const QString& id, int* member);           // an input's value as a decimal number
    void bindCheck(const QString& id, bool* member);        // a check box
    void bindCheck(const QString& id, int* member);         // a check box held as a number, 0 or not
    void bindRadio(const QString& name, int* member);       // index of the checked radio of a group, -1 none
    void bindSelect(const QString& id, QString* member);    // a select's value

    // Members -> page.
    void pushToPage();
    // Page -> members. Returns false when an integer field does not hold a number; that member is then
    // left as it was.
    bool readFromPage();

    // Ends the page as a dialog: reads the page on OK, then hides it.
    void endDialog(bool ok);

    QWebEngineView* view() const { return m_view; }

    // True when a key press was sent to a page host itself: the engine hands the keys its page did not
    // use back to the view's parent, after they reached the page's input widget (and the key relay).
    static bool isReturnedKey(const QObject* target);

    // The profile every page shares (created on first use).
    static QWebEngineProfile* profile();

signals:
    // The current document has loaded and its event map is connected (ok false: it failed to load).
    void pageLoaded(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PageBridge;
    enum class Kind { Text, InnerText, Int, Check, Radio, Select, CheckInt };
    struct Binding {
        QString id;
        Kind kind;
        void* member;
    };

    void load(QUrl url);
    // Hands the next document the event map and the members' values (see the bridge's script).
    void giveStartValues();
    // While a large document loads the view is kept hidden (see the constructor); `hold` false shows it
    // again with the focus it had.
    void holdView(bool hold);
    void onLoadStarted();
    void onLoadFinished(bool ok);
    // Hands the bridge its configuration and the member values; called when the document has loaded
    // and when the bridge announces itself, whichever comes first, and done once per document.
    void bindPage();
    void reloadSilentPage();
    void onRendererGone();
    // Puts the program's message in the view's place, or (false) the view back.
    void showFailure(bool failed);
    // One press of the learner in `document` (a name the bridge gives each document), numbered `press`
    // there, and the events it makes (an id's click and its class's, or a select's change).
    void onPageEvent(const QString& document, int press, const QJsonArray& events, const QJsonObject& values);
    void onValues(const QJsonObject& values);
    QJsonObject memberValues() const;
    QJsonObject configuration() const;
    void watchFocusProxy();
    // Makes a key held down one stroke for the page, whatever the desktop makes of it (see the definition).
    // True when `event` is not to reach `watched` as it is.
    bool heldKeyFilter(QObject* watched, QEvent* event);
    void releaseHeldKey();
    void releaseHiddenDocument(); // see setReleaseWhenHidden
    void collectReleasedDocument();

    QWebEngineView* m_view = nullptr;
    QLabel* m_failure = nullptr; // child; shown only while a page cannot be shown
    QWebChannel* m_channel = nullptr;
    QHash<QString, Handler> m_clickIds;
    QHash<QString, Handler> m_clickClasses;
    QHash<QString, Handler> m_selectChanges;
    std::vector<Binding> m_bindings;
    QJsonObject m_mirror;
    // The last press that acted in each of the latest documents, the latest first.
    std::vector<std::pair<QString, int>> m_lastPresses;
    bool m_loaded = false;
    bool m_finished = false;      // the current document has finished loading
    bool m_bridgeStarted = false; // the host has run the bridge script in the current document itself
    bool m_bReserveKeys = false;
    QTimer m_bridgeWatch;       // runs from a document's load until its bridge is set up
    int m_silentReloads = 0;    // reloads in a row of a document whose bridge stayed silent
    int m_rendererRestarts = 0; // loads in a row whose renderer ended
    bool m_loadWhenShown = false;
    bool m_releaseWhenHidden = false;
    QUrl m_pendingUrl; // noted while hidden, see setLoadWhenShown
    // The page last asked for: the engine forgets a navigation its renderer ended before it took effect.
    QUrl m_askedUrl;
    QUrl m_heldFor;            // the large document the view is hidden for while it loads
    bool m_largeShown = false; // the document shown or arriving is a large one
    bool m_heldViewHadFocus = false;
    // The release of a key that the desktop may be repeating, held back until it is known not to be, and
    // the last release the page was given.
    struct KeyRelease {
        QPointer<QObject> target;
        std::unique_ptr<QKeyEvent> event;
    };
    KeyRelease m_heldRelease;
    KeyRelease m_lastRelease;
    QTimer m_releaseWait;
};
