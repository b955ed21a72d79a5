// The exercise player: question changes, the attempt log, hints, the demonstration and auto-next.
#include "runtime/exerplaydlg.h"

#include "app/catalog.h"
#include "app/db.h"
#include "app/globals.h"
#include "app/records.h"
#include "app/statements.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "runtime/tmfactory.h"

#include <QApplication>
#include <QTimerEvent>
#include <algorithm>
#include <climits>
#include <exception>

namespace {

const QString kCaption = QStringLiteral("重要提示");

// cfg.ini as paths::resolve finds it under the application path, or else the plainly joined path.
QString cfgPath() {
    return paths::resolve(Globals::s_strAppPath, QStringLiteral("cfg.ini"))
        .value_or(Globals::s_strAppPath + QStringLiteral("/cfg.ini"));
}

void info(QWidget* parent, const QString& text) {
    messageBox(parent, text, kCaption, MB_OK | MB_ICONINFORMATION);
}

} // namespace

// Settings are read from cfg.ini before the bindings, so the first pushToPage shows them. Each
// bind ties a page element to a member that pushToPage writes out and readFromPage fills.
CExerPlayDlg::CExerPlayDlg(QWidget* parent) : PageHost(parent) {
    const QString cfg = cfgPath();
    m_bAutoNext = profile::getInt(QStringLiteral("ExerPlay"), QStringLiteral("AutoNext"), 0, cfg);
    m_bAutoHelp = profile::getInt(QStringLiteral("ExerPlay"), QStringLiteral("AutoHelp"), 0, cfg);
    // Zero or less would make the demonstration timer fire without pause.
    m_nSlideInterval =
        std::max(1, profile::getInt(QStringLiteral("ExerPlay"), QStringLiteral("SlideInterval"), 5, cfg));

    bindInnerText(QStringLiteral("tmdesc"), &m_strTMDesc);
    bindText(QStringLiteral("tmno"), &m_strTMNo);
    bindText(QStringLiteral("tmtotal"), &m_strTMTotal);
    bindText(QStringLiteral("tmgoto"), &m_strTMGoto);
    bindCheck(QStringLiteral("autonext"), &m_bAutoNext);
    bindCheck(QStringLiteral("autohelp"), &m_bAutoHelp);

    onClick(QStringLiteral("ButtonPrev"), this, &CExerPlayDlg::OnButtonPrev);
    onClick(QStringLiteral("ButtonNext"), this, &CExerPlayDlg::OnButtonNext);
    onClick(QStringLiteral("ButtonRedo"), this, &CExerPlayDlg::OnButtonRedo);
    onClick(QStringLiteral("ButtonBack"), this, &CExerPlayDlg::OnButtonBack);
    onClick(QStringLiteral("ButtonStop"), this, &CExerPlayDlg::OnButtonStop);
    onClick(QStringLiteral("ButtonHelp"), this, &CExerPlayDlg::OnButtonHelp);
    onClick(QStringLiteral("ButtonGoto"), this, &CExerPlayDlg::OnButtonGoto);
    onClick(QStringLiteral("ButtonSlide"), this, &CExerPlayDlg::OnButtonSlide);
    onClick(QStringLiteral("autonext"), this, &CExerPlayDlg::OnAutonext);
    onClick(QStringLiteral("autohelp"), this, &CExerPlayDlg::OnAutohelp);
    // Ctrl combinations and F-keys are the question's, never the browser's.
    reserveKeys(true);
}

CExerPlayDlg::~CExerPlayDlg() = default;

void CExerPlayDlg::OnInitDialog() {
    navigate(QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("exerplay.htm")));
}

void CExerPlayDlg::AddTM(CTM* pTM) {
    if (pTM)
        m_arrTM.push_back(pTM);
}

void CExerPlayDlg::ClearTMList() {
    m_arrTM.clear();
}

