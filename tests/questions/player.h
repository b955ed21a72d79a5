// The play-test driver: loads a question of the sample course in a throwaway program folder, plays the
// play table's actions on its frames through window-level mouse and key events, and collects the faults it
// finds in the question.
#pragma once

#include "app/db.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "samplecourse/playtable.h"
#include "tests/common/testsupport.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CScrollBarEx;
class QWindow;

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
    QPoint lastPosition() const { return m_lastGeometry.topLeft(); }
    // The last menu's place and size, and the room its screen gives it (global coordinates).
    QRect lastGeometry() const { return m_lastGeometry; }
    QRect lastScreen() const { return m_lastScreen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_expected = false;
    int m_shown = 0;
    QRect m_lastGeometry;
    QRect m_lastScreen;
};

// Logs the presses, releases, moves and keys that reach one window, each with the number of steps recorded
// when it arrived, to tell during which of them a step was taken.
class InputLog : public QObject {
public:
    InputLog(QWindow* window, std::function<size_t()> stepCount);
    ~InputLog() override;
    void clear() { m_events.clear(); }
    // The event during whose handling the step count rose above `before`; none when it did not rise.
    std::optional<Phase> phaseOfStep(size_t before, size_t now) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow* m_window;
    std::function<size_t()> m_stepCount;
    std::vector<std::pair<Phase, size_t>> m_events;
};

// How an action is judged: an accepted input and a row of ignored input must find every target they
// name; a probe beside an area may find a popup or menu missing, which ends it quietly.
enum class Mode { Accepted, Ignored, Outside };

using Step = std::pair<int, int>; // (frame, method)

class Player {
public:
    // A program folder holding the sample course's picture packs and the archive of `question`, a
    // learning-record database, the question's catalogue record and a host page. The question is played
    // along `rows` (its rows of the play table when none are given).
    explicit Player(int question, std::optional<std::vector<Row>> rows = std::nullopt);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Deletes any loaded question and loads a fresh one, hints on, frame 1 shown.
    CFrameMgr* load();
    void unload();
    CFrameMgr* question() const { return Globals::s_pCurTM; }
    int currentFrame() const;
    CFrame* frameWindow(int n) const;

    // Plays one action on the current frame. False when it could not be done; that is a fault unless
    // `mode` is Outside.
    bool perform(const Action& action, Mode mode, const QString& where);
    // Plays every action of a row (with `actions` in place of the row's own when given).
    bool play(const Row& row, Mode mode, const std::vector<Action>* actions = nullptr);
    // Plays the first accepted input of each frame until frame `frame` shows, from frame 1 of a fresh
    // question (or from the frame shown); a question without accepted input has its frames shown in turn,
    // as the players show them. The frame of the route's row is left by that row instead.
    bool reach(int frame, bool fresh = true);
    // The accepted row that reach() plays on its frame in place of the frame's first one (none: the first).
    void setRoute(const Row* via) { m_route = via; }
    // After play(): the index of the action during which a step was taken, and the event that took it.
    int stepAction() const { return m_stepAction; }
    std::optional<Phase> stepPhase() const { return m_stepPhase; }

    // The question's rows: all of them, and its finished frame (the highest frame an accepted input
    // reaches).
    const std::vector<Row>& rows() const { return m_rows; }
    // The question's blink rows.
    const std::vector<Row>& blinkRows() const { return m_blinks; }
    int lastFrame() const;

    // What the driver found wrong with the question, in the order found.
    void fault(const QString& where, const QString& what);
    const std::vector<std::string>& faults() const { return m_faults; }

    // The steps recorded for the question so far, oldest first.
    std::vector<Step> steps() const;
    size_t stepCount() const;
    // WM_TMFINISH messages that reached the host page.
    int finishes();
    // Message boxes shown so far.
    const testsupport::ScriptedMessageBoxes& boxes() const { return m_boxes; }
    CTM* record() const { return m_record; }
    MenuWatch& menus() { return m_menus; }
    HostPage& host() { return *m_host; }

    // The panels of frame window `frame` that are open (not hidden).
    static std::vector<QWidget*> openPanels(const CFrame* frame);
    // Those opened since the last row began to play (a toolbar's strip stays open all the time).
    std::vector<QWidget*> panelsLeftOpen(const CFrame* frame) const;
    // The simulated popups shown (their owners are those of the frame shown).
    static std::vector<QWidget*> openPopups();
    // What a learner sees open over the frame shown: its panels, the simulated popups, and a window that
    // holds the mouse (a dropped list, a menu).
    std::vector<QWidget*> openOverFrame() const;
    // A fault for each of them that `before` did not hold.
    void faultIfOpened(const std::vector<QWidget*>& before, const QString& where, const QString& by);

private:
    bool act(const Action& a, CFrame* frame, QWindow* win, Mode mode, const QString& where, QPoint& pressed);
    void rightClick(const Action& a, CFrame* frame, QWindow* win, const QString& where);
    bool imageButton(const Action& a, CFrame* frame, Mode mode, const QString& where, QPoint& pressed);
    bool arrowOf(const Action& a, CFrame* frame, Mode mode, const QString& where, QPoint& pressed);
    bool menuRoad(const Action& a, Mode mode, const QString& where);
    bool popupItem(const Action& a, Mode mode, const QString& where);
    bool toolbarItem(const Action& a, Mode mode, const QString& where);
    bool startMenuRoad(const Action& a, Mode mode, const QString& where);
    bool typeText(const Action& a, Mode mode, const QString& where);
    bool chooseInCombo(const Action& a, Mode mode, const QString& where);
    bool scrollBarPart(CScrollBarEx* bar, const Action& a, Mode mode, const QString& where);
    bool missing(Mode mode, const QString& where, const QString& what);
    bool usable(const QWidget* w, Mode mode, const QString& where, const QString& what);
    void checkMenuPlace(QPoint expected, const CFrame* frame, const QString& where);
    // `a` opens, at its point of the frame shown, the popup that an accepted row of the frame goes on to
    // use: it opens there whether a step follows or not.
    bool opensAPopupRoad(const Action& a) const;
    // A check of the simulated popups that `now` shows and `before` did not: each lies where the press at
    // `pressed` puts it.
    void checkPopupPlace(const CFrame* frame, const std::vector<QWidget*>& before,
                         const std::vector<QWidget*>& now, QPoint pressed, const QString& where);

