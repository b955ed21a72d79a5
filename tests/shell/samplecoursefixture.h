// The main window on a copy of the sample course the build generates: its skin, catalogue, questions and
// settings.
#pragma once

#include "tests/shell/shellfixture.h"

namespace shelltest {

class SampleCourseTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(useSampleCourse(prog)) << "sample course not generated";
    }
};

} // namespace shelltest
