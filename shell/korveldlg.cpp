// The main window: its own frame and title strip, the home strip, the child pages and their navigation.
#include "shell/korveldlg.h"

#include "app/catalog.h"
#include "app/globals.h"
#include "app/records.h"
#include "app/splash.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/textfile.h"
#include "platform/windowsystem.h"
#include "runtime/exerplaydlg.h"
#include "runtime/framemgr.h"
#include "runtime/testplaydlg.h"
#include "shell/errordlg.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/navpages.h"
#include "shell/shellpages.h"
#include "shell/systeminfo.h"
#include "shell/updatecheck.h"
#include "shell/videodlg.h"
#include "shell/videoplaydlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <type_traits>

// A title-strip button: its "_out" picture, the "_in" one while the pointer is over it.
class TitleButton : public QWidget {
public:
    TitleButton(QWidget* parent, const QPixmap* in, const QPixmap* out, std::function<void()> onPress)
        : QWidget(parent), m_in(in), m_out(out), m_onPress(std::move(onPress)) {
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QPixmap* pic = m_hover ? m_in : m_out;
        if (pic) {
            QPainter p(this);
            p.drawPixmap(0, 0, *pic);
        }
    }
    void enterEvent(QEnterEvent*) override {
        m_hover = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        m_hover = false;
        update();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && m_onPress)
            m_onPress();
    }

private:
    const QPixmap* m_in; // borrowed from the main window
    const QPixmap* m_out;
    std::function<void()> m_onPress;
    bool m_hover = false;
};

namespace {

CKorvelDlg* s_pMainWindow = nullptr;

// The first subject of the catalogue with `id`, or null.
CKM* findSubject(int id) {
    for (const auto& km : Globals::s_arrKM)
        if (km->m_nID == id)
            return km.get();
    return nullptr;
}

const QColor kFrameColour(8, 90, 192);

} // namespace

CKorvelDlg::CKorvelDlg(QWidget* parent) : QDialog(parent) {
    s_pMainWindow = this;
    useSkinFolder();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(Globals::s_strTitle);
    m_nCustomerID = profile::getInt(QStringLiteral("Home"), QStringLiteral("CustomerID"), 0, cfgPath());

    auto picture = [](const char* name) {
        return Globals::LoadBitmapFile(Globals::SkinPath(QStringLiteral("img/") + QLatin1String(name)));
    };
    m_pBmpMinIn = picture("btn_min_in.jpg");
    m_pBmpMinOut = picture("btn_min_out.jpg");
    m_pBmpQuitIn = picture("btn_quit_in.jpg");
    m_pBmpQuitOut = picture("btn_quit_out.jpg");
    m_pBmpTitle = picture("bk_title.jpg");

    m_pClient = new QWidget(this);
    m_pHome = new PageHost(m_pClient);
    m_pHome->bindSelect(QStringLiteral("category"), &m_strCategory);
    m_pHome->onClick(QStringLiteral("ButtonKSDG"), this, &CKorvelDlg::OnButtonKSDG);
    m_pHome->onClick(QStringLiteral("ButtonPlan"), this, &CKorvelDlg::OnButtonPlan);
    m_pHome->onClick(QStringLiteral("ButtonVideo"), this, &CKorvelDlg::OnButtonVideo);
    m_pHome->onClick(QStringLiteral("ButtonExer"), this, &CKorvelDlg::OnButtonExer);
    m_pHome->onClick(QStringLiteral("ButtonTest"), this, &CKorvelDlg::OnButtonTest);
    m_pHome->onClick(QStringLiteral("ButtonErrors"), this, &CKorvelDlg::OnButtonErrors);
    m_pHome->onClick(QStringLiteral("ButtonStat"), this, &CKorvelDlg::OnButtonStat);
    m_pHome->onClick(QStringLiteral("ButtonHelp"), this, &CKorvelDlg::OnButtonHelp);
    m_pHome->onClick(QStringLiteral("ButtonUpdate"), this, &CKorvelDlg::OnButtonUpdate);
    m_pHome->onClick(QStringLiteral("ButtonDownload"), this, &CKorvelDlg::OnButtonUpdate);
    m_pHome->onSelectChange(QStringLiteral("category"), this, &CKorvelDlg::OnCategoryChange);
    // Ctrl combinations and F-keys in the window's own browser area go to the question only.
    m_pHome->reserveKeys(true);

    m_pQuit = new TitleButton(this, m_pBmpQuitIn.get(), m_pBmpQuitOut.get(), [this] { close(); });
    m_pMin = new TitleButton(this, m_pBmpMinIn.get(), m_pBmpMinOut.get(), [this] {
        // A window told to minimise stops drawing its pages until it is shown again: where nothing can
        // iconify it (no window manager), it would stay on the screen blank.
        if (windowsystem::iconifiesWindows())
            showMinimized();
    });
    setFixedSize(kWidth, kHeight);
    layoutChrome();
}

