// Test entry: the headless environment, then one QApplication for every test of the executable.
#include "platform/input.h"
#include "platform/module.h"
#include "tests/common/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Tests of one program may run in one process and share the browser engine, but each starts with a
// new browser profile: the pages' profile goes with the test (its pages went with the test's windows),
// so no page, cached picture or renderer of one test is seen by the next.
class FreshBrowserProfile : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        testsupport::forgetPopupAnswers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWebEngineProfile* profile : qApp->findChildren<QWebEngineProfile*>(Qt::FindDirectChildrenOnly))
            delete profile;
    }
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_MEDIA_BACKEND", "gstreamer", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    if (!getenv("TZ"))
        setenv("TZ", "Asia/Shanghai", 1);
    QTemporaryDir runtimeDir;
    runtimeDir.setAutoRemove(true);
    QFile::setPermissions(runtimeDir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application app(argc, argv);
    // The program's modules are built beside the program, not beside the tests.
    module::setFolder(QStringLiteral(VELMORA_BIN_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshBrowserProfile);
    return RUN_ALL_TESTS();
}
