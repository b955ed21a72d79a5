// The application's key relay and the start-up splash, driven by real key and mouse events.
#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/splash.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <vector>

using apptest::StandInMainWindow;
using testsupport::TempProgram;

namespace {

std::vector<std::array<unsigned, 3>> g_hookCalls;

void recordKey(unsigned vk, unsigned a, unsigned b) {
    g_hookCalls.push_back({vk, a, b});
}
KeyHookFn questionLoaded() {
    return &recordKey;
}
KeyHookFn noQuestion() {
    return nullptr;
}

std::vector<unsigned> hookKeys() {
    std::vector<unsigned> keys;
    for (const auto& call : g_hookCalls) {
        EXPECT_EQ(call[1], 0u);
        EXPECT_EQ(call[2], 0u);
        keys.push_back(call[0]);
    }
    return keys;
}

// A window of the kind the program builds around a question: it hands keys to the question and keeps
// Enter and Esc from its dialog.
class TranslatingPanel : public QWidget, public KeyPreTranslator {
public:
    explicit TranslatingPanel(QWidget* parent) : QWidget(parent), edit(new QLineEdit(this)) {}
    bool preTranslateKey(const input::KeyPress& key) override {
        ++asked;
        relayKeyToQuestion(key.vk);
        return key.vk == VK_RETURN || key.vk == VK_ESCAPE;
    }
    QLineEdit* edit;
    int asked = 0;
};

// Records the key presses that reach a widget.
class KeySeen : public QObject {
public:
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(e)->key());
        return false;
    }
};

} // namespace

TEST(KeyRelay, SystemKeysReachTheQuestionOnceAndOtherKeysTheNearestWindow) {
    apptest::CleanState clean;
    TempProgram prog;
    struct Case {
        const char* name;
        KeyHookFn (*getter)();
        bool inPanel;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<unsigned> hook;
        const char* text; // what the focused edit holds afterwards
        int asked;        // presses the panel was asked about
    };
    const Case cases[] = {
        {"Alt+A with a question", questionLoaded, false, Qt::Key_A, Qt::AltModifier, {VK_MENU, 'A'}, "", 0},
        {"F10 inside a translating window", questionLoaded, true, Qt::Key_F10, {}, {VK_F10}, "", 0},
        {"Alt+F4 without a question", noQuestion, false, Qt::Key_F4, Qt::AltModifier, {}, "", 0},
        {"Alt+X before the runtime exists", nullptr, false, Qt::Key_X, Qt::AltModifier, {}, "", 0},
        {"plain key outside any translating window", questionLoaded, false, Qt::Key_B, {}, {}, "b", 0},
        {"plain key inside a translating window", questionLoaded, true, Qt::Key_C, {}, {'C'}, "c", 1},
        {"Esc inside a translating window", questionLoaded, true, Qt::Key_Escape, {}, {VK_ESCAPE}, "", 1},
    };

    CKorvelApp app;
    apptest::useStandIn(app, [&](StandInMainWindow& w) {
        auto* panel = new TranslatingPanel(&w);
        w.layout()->addWidget(panel);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Globals::s_pfnGetKeyHook = c.getter;
            QLineEdit* edit = c.inPanel ? panel->edit : w.edit;
            edit->clear();
            edit->setFocus();
            panel->asked = 0;
            g_hookCalls.clear();
            QTest::keyClick(edit, c.key, c.mods);
            EXPECT_EQ(hookKeys(), c.hook);
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(panel->asked, c.asked);
            EXPECT_TRUE(w.isVisible());
        }

        // A message box keeps its own keys, Alt mnemonics included.
        Globals::s_pfnGetKeyHook = questionLoaded;
        g_hookCalls.clear();
        QMessageBox box(QMessageBox::Question, "PLIX", "?", QMessageBox::Yes | QMessageBox::No, &w);
        box.show();
        KeySeen seen;
        box.button(QMessageBox::No)->installEventFilter(&seen);
        QTest::keyClick(box.button(QMessageBox::No), Qt::Key_Y, Qt::AltModifier);
        EXPECT_TRUE(g_hookCalls.empty());
        EXPECT_EQ(seen.keys, (std::vector<int>{Qt::Key_Alt, Qt::Key_Y}));
    });
    app.InitInstance();
    app.ExitInstance();

    // Once the program has ended, nothing is relayed any more.
    QLineEdit edit;
    edit.show();
    Globals::s_pfnGetKeyHook = questionLoaded;
    g_hookCalls.clear();
    QTest::keyClick(&edit, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(g_hookCalls.empty());
}

