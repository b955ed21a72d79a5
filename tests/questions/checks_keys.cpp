// The checks of keys: a step's key on other frames and its neighbours, keys after typed steps and after
// choices, and every key on every frame shown.
#include "tests/questions/checks.h"

namespace playtest {

namespace {

QString keyName(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QString name = QKeySequence(int(modifiers & ~Qt::KeypadModifier) | key).toString();
    return modifiers & Qt::KeypadModifier ? name + QStringLiteral(" of the keypad") : name;
}

// The keys beside a key that a learner slips onto: the function keys on either side, the letters and
// digits before and after it, Backspace and Insert for Delete.
std::vector<Qt::Key> neighbourKeys(Qt::Key key) {
    std::vector<Qt::Key> out;
    auto around = [&](Qt::Key first, Qt::Key last) {
        if (key < first || key > last)
            return false;
        if (key > first)
            out.push_back(Qt::Key(key - 1));
        if (key < last)
            out.push_back(Qt::Key(key + 1));
        return true;
    };
    if (!around(Qt::Key_F1, Qt::Key_F12) && !around(Qt::Key_A, Qt::Key_Z) && !around(Qt::Key_0, Qt::Key_9) &&
        key == Qt::Key_Delete)
        out = {Qt::Key_Backspace, Qt::Key_Insert};
    return out;
}

Action keyAction(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    Action a;
    a.verb = Verb::Key;
    a.key = key;
    a.modifiers = modifiers;
    return a;
}

// The control of the frame that holds the keyboard focus: its own behaviour may answer a key.
const QWidget* focusedControl(const CFrame* frame) {
    for (const QWidget* w = QApplication::focusWidget(); w && w != frame; w = w->parentWidget())
        if (dynamic_cast<const CEditEx*>(w) || dynamic_cast<const CButtonEx*>(w) ||
            qobject_cast<const QComboBox*>(w) || dynamic_cast<const CSpinButtonCtrlEx*>(w) ||
            qobject_cast<const QScrollBar*>(w))
            return w;
    return nullptr;
}

// The keys a learner may press on any frame, by class: every letter (the access letters of the menus and
// buttons among them), the digits of the main keyboard and their keypad twins, the function keys, and the
// keys that move, confirm, cancel, delete or open a menu.
std::vector<Qt::Key> everyKey() {
    std::vector<Qt::Key> keys;
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        keys.push_back(Qt::Key(k));
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
        keys.push_back(Qt::Key(k));
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k)
        keys.push_back(Qt::Key(k));
    for (const Qt::Key k :
         {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete,
          Qt::Key_Insert, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
          Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Menu})
        keys.push_back(k);
    return keys;
}

// A control by what it is and where it lies, the same in every load of a question.
QString placeOf(const QWidget* w) {
    const QRect r = w->geometry();
    return QStringLiteral("%1 %2,%3 %4x%5")
        .arg(QString::fromLatin1(w->metaObject()->className()))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

using Places = std::map<QString, QString>; // control's place -> state

Places statesByPlace(const CFrame* frame) {
    Places out;
    for (const auto& [control, state] : controlStates(frame))
        out[placeOf(control)] = state;
    return out;
}

// The lead-in of an accepted row is already done on the frame shown: it types only what its boxes hold
// (or texts that do not count), chooses only what its combo boxes show, and its check boxes stand as its
// clicks leave them from `fresh`, the frame as play first shows it (a frame shown again keeps its
// controls).
bool leadInHolds(const Player& player, const Row& row, const Places& fresh) {
    CFrame* frame = player.frameWindow(row.frame);
    const std::vector<Action> leadIn = acting(leadInOf(row));
    for (const Action& a : leadIn) {
        QWidget* at = frame ? frame->childAt(a.at.centre()) : nullptr;
        const CEditEx* box = nullptr;
        const QComboBox* combo = nullptr;
        const CButtonEx* check = nullptr;
        for (QWidget* w = at; w && w != frame; w = w->parentWidget()) {
            box = box ? box : dynamic_cast<const CEditEx*>(w);
            combo = combo ? combo : qobject_cast<const QComboBox*>(w);
            check = check ? check : dynamic_cast<const CButtonEx*>(w);
        }
        if (a.verb == Verb::Type && (a.anyText || (box && box->GetWindowText() == a.text)))
            continue;
        if (a.verb == Verb::Combo && combo && combo->currentText() == a.text)
            continue;
        const CSpinButtonCtrlEx* spin = nullptr;
        for (QWidget* w = at; w && w != frame && !spin; w = w->parentWidget())
            spin = dynamic_cast<const CSpinButtonCtrlEx*>(w);
        if (a.verb == Verb::Spin && spin && fresh.count(placeOf(spin))) {
            int net = 0;
            for (const Action& o : leadIn)
                if (o.verb == Verb::Spin && o.at.contains(a.at.centre()))
                    net += o.text == QLatin1String("up") ? 1 : -1;
            int lower = 0, upper = 0;
            spin->GetRange(lower, upper);
            const int from = fresh.at(placeOf(spin)).toInt();
            const int to =
                lower <= upper ? std::clamp(from + net, lower, upper) : std::clamp(from - net, upper, lower);
            if (spin->GetPos32() == to)
                continue;
        }
        if (a.verb == Verb::Check && check && fresh.count(placeOf(check))) {
            const auto clicks = std::count_if(leadIn.begin(), leadIn.end(), [&](const Action& o) {
                return o.verb == Verb::Check && o.at.contains(a.at.centre());
            });
            const bool toggled = fresh.at(placeOf(check)) != QString::number(check->GetCheck());
            // A radio button stays chosen however often it is clicked.
            if (check->isRadio() ? toggled || check->GetCheck() : toggled == (clicks % 2 == 1))
                continue;
        }
        return false;
    }
    return true;
}

// Some accepted row of the frame shown takes its step on `key` pressed now: alone, after a lead-in the
// controls hold already, or typed into the focused box as a text the row takes.
bool keyTakenHere(const Player& player, int frame, const Action& key, const Places& fresh) {
    for (const Row& r : player.rows()) {
        if (!r.accepted() || r.frame != frame)
            continue;
        const Action& step = r.actions[stepActionOf(r)];
        if (takes(step, key) && leadInHolds(player, r, fresh))
            return true;
        if (step.verb != Verb::Type)
            continue;
        // A printable key typed into a box whose rows take a text as it is typed.
        const auto* box = dynamic_cast<const CEditEx*>(focusedControl(player.frameWindow(frame)));
        const QString typed =
            QTest::keyToAscii(key.key) ? QString(QChar(QTest::keyToAscii(key.key))) : QString();
        if (box && !typed.isEmpty() && !(key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
            typedOnTheWay(player, frame, step.at, box->GetWindowText() + typed))
            return true;
    }
    return false;
}

} // namespace

void checkKeysOnOtherFrames(Player& player) {
    const std::vector<const Row*> accepted = acceptedRows(player);
    // A key alone taking a step of its own on a frame.
    auto keyAloneAccepted = [&](const Action& key, int frame) {
        for (const Row* r : accepted)
            if (r->frame == frame && r->actions.size() == 1 && r->actions[0].verb == Verb::Key &&
                r->actions[0].key == key.key && r->actions[0].modifiers == key.modifiers)
                return true;
        return false;
    };
    // A frame that every road skips is never shown in play, so no key can reach it.
    std::set<int> shown{1};
    for (const Row* r : accepted)
        shown.insert(r->then);
    std::set<std::tuple<int, int, int>> done; // key, modifiers, frame played on
    for (const Row* row : accepted) {
        const Action& key = row->actions[stepActionOf(*row)];
        if (key.verb != Verb::Key)
            continue;
        for (int f = 1; f <= player.lastFrame(); ++f) {
            if (f == row->frame || !shown.count(f) || keyAloneAccepted(key, f) ||
                !done.insert({int(key.key), int(key.modifiers), f}).second)
                continue;
            if (!player.reach(f))
                continue;
            Row probe = *row;
            probe.frame = f;
            probe.actions = {key};
            const size_t before = player.stepCount();
            player.play(probe, Mode::Ignored);
            const QString where = describe(*row);
            if (player.stepCount() != before || player.currentFrame() != f || !player.boxes().calls().empty())
                player.fault(where, QStringLiteral("its key also takes a step on frame %1").arg(f));
        }
    }
}

void checkKeysAfterTypedSteps(Player& player) {
    for (const Row& row : player.rows()) {
        if (!row.accepted() || std::none_of(row.actions.begin(), row.actions.end(),
                                            [](const Action& a) { return a.verb == Verb::Type; }))
            continue;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape}) {
            Action press;
            press.verb = Verb::Key;
            press.key = key;
            if (acceptedAlone(player, row.then, press) || !player.reach(row.frame))
                continue;
            const QString where = describe(row);
            player.play(row, Mode::Accepted);
            if (player.currentFrame() != row.then)
                continue; // the accepted check reports it
            const size_t before = player.stepCount();
            CFrame* frame = player.frameWindow(row.then);
            const std::vector<QWidget*> open = player.openOverFrame();
            QTest::keyClick(frame->window()->windowHandle(), key);
            QWidget* focus = QApplication::focusWidget();
            const QString name = QKeySequence(key).toString();
            if (player.currentFrame() == row.then)
                player.faultIfOpened(open, where, QStringLiteral("%1 after the typed step").arg(name));
            if (player.stepCount() != before || player.currentFrame() != row.then)
                player.fault(where, QStringLiteral("%1 after the typed step took a step").arg(name));
            if (!player.host().isVisible() || !frame->isVisible())
                player.fault(where, QStringLiteral("%1 after the typed step hid the question").arg(name));
            else if (focus && (!focus->isVisible() || !player.host().isAncestorOf(focus)))
                player.fault(where,
                             QStringLiteral("%1 after the typed step left the keys with a %2 the learner "
                                            "does not see on the page")
                                 .arg(name, QString::fromUtf8(focus->metaObject()->className())));
            if (!player.boxes().calls().empty())
                player.fault(where, QStringLiteral("%1 after the typed step showed a message box").arg(name));
        }
    }
}

