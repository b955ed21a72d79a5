// The exam host: entry changes and the exam's attempt rows.
#include "runtime/testplaydlg.h"

#include "app/globals.h"
#include "app/records.h"
#include "app/statements.h"
#include "platform/clock.h"
#include "runtime/framemgr.h"
#include "runtime/tmfactory.h"

CTestPlayDlg::CTestPlayDlg(QWidget* parent) : PageHost(parent) {}

void CTestPlayDlg::OnInitDialog() {
    navigate(QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("testplay.htm")));
}

void CTestPlayDlg::LogAttempt() {
    CFrameMgr* tm = Globals::s_pCurTM;
    tm->m_tEnd = clockservice::now();
    const CTM* rec = tm->m_pTM;
    const QString opid = QStringLiteral("test_%1_%2_%3")
                             .arg(m_pTest ? m_pTest->m_nID : 0)
                             .arg(clockservice::dateTimeText(m_pTest ? m_pTest->m_tStart : 0))
                             .arg(tm->m_nTMID);
    const CKorvelApp* app = CKorvelApp::s_pApp;
    Globals::ExecuteSQL(statements::kAttempt,
                        {app ? app->m_strUserID : QString(), app ? app->m_strSessionID : QString(), opid,
                         rec ? rec->m_nKMID : 0, rec ? rec->m_nZJID : 0, rec ? rec->m_nZSDID : 0, tm->m_nTMID,
                         clockservice::dateTimeText(tm->m_tStart), clockservice::dateTimeText(tm->m_tEnd),
                         tm->m_pTestTM ? tm->m_pTestTM->m_nResult : 0});
}

void CTestPlayDlg::ShowTM(int n) {
    if (Globals::s_pCurTM) {
        LogAttempt();
        delete Globals::s_pCurTM;
    }
    Globals::s_pCurTM = nullptr;
    Globals::s_pCurFrame = nullptr;
    // Entries are bounded by the paper's real count, whatever number arrives.
    if (!m_pTest || n < 1 || n > int(m_pTest->m_arrTestTM.size()))
        return;
    CTestTM* entry = m_pTest->m_arrTestTM[size_t(n - 1)].get();
    entry->m_nState = TESTTM_SEEN;
    // The record shows the result of the entry played, not that of another entry of the same question.
    if (entry->m_pTM)
        entry->m_pTM->m_nResult = entry->m_nResult;
    if (CFrameMgr* tm =
            CreateTM(this, (width() - kTMWidth) / 2, (height() - kTMHeight) / 2, entry->m_nTMID)) {
        tm->m_tStart = clockservice::now();
        tm->m_pTM = entry->m_pTM;
        tm->m_pTestTM = entry;
        tm->SetOwner(this);
        tm->m_bTestMode = true;
        tm->m_bShowNotes = m_bShowHelp;
        tm->FirstFrame();
    }
}

int CTestPlayDlg::OnShowTM(quintptr wParam, qintptr) {
    ShowTM(int(wParam));
    return 0;
}

bool CTestPlayDlg::preTranslateKey(const input::KeyPress& key) {
    if (PageHost::isReturnedKey(key.target))
        return true;
    if (key.vk)
        relayKeyToQuestion(key.vk);
    return key.vk == VK_RETURN || key.vk == VK_ESCAPE;
}

bool CTestPlayDlg::event(QEvent* e) {
    if (e->type() == CWndMessage::eventType()) {
        const auto* msg = static_cast<const CWndMessage*>(e);
        // A question's last frame posts WM_TMFINISH here; the exam goes on only by the control panel.
        if (msg->m_nMsg == WM_SHOWTM)
            OnShowTM(msg->m_wParam, msg->m_lParam);
        return true;
    }
    return PageHost::event(e);
}
