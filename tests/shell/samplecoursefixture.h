// The main window on a copy of the sample course the build generates: its skin, catalogue, questions and
// settings.
#pragma once

#include "runtime/frame.h"
#include "shell/test4dlg.h"
#include "tests/shell/shellfixture.h"

#include <QImage>
#include <QScreen>
#include <QWindow>

#include <mutex>

namespace shelltest {

class SampleCourseTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(useSampleCourse(prog)) << "sample course not generated";
    }
    // A test that played questions leaves none loaded and the exercise lock free for the next.
    void TearDown() override {
        if (Globals::s_pCurTM)
            Globals::s_pfnDeleteCurTM();
        {
            std::lock_guard<std::mutex> lock(Globals::s_csExerPlay);
            Globals::s_bExerPlaying = false;
        }
        MainWindowTest::TearDown();
    }
};

// The sample course with the frame the learner is shown looked at as pixels: in the player or in an exam,
// whose control panel goes with the test.
class ShownFrameTest : public SampleCourseTest {
protected:
    void TearDown() override {
        delete Globals::s_pTest4Dlg;
        SampleCourseTest::TearDown();
    }

    // The shown frame's pixels as the platform composed the top-level window.
    static QImage shownFrame() {
        CFrame* frame = Globals::s_pCurFrame;
        if (!frame || !frame->isVisible())
            return QImage();
        // Everything asked to paint has painted and reached the window's backing store.
        for (int k = 0; k < 5; ++k) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QWindow* handle = frame->window()->windowHandle();
        const QImage shot =
            handle->screen()->grabWindow(handle->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return shot.copy(QRect(frame->mapTo(frame->window(), QPoint(0, 0)), frame->size()));
    }
};

} // namespace shelltest
