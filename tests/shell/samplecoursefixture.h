// The main window on a copy of the sample course the build generates: its skin, catalogue, questions and
// settings.
#pragma once

#include "tests/shell/shellfixture.h"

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

} // namespace shelltest