void checkKeyNeighbours(Player& player) {
    const Qt::KeyboardModifiers kinds[] = {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier};
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const Action& a = row.actions[stepActionOf(row)];
        if (a.verb != Verb::Key)
            return;
        const QString named = keyName(a.key, a.modifiers);
        auto add = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            variants.emplace_back(with(leadInOf(row), keyAction(key, modifiers)),
                                  QStringLiteral("%1 for %2").arg(keyName(key, modifiers), named));
        };
        // Each named modifier left out, or swapped for one not named. One more modifier held is taken as
        // well: a key test asks only for the modifiers it names.
        for (const Qt::KeyboardModifiers m : kinds) {
            if (!(a.modifiers & m))
                continue;
            add(a.key, a.modifiers & ~m);
            for (const Qt::KeyboardModifiers other : kinds)
                if (!(a.modifiers & other))
                    add(a.key, (a.modifiers & ~m) | other);
        }
        for (const Qt::Key key : neighbourKeys(a.key))
            add(key, a.modifiers);
    });
}

void checkKeysAfterChoices(Player& player) {
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const size_t last = stepActionOf(row);
        // A frame that a row confirms by Enter after what it sets takes Enter whenever its controls hold the
        // answer, however they came to hold it.
        const bool confirmsByEnter =
            std::any_of(player.rows().begin(), player.rows().end(), [&row](const Row& r) {
                const Action& step = r.actions[stepActionOf(r)];
                return r.accepted() && r.frame == row.frame && stepActionOf(r) > 0 &&
                       step.verb == Verb::Key && step.key == Qt::Key_Return && !step.modifiers;
            });
        // The menu or start-menu road a step goes along, only opened: Enter, Space or an arrow key on the
        // open menu chooses nothing.
        const Action& step = row.actions[last];
        if ((step.verb == Verb::Menu || step.verb == Verb::Xps) && step.item > 0 && step.use == Use::Left) {
            Action road = step;
            road.item = 0;
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Down, Qt::Key_Right})
                variants.emplace_back(with(with(leadInOf(row), road), keyAction(key)),
                                      QStringLiteral("%1 on the open menu").arg(keyName(key, {})));
        }
        for (size_t i = 0; i < last; ++i) {
            const Verb verb = row.actions[i].verb;
            if (verb != Verb::Type && verb != Verb::Combo && verb != Verb::Check && verb != Verb::Spin)
                continue;
            const std::vector<Action> upTo(row.actions.begin(), row.actions.begin() + qsizetype(i) + 1);
            for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space})
                if (key != Qt::Key_Return || !confirmsByEnter)
                    variants.emplace_back(
                        with(upTo, keyAction(key)),
                        QStringLiteral("%1 after action %2").arg(keyName(key, {})).arg(i + 1));
        }
    });
}

