// What the checks of the driver share: reading the rows, playing accepted and ignored input, what the rows
// take, and the frames a player shows.
#pragma once

#include "tests/common/testsupport.h"
#include "tests/questions/driverparts.h"
#include "tests/questions/player.h"

#include "app/globals.h"
#include "platform/input.h"
#include "runtime/tmfactory.h"
#include "simui/bkdialog.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"
#include "simui/scrollbarex.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"
#include "simui/tbxpsmenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace playtest {

std::vector<const Row*> acceptedRows(const Player& player);

// The action that takes an accepted row's step: its last one that acts.
size_t stepActionOf(const Row& row);

// After input that must be ignored: no step recorded since `stepsBefore`, `frame` still shown, no box.
void faultIfAnythingHappened(Player& player, const QString& where, size_t stepsBefore, int frame);

// Plays `row` (or `actions` in its place): nothing may be recorded and the frame must stay.
void playIgnored(Player& player, const Row& row, Mode mode, const std::vector<Action>* actions = nullptr);

// One showing of a frame that probes of ignored input share, as a learner tries one thing after another
// on it: reaching a frame afresh replays the question up to it, which is most of a probe's time. A probe
// that left anything behind (a step, another frame, a message, a panel or popup opened or closed, the
// keyboard focus moved) has the next one start on a fresh question. Before a showing that took more than
// one probe is given up, the frame's first accepted input must still take its step there: the probes
// played on it left the question as ready for the learner as it was.
class SharedShowing {
public:
    explicit SharedShowing(Player& player) : m_player(player) {}
    ~SharedShowing() { release(); }
    SharedShowing(const SharedShowing&) = delete;
    SharedShowing& operator=(const SharedShowing&) = delete;

    // Shows `frame` for the next probe: the showing the last probe left, when that left it as reached.
    bool reach(int frame) {
        if (m_frame == frame && untouched()) {
            ++m_probes;
            return true;
        }
        return fresh(frame);
    }
    // Shows `frame` on a fresh question for a probe no other shares: one that may take a step, or leave
    // what the checks above cannot see (a scroll position, typed text).
    bool alone(int frame) {
        release();
        return m_player.reach(frame);
    }

    // Gives up the showing; the next probe starts afresh.
    void release() {
        const int frame = std::exchange(m_frame, 0);
        if (!frame || m_probes < 2 || !untouched(frame))
            return;
        const Row* first = nullptr;
        for (const Row& r : m_player.rows())
            if (r.accepted() && r.frame == frame && !first)
                first = &r;
        if (!first)
            return;
        const size_t before = m_player.stepCount();
        m_player.play(*first, Mode::Accepted);
        if (m_player.stepCount() != before + 1 || m_player.currentFrame() != first->then)
            m_player.fault(
                describe(*first),
                QStringLiteral("after %1 probes of ignored input on frame %2 it did not take its step")
                    .arg(m_probes)
                    .arg(frame));
    }

private:
    bool fresh(int frame) {
        release();
        if (!m_player.reach(frame))
            return false;
        m_frame = frame;
        m_probes = 1;
        m_steps = m_player.stepCount();
        m_panels = Player::openPanels(m_player.frameWindow(frame));
        m_popups = Player::openPopups();
        m_focus = QApplication::focusWidget();
        return true;
    }
    bool untouched(int frame = 0) const {
        frame = frame ? frame : m_frame;
        return m_player.currentFrame() == frame && m_player.stepCount() == m_steps &&
               m_player.boxes().calls().empty() && !QApplication::activePopupWidget() &&
               Player::openPanels(m_player.frameWindow(frame)) == m_panels &&
               Player::openPopups() == m_popups && QApplication::focusWidget() == m_focus;
    }

    Player& m_player;
    int m_frame = 0;
    int m_probes = 0;
    size_t m_steps = 0;
    std::vector<QWidget*> m_panels;
    std::vector<QWidget*> m_popups;
    QPointer<QWidget> m_focus;
};

// The frames that play shows: frame 1 and every frame an accepted input leads to.
std::set<int> shownFrames(const Player& player);

// Some accepted row of `frame` is made of the one action `a` (same verb, modifiers and, for the mouse, an
// area holding a's point; for a component, the same road and item).
bool acceptedAlone(const Player& player, int frame, const Action& a);

// A cell reference "E5" typed as a whole: the references one column or one row beside it ("F5", "D5",
// "E6", "E4"), in the same case.
QStringList neighbourReferences(const QString& text);

// Plays `actions` in place of `row`'s on its frame, reached afresh: nothing may be recorded. Controls or
// panels that are not there end the probe quietly.
void probeIgnored(Player& player, const Row& row, int frame, const std::vector<Action>& actions,
                  const QString& what);

