// The exam control panel and the exam's finishing sequence.
#include "shell/test4dlg.h"

#include "app/globals.h"
#include "app/records.h"
#include "platform/clock.h"
#include "platform/inputmethod.h"
#include "platform/msgbox.h"
#include "platform/popupmenu.h"
#include "platform/textfile.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "runtime/testplaydlg.h"
#include "shell/examdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"
#include "shell/systeminfo.h"
#include "shell/test5dlg.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Dialog units of the panel's font in pixels.
int dlu(int n) {
    return (n * 7 + 2) / 4;
}

// The parts of `screen` that `obstacle` leaves free around `inner`: the strips on the four sides of `inner`,
// each cut where `obstacle` lies across it.
std::vector<QRect> roomsAround(const QRect& screen, const QRect& inner, const QRect& obstacle) {
    const QRect strips[] = {QRect(QPoint(inner.right() + 1, screen.top()), screen.bottomRight()),
                            QRect(QPoint(screen.left(), inner.bottom() + 1), screen.bottomRight()),
                            QRect(screen.topLeft(), QPoint(screen.right(), inner.top() - 1)),
                            QRect(screen.topLeft(), QPoint(inner.left() - 1, screen.bottom()))};
    std::vector<QRect> rooms;
    for (const QRect& s : strips) {
        if (!s.intersects(obstacle)) {
            rooms.push_back(s);
            continue;
        }
        rooms.push_back(QRect(s.topLeft(), QPoint(s.right(), obstacle.top() - 1)));
        rooms.push_back(QRect(QPoint(s.left(), obstacle.bottom() + 1), s.bottomRight()));
        rooms.push_back(QRect(s.topLeft(), QPoint(obstacle.left() - 1, s.bottom())));
        rooms.push_back(QRect(QPoint(obstacle.right() + 1, s.top()), s.bottomRight()));
    }
    return rooms;
}

// The largest window up to `wanted` that one of `rooms` holds, at that room's bottom right corner; the
// first room wins among equals. Empty when no room is.
QRect largestPlace(const std::vector<QRect>& rooms, QSize wanted) {
    QRect best;
    for (const QRect& room : rooms) {
        if (room.isEmpty())
            continue;
        const QSize size = wanted.boundedTo(room.size());
        if (qint64(size.width()) * size.height() > qint64(best.width()) * best.height())
            best = QRect(room.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size);
    }
    return best;
}

} // namespace

QRect CTest4Dlg::TipsPlace(const QRect& screen, const QRect& frames, const QRect& panel) {
    const QSize wanted(kTipsWidth, kTipsHeight);
    // Beside the question and the panel, where the learner can read it and still work and go on.
    const QRect beside = largestPlace(roomsAround(screen, frames, panel), wanted);
    if (beside.width() >= kTipsMinWidth && beside.height() >= kTipsMinHeight)
        return beside;
    // A screen the question and the panel fill: over the question, never over the panel's buttons.
    const QRect overFrames = largestPlace(roomsAround(screen, panel, QRect()), wanted);
    return overFrames.isEmpty()
               ? QRect(screen.bottomRight() - QPoint(kTipsWidth - 1, kTipsHeight - 1), wanted)
               : overFrames;
}

CTest4Dlg::CTest4Dlg(QWidget* parent) : QDialog(parent) {
    Globals::s_pTest4Dlg = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(10);
    setFont(f);
    setFixedSize(dlu(170), dlu(122));

    const struct {
        const char* text;
        int x, y, w, h;
        void (CTest4Dlg::*fn)();
    } buttons[] = {
        {"上一题", 1, 2, 29, 14, &CTest4Dlg::OnBtnPrev},
        {"下一题", 31, 2, 29, 14, &CTest4Dlg::OnBtnNext},
        {"重做本题", 61, 2, 36, 14, &CTest4Dlg::OnBtnRedo},
        {"标识本题", 98, 2, 36, 14, &CTest4Dlg::OnBtnMark},
        {"选题", 135, 2, 30, 14, nullptr},
        {"结束考试", 5, 88, 37, 14, &CTest4Dlg::OnBtnSubmit},
        {"考生信息", 69, 88, 34, 14, &CTest4Dlg::OnBtnInfo},
        {"操作提示", 126, 88, 37, 14, &CTest4Dlg::OnBtnHint},
        {"输入法", 129, 104, 34, 14, &CTest4Dlg::OnBtnIME},
    };
    for (const auto& b : buttons) {
        auto* btn = new QPushButton(QString::fromUtf8(b.text), this);
        btn->setObjectName(QString::fromUtf8(b.text));
        btn->setAutoDefault(false);
        btn->setGeometry(dlu(b.x), dlu(b.y), dlu(b.w), dlu(b.h));
        if (b.fn)
            connect(btn, &QPushButton::clicked, this, b.fn);
        else
            connect(btn, &QPushButton::clicked, this, [this] { OnBtnSelect(); });
    }
    m_pText = new QPlainTextEdit(this);
    m_pText->setReadOnly(true);
    m_pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pText->setGeometry(dlu(1), dlu(19), dlu(167), dlu(67));
    m_pTimeLeft = new QLabel(m_strTimeLeft, this);
    m_pTimeLeft->setGeometry(dlu(3), dlu(104), dlu(44), dlu(16));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setTextVisible(false);
    m_pProgress->setGeometry(dlu(49), dlu(108), dlu(72), dlu(7));
}