CKorvelDlg::~CKorvelDlg() {
    stopUpdateWorker();
    if (CKorvelApp::s_pApp)
        CKorvelApp::s_pApp->DeleteInstanceRow();
    if (s_pMainWindow == this)
        s_pMainWindow = nullptr;
}

CKorvelDlg* CKorvelDlg::mainWindow() {
    return s_pMainWindow;
}

QString CKorvelDlg::cfgPath() const {
    return paths::resolve(Globals::s_strAppPath, QStringLiteral("cfg.ini"))
        .value_or(Globals::s_strAppPath + QStringLiteral("/cfg.ini"));
}

void CKorvelDlg::OnInitDialog() {
    const QSize screen = systeminfo::screenSize();
    if (screen.width() < 1024 || screen.height() < 600)
        messageBox(nullptr,
                   QStringLiteral(
                       "您的显示器分辨率设置过低，建议不低于1024*768，最低为1024*600，否则程序不能正常使用"));

    const int height = screen.height() <= 600 ? kSmallHeight : kHeight;
    // Centred on the screen, and that is the normal rectangle restored after a full-screen layout.
    placeWindow(QRect((screen.width() - kWidth) / 2, (screen.height() - height) / 2, kWidth, height));
    m_rcNormal = geometry();

    if (CKorvelApp::s_pApp)
        CKorvelApp::s_pApp->SaveInstanceWindow();
    CSplashWnd::ShowSplash(nullptr);
    Refresh();
    Globals::WriteLog(QStringLiteral("Refresh();!"));

    // The rest of the start reads the catalogue and the learning records and builds the pages: work that
    // grows with the course and that the home strip does not show. It goes on once the strip has loaded,
    // so that the learner's first screen does not wait for it, or earlier when something needs the course
    // (a click, the window's close).
    m_eStart = Start::WaitingForHome;
    if (m_pHome->isLoaded() || m_pHome->requestedUrl().isEmpty())
        QTimer::singleShot(0, this, [this] { ensureCourseLoaded(); });
    else
        connect(
            m_pHome, &PageHost::pageLoaded, this, [this] { ensureCourseLoaded(); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void CKorvelDlg::ensureCourseLoaded() {
    if (m_eStart != Start::WaitingForHome)
        return;
    m_eStart = Start::Loading;
    if (CKorvelApp::s_pApp)
        CKorvelApp::s_pApp->WriteInstanceRow();
    loadCourseRecords();
    createPages();

    // The program reads and writes the course's Chinese code page itself, whatever the locale: what the
    // learner needs is a font that draws the Chinese texts.
    if (!systeminfo::hasChineseFont())
        messageBox(
            nullptr,
            QStringLiteral(
                "本机没有安装能显示中文的字体，题目要求和页面上的中文将无法显示。请安装中文字体"
                "（例如 fonts-wqy-zenhei 软件包：sudo apt-get install fonts-wqy-zenhei）后再启动本程序！"),
            QString(), MB_OK | MB_ICONWARNING);
    StartupCheck();
    if (m_eStart == Start::Loading)
        m_eStart = Start::Done;
}

void CKorvelDlg::loadCourseRecords() {
    if (CKorvelApp::s_pApp)
        CKorvelApp::s_pApp->SetRecordsLoading(true);
    Globals::LoadKMFromXML();
    Globals::WriteLog(QStringLiteral("Globals::LoadKMFromXML();!"));
    Globals::loadVideoStatus();
    Globals::WriteLog(QStringLiteral("Globals::loadVideoStatus();!"));
    Globals::loadTMStatus();
    Globals::WriteLog(QStringLiteral("Globals::loadTMStatus();!"));
    Globals::loadTestStatus();
    Globals::WriteLog(QStringLiteral("Globals::loadTestStatus();!"));
    if (CKorvelApp::s_pApp)
        CKorvelApp::s_pApp->SetRecordsLoading(false);

    m_pKM = nullptr;
    if (Globals::s_arrKM.size() == 1) {
        m_pKM = Globals::s_arrKM.front().get();
        m_strCategory = QString::number(m_pKM->m_nID);
    } else {
        m_pKM = findSubject(m_nKMID);
        if (!m_pKM)
            messageBox(nullptr, QStringLiteral("没有找到指定的科目"));
    }
}

template <class Page>
Page* CKorvelDlg::placePage(Page* page, int x, int y, int w, int h, const char* logLine) {
    page->setGeometry(x, y, w, h);
    page->raise();
    // A page loads what it is given when the learner first sees it, so start-up loads the home strip
    // alone.
    if constexpr (std::is_base_of_v<PageHost, Page>)
        page->setLoadWhenShown(true);
    page->hide();
    if (static_cast<QWidget*>(page) != m_pLeftHtmlDlg)
        m_arrPages.append(page);
    Globals::WriteLog(QString::fromLatin1(logLine));
    return page;
}

void CKorvelDlg::createPages() {
    m_pLeftHtmlDlg = new CHtmlDlg(m_pClient, true);
    placePage(m_pLeftHtmlDlg, 4, 42, 248, 562, "Globals::m_pLeftHtmlDlg();!");
    m_pRightHtmlDlg =
        placePage(new CHtmlDlg(m_pClient, true), 250, 42, 763, 562, "Globals::m_pRightHtmlDlg();!");
    m_pRightHtmlDlg->setReleaseWhenHidden(true);
    m_pIndexDlg = placePage(new CIndexDlg(m_pClient), 2, 42, 1013, 562, "Globals::m_pIndexDlg();!");
    m_pPlanDlg = placePage(new CPlanDlg(m_pClient), 2, 42, 1013, 562, "Globals::m_pPlanDlg();!");
    m_pVideoDlg = placePage(new CVideoDlg(m_pClient), 250, 42, 763, 562, "Globals::m_pVideoDlg();!");
    m_pVideoDlg->OnInitDialog();
    m_pVideoPlayDlg =
        placePage(new CVideoPlayDlg(m_pClient), 4, 4, 1013, 602, "Globals::m_pVideoPlayDlg();!");
    m_pVideoPlayDlg->OnInitDialog();
    m_pExerDlg = placePage(new CExerDlg(m_pClient), 250, 42, 763, 562, "Globals::m_pExerDlg();!");
    m_pExerDlg->OnInitDialog();
    m_pExamDlg = placePage(new CExamDlg(m_pClient), 250, 42, 763, 562, "Globals::m_pExamDlg();!");
    m_pExamDlg->OnInitDialog();
    m_pTestPlayDlg = placePage(new CTestPlayDlg(m_pClient), 4, 2, 1013, 602, "Globals::m_pTestPlayDlg();!");
    m_pTestPlayDlg->OnInitDialog();
    m_pExerPlayDlg = placePage(new CExerPlayDlg(m_pClient), 4, 0, 1013, 600, "Globals::m_pExerPlayDlg();!");
    m_pExerPlayDlg->OnInitDialog();
    m_pExerPlayDlg->m_fnReturn = [this](int nOrigin) {
        // The list page spread the window over the screen for the player on a small screen.
        if (m_rcNormal.height() < kHeight)
            RestoreWindow();
        if (nOrigin == 0)
            OnButtonExer();
        else if (nOrigin == 1)
            OnButtonTest();
        else if (nOrigin == 2)
            OnButtonErrors();
    };
    m_pStatDlg = placePage(new CStatDlg(m_pClient), 4, 42, 1013, 562, "Globals::m_pStatDlg();!");
    m_pErrorDlg = placePage(new CErrorDlg(m_pClient), 4, 42, 1013, 562, "Globals::m_pErrorDlg();!");
    m_pErrorDlg->OnInitDialog();
}

void CKorvelDlg::ShowPage(QWidget* page) {
    for (QWidget* p : std::as_const(m_arrPages))
        if (p && p != page)
            p->hide();
    if (page) {
        // Drawn with the event loop's next turn, not here: a page drawn at once holds back the loads the
        // handler starts next, and what it would draw is the page before they end.
        page->show();
        // A key never acts on a page the learner cannot see: the page shown over the others takes it.
        page->setFocus(Qt::OtherFocusReason);
    }
}

void CKorvelDlg::placeWindow(const QRect& rect) {
    // The pages lie at fixed places: the window manager may not stretch or shrink the window under them.
    setFixedSize(rect.size());
    setGeometry(rect);
}

QPoint CKorvelDlg::chromeOffset() const {
    return m_bFullScreen ? QPoint(-kFrame, -(kFrame + 42)) : QPoint(0, 0);
}

QSize CKorvelDlg::chromeSize() const {
    return m_bFullScreen ? size() + QSize(2 * kFrame, 2 * kFrame + 42) : size();
}

void CKorvelDlg::layoutChrome() {
    const QPoint off = chromeOffset();
    const int w = chromeSize().width();
    const int h = chromeSize().height();
    m_pClient->setGeometry(
        QRect(kFrame, kFrame + kCaption, w - 2 * kFrame, h - 2 * kFrame - kCaption).translated(off));
    m_pHome->setGeometry(m_pClient->rect());
    const QRect quit(w - kFrame - 40, kFrame + 3, 34, 25);
    m_pQuit->setGeometry(quit.translated(off));
    m_pMin->setGeometry(quit.translated(-38, 0).translated(off));
    m_pQuit->setVisible(!m_bFullScreen);
    m_pMin->setVisible(!m_bFullScreen);
}

bool CKorvelDlg::event(QEvent* event) {
    if (event->type() == CWndMessage::eventType() && handleUpdateMessage(static_cast<CWndMessage&>(*event)))
        return true;
    return QDialog::event(event);
}

void CKorvelDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.translate(chromeOffset());
    const int w = chromeSize().width();
    const int h = chromeSize().height();
    p.fillRect(0, 0, w, kFrame + 1, kFrameColour);
    p.fillRect(0, 0, kFrame, h, kFrameColour);
    p.fillRect(0, h - kFrame, w, kFrame, kFrameColour);
    p.fillRect(w - kFrame, 0, kFrame, h, kFrameColour);
    if (m_pBmpTitle) {
        const int strip = w - 2 * kFrame;
        p.drawPixmap(kFrame, kFrame, *m_pBmpTitle, 0, 0, strip, kCaption);
        // Spread over a screen wider than the picture, the strip goes on in the picture's last column, so
        // that no unpainted band is left beside it.
        const int drawn = std::min(strip, int(m_pBmpTitle->width()));
        if (drawn > 0 && drawn < strip)
            p.drawPixmap(QRect(kFrame + drawn, kFrame, strip - drawn, kCaption), *m_pBmpTitle,
                         QRect(drawn - 1, 0, 1, kCaption));
    }
}

void CKorvelDlg::resizeEvent(QResizeEvent* event) {
    layoutChrome();
    QDialog::resizeEvent(event);
}

void CKorvelDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (Globals::s_pCurTM)
        Globals::s_pCurTM->OnMove();
}

void CKorvelDlg::ShowFullScreen() {
    // A second call while already spread over the screen keeps the normal rectangle it saved first.
    if (!m_bFullScreen)
        m_rcNormal = geometry();
    m_pHome->navigate(Globals::SkinPath(QStringLiteral("TestPlay.htm")));
    m_bFullScreen = true;
    placeWindow(QRect(QPoint(0, 0), systeminfo::screenSize()));
    layoutChrome();
    update();
    show();
    raise();
}

void CKorvelDlg::RestoreWindow() {
    m_bFullScreen = false;
    Refresh();
    placeWindow(m_rcNormal);
    layoutChrome();
    update();
    show();
}

void CKorvelDlg::Refresh() {
    navpages::HomeStrip o;
    o.videos = !Globals::s_bNoVideo;
    o.database = Globals::s_pConnection != nullptr;
    o.customerId = m_nCustomerID;
    o.smallLayout = m_rcNormal.height() < kHeight;
    o.version = Globals::s_nVersion;
    const QString path = Globals::SkinPath(QStringLiteral(".home.htm"));
    if (!textfile::write(path, navpages::homeStrip(o))) {
        messageBox(this, QStringLiteral("文件创建失败!"));
        return;
    }
    m_pHome->navigate(path);
    m_pHome->pushToPage();
    Globals::WriteLog(QStringLiteral("CKorvelDlg::Refresh()!"));
}

bool CKorvelDlg::writeLeftPane(const QString& text) {
    const QString path = Globals::SkinPath(QStringLiteral(".left.htm"));
    if (!textfile::write(path, text)) {
        messageBox(this, QStringLiteral("创建文件失败！"));
        return false;
    }
    if (m_pLeftHtmlDlg)
        m_pLeftHtmlDlg->navigate(path);
    return true;
}

void CKorvelDlg::showLeftPane() {
    if (m_pLeftHtmlDlg)
        m_pLeftHtmlDlg->show();
}

int CKorvelDlg::OnButtonKSDG(const PageElement*) {
    ensureCourseLoaded();
    ShowPage(m_pRightHtmlDlg);
    showLeftPane();
    if (m_pRightHtmlDlg)
        m_pRightHtmlDlg->navigate(QStringLiteral("file://") +
                                  Globals::SkinPath(QStringLiteral("help_ana.htm")));
    return writeLeftPane(navpages::leftList(navpages::LeftList::Reports, m_pKM)) ? 0 : 1;
}

int CKorvelDlg::OnButtonPlan(const PageElement*) {
    ensureCourseLoaded();
    ShowPage(m_pPlanDlg);
    if (m_pPlanDlg)
        m_pPlanDlg->navigate(QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("plan.htm")));
    return 0;
}

