// Frame window (mouse slots, hints, popup placement), hint window with its generated page, finish panel.
#include "runtime/frame.h"

#include "app/globals.h"
#include "platform/codepage.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "runtime/framemgr.h"
#include "simui/buttonst.h"

#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVariantAnimation>
#include <algorithm>

namespace {

void call(SlotFn slot) {
    if (slot)
        slot();
}

// Mouse handlers of the question's windows running now, nested ones included, and the windows waiting for
// them.
int g_mouseDepth = 0;
std::vector<QPointer<QWidget>> g_windowsToDelete;

void deleteWaitingWindows() {
    const std::vector<QPointer<QWidget>> windows = std::move(g_windowsToDelete);
    g_windowsToDelete.clear();
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->deleteLater();
}

// Moves `w` so that its top-left corner lands on `at`, a point in `frame`'s client area.
void placeAt(QWidget* w, const QWidget* frame, const QPoint& at) {
    const QPoint global = frame->mapToGlobal(at);
    w->move(w->parentWidget() ? w->parentWidget()->mapFromGlobal(global) : global);
}

const char* const kPageHead = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head></head>";
const char* const kPageStyle =
    "<style type=\"text/css\">.fixedtd{color:#FF0000;position:relative;top: "
    "expression(tdis.parentElement.parentElement.parentElement.scrollTop)\t\t z-index:1;\t}\t</style>"
    "<body  color=\"white\" leftmargin=\"5\" rightmargin=\"5\" topmargin= \"5\" "
    "style=\"font-size:10.0pt;color:red;font-family:宋体;overflow:hidden; border-width=0;   "
    "border-style:none\" >";
const char* const kDoneMark = "(<img height = 16px src=\"img/img_r.png\">)";
const char* const kPageTail = "</body></html>";

// The hint page's browser. The page names its pictures relative to the skin folder ("img/img_r.png"),
// which is where they are looked for, as the course names them (whatever the case of the letters).
class HintBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (name.isRelative()) {
            const std::optional<QString> file = paths::resolve(Globals::SkinPath(QString()), name.path());
            QFile f(file.value_or(QString()));
            if (file && f.open(QIODevice::ReadOnly))
                return f.readAll();
        }
        return QTextBrowser::loadResource(type, name);
    }
};

} // namespace

MouseHandlerScope::MouseHandlerScope() {
    ++g_mouseDepth;
}

// The last one to return lets the waiting windows go.
MouseHandlerScope::~MouseHandlerScope() {
    if (--g_mouseDepth == 0)
        deleteWaitingWindows();
}

CFrame::CFrame(QWidget* pParent) : CBkDialog(pParent) {
    // Enter and Esc on a frame reach the question's key hook and nothing else: no edit, no dialog.
    m_bSwallowEnterEsc = true;
    // Clicking the frame takes the keyboard focus from the host page, so keys reach the frame's relay.
    setFocusPolicy(Qt::ClickFocus);
}

void CFrame::PrepareHelp() {}

const QPixmap* CFrame::ShownNote() const {
    if (!m_pMgr || !m_pMgr->m_bShowNotes || !m_pInfo || m_pInfo->m_strNote.isEmpty())
        return nullptr;
    return m_pMgr->GetImage(m_pInfo->m_strNote);
}

// The note lies over the background as if drawn on it: under the question's controls and the outlines.
void CFrame::paintEvent(QPaintEvent* e) {
    CBkDialog::paintEvent(e);
    const QPixmap* note = ShownNote();
    if (!note)
        return;
    const QRect at(m_pInfo->m_ptNote, note->size());
    if (!e->region().intersects(at))
        return;
    QPainter dc(this);
    dc.setClipRect(at);
    dc.drawPixmap(at.topLeft(), *note);
    if (m_bBlinkOn)
        DrawFigures(dc);
}