CTest4Dlg::~CTest4Dlg() {
    if (Globals::s_pTest4Dlg == this)
        Globals::s_pTest4Dlg = nullptr;
}

int CTest4Dlg::EntryCount() const {
    return m_pTest ? int(m_pTest->m_arrTestTM.size()) : 0;
}

int CTest4Dlg::ProgressPos() const {
    return m_pProgress->value();
}

void CTest4Dlg::UpdateData() {
    m_pTimeLeft->setText(m_strTimeLeft);
    // The edit box breaks lines at a line feed alone.
    const QString text = QString(m_strTMText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_pText->toPlainText() != text)
        m_pText->setPlainText(text);
}

void CTest4Dlg::OnInitDialog() {
    if (m_pTest) {
        for (const auto& e : m_pTest->m_arrTestTM) {
            e->m_nResult = 0;
            if (e->m_pTM)
                e->m_pTM->m_nResult = 0;
        }
        if (EntryCount() > 0 && m_pTest->m_arrTestTM.front()->m_pTM)
            m_strTMText = taskText(*m_pTest->m_arrTestTM.front()->m_pTM);
    }
    // The caption names the entry shown from the start, as every later move sets it.
    setWindowTitle(QStringLiteral("第%1题").arg(m_nCurTM));
    m_pProgress->setRange(0, kExamMinutes);
    m_pProgress->setValue(0);
    UpdateData();
    const qint64 now = clockservice::now();
    m_tEnd = now + kExamSeconds;
    StartClock(now);
}

void CTest4Dlg::StartClock(qint64 now) {
    // The minutes shown change once a minute: the ticks in between would show the same text, and each would
    // wake the program for nothing. The clock skips to the first tick of its grid that changes the text or
    // finds the time run out; a tick that comes a little early (the clock's seconds against the timer's)
    // finds the text unchanged and waits one grid step more.
    const qint64 left = std::max<qint64>(0, m_tEnd - now);
    const qint64 untilText = left - 60 * ((left + 59) / 60 - 1);
    const qint64 untilEnd = m_tEnd - now + 1;
    const qint64 seconds = std::max<qint64>(1, std::min(untilText, untilEnd));
    const qint64 steps = (seconds * 1000 + kTickMs - 1) / kTickMs;
    m_nClockMs = int(std::min<qint64>(steps, INT_MAX / kTickMs) * kTickMs);
    // Precise: a coarse timer of a minute may come seconds late.
    m_clock.start(m_nClockMs, Qt::PreciseTimer, this);
}

void CTest4Dlg::RestartClock() {
    // After a box or menu that held it, the clock ticks one grid step later, and goes on from there.
    m_nClockMs = kTickMs;
    m_clock.start(m_nClockMs, Qt::PreciseTimer, this);
}

void CTest4Dlg::GotoTM(int n) {
    if (m_bFinishing || n < 1 || n > EntryCount())
        return;
    m_nCurTM = n;
    setWindowTitle(QStringLiteral("第%1题").arg(n));
    CTestTM* entry = m_pTest->m_arrTestTM[size_t(n - 1)].get();
    entry->m_nState = TESTTM_SEEN;
    if (!entry->m_pTM) {
        box(QStringLiteral("题目%1不存在，请与技术支持联系！").arg(entry->m_nTMID), QString(), MB_OK);
        return;
    }
    m_strTMText = taskText(*entry->m_pTM);
    UpdateData();
    if (CKorvelDlg* main = CKorvelDlg::mainWindow())
        PostMessage(main->m_pTestPlayDlg, WM_SHOWTM, quintptr(n));
}