// Counts the paints of the whole of a widget.
struct WholeRepaints : QObject {
    explicit WholeRepaints(QWidget& w) : widget(w) { w.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget && event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect() == widget.rect())
            ++count;
        return false;
    }
    QWidget& widget;
    int count = 0;
};

TEST(Splash, APressWhileItIsUpHidesItAndDoesNothingElse) {
    apptest::CleanState clean;
    TempProgram prog;
    QImage picture(120, 80, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    prog.mkdir("pf_blue/img");
    ASSERT_TRUE(picture.save(prog.file("pf_blue/img/prepare.bmp"), "BMP"));

    struct Press {
        const char* name;
        std::function<void(StandInMainWindow&)> press;
    };
    const Press presses[] = {
        {"left click on a button", [](StandInMainWindow& w) { QTest::mouseClick(w.button, Qt::LeftButton); }},
        {"right click", [](StandInMainWindow& w) { QTest::mouseClick(w.button, Qt::RightButton); }},
        {"key into an edit", [](StandInMainWindow& w) { QTest::keyClick(w.edit, Qt::Key_A); }},
    };

    CKorvelApp app;
    apptest::useStandIn(app, [&](StandInMainWindow& w) {
        Globals::s_pfnGetKeyHook = questionLoaded;
        w.edit->setFocus();
        for (const Press& p : presses) {
            SCOPED_TRACE(p.name);
            CSplashWnd::ShowSplash(nullptr);
            ASSERT_NE(CSplashWnd::s_pSplash, nullptr);
            EXPECT_TRUE(CSplashWnd::s_pSplash->isVisible());
            EXPECT_EQ(CSplashWnd::s_pSplash->size(), QSize(120, 80));
            g_hookCalls.clear();
            p.press(w);
            EXPECT_EQ(CSplashWnd::s_pSplash, nullptr);
            EXPECT_EQ(w.clicks, 0);
            EXPECT_EQ(w.edit->text(), QString());
            EXPECT_TRUE(g_hookCalls.empty());
        }
        // Without the splash the same presses act.
        QTest::mouseClick(w.button, Qt::LeftButton);
        EXPECT_EQ(w.clicks, 1);

        // Left alone, it goes by itself; the window it lay over is not drawn again for it (which in the
        // middle of a slow start would draw the page again), and what that window shows stays on the screen.
        QCoreApplication::sendPostedEvents();
        const QImage shown = w.screen()->grabWindow(w.winId()).toImage();
        WholeRepaints repaints(w);
        CSplashWnd::ShowSplash(nullptr);
        ASSERT_NE(CSplashWnd::s_pSplash, nullptr);
        EXPECT_TRUE(apptest::waitUntil([] { return CSplashWnd::s_pSplash == nullptr; }));
        QTest::qWait(100);
        EXPECT_EQ(repaints.count, 0);
        EXPECT_EQ(w.screen()->grabWindow(w.winId()).toImage(), shown);

        // No picture, no splash.
        QFile::remove(prog.file("pf_blue/img/prepare.bmp"));
        CSplashWnd::ShowSplash(nullptr);
        EXPECT_EQ(CSplashWnd::s_pSplash, nullptr);
    });
    app.InitInstance();
    app.ExitInstance();
}
