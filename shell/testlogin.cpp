// The exam's pages in the generic page window: login with its countdown, the question grid, the tips.
#include "app/globals.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "shell/examdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"
#include "shell/test4dlg.h"

#include <QTimerEvent>

int CHtmlDlg::OnLogin(const PageElement*) {
    readFromPage();
    // Lengths are counted in bytes of the Chinese code page: one Chinese character is two.
    const qsizetype seat = codepage::toGbk(m_strSeat).size();
    const qsizetype id = codepage::toGbk(m_strSfzid).size();
    if (seat != 2) {
        messageBox(this, QStringLiteral("座位号为两位数字"), QStringLiteral("提示"),
                   MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (id != 18 && id != 15) {
        messageBox(this, QStringLiteral("身份证应为18位或15位数字"), QStringLiteral("提示"),
                   MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    navigate(QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("TestProgress.htm")));
    m_nTick = 0;
    m_countdown.start(1000, this);
    return 0;
}

int CHtmlDlg::OnLoginCancel(const PageElement*) {
    endDialog(false);
    if (CKorvelDlg* main = CKorvelDlg::mainWindow())
        main->OnButtonTest();
    return 0;
}

void CHtmlDlg::OnTimer(int nIDEvent) {
    if (nIDEvent != IDT_COUNTDOWN)
        return;
    ++m_nTick;
    if (m_nTick != 2)
        return;
    // The countdown has done its work once the exam runs.
    m_countdown.stop();
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    if (main && main->m_pExamDlg)
        main->m_pExamDlg->StartExam(m_pTest);
    endDialog(true);
}

void CHtmlDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_countdown.timerId()) {
        OnTimer(IDT_COUNTDOWN);
        return;
    }
    PageHost::timerEvent(e);
}

int CHtmlDlg::OnBtnSelTM(const PageElement* pElement) {
    if (!pElement || pElement->id.isEmpty())
        return 0;
    if (CTest4Dlg* panel = Globals::s_pTest4Dlg)
        panel->GotoTM(pElement->id.toInt());
    endDialog(true);
    return 0;
}

int CHtmlDlg::OnBtnSelectTM(const PageElement*) {
    endDialog(false);
    return 0;
}

int CHtmlDlg::OnCZTSCancel(const PageElement*) {
    endDialog(false);
    return 0;
}
