// The program with a learner's hand on it, for tests that end a run from outside: the program's own start,
// then the way into the state named by the first argument, as the learner's clicks would take it there.
// "ready" goes to standard output once the state is reached.
#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "platform/input.h"
#include "runtime/exerplaydlg.h"
#include "shell/examdlg.h"
#include "shell/korveldlg.h"
#include "shell/test4dlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// home        the home strip, course loaded
// exercise    the exercise player showing question 1001, whose start menu registers with the question
// exam        the first paper's exam, entry 1 shown
// exam-box    the same, with the panel's box "already at the first entry" open
// load-box    whatever box the start shows while it reads the course (the test damages the course)
enum class State { Home, Exercise, Exam, ExamBox, LoadBox };

bool boxOpen() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

void sayReady() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

void startExercise(CKorvelDlg& main) {
    CTM* question = nullptr;
    for (const auto& tm : Globals::s_arrTM)
        if (tm->m_nID == 1001)
            question = tm.get();
    CExerPlayDlg* player = main.m_pExerPlayDlg;
    if (!question || !player)
        std::exit(3);
    {
        std::lock_guard<std::mutex> lock(Globals::s_csExerPlay);
        Globals::s_bExerPlaying = true;
    }
    player->ClearTMList();
    player->AddTM(question);
    player->GotoTM(1);
    main.ShowPage(player);
}

void startExam(CKorvelDlg& main) {
    if (!Globals::s_pCurKM || Globals::s_pCurKM->m_arrTest.empty() || !main.m_pExamDlg)
        std::exit(3);
    main.m_pExamDlg->StartExam(Globals::s_pCurKM->m_arrTest.front().get());
}

// Takes the run into `state` once the window's start allows it, then says so; called on a timer, also
// from inside the boxes' loops.
void step(CKorvelDlg& main, State state, bool& done) {
    if (done)
        return;
    if (state == State::LoadBox) {
        if (boxOpen()) {
            done = true;
            sayReady();
        }
        return;
    }
    if (!main.courseLoaded())
        return;
    done = true;
    switch (state) {
    case State::Home:
        break;
    case State::Exercise:
        startExercise(main);
        break;
    case State::Exam:
    case State::ExamBox:
        startExam(main);
        break;
    case State::LoadBox:
        break;
    }
    if (state != State::ExamBox) {
        sayReady();
        return;
    }
    // The panel's box runs a loop of its own: the report comes from inside it.
    QTimer::singleShot(0, &main, [] {
        if (Globals::s_pTest4Dlg)
            Globals::s_pTest4Dlg->OnBtnPrev();
    });
    auto* watch = new QTimer(&main);
    QObject::connect(watch, &QTimer::timeout, watch, [watch] {
        if (boxOpen()) {
            watch->stop();
            sayReady();
        }
    });
    watch->start(50);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application qapp(argc, argv);
    const QByteArray name = argc > 1 ? QByteArray(argv[1]) : QByteArray("home");
    const State state = name == "exercise"   ? State::Exercise
                        : name == "exam"     ? State::Exam
                        : name == "exam-box" ? State::ExamBox
                        : name == "load-box" ? State::LoadBox
                                             : State::Home;
    CKorvelApp& app = theApp();
    app.SetMainWindowFactory([state] {
        auto dlg = std::make_unique<CKorvelDlg>();
        CKorvelDlg* main = dlg.get();
        auto* timer = new QTimer(main);
        auto done = std::make_shared<bool>(false);
        QObject::connect(timer, &QTimer::timeout, main, [main, state, done, timer] {
            step(*main, state, *done);
            if (*done)
                timer->stop();
        });
        timer->start(50);
        dlg->OnInitDialog();
        return std::unique_ptr<QDialog>(std::move(dlg));
    });
    app.InitInstance();
    return app.ExitInstance();
}