void CFrame::RepositionPopups() {
    // Floating popups lie over the frame, as the windows they stand for lie over their owner.
    for (const CPopupInfo* p : m_floatingPopups) {
        if (p->m_pWnd) {
            placeAt(p->m_pWnd, this, QPoint(p->m_nX, p->m_nY));
            p->m_pWnd->raise();
        }
    }
    for (const CPopupInfo* p : m_childPopups)
        if (p->m_pWnd)
            placeAt(p->m_pWnd, this, QPoint(p->m_nX, p->m_nY));
}

void CFrame::ShowHelp() {
    PrepareHelp();
    if (!m_pHelpDlg && m_pInfo && !m_pInfo->m_helpInfo.m_arrLines.empty()) {
        auto* dlg = new CHelpDlg(m_pInfo);
        dlg->Create(this);
        dlg->hide();
        m_pHelpDlg = dlg;
        RepositionPopups();
    }
    if (!m_pHelpDlg)
        return;
    if (m_pHelpSlide)
        m_pHelpSlide->stop();
    m_pHelpSlide = m_pHelpDlg->SlideIn(CFrameMgr::s_nHelpSlideMs);
    m_pHelpDlg->Navigate();
    BlinkTick();
    SetTimer(IDT_BLINK, 800);
}

void CFrame::ToggleHelp() {
    if (m_bHelpShown) {
        PrepareHelp();
        HideHelp();
    } else {
        ShowHelp();
        m_bHelpShown = true;
    }
}

void CFrame::HideHelp() {
    KillTimer(IDT_BLINK);
    m_bHelpShown = false;
    m_bBlinkOn = false;
    if (m_pHelpSlide)
        m_pHelpSlide->stop();
    if (m_pHelpDlg)
        m_pHelpDlg->hide();
    if (!m_figures.empty())
        repaint();
    for (const QPointer<CButtonST>& b : m_blinkControls) {
        if (!b)
            continue;
        b->m_bBlink = false;
        b->repaint();
    }
}

void CFrame::DeleteWindows(std::vector<QPointer<QWidget>> windows) {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* w = it->data();
        if (!w)
            continue;
        w->hide();
        std::vector<CBkDialog*> panels{};
        if (auto* panel = qobject_cast<CBkDialog*>(w))
            panels.push_back(panel);
        for (CBkDialog* panel : w->findChildren<CBkDialog*>())
            panels.push_back(panel);
        for (CBkDialog* panel : panels) {
            panel->ForgetQuestion();
            if (auto* frame = qobject_cast<CFrame*>(panel))
                frame->m_pInfo = nullptr;
            if (auto* help = qobject_cast<CHelpDlg*>(panel))
                help->m_pInfo = nullptr;
        }
        g_windowsToDelete.emplace_back(w);
    }
    if (g_mouseDepth == 0)
        deleteWaitingWindows();
}

void CFrame::OnHScroll() {
    call(m_pfnHScroll);
}

void CFrame::OnVScroll() {
    call(m_pfnVScroll);
}

void CFrame::mousePressEvent(QMouseEvent* e) {
    const MouseHandlerScope scope;
    if (e->button() == Qt::LeftButton) {
        call(m_pfnLButtonDown);
    } else if (e->button() == Qt::RightButton) {
        call(m_pfnRButtonDown);
    }
    e->accept();
}

void CFrame::mouseReleaseEvent(QMouseEvent* e) {
    const MouseHandlerScope scope;
    if (e->button() == Qt::LeftButton)
        call(m_pfnLButtonUp);
    else if (e->button() == Qt::RightButton)
        call(m_pfnRButtonUp);
    e->accept();
}

void CFrame::mouseDoubleClickEvent(QMouseEvent* e) {
    const MouseHandlerScope scope;
    // The second press of a double click is the double click alone: down, up, double click, up. Two
    // presses make a double click only on one window with no press anywhere else between them: when the
    // first one showed this frame in place of another, or went to a button, the second is a plain press.
    if (e->button() == Qt::LeftButton) {
        if (input::leftPressRepeats())
            call(m_pfnLButtonDblClk);
        else
            call(m_pfnLButtonDown);
    }
    e->accept();
}