// Stamps the end time, then writes the attempt row. The values must stay in the order
// statements::kAttempt expects, and without a record the three ids and the status go in as 0.
void CExerPlayDlg::LogAttempt(bool bStop) {
    CFrameMgr* tm = Globals::s_pCurTM;
    if (!tm)
        return;
    tm->m_tEnd = clockservice::now();
    // The attempt belongs to the question being left, whose record the factory linked; a question
    // without a knowledge point is logged with the ids its record stores.
    CTM* rec = tm->m_pTM;
    const QString start = clockservice::dateTimeText(tm->m_tStart);
    const QVariantList values = {CKorvelApp::currentUserID(),
                                 CKorvelApp::currentSessionID(),
                                 QStringLiteral("op") + start,
                                 rec ? rec->m_nKMID : 0,
                                 rec ? rec->m_nZJID : 0,
                                 rec ? rec->m_nZSDID : 0,
                                 tm->m_nTMID,
                                 start,
                                 clockservice::dateTimeText(tm->m_tEnd),
                                 rec ? rec->m_nStatus : 0};
    Globals::ExecuteSQL(statements::kAttempt, values);
    if (bStop)
        return;
    // The run log gets the same statement with its values filled in.
    Globals::WriteLog(Db::sqlText(statements::kAttempt.sql(), values));

    // The row now exists and holds the status; a statement that failed leaves the flags for the next save.
    if (rec && !tm->m_bArchiveFailed && Globals::saveTMStatusRow(*rec)) {
        rec->m_bInDB = true;
        rec->m_bDirty = false;
    }
}

// Both globals are cleared along with the delete, so no handler reaches the freed question or its
// frame.
void CExerPlayDlg::DeleteCurTM() {
    delete Globals::s_pCurTM;
    Globals::s_pCurTM = nullptr;
    Globals::s_pCurFrame = nullptr;
}

void CExerPlayDlg::AbandonSlide() {
    m_slideTimer.stop();
    if (!m_slideStart)
        return;
    // Copied before reset, which destroys the stored value.
    const SlideStart saved = *m_slideStart;
    m_slideStart.reset();
    // The QPointer is null when the question was deleted meanwhile; then no record is restored.
    if (!saved.pTM || !saved.pTM->m_pTM)
        return;
    CTM* rec = saved.pTM->m_pTM;
    rec->m_nStatus = saved.nStatus;
    rec->m_nDone = saved.nDone;
    rec->m_bDirty = saved.bDirty;
    // The demonstration turned hints on; here the question gets the learner's check box setting
    // back.
    saved.pTM->m_bAutoHelp = m_bAutoHelp != 0;
}

void CExerPlayDlg::GotoTM(int n) {
    // Example: with 12 questions, n of 0 or 13 is logged and nothing changes.
    if (n < 1 || n > int(m_arrTM.size())) {
        Globals::WriteLog(
            QStringLiteral("CExerPlayDlg::GotoTM(%1): the list has %2 questions").arg(n).arg(m_arrTM.size()));
        return;
    }
    // A demonstration belongs to the question it was started on.
    AbandonSlide();
    Globals::StopTimer();
    m_nCurTM = n;
    // Set before loading, so the page text below follows the new position even if CreateTM gives
    // no question.
    m_pCurTMRecord = m_arrTM[size_t(n - 1)];
    try {
        if (Globals::s_pCurTM) {
            LogAttempt(false);
            DeleteCurTM();
        }
        Globals::s_pCurTM = nullptr;
        Globals::s_pCurFrame = nullptr;

        // A question that cannot be created leaves both globals null, yet the page still shows the
        // new number and task text.
        if (CFrameMgr* tm = CreateTM(this, 0, 2, m_pCurTMRecord->m_nID)) {
            tm->m_tStart = clockservice::now();
            tm->SetOwner(this);
            tm->m_bAutoHelp = m_bAutoHelp != 0;
            tm->FirstFrame();
        }

        // The page is loaded again on every change; only then are its fields filled and pushed.
        OnInitDialog();
        m_strTMDesc = taskText(*m_pCurTMRecord);
        m_strTMNo = QString::number(n);
        m_strTMTotal = QString::number(m_arrTM.size());
        m_strTMGoto.clear();
        pushToPage();
    } catch (const std::exception& e) {
        Globals::WriteLog(
            QStringLiteral("CExerPlayDlg::GotoTM(%1): %2").arg(n).arg(QString::fromUtf8(e.what())));
    }
}

void CExerPlayDlg::GotoNextTM() {
    OnButtonNext();
}