// Typing `text` into the box at `at` passes a text that some accepted row of `frame` takes its step on as
// it is typed (a minus sign that reads as 0).
bool typedOnTheWay(const Player& player, int frame, const Area& at, const QString& text);

Action spinAction(QPoint at, bool up);

// Whether a later action of the row does what its action `i` does at the same place (types into the same
// box, chooses in the same combo box), so that only the later one counts.
bool replacedLater(const Row& row, size_t i);

// The actions that act: without the checks of what is open.
std::vector<Action> acting(const std::vector<Action>& actions);

// An accepted action `o` of the table also takes the step when `p` is played in its place.
bool takes(const Action& o, const Action& p);

Action surfaceAction(Verb verb, QPoint at);

// The probes of one accepted row: each the row's actions with one of them changed, and what changed.
using Variants = std::vector<std::pair<std::vector<Action>, QString>>;

// Plays each variant that no row of the frame accepts (once per frame): nothing may be recorded.
// Variants of one mouse action on the frame surface share a showing of the frame.
void probeVariants(Player& player, const Row& row, const Variants& variants,
                   std::set<std::pair<int, QString>>& seen);

// Each accepted row with the variants `variantsOf(row, variants)` gives for it, probed as above; a variant
// played for one row of a frame is not played again for another.
template <class F> void probeAcceptedRows(Player& player, F&& variantsOf) {
    std::set<std::pair<int, QString>> seen;
    for (const Row& row : player.rows()) {
        if (!row.accepted())
            continue;
        Variants variants;
        variantsOf(row, variants);
        probeVariants(player, row, variants, seen);
    }
}

std::vector<Action> leadInOf(const Row& row);

std::vector<Action> with(std::vector<Action> actions, const Action& a);

// What the controls of a frame window hold, each by its control: a check box's or radio button's state, a
// combo box's choice, a box's text, a spin's and a scroll bar's position.
std::map<const QWidget*, QString> controlStates(const CFrame* frame);

// The frame surface itself lies at `p` of the frame window (not a control, panel or hint).
bool surfaceAt(const Player& player, int frame, QPoint p);

// How a player shows a frame: by play along the accepted rows, by stepping back from the frame after it,
// or by the demonstration, which shows every frame in turn.
enum class Shown { Play, Back, Demonstration };

bool show(Player& player, int frame, Shown how);

QString shownName(Shown how);

// What one probe of ignored input on a frame shown left behind.
enum class Left { Nothing, AMenu, TheFrame, AMessage };

// Plays `a` on frame `f` shown as input that must be ignored, with a fault for each thing it did: a step
// recorded since `stepsBefore`, another frame shown, a message box or a menu opened.
Left playIgnoredHere(Player& player, const Action& a, int f, const QString& at, size_t stepsBefore);

// A fault for each control whose state changed from `before` to `after`, but those `own` answers for.
template <class Own>
bool faultChangedControls(Player& player, const QString& at, const std::map<const QWidget*, QString>& before,
                          const std::map<const QWidget*, QString>& after, Own&& own) {
    bool changed = false;
    for (const auto& [control, state] : after) {
        const auto was = before.find(control);
        if (own(control) || was == before.end() || was->second == state)
            continue;
        player.fault(at,
                     QStringLiteral("a %1 changed from \"%2\" to \"%3\"")
                         .arg(QString::fromLatin1(control->metaObject()->className()), was->second, state));
        changed = true;
    }
    return changed;
}

// Each frame a player shows, in each way it shows it, once: `probe(frame, how, where)` shows it when it needs
// to and probes it.
template <class F> void forEveryShowing(Player& player, F&& probe) {
    const bool playable = !acceptedRows(player).empty();
    const std::set<int> byPlay = shownFrames(player);
    CFrameMgr* tm = player.load();
    if (!tm)
        return;
    const int last = playable ? player.lastFrame() : tm->m_nFrameCount;
    for (int f = 1; f <= last; ++f) {
        std::vector<Shown> ways;
        // Without accepted input the players alone show the frames, as play does here.
        if (byPlay.count(f) || !playable)
            ways.push_back(Shown::Play);
        else
            ways.push_back(Shown::Demonstration);
        if (playable && f < last && byPlay.count(f + 1))
            ways.push_back(Shown::Back);
        for (const Shown how : ways) {
            const QString where = QStringLiteral("question %1 frame %2 (%3)")
                                      .arg(player.record()->m_nID)
                                      .arg(f)
                                      .arg(shownName(how));
            if (!probe(f, how, where))
                return;
        }
    }
}

} // namespace playtest