int CKorvelDlg::OnButtonVideo(const PageElement*) {
    ensureCourseLoaded();
    ShowPage(m_pVideoDlg);
    showLeftPane();
    return writeLeftPane(navpages::leftList(navpages::LeftList::Video, m_pKM)) ? 0 : 1;
}

int CKorvelDlg::OnButtonExer(const PageElement*) {
    ensureCourseLoaded();
    ShowPage(m_pExerDlg);
    showLeftPane();
    if (!writeLeftPane(navpages::leftList(navpages::LeftList::Exer, m_pKM)))
        return 1;
    if (m_pExerDlg)
        m_pExerDlg->MakeExerPage(m_pExerDlg->m_nZJID);
    return 0;
}

int CKorvelDlg::OnButtonTest(const PageElement*) {
    ensureCourseLoaded();
    ShowPage(m_pExamDlg);
    if (m_pExamDlg)
        m_pExamDlg->MakeExamPage();
    showLeftPane();
    return writeLeftPane(navpages::leftExam(m_rcNormal.height() < kHeight)) ? 0 : 1;
}

int CKorvelDlg::OnButtonErrors(const PageElement*) {
    ensureCourseLoaded();
    ShowPage(m_pErrorDlg);
    if (m_pErrorDlg)
        m_pErrorDlg->MakeErrorPage();
    return 0;
}

