// Run log: lines before the program folder is known wait, and are then written in order.
#include "app/globals.h"
#include "app/korvelapp.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

TEST(RunLog, EarlyLinesWaitForTheProgramFolderAndFollowAnotherRunsOfTheSameSecond) {
    const QByteArray ours("CKorvelApp::CKorvelApp exited ok!\r\nInitCommonControlsEx(&InitCtrls)!\r\n"
                          "Globals::OpenConnection()!\r\n");
    const QByteArray other("CKorvelApp::CKorvelApp exited ok!\r\nGlobals::m_pErrorDlg();!\r\n");
    for (const bool earlierRun : {false, true}) {
        SCOPED_TRACE(earlierRun ? "a run of the same second wrote the log" : "a new log");
        QString prevAppPath = Globals::s_strAppPath;
        Globals::s_strAppPath.clear();
        {
            CKorvelApp app; // resets the log before any folder is known
            app.m_strSessionID = QStringLiteral("vlm20260101-080000");
            Globals::WriteLog(QStringLiteral("InitCommonControlsEx(&InitCtrls)!"));
            testsupport::TempProgram prog; // sets the program folder
            if (earlierRun)
                prog.writeBytes(QStringLiteral("pf_blue/vlm20260101-080000.txt"), other);
            Globals::WriteLog(QStringLiteral("Globals::OpenConnection()!"));
            EXPECT_EQ(prog.readBytes("pf_blue/vlm20260101-080000.txt"), earlierRun ? other + ours : ours);
        }
        Globals::s_strAppPath = prevAppPath;
    }
}
