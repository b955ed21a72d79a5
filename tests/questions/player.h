// The play-test driver: loads a question of the sample course in a throwaway program folder and plays the
// play table's actions on its frames through window-level mouse and key events.
#pragma once

#include "app/db.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "tests/common/testsupport.h"
#include "tests/questions/playtable.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

namespace playtest {

// The page a question's frames lie on: keys pressed on it reach the question as the players pass them
// on, and the messages posted to it are recorded.
class HostPage : public QWidget, public KeyPreTranslator {
public:
    HostPage();
    bool preTranslateKey(const input::KeyPress& key) override;
    std::vector<int> messages;

protected:
    bool event(QEvent* e) override;
};

// Watches the system popup menus that open: counts them, and closes at once any menu no action expects.
class MenuWatch : public QObject {
public:
    MenuWatch();
    ~MenuWatch() override;
    void expect(bool menuExpected);
    int shown() const { return m_shown; }
    QPoint lastPosition() const { return m_lastPosition; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_expected = false;
    int m_shown = 0;
    QPoint m_lastPosition;
};

// How an action is judged: an accepted input and a row of ignored input must find every target they
// name; a probe beside an area may find a popup or menu missing, which ends it quietly.
enum class Mode { Accepted, Ignored, Outside };

using Step = std::pair<int, int>; // (frame, method)

class Player {
public:
    // A program folder holding the sample course's picture packs and the archive of `question`, a
    // learning-record database, the question's catalogue record and a host page.
    explicit Player(int question);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Deletes any loaded question and loads a fresh one, hints on, frame 1 shown.
    CFrameMgr* load();
    void unload();
    CFrameMgr* question() const { return Globals::s_pCurTM; }
    int currentFrame() const;
    CFrame* frameWindow(int n) const;

    // Plays one action on the current frame. False when it could not be done; that is a test failure
    // unless `mode` is Outside.
    bool perform(const Action& action, Mode mode, const QString& where);
    // Plays every action of a row (with `actions` in place of the row's own when given).
    bool play(const Row& row, Mode mode, const std::vector<Action>* actions = nullptr);
    // Plays the first accepted input of each frame until frame `frame` shows, from frame 1 of a fresh
    // question (or from the frame shown).
    bool reach(int frame, bool fresh = true);

    // The steps recorded for the question so far, oldest first.
    std::vector<Step> steps() const;
    // WM_TMFINISH messages that reached the host page.
    int finishes();
    // Message boxes shown so far.
    const testsupport::ScriptedMessageBoxes& boxes() const { return m_boxes; }
    CTM* record() const { return m_record; }
    MenuWatch& menus() { return m_menus; }
    HostPage& host() { return *m_host; }

    // The panels of frame window `frame` that are open (not hidden).
    static std::vector<QWidget*> openPanels(const CFrame* frame);

private:
    bool menuRoad(const Action& a, Mode mode, const QString& where);
    bool popupItem(const Action& a, Mode mode, const QString& where);
    bool startMenuRoad(const Action& a, Mode mode, const QString& where);
    bool typeText(const Action& a, Mode mode, const QString& where);

    int m_question;
    testsupport::TempProgram m_prog;
    testsupport::ScriptedMessageBoxes m_boxes;
    Db m_db;
    std::unique_ptr<CKM> m_store;
    CTM* m_record = nullptr;
    std::unique_ptr<HostPage> m_host;
    MenuWatch m_menus;
};

// The accepted inputs and ignored inputs of one question in table order.
std::vector<const Row*> rowsOf(int question);
// The question's finished frame: the highest frame an accepted input reaches.
int lastFrame(int question);

} // namespace playtest