void CFrame::mouseMoveEvent(QMouseEvent* e) {
    const MouseHandlerScope scope;
    call(m_pfnMouseMove);
    e->accept();
}

CHelpDlg::CHelpDlg(CFrameInfo* pInfo, QWidget* pParent) : CBkDialog(IDD_HELPPANEL, pParent), m_pInfo(pInfo) {
    m_bSwallowEnterEsc = true;
}

bool CHelpDlg::Create(CFrame* pFrame) {
    CBkDialog::Create(IDD_HELPPANEL, pFrame);
    m_pBrowser = new HintBrowser(this);
    m_pBrowser->setFrameShape(QFrame::Box);
    m_pBrowser->setLineWidth(1);
    m_pBrowser->setOpenLinks(false);
    m_pBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // The page hides its overflow: hint windows never scroll.
    m_pBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pBrowser->resize(size());
    MakeHelpPage();
    if (m_pInfo && !m_pInfo->m_helpInfo.m_arrLines.empty())
        pFrame->AddFloatingPopup(this, m_pInfo->m_helpInfo.m_nX, m_pInfo->m_helpInfo.m_nY);
    return true;
}

QString CHelpDlg::PagePath(int nFrame) {
    return Globals::SkinPath(QStringLiteral(".help%1.htm").arg(nFrame));
}

void CHelpDlg::MakeHelpPage() {
    if (!m_pInfo || m_pInfo->m_helpInfo.m_arrLines.empty())
        return;
    const CHelpInfo& help = m_pInfo->m_helpInfo;
    QString page = QString::fromUtf8(kPageHead) + QString::fromUtf8(kPageStyle);
    qsizetype longest = 0;
    for (const CHelpLine* line : help.m_arrLines) {
        page += line->m_strText;
        if (line->m_bDone)
            page += QString::fromUtf8(kDoneMark);
        page += QStringLiteral("<BR>");
        longest = std::max(longest, codepage::toGbk(line->m_strText).size());
    }
    page += QString::fromUtf8(kPageTail);
    if (!textfile::write(PagePath(m_pInfo->m_nIndex), page)) {
        messageBox(this, QStringLiteral("文件创建失败!"));
        return;
    }
    Navigate();
    if (help.m_nWidth > 0 && help.m_nHeight > 0) {
        resize(help.m_nWidth, help.m_nHeight);
    } else {
        // The longest line is measured in bytes of the Chinese code page, as the course texts are stored.
        const int height = 17 * int(help.m_arrLines.size()) + 25;
        const int width = int(30 + 8.5 * double(longest));
        resize(width, height);
    }
}

void CHelpDlg::Navigate() {
    if (!m_pBrowser || !m_pInfo)
        return;
    const std::optional<QString> page = textfile::read(PagePath(m_pInfo->m_nIndex));
    m_pBrowser->setHtml(forTextBrowser(page.value_or(QString())));
}

QString CHelpDlg::forTextBrowser(QString page) {
    // The text browser reads a picture's size only as a plain number: "height = 16px" would leave the
    // picture out of its line, and the done mark would be drawn over the next line.
    static const QRegularExpression cssLength(
        QStringLiteral("(<img\\b[^>]*\\b(?:width|height)\\s*=\\s*[\"']?\\s*)(\\d+(?:\\.\\d+)?)\\s*px"),
        QRegularExpression::CaseInsensitiveOption);
    // Each match removes one "px"; a tag with both sizes in pixels is matched again for the second.
    for (qsizetype before = -1; before != page.size();) {
        before = page.size();
        page.replace(cssLength, QStringLiteral("\\1\\2"));
    }
    return page;
}

void CHelpDlg::resizeEvent(QResizeEvent* e) {
    if (m_pBrowser)
        m_pBrowser->resize(size());
    CBkDialog::resizeEvent(e);
}