int CKorvelDlg::OnButtonStat(const PageElement*) {
    ensureCourseLoaded();
    if (m_pStatDlg)
        m_pStatDlg->ShowStatPage();
    ShowPage(m_pStatDlg);
    return 0;
}

int CKorvelDlg::OnButtonHelp(const PageElement*) {
    ensureCourseLoaded();
    ShowPage(m_pRightHtmlDlg);
    showLeftPane();
    if (!writeLeftPane(navpages::leftList(navpages::LeftList::Help, m_pKM)))
        return 1;
    ShowPage(m_pRightHtmlDlg);
    if (m_pRightHtmlDlg)
        m_pRightHtmlDlg->navigate(QStringLiteral("file://") +
                                  Globals::SkinPath(QStringLiteral("help_1.htm")));
    return 0;
}

int CKorvelDlg::OnCategoryChange(const PageElement*) {
    ensureCourseLoaded();
    m_pHome->readFromPage();
    m_nKMID = tagline::toInt(m_strCategory.toUtf8());
    m_pKM = findSubject(m_nKMID);
    if (!m_pKM)
        messageBox(this, QStringLiteral("没有找到指定的科目"));
    return 0;
}

void CKorvelDlg::OnClose() {
    // A window closed before its start went on to the course still reads the records, so that the run is
    // logged under its subject and the statuses saved at the end are the learner's; it builds no pages.
    if (m_eStart == Start::WaitingForHome) {
        m_eStart = Start::Loading;
        loadCourseRecords();
    }
    m_eStart = Start::Closed;
    // A lesson still playing is logged now: the statuses are saved after the window has gone.
    if (m_pVideoPlayDlg)
        m_pVideoPlayDlg->CloseViewingAtExit();
    const QString cfg = cfgPath();
    // The exercise player and the exam list keep these settings; while a page is not there (start-up
    // ended early), the values on file are written back as they were read.
    const struct {
        const char* section;
        const char* key;
        const int* member;
    } settings[] = {
        {"ExerPlay", "AutoNext", m_pExerPlayDlg ? &m_pExerPlayDlg->m_bAutoNext : nullptr},
        {"ExerPlay", "AutoHelp", m_pExerPlayDlg ? &m_pExerPlayDlg->m_bAutoHelp : nullptr},
        {"Test", "NeedLogin", m_pExamDlg ? &m_pExamDlg->m_bNeedLogin : nullptr},
        {"Test", "ShowHelp", m_pExamDlg ? &m_pExamDlg->m_bShowHelp : nullptr},
    };
    for (const auto& s : settings) {
        const QString section = QString::fromLatin1(s.section);
        const QString key = QString::fromLatin1(s.key);
        const int value = s.member ? *s.member : profile::getInt(section, key, 0, cfg);
        // The settings on file stay as they were; the run log says which one was not written.
        if (!profile::writeString(section, key, QString::number(value), cfg))
            Globals::WriteLog(
                QStringLiteral("CKorvelDlg::OnClose: cfg.ini [%1] %2 not written").arg(section, key));
    }
}

bool CKorvelDlg::preTranslateKey(const input::KeyPress& key) {
    if (PageHost::isReturnedKey(key.target))
        return true;
    if (key.vk)
        relayKeyToQuestion(key.vk);
    // Enter and Esc stop here: they never press a button of a page or close a window.
    return key.vk == VK_RETURN || key.vk == VK_ESCAPE;
}

void CKorvelDlg::reject() {
    // The window ends only by closing it (the quit button): never by Esc.
}

void CKorvelDlg::closeEvent(QCloseEvent* event) {
    OnClose();
    done(QDialog::Accepted);
    event->accept();
}

void CKorvelDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc never close the window or press a button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CKorvelDlg::mousePressEvent(QMouseEvent* event) {
    // The title strip moves the window, as a caption does.
    if (event->button() == Qt::LeftButton && !m_bFullScreen && windowHandle())
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(event);
}

void registerMainWindow(CKorvelApp& app) {
    app.SetMainWindowFactory([] {
        auto dlg = std::make_unique<CKorvelDlg>();
        dlg->OnInitDialog();
        return std::unique_ptr<QDialog>(std::move(dlg));
    });
}