    int m_question;
    std::vector<Row> m_rows;
    std::vector<Row> m_blinks;
    std::vector<std::string> m_faults;
    std::vector<QPointer<QWidget>> m_openBefore;
    const Row* m_route = nullptr;
    int m_stepAction = -1;
    std::optional<Phase> m_stepPhase;
    testsupport::TempProgram m_prog;
    testsupport::ScriptedMessageBoxes m_boxes;
    Db m_db;
    std::unique_ptr<CKM> m_store;
    CTM* m_record = nullptr;
    std::unique_ptr<HostPage> m_host;
    MenuWatch m_menus;
    std::unique_ptr<InputLog> m_log;
};

// The rows of one question in the play table, in table order.
std::vector<Row> rowsOf(int question);
// The play table's rows as text: "play.tbl line 12 \"1001 1 1 ...\"".
QString describe(const Row& row);

// The driver's checks of one question. Each plays the question along its rows and records what is wrong
// in the player's faults.
// Every accepted input records its step (frame, method) during the event that its action takes it at,
// moves to its frame, shows no message and leaves no panel open; paths through all of them complete and
// master the question.
void checkAcceptedInputs(Player& player);
// Every ignored input records nothing, opens no popup, menu or dropped list it does not go on to use, and
// leaves the frame shown; the ignored rows of a frame are played after each kind of accepted input that
// leads into it.
void checkIgnoredInputs(Player& player);
// Each accepted key does nothing on every other frame of its question that an input leads to.
void checkKeysOnOtherFrames(Player& player);
// The areas of the accepted inputs made by one mouse action hold their limit pixels and nothing beyond;
// the ends of a range drag may lie 15 pixels off on each axis, not 16.
void checkAreas(Player& player);
// A demonstration (every frame shown in turn) records nothing, and the question plays after it.
void checkDemonstration(Player& player);
// Each accepted click, right click and double click does nothing at its point on every other frame that
// play shows (unless that frame accepts the same there), after what of its row's earlier actions can be
// done on that frame.
void checkMouseOnOtherFrames(Player& player);
// Derived from each accepted input: every other item of each panel its last action opens (menu, sub-menu,
// popup, toolbar drop-down, start menu), every other button of the toolbar strip it clicks (and, for a
// drop-down's item, the strip's other buttons and the items of its other drop-downs), and every cell
// beside a typed one-cell reference record nothing.
void checkOtherItems(Player& player);
// Derived from each accepted input: wrong formulas (references absolute or mixed, a reference or range one
// row or column off, another function of its family) and wrong numbers (one up and one down, the ends of a
// spin button's range) typed or spun in place of its answer record nothing, unless the table accepts them.
void checkWrongAnswers(Player& player);
// The other mouse button at the point of each accepted click or right click, after what comes before it in
// its row, records nothing and opens nothing (unless the frame takes that button there too).
void checkOtherButton(Player& player);
// After each typed step, Space, Tab and Enter (where the next frame takes none of them) record nothing and
// open nothing, and the question stays shown with the keys.
void checkKeysAfterTypedSteps(Player& player);
// The inputs one respect away from each accepted input record nothing (unless a row of the frame takes
// them): the keys of each accepted key step with a named modifier left out or swapped for another, and the
// keys beside it;
void checkKeyNeighbours(Player& player);
// Esc, Enter, Tab and Space right after each text typed, item chosen, box checked or number spun before the
// step;
void checkKeysAfterChoices(Player& player);
// the right button on a control or item that a click takes the step on, the pointer only moved onto it or
// onto the point of a click, a single click for a double one, a drag played backwards, the drawn faces on
// either side of a clicked face (and the rows above and below a row), the pixels just beyond a clicked
// image button and the frame's other image buttons;
void checkPointerNeighbours(Player& player);
// every other item of each combo box a step chooses in, as the frame shows them, and every other radio
// button of the frame in place of one a step chooses;
void checkChoiceNeighbours(Player& player);
// each typed text in capitals (in small letters when it is in capitals), unless a row of the frame types it
// so.
void checkTypedCase(Player& player);
// On every frame a player shows (by play, by stepping back, by the demonstration), every key of the
// keyboard alone and with Shift, Ctrl, Alt and their pairs, that no accepted row of the frame takes there,
// records nothing, stays on the frame, opens no menu and changes no control but the focused one.
void checkEveryKey(Player& player);
// On every frame a player shows, every other state of each control the frame shows (a check box toggled, a
// radio button chosen, another item of a combo box, a spin stepped either way) that no accepted row of the
// frame sets records nothing, stays on the frame, opens no menu and changes no other control; and so does a
// click on every tab the frame draws (a dialog's tabs, the window's sheet tabs) that no accepted row of the
// frame takes, changing no control at all.
void checkEveryControl(Player& player);
// Each blink row names exactly the image buttons that blink on its frame.
void checkBlinkLists(Player& player);

} // namespace playtest