int CTest4Dlg::box(const QString& text, const QString& caption, unsigned type) {
    const bool running = m_clock.isActive();
    m_clock.stop();
    const int answer = messageBox(this, text, caption, type);
    if (running && !m_bFinishing)
        RestartClock();
    return answer;
}

void CTest4Dlg::OnTimer(int nIDEvent) {
    if (nIDEvent != IDT_EXAMCLOCK || m_bFinishing)
        return;
    const qint64 now = clockservice::now();
    if (now > m_tEnd) {
        // One finishing sequence per exam: the clock stays stopped from here on.
        m_bFinishing = true;
        m_clock.stop();
        messageBox(this, QStringLiteral("考试结束时间已到，您不能再答题!"), QStringLiteral("重要提示"),
                   MB_OK | MB_ICONINFORMATION);
        Finish();
        return;
    }
    const int left = int((m_tEnd - now + 59) / 60);
    m_strTimeLeft = QStringLiteral("剩余%1分钟").arg(left);
    m_pProgress->setValue(kExamMinutes - left);
    UpdateData();
    StartClock(now);
}

void CTest4Dlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_clock.timerId()) {
        OnTimer(IDT_EXAMCLOCK);
        return;
    }
    QDialog::timerEvent(e);
}

void CTest4Dlg::OnBtnPrev() {
    if (m_nCurTM > 1)
        GotoTM(m_nCurTM - 1);
    else
        box(QStringLiteral("已经到第1题"), QStringLiteral("不能再向上一题"), MB_OK | MB_ICONERROR);
}

void CTest4Dlg::OnBtnNext() {
    if (m_nCurTM < EntryCount())
        GotoTM(m_nCurTM + 1);
    else
        box(QStringLiteral("已经到最后一题"), QStringLiteral("不能再向下一题"), MB_OK | MB_ICONERROR);
}

void CTest4Dlg::OnBtnRedo() {
    GotoTM(m_nCurTM);
}

void CTest4Dlg::OnBtnMark() {
    if (m_nCurTM >= 1 && m_nCurTM <= EntryCount())
        m_pTest->m_arrTestTM[size_t(m_nCurTM - 1)]->m_nState = TESTTM_MARKED;
}

