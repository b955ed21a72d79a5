// The main window: title strip, home strip, the twelve child pages, start-up, full screen and cfg.ini.
#pragma once

#include "app/korvelapp.h"
#include "platform/backgroundjob.h"
#include "platform/pagehost.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>

class CKM;
class CHtmlDlg;
class CIndexDlg;
class CPlanDlg;
class CStatDlg;
class CVideoDlg;
class CVideoPlayDlg;
class CExerDlg;
class CExamDlg;
class CTestPlayDlg;
class CExerPlayDlg;
class CErrorDlg;
class TitleButton;
class CWndMessage;

class CKorvelDlg : public QDialog, public KeyPreTranslator {
    Q_OBJECT
public:
    // Frame and title-strip metrics: the window draws its own frame bands and 47-pixel title strip.
    static constexpr int kFrame = 4;
    static constexpr int kCaption = 47;
    static constexpr int kWidth = 1017;
    static constexpr int kHeight = 688;
    static constexpr int kSmallHeight = 600;

    explicit CKorvelDlg(QWidget* parent = nullptr);
    ~CKorvelDlg() override;

    // The main window while one exists (other pages reach the main window and its pages through it).
    static CKorvelDlg* mainWindow();

    // The start-up sequence that continues the application's: size, home strip; then, once the home strip
    // has loaded, catalogue and status, subject, pages, language check and the start-up update check.
    void OnInitDialog();
    // Goes on with the start at once where it still waits for the home strip (a no-op otherwise): what
    // needs the course, the pages or the subject calls this first.
    void ensureCourseLoaded();
    // The start has read the course and built the pages.
    bool courseLoaded() const { return m_eStart == Start::Done; }

    // Shows one page, hiding the other eleven (never the left pane); a null page hides them all.
    void ShowPage(QWidget* page);
    // Spreads the window over the screen (exam, review, exercise on a small window) and back.
    void ShowFullScreen();
    void RestoreWindow();
    // Writes and shows the home strip.
    void Refresh();
    bool isFullScreenLayout() const { return m_bFullScreen; }

    // Click handlers of the home strip (also called by other pages to return to a section).
    int OnButtonKSDG(const PageElement* pElement = nullptr);
    int OnButtonPlan(const PageElement* pElement = nullptr);
    int OnButtonVideo(const PageElement* pElement = nullptr);
    int OnButtonExer(const PageElement* pElement = nullptr);
    int OnButtonTest(const PageElement* pElement = nullptr);
    int OnButtonErrors(const PageElement* pElement = nullptr);
    int OnButtonStat(const PageElement* pElement = nullptr);
    int OnButtonHelp(const PageElement* pElement = nullptr);
    int OnCategoryChange(const PageElement* pElement = nullptr);

    // Writes the player and exam settings back to cfg.ini.
    void OnClose();

    bool preTranslateKey(const input::KeyPress& key) override;

    // The browser area: the home strip, or TestPlay.htm in the full-screen layout.
    PageHost* homePage() const { return m_pHome; }
    // The client area the pages are placed in.
    QWidget* clientArea() const { return m_pClient; }

    int m_nKMID = 1;
    QString m_strCategory = QStringLiteral("1"); // select "category"
    int m_nCustomerID = 0;                       // cfg.ini [Home] CustomerID
    CKM* m_pKM = nullptr;

    // The twelve pages, children of the client area. A page whose class is not part of the program
    // stays null, and its section shows no page.
    CHtmlDlg* m_pRightHtmlDlg = nullptr;
    CHtmlDlg* m_pLeftHtmlDlg = nullptr;
    CIndexDlg* m_pIndexDlg = nullptr;
    CPlanDlg* m_pPlanDlg = nullptr;
    CExerDlg* m_pExerDlg = nullptr;
    CExerPlayDlg* m_pExerPlayDlg = nullptr;
    CVideoDlg* m_pVideoDlg = nullptr;
    CVideoPlayDlg* m_pVideoPlayDlg = nullptr;
    CExamDlg* m_pExamDlg = nullptr;
    CTestPlayDlg* m_pTestPlayDlg = nullptr;
    CStatDlg* m_pStatDlg = nullptr;
    CErrorDlg* m_pErrorDlg = nullptr;

    // Title-strip pictures (null when missing: that area stays unpainted).
    std::unique_ptr<QPixmap> m_pBmpMinIn, m_pBmpMinOut, m_pBmpQuitIn, m_pBmpQuitOut, m_pBmpTitle;