int CExerPlayDlg::OnButtonPrev(const PageElement*) {
    // Position 1 has no previous question, so a box says so instead of wrapping around.
    if (m_nCurTM > 1)
        GotoTM(m_nCurTM - 1);
    else
        info(this, QStringLiteral("已到第一题!"));
    return 0;
}

int CExerPlayDlg::OnButtonNext(const PageElement*) {
    if (m_nCurTM < int(m_arrTM.size()))
        GotoTM(m_nCurTM + 1);
    else
        info(this, QStringLiteral("已到最后一题!"));
    return 0;
}

int CExerPlayDlg::OnButtonRedo(const PageElement*) {
    // Redo reloads the same position, so the abandoned try is logged as an attempt like any other
    // change.
    GotoTM(m_nCurTM);
    return 0;
}

int CExerPlayDlg::OnButtonBack(const PageElement*) {
    CFrameMgr* tm = Globals::s_pCurTM;
    if (!tm)
        return 0;
    // Frames count from 1, so frame 1 cannot go back.
    if (tm->m_nCurFrame < 2)
        messageBox(this, QStringLiteral("当前是第一步，不能后退!"));
    else
        tm->GotoFrame(tm->m_nCurFrame - 1);
    return 0;
}

int CExerPlayDlg::OnButtonStop(const PageElement*) {
    // Stop abandons a demonstration first, as question changes do, and then writes only the
    // attempt row.
    AbandonSlide();
    if (Globals::s_pCurTM) {
        // The status reaches the records when the program ends.
        LogAttempt(true);
        DeleteCurTM();
    }
    Globals::s_pCurTM = nullptr;
    Globals::s_pCurFrame = nullptr;
    // When m_fnReturn is unset the player just stops. The playing flag is cleared last, under
    // s_csExerPlay, which stays held until the function returns.
    if (m_fnReturn)
        m_fnReturn(m_nOrigin);
    std::lock_guard<std::mutex> lock(Globals::s_csExerPlay);
    Globals::s_bExerPlaying = false;
    return 0;
}

int CExerPlayDlg::OnButtonHelp(const PageElement*) {
    CFrameMgr* tm = Globals::s_pCurTM;
    // The last frame has no hints.
    if (tm && tm->m_nCurFrame >= tm->m_nFrameCount)
        return 1;
    // Outside the last frame, help toggles the current frame's hints; with no frame there is
    // nothing to toggle.
    CFrame* frame = Globals::s_pCurFrame;
    if (!frame)
        return 0;
    frame->ToggleHelp();
    return 0;
}

int CExerPlayDlg::OnButtonGoto(const PageElement*) {
    readFromPage();
    // Read as the program reads numbers everywhere: "3x" is 3, text without digits is 0.
    const int n = tagline::toInt(m_strTMGoto.toUtf8());
    // Example: with 12 questions, "3x" plays question 3, while "" or "abc" reads 0 and shows the
    // out-of-range box.
    if (n >= 1 && n <= int(m_arrTM.size()))
        GotoTM(n);
    else
        info(this, QStringLiteral("您要跳转到的题目超出范围!"));
    return 0;
}

int CExerPlayDlg::OnButtonSlide(const PageElement*) {
    CFrameMgr* tm = Globals::s_pCurTM;
    // Only a demonstration that is not already recorded saves the record's state. Pressing Slide
    // again restarts from step 0 but keeps what the first press found.
    if (tm && !m_slideStart) {
        SlideStart saved;
        saved.pTM = tm;
        if (tm->m_pTM) {
            saved.nStatus = tm->m_pTM->m_nStatus;
            saved.nDone = tm->m_pTM->m_nDone;
            saved.bDirty = tm->m_pTM->m_bDirty;
        }
        m_slideStart = saved;
    }
    m_nSlideStep = 0;
    // A setting of any size gives a period the timer takes (in 64 bits, then held within int).
    m_slideTimer.start(int(std::min<qint64>(qint64(m_nSlideInterval) * 1000, INT_MAX)), this);
    // The first step runs at once instead of after a full period.
    OnTimer(IDT_SLIDE);
    return 0;
}

int CExerPlayDlg::OnAutonext(const PageElement*) {
    readFromPage();
    return 0;
}