void CTest4Dlg::OnBtnSubmit() {
    if (m_bFinishing)
        return;
    if (clockservice::now() < m_tEnd &&
        box(QStringLiteral("考试时间未到,您确定要交卷吗"), QStringLiteral("考试时间询问"),
            MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    bool unfinished = false;
    for (int i = 0; i < EntryCount(); ++i) {
        const int state = m_pTest->m_arrTestTM[size_t(i)]->m_nState;
        unfinished = unfinished || state == TESTTM_UNSEEN || state == TESTTM_MARKED;
    }
    if (unfinished && box(QStringLiteral("您还有题目未完成,您确定要交卷吗"), QStringLiteral("重要提示"),
                          MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // The time may have run out while a box was open; its tick found the clock stopped.
    if (m_bFinishing)
        return;
    m_bFinishing = true;
    m_clock.stop();
    Finish();
}

void CTest4Dlg::Finish() {
    m_bFinishing = true;
    m_clock.stop();
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    if (main) {
        PostMessage(main->m_pTestPlayDlg, WM_SHOWTM, quintptr(CTestPlayDlg::kCloseTM));
        main->RestoreWindow();
    }
    if (m_pTest)
        m_pTest->m_tEnd = clockservice::now();
    hide();
    if (Globals::s_pTest4Dlg == this)
        Globals::s_pTest4Dlg = nullptr;
    // The panel goes once the handler that called this has returned.
    deleteLater();
    if (!main)
        return;
    auto* result = new CTest5Dlg(main->clientArea());
    result->m_pTest = m_pTest;
    result->setAttribute(Qt::WA_DeleteOnClose);
    const QSize screen = systeminfo::screenSize();
    result->setGeometry(0, 0, screen.width(), screen.height());
    if (main->m_pTestPlayDlg)
        main->m_pTestPlayDlg->hide();
    result->raise();
    result->show();
    result->OnInitDialog();
}

QString CTest4Dlg::GridPage(const CTest& test) {
    QString page = QStringLiteral(
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head></head>"
        "<style type=\"text/css\">.fixedtd{color:#FF0000;position:relative;top: "
        "expression(tdis.parentElement.parentElement.parentElement.scrollTop)\t\t z-index:1;\t}\t</style>"
        "<body background=\"img/bg_bottom.jpg\" bgproperties=fixed  style=\"overflow:hidden\" >"
        "<table width=280px height=120px border=\"1\" cellpadding=\"0\" cellspacing=\"0\">\n");
    // The grid always has 40 cells; cells past the paper's entries show as never seen.
    for (int row = 0; row < 4; ++row) {
        page += QStringLiteral("<tr height=30px>");
        for (int col = 1; col <= 10; ++col) {
            const int k = row * 10 + col;
            const int state =
                k <= int(test.m_arrTestTM.size()) ? test.m_arrTestTM[size_t(k - 1)]->m_nState : TESTTM_UNSEEN;
            const char* colour = state == TESTTM_SEEN     ? "green"
                                 : state == TESTTM_MARKED ? "red"
                                                          : "lightgray";
            // Black digits are too faint on the dark green of a seen entry; white ones read well there.
            const char* digits = state == TESTTM_SEEN ? "white" : "black";
            // Two digits fill a 25-pixel face only without the engine's side padding and at a set size:
            // the Latin font of the C locale has wider digits than a CJK font's.
            page += QStringLiteral("<td align=\"center\" ><BUTTON class=\"btnSelTM\" "
                                   "STYLE=\"WIDTH:25;padding:0;font-size:12px;color:%1;background:%2\" "
                                   "ID=\"%3\">%4</BUTTON></td>")
                        .arg(QLatin1String(digits), QLatin1String(colour))
                        .arg(k)
                        .arg(k, 2, 10, QLatin1Char('0'));
        }
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</table><table width=300px height=24px border=\"0\" cellpadding=\"0\" "
                           "cellspacing=\"0\"><tr><td align=\"center\" ><BUTTON  STYLE=\"WIDTH:66\" "
                           "ID=\"btnSelectTM\">返回</BUTTON></td></tr></table></body></html>");
    return page;
}

CHtmlDlg* CTest4Dlg::OnBtnSelect() {
    if (!m_pTest)
        return nullptr;
    const QString path = Globals::SkinPath(QStringLiteral(".SelectTM.htm"));
    if (!textfile::write(path, GridPage(*m_pTest))) {
        box(QStringLiteral("文件创建失败!"), QString(), MB_OK);
        return nullptr;
    }
    auto* grid = new CHtmlDlg(this, true);
    grid->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    grid->navigate(QStringLiteral("file://") + path);
    grid->resize(300, 167);
    grid->show();
    return grid;
}

void CTest4Dlg::OnBtnInfo() {
    box(QStringLiteral("考试时显示考生信息"), QString(), MB_OK);
}

void CTest4Dlg::OnBtnHint() {
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    if (!main || !main->m_pExamDlg || !main->m_pExamDlg->m_bShowHelp) {
        auto* tips = new CHtmlDlg(this, true);
        tips->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        tips->navigate(QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("czts.htm")));
        QRect frames;
        if (main && main->m_pTestPlayDlg)
            frames = QRect(main->m_pTestPlayDlg->mapToGlobal(QPoint(0, 0)), main->m_pTestPlayDlg->size());
        tips->setGeometry(TipsPlace(QRect(QPoint(0, 0), systeminfo::screenSize()), frames, frameGeometry()));
        tips->show();
        return;
    }
    CFrame* frame = Globals::s_pCurFrame;
    if (!frame)
        return;
    frame->ToggleHelp();
}

void CTest4Dlg::OnBtnIME() {
    const std::vector<inputmethod::Layout> layouts = inputmethod::layouts();
    std::vector<PopupItem> items;
    for (size_t i = 0; i < layouts.size(); ++i)
        items.push_back({int(i + 1), layouts[i].text, false, false, {}});
    const bool running = m_clock.isActive();
    m_clock.stop();
    const int chosen = trackPopupMenu(items, QCursor::pos() + QPoint(0, 1), this);
    if (running && !m_bFinishing)
        RestartClock();
    if (chosen < 1 || chosen > int(layouts.size()))
        return;
    if (!inputmethod::activate(layouts[size_t(chosen - 1)].id))
        box(QStringLiteral("输入法切换失败!"), QString(), MB_OK);
}

bool CTest4Dlg::preTranslateKey(const input::KeyPress& key) {
    if (key.vk)
        relayKeyToQuestion(key.vk);
    return key.vk == VK_RETURN || key.vk == VK_ESCAPE;
}

void CTest4Dlg::reject() {
    // Esc never closes the panel.
}

void CTest4Dlg::closeEvent(QCloseEvent* e) {
    // The panel cannot be closed from its caption.
    e->ignore();
}
