// The sample course's step notes, which say how to take each step: the exercise player shows them on the
// frames, an exam shows them only when its hints may be seen.
#include "runtime/exerplaydlg.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "runtime/testplaydlg.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "shell/korveldlg.h"
#include "shell/test4dlg.h"
#include "tests/engine/questionfixture.h"
#include "tests/shell/samplecoursefixture.h"

#include <QScreen>
#include <QWindow>

namespace {

// The pale yellow ground of a step note, as the frame's picture carries it through JPEG.
bool noteGround(QRgb c) {
    return qRed(c) > 240 && qGreen(c) > 235 && qBlue(c) > 190 && qBlue(c) < 225;
}

// Where the note ground lies on a frame's pixels, and how much of it there is.
struct NoteSeen {
    QRect box;
    int pixels = 0;
};

NoteSeen noteIn(const QImage& frame, const QRect& area) {
    NoteSeen seen;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (noteGround(frame.pixel(x, y))) {
                seen.box |= QRect(x, y, 1, 1);
                ++seen.pixels;
            }
    return seen;
}

class StepNoteTest : public shelltest::ShownFrameTest {
protected:
    CKorvelDlg& shown() {
        CKorvelDlg& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    // Entry 1 of the course's first paper.
    CTestTM& firstEntry() const {
        EXPECT_FALSE(dlg->m_pKM->m_arrTest.empty());
        return *dlg->m_pKM->m_arrTest.front()->m_arrTestTM.front();
    }

    // The exercise player on the first frame of `record`'s question.
    void practise(CTM* record) {
        CExerPlayDlg& player = *dlg->m_pExerPlayDlg;
        player.ClearTMList();
        player.AddTM(record);
        player.GotoTM(1);
        listpage::showPlayer(*dlg, player, 0);
    }

    void sitExam(bool hintsAllowed) {
        dlg->m_pExamDlg->m_bShowHelp = hintsAllowed;
        ASSERT_TRUE(dlg->m_pExamDlg->StartExam(dlg->m_pKM->m_arrTest.front().get()));
    }
};

TEST_F(StepNoteTest, AnExamShowsTheStepNotesOnlyWhenItsHintsMayBeSeen) {
    shown();
    CTestTM& entry = firstEntry();
    ASSERT_NE(entry.m_pTM, nullptr);

    // Where the exercise player shows the step note of the entry's first frame.
    practise(entry.m_pTM);
    ASSERT_TRUE(Globals::s_pCurTM && Globals::s_pCurTM->m_nTMID == entry.m_nTMID);
    const QImage practised = shownFrame();
    ASSERT_EQ(practised.size(), QSize(800, 600));
    const NoteSeen note = noteIn(practised, practised.rect());
    ASSERT_GT(note.pixels, 2000) << "the exercise player shows no step note";
    dlg->m_pExerPlayDlg->OnButtonStop();

    const struct {
        const char* name;
        bool hintsAllowed;
    } cases[] = {{"hints kept back", false}, {"hints allowed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sitExam(c.hintsAllowed);
        ASSERT_TRUE(Globals::s_pCurTM && Globals::s_pCurTM->m_nTMID == entry.m_nTMID);
        ASSERT_TRUE(Globals::s_pCurTM->m_bTestMode);
        const QImage examined = shownFrame();
        ASSERT_EQ(examined.size(), QSize(800, 600));
        const NoteSeen there = noteIn(examined, note.box);
        if (c.hintsAllowed)
            EXPECT_GT(there.pixels, note.pixels * 9 / 10) << "the note is missing where hints may be seen";
        else
            EXPECT_LT(there.pixels, note.pixels / 50) << "the exam shows the step note";
        // The exam ends without its result page: the question closes, the panel goes.
        dlg->m_pTestPlayDlg->ShowTM(CTestPlayDlg::kCloseTM);
        delete Globals::s_pTest4Dlg;
        Globals::s_pTest4Dlg = nullptr;
        dlg->RestoreWindow();
    }
}

// A course's note entry "x,y,<picture>" is outside input: a note is kept only with its picture in the
// question's archive and its corner in the frame.
class StepNoteReading : public enginetest::QuestionTest {};

TEST_F(StepNoteReading, ANoteIsKeptOnlyWithItsPictureAndItsCornerInTheFrame) {
    const struct {
        const char* value;
        bool kept;
        QPoint at;
    } cases[] = {
        {"40,150,note_01.jpg", true, {40, 150}},
        {" 0 , 0 , NOTE_01.JPG", true, {0, 0}},
        {"799,599,note_01.jpg", true, {799, 599}},
        {"800,10,note_01.jpg", false, {}},
        {"10,600,note_01.jpg", false, {}},
        {"-1,10,note_01.jpg", false, {}},
        {"2147483647,0,note_01.jpg", false, {}},
        {"40,150,note_02.jpg", false, {}},
        {"40,150", false, {}},
        {"x,150,note_01.jpg", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto pictures = enginetest::backgrounds(2);
        pictures.emplace_back(QStringLiteral("note_01.jpg"), enginetest::jpeg(QSize(100, 40), Qt::yellow));
        enginetest::writeArchive(
            prog, 1001,
            enginetest::courseIni({1, 0}, QStringLiteral("note_1=%1\n").arg(QLatin1String(c.value))),
            pictures);
        CFrameMgr* tm = load(1001);
        ASSERT_NE(tm, nullptr);
        ASSERT_EQ(tm->m_nFrameCount, 2);
        const CFrameInfo& info = *tm->m_arrFrame[0];
        EXPECT_EQ(!info.m_strNote.isEmpty(), c.kept);
        if (c.kept) {
            EXPECT_EQ(info.m_ptNote, c.at);
        }
        EXPECT_TRUE(tm->m_arrFrame[1]->m_strNote.isEmpty());
        unload();
    }
}

} // namespace
