// The main window on a copy of the sample course the build generates: its skin, catalogue, questions and
// settings.
#pragma once

#include "tests/shell/shellfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace shelltest {

// Copies a folder of the generated sample course into a test's program folder, over what is there.
inline void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).path());
        QFile::remove(dst); // the course's file, not one a fixture wrote before
        QFile::copy(src, dst);
    }
}

class SampleCourseTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QString course = testsupport::sampleCourseDir();
        ASSERT_TRUE(QFile::exists(course + QStringLiteral("/dat/tmdb/0000.dat")))
            << "sample course not generated";
        // The sample course's own skin, not the fixture's small one.
        QDir(prog.file(QStringLiteral("pf_blue"))).removeRecursively();
        copyTree(course + QStringLiteral("/pf_blue"), prog.file(QStringLiteral("pf_blue")));
        copyTree(course + QStringLiteral("/dat"), prog.file(QStringLiteral("dat")));
        QFile::remove(prog.file(QStringLiteral("cfg.ini")));
        QFile::copy(course + QStringLiteral("/cfg.ini"), prog.file(QStringLiteral("cfg.ini")));
    }
};

} // namespace shelltest