int CExerPlayDlg::OnAutohelp(const PageElement*) {
    readFromPage();
    if (Globals::s_pCurTM)
        Globals::s_pCurTM->m_bAutoHelp = m_bAutoHelp != 0;
    return 0;
}

void CExerPlayDlg::OnTimer(int nIDEvent) {
    if (nIDEvent != IDT_SLIDE)
        return;
    // Steps 1 to m_nFrameCount each show a frame with hints forced on; the step after the last one
    // ends the demonstration.
    ++m_nSlideStep;
    // Held in a QPointer, so a question deleted while the message box below runs reads as null.
    QPointer<CFrameMgr> tm = Globals::s_pCurTM;
    // With no question loaded, the timer and the saved state are dropped.
    if (!tm) {
        m_slideTimer.stop();
        m_slideStart.reset();
        return;
    }
    if (m_nSlideStep <= tm->m_nFrameCount) {
        tm->m_bAutoHelp = true;
        tm->GotoFrame(m_nSlideStep);
        return;
    }
    m_slideTimer.stop();
    messageBox(this, QStringLiteral("全程演示结束!下面程序将从第一步开始练习！"));
    // The box ran its own loop: the learner may have left the question meanwhile.
    if (!tm)
        return;
    // Watching the demonstration is no completion of the learner's.
    if (m_slideStart && m_slideStart->pTM == tm && tm->m_pTM)
        tm->m_pTM->m_nDone = m_slideStart->nDone;
    m_slideStart.reset();
    // The learner's hint setting returns, and practice starts at frame 1.
    tm->m_bAutoHelp = m_bAutoHelp != 0;
    tm->GotoFrame(1);
}

int CExerPlayDlg::OnTMFinish(quintptr wParam, qintptr) {
    if (wParam != 0) {
        // Inside this branch wParam is at least 1, so only the upper bound needs checking.
        if (wParam <= m_arrTM.size())
            GotoTM(int(wParam));
        else
            Globals::WriteLog(QStringLiteral("WM_TMFINISH: no question %1 in a list of %2")
                                  .arg(wParam)
                                  .arg(m_arrTM.size()));
        return 0;
    }
    // Nothing happens when auto-next is off or a demonstration, including its closing message, is
    // still running.
    if (!m_bAutoNext || m_slideStart)
        return 0;
    // A finish that arrives after the learner (or a demonstration) went back to an earlier frame is over.
    const CFrameMgr* tm = Globals::s_pCurTM;
    if (!tm || tm->m_nCurFrame != tm->m_nFrameCount)
        return 0;
    GotoNextTM();
    return 0;
}

// Enter and Escape return true, as keys the page handed back do; every other key returns false
// after being relayed.
bool CExerPlayDlg::preTranslateKey(const input::KeyPress& key) {
    // A key the page handed back has reached the relay already, on its way into the page.
    if (PageHost::isReturnedKey(key.target))
        return true;
    // A vk of 0 carries no key to relay.
    if (key.vk)
        relayKeyToQuestion(key.vk);
    return key.vk == VK_RETURN || key.vk == VK_ESCAPE;
}

bool CExerPlayDlg::event(QEvent* e) {
    // WM_TMFINISH arrives as a CWndMessage event; every other event goes to PageHost.
    if (e->type() == CWndMessage::eventType()) {
        const auto* msg = static_cast<const CWndMessage*>(e);
        if (msg->m_nMsg == WM_TMFINISH) {
            OnTMFinish(msg->m_wParam, msg->m_lParam);
            return true;
        }
    }
    return PageHost::event(e);
}

void CExerPlayDlg::timerEvent(QTimerEvent* e) {
    // Only the demonstration timer is handled here; other timers go to PageHost.
    if (e->timerId() == m_slideTimer.timerId()) {
        OnTimer(IDT_SLIDE);
        return;
    }
    PageHost::timerEvent(e);
}

bool CExerPlayDlg::focusNextPrevChild(bool next) {
    QWidget* from = QApplication::focusWidget();
    // With focus outside the player, or no focus at all, Tab keeps its default order.
    if (!from || !isAncestorOf(from))
        return PageHost::focusNextPrevChild(next);
    input::focusNextWithin(this, next);
    return true;
}
