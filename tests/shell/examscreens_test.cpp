// What the learner sees of the sample course in practice and in an exam: the frames' target outlines only
// while hints show (none with the player's hint button off, none in an exam that keeps its hints back), and
// the login page's identity number whole in its field.
#include "runtime/exerplaydlg.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "runtime/testplaydlg.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"
#include "shell/test4dlg.h"
#include "tests/common/outlinepixels.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/samplecoursefixture.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

// The question whose frames 1 and 3 outline a task-pane entry and a template icon.
constexpr int kOutlinedQuestion = 1013;

class OutlineTest : public shelltest::ShownFrameTest {
protected:
    // The share of the shown frame's outline paths that the screen shows in their colours: each point of a
    // path counts when it or a pixel beside it, across the line, has the outline's colour.
    static double outlineShown(const QImage& shot, const CFrame& frame) {
        int points = 0, coloured = 0;
        for (const CFigure* f : frame.m_figures) {
            const testsupport::OutlinePixels n = testsupport::outlinePixels(
                shot, colorFromRef(f->m_crColor), f->m_nKind, f->m_rect, f->m_pPoints);
            points += n.points;
            coloured += n.coloured;
        }
        return points ? double(coloured) / points : 0.0;
    }

    CKorvelDlg& shown() {
        CKorvelDlg& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    static CTM* questionRecord() {
        for (const auto& tm : Globals::s_arrTM)
            if (tm->m_nID == kOutlinedQuestion)
                return tm.get();
        return nullptr;
    }

    // Frame `n` of the loaded question, shown as the learner reaches it.
    static CFrame* showFrame(int n) {
        if (!Globals::s_pCurTM)
            return nullptr;
        if (n != Globals::s_pCurTM->m_nCurFrame)
            Globals::s_pCurTM->GotoFrame(n);
        CFrame* frame = Globals::s_pCurFrame;
        return frame && !frame->m_figures.empty() ? frame : nullptr;
    }
};

TEST_F(OutlineTest, ThePlayerShowsTheOutlinesOnlyWhileItsHintsShow) {
    shown();
    CTM* record = questionRecord();
    ASSERT_NE(record, nullptr);
    CExerPlayDlg& player = *dlg->m_pExerPlayDlg;
    player.m_bAutoHelp = 0;
    player.ClearTMList();
    player.AddTM(record);
    player.GotoTM(1);
    listpage::showPlayer(*dlg, player, 0);
    ASSERT_TRUE(Globals::s_pCurTM && Globals::s_pCurTM->m_nTMID == kOutlinedQuestion);
    for (const int n : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        CFrame* frame = showFrame(n);
        ASSERT_NE(frame, nullptr) << "the frame outlines its target";
        ASSERT_FALSE(frame->m_bHelpShown);
        EXPECT_LT(outlineShown(shownFrame(), *frame), 0.1) << "an outline shows with the hint button off";

        // The hint button shows the outline in its blink phase, and takes it away again.
        player.OnButtonHelp();
        ASSERT_TRUE(frame->m_bHelpShown);
        ASSERT_TRUE(frame->m_bBlinkOn);
        EXPECT_GT(outlineShown(shownFrame(), *frame), 0.6) << "the hints show no outline";
        player.OnButtonHelp();
        ASSERT_FALSE(frame->m_bHelpShown);
        EXPECT_LT(outlineShown(shownFrame(), *frame), 0.1) << "the outline stays after the hints went";
    }
    player.OnButtonStop();
}

TEST_F(OutlineTest, AnExamThatKeepsItsHintsBackShowsNoOutline) {
    shown();
    CTM* record = questionRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(dlg->m_pKM->m_arrTest.empty());
    CTestTM& entry = *dlg->m_pKM->m_arrTest.front()->m_arrTestTM.front();
    entry.m_nTMID = kOutlinedQuestion;
    entry.m_pTM = record;
    dlg->m_pExamDlg->m_bShowHelp = 0;
    ASSERT_TRUE(dlg->m_pExamDlg->StartExam(dlg->m_pKM->m_arrTest.front().get()));
    ASSERT_TRUE(Globals::s_pCurTM && Globals::s_pCurTM->m_nTMID == kOutlinedQuestion);
    ASSERT_NE(Globals::s_pTest4Dlg, nullptr);
    for (const int n : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        CFrame* frame = showFrame(n);
        ASSERT_NE(frame, nullptr) << "the frame outlines its target";
        EXPECT_LT(outlineShown(shownFrame(), *frame), 0.1) << "the exam shows an outline";
        // The panel's hint button opens the general tips there, and shows no outline either.
        Globals::s_pTest4Dlg->OnBtnHint();
        EXPECT_FALSE(frame->m_bHelpShown);
        EXPECT_LT(outlineShown(shownFrame(), *frame), 0.1) << "the tips bring an outline";
    }
}

// The login page shows its default identity number, all 18 digits, in the window the exam list opens it
// in, whichever font the locale gives the page.
TEST_F(OutlineTest, TheLoginPageShowsTheWholeIdentityNumber) {
    shown();
    CHtmlDlg page(dlg->clientArea(), true);
    page.setGeometry(0, 0, 1017, 600);
    page.show();
    ASSERT_TRUE(
        pagetest::load(page, QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("TestLogin.htm"))));
    const QVariantList field =
        pagetest::js(page, QStringLiteral("(function(){var e=document.getElementById('sfzid');"
                                          "return [e.value.length,e.scrollWidth,e.clientWidth];})()"))
            .toList();
    ASSERT_EQ(field.size(), 3);
    EXPECT_EQ(field[0].toInt(), 18);
    EXPECT_LE(field[1].toInt(), field[2].toInt()) << "the digits run past the field's edge";
}

} // namespace