void checkEveryKey(Player& player) {
    const Qt::KeyboardModifiers modifierSets[] = {Qt::NoModifier,
                                                  Qt::ShiftModifier,
                                                  Qt::ControlModifier,
                                                  Qt::AltModifier,
                                                  Qt::ControlModifier | Qt::ShiftModifier,
                                                  Qt::AltModifier | Qt::ShiftModifier};
    const std::vector<Qt::Key> keys = everyKey();
    std::map<int, Places> freshStates;
    forEveryShowing(player, [&](int f, Shown how, const QString& where) {
        bool fresh = true;
        std::vector<QWidget*> openBefore;
        std::map<const QWidget*, QString> statesBefore;
        QPointer<QWidget> focusBefore;
        size_t stepsBefore = 0;
        for (const Qt::Key key : keys) {
            for (const Qt::KeyboardModifiers modifiers : modifierSets) {
                for (const bool keypad : {false, true}) {
                    if (keypad && !(key >= Qt::Key_0 && key <= Qt::Key_9))
                        continue;
                    const Action press =
                        keyAction(key, modifiers | (keypad ? Qt::KeypadModifier : Qt::NoModifier));
                    if (fresh) {
                        if (!show(player, f, how))
                            return true;
                        fresh = false;
                        openBefore = player.openOverFrame();
                        statesBefore = controlStates(player.frameWindow(f));
                        focusBefore = QApplication::focusWidget();
                        stepsBefore = player.stepCount();
                        if (how == Shown::Play && !freshStates.count(f))
                            freshStates[f] = statesByPlace(player.frameWindow(f));
                    }
                    if (keyTakenHere(player, f, press, freshStates[f]))
                        continue;
                    CFrame* window = player.frameWindow(f);
                    const QWidget* focused = focusedControl(window);
                    const QWidget* focus = QApplication::focusWidget();
                    const QString at =
                        where + QStringLiteral(", ") + keyName(press.key, press.modifiers) +
                        (focus ? QStringLiteral(" (focus on a %1%2)")
                                     .arg(focus->isVisible() ? QString() : QStringLiteral("hidden "),
                                          QString::fromLatin1(focus->metaObject()->className()))
                               : QString());
                    const Left left = playIgnoredHere(player, press, f, at, stepsBefore);
                    if (left == Left::AMessage)
                        return false;
                    if (left == Left::TheFrame) {
                        fresh = true;
                        continue;
                    }
                    fresh = fresh || left == Left::AMenu;
                    const std::map<const QWidget*, QString> states = controlStates(window);
                    if (faultChangedControls(player, at, statesBefore, states,
                                             [focused](const QWidget* w) { return w == focused; }))
                        fresh = true;
                    // The focused control's own answer, the focus moved, or a panel opened: the next
                    // key starts from the frame as it was shown.
                    if (states != statesBefore || QApplication::focusWidget() != focusBefore ||
                        player.openOverFrame() != openBefore || QApplication::activePopupWidget())
                        fresh = true;
                }
            }
        }
        return true;
    });
}

} // namespace playtest
