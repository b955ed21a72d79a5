// A program folder with a subject, catalogue records and question archives, and test question classes.
#pragma once

#include "app/records.h"
#include "platform/codepage.h"
#include "runtime/frame.h"
#include "runtime/tmfactory.h"
#include "tests/engine/enginefixture.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace enginetest {

// The course description of a question of `lines.size()` frames whose frame k has lines[k - 1] hint lines.
inline QString courseIni(const std::vector<int>& lines, const QString& extra = QString()) {
    QString ini = QStringLiteral("[Course]\n");
    for (size_t k = 0; k < lines.size(); ++k) {
        const int n = int(k) + 1;
        ini += QStringLiteral("backG_%1=bk_%2.jpg\n").arg(n).arg(n, 2, 10, QLatin1Char('0'));
        ini += QStringLiteral("TISHI_%1_LC=%2\n").arg(n).arg(lines[k]);
        for (int m = 1; m <= lines[k]; ++m)
            ini += QStringLiteral("TISHI_%1_LINE_%2=(255,0,0),第%1步方法%2\n").arg(n).arg(m);
    }
    return ini + extra;
}

// Pictures bk_01.jpg .. bk_NN.jpg of distinct colours.
inline std::vector<std::pair<QString, QByteArray>> backgrounds(int count, QSize size = QSize(80, 60)) {
    std::vector<std::pair<QString, QByteArray>> pics;
    for (int n = 1; n <= count; ++n)
        pics.emplace_back(QStringLiteral("bk_%1.jpg").arg(n, 2, 10, QLatin1Char('0')),
                          jpeg(size, QColor::fromHsv((n * 40) % 360, 200, 200)));
    return pics;
}

// A program folder with one subject (whose store holds the finish picture) and a host page.
class QuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFrameMgr::s_nFinishSlideMs = 0;
        CFrameMgr::s_nHelpSlideMs = 0;
        m_km = std::make_unique<CKM>();
        m_km->m_nID = 1;
        auto finish = std::make_unique<CDBImage>();
        finish->m_strName = QStringLiteral("menu_smenu\\bk_finish.jpg");
        finish->m_hData = jpeg(QSize(400, 100), QColor(250, 250, 0));
        addImageRecord(m_km->m_mapImage, m_km->m_arrImage, std::move(finish));
        Globals::s_pCurKM = m_km.get();
    }
    void TearDown() override {
        if (Globals::s_pCurTM)
            Globals::s_pfnDeleteCurTM();
        Globals::s_arrTM.clear();
        Globals::s_pCurKM = nullptr;
        CFrameMgr::s_nFinishSlideMs = 1500;
        CFrameMgr::s_nHelpSlideMs = 500;
    }

    CTM* addRecord(int id, int status = TMSTATUS_NOTDONE) {
        auto rec = std::make_unique<CTM>();
        rec->m_nID = id;
        rec->m_nKMID = 1;
        rec->m_nStatus = status;
        Globals::s_arrTM.push_back(std::move(rec));
        return Globals::s_arrTM.back().get();
    }

    void writeQuestion(int id, const std::vector<int>& lines, const QString& extra = QString(),
                       QSize size = QSize(80, 60)) {
        writeArchive(prog, id, courseIni(lines, extra), backgrounds(int(lines.size()), size));
    }

    // Loads a question as a host page does.
    CFrameMgr* load(int id, bool exam = false, bool autoHelp = false) {
        CFrameMgr* tm = CreateTM(&host, 0, 2, id);
        if (tm) {
            tm->m_tStart = 1700000000;
            tm->SetOwner(&host);
            tm->m_bAutoHelp = autoHelp;
            tm->m_bTestMode = exam;
        }
        return tm;
    }

    void unload() { Globals::s_pfnDeleteCurTM(); }

    // WM_TMFINISH messages that reached the host page so far.
    int finishes() {
        QCoreApplication::sendPostedEvents(&host);
        return int(std::count(host.messages.begin(), host.messages.end(), int(WM_TMFINISH)));
    }

    CFrame* frameOf(CFrameMgr* tm, int n) { return tm->m_arrFrame[size_t(n - 1)]->m_pFrame; }

    testsupport::TempProgram prog;
    testsupport::ScriptedMessageBoxes boxes;
    Host host;
    std::unique_ptr<CKM> m_km;
};

} // namespace enginetest