    QRect m_rcNormal; // window rectangle of the normal layout; its height picks the pages' layout

    // Update check (shell/updatecheck.cpp). At most one worker runs, as a background job of this window;
    // it hands its messages to this thread (BackgroundJob::deliver), which alone shows boxes and writes the
    // database, and what a stopped check handed on is dropped.
    int OpenInternetSession();
    // `answered`: the host sent an HTTP answer, whatever it was (false when none was reached). `stop` ends
    // the transfer as a failure.
    int DownloadFile(const QString& url, const QString& localPath, qint64 maxBytes,
                     const std::atomic<bool>& stop, bool* answered = nullptr);
    void StartupUpdateThread(const BackgroundJob::Control& job);
    void ManualUpdateThread(const BackgroundJob::Control& job);
    int OnButtonUpdate(const PageElement* pElement = nullptr);
    int OnUpdateResult(quintptr wParam, qintptr lParam);
    int OnUpdateError(quintptr wParam, qintptr lParam);
    bool m_hInternet = false; // the update settings (hosts, updater key) are read
    // A check is under way: the start-up check waiting for its time, or a worker running.
    bool updating() const;
    // How long after the home strip has loaded the start-up check's worker starts.
    static constexpr int kStartupCheckDelayMs = 1500;
    // A worker of a check has been started in this window's life (the start-up check's only once the
    // start has settled).
    bool updateWorkerStarted() const;

public slots:
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString cfgPath() const;
    // Catalogue, statuses and subject: the start's steps that read the course.
    void loadCourseRecords();
    void createPages();
    // Lays out the client area and the title buttons for the current layout.
    void layoutChrome();
    // Moves the window to `rect` and keeps it at that size.
    void placeWindow(const QRect& rect);
    // The window's drawing origin: in the full-screen layout the frame and all but the lowest 5 pixels
    // of the title strip lie above the screen's top edge.
    QPoint chromeOffset() const;
    // The size of the window the chrome is drawn for: in the full-screen layout it reaches past the screen.
    QSize chromeSize() const;
    // Places a page in the client area, above the pages created before it, hidden, and logs it.
    template <class Page> Page* placePage(Page* page, int x, int y, int w, int h, const char* logLine);
    // Writes ".left.htm" and shows it in the left pane; false (after the message) when it cannot.
    bool writeLeftPane(const QString& text);
    void showLeftPane();

    // The start-up check, when the session opens; a worker for `fn` when no check runs.
    void StartupCheck();
    using UpdateWorker = void (CKorvelDlg::*)(const BackgroundJob::Control&);
    bool startUpdateWorker(UpdateWorker fn);
    // The worker the start-up check's wait ends in.
    void scheduleUpdateWorker(UpdateWorker fn);
    // Starts the worker of a check that has claimed the busy flag.
    void launchUpdateWorker(UpdateWorker fn);
    // Ends the running check (its network wait included) and waits for its worker; none starts after it.
    void stopUpdateWorker();
    // Hands a message of the check to this window's thread, as the worker of `job`.
    void reportUpdate(const BackgroundJob::Control& job, int msg, quintptr wParam = 0, qintptr lParam = 0);
    bool handleUpdateMessage(const CWndMessage& msg);
    QStringList m_arrUpdateHost; // base URLs of the three hosts, empty where the setting is unusable
    QByteArray m_updateKey;      // public key the updater's signature must verify against
    std::unique_ptr<BackgroundJob> m_pUpdateJob; // the worker of the check under way, or of the last one
    QMetaObject::Connection m_updateOnLoad;      // the start-up check waits for the home strip
    QTimer m_updateDelay;                        // then for the start to settle

    QList<QPointer<QWidget>> m_arrPages; // every page but the left pane, for ShowPage
    QWidget* m_pClient = nullptr;        // child
    PageHost* m_pHome = nullptr;         // child of the client area
    TitleButton* m_pQuit = nullptr;      // children
    TitleButton* m_pMin = nullptr;
    bool m_bFullScreen = false;
    // How far the start has come (see OnInitDialog).
    enum class Start { Initialising, WaitingForHome, Loading, Done, Closed };
    Start m_eStart = Start::Initialising;
};

// Makes start-up build and run this main window.
void registerMainWindow(CKorvelApp& app);
