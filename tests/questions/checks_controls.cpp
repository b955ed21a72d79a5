// The checks of a frame's controls: each other choice beside a chosen one, and every other state of every
// control on every frame shown.
#include "tests/questions/checks.h"

#include "samplecourse/frame_contents.h"
#include "samplecourse/place_names.h"

namespace playtest {

namespace {

// The control of class T under `at` of the frame (or holding the child there), or nullptr.
template <class T> T* controlUnder(QWidget* frame, QPoint at) {
    for (QWidget* w = frame ? frame->childAt(at) : nullptr; w && w != frame; w = w->parentWidget())
        if (auto* control = dynamic_cast<T*>(w))
            return control;
    return nullptr;
}

// One other state of a control of the frame shown, and how to set it back; or a click on a tab the frame's
// picture draws, which has no control and must leave every control as it was.
struct ControlProbe {
    const QWidget* control = nullptr; // none for a tab
    Action set;
    std::optional<Action> back; // none for a radio button when none of the group was chosen
    QString what;
    // The controls whose state may change with it: itself, the radio buttons of its group, a spin's box.
    std::set<const QWidget*> own;
};

// Every other state the controls of `window` offer, as the window shows them: each check box toggled, each
// radio button chosen that is not, each other item of each combo box, each spin stepped up and down.
std::vector<ControlProbe> otherStates(CFrame* window) {
    std::vector<ControlProbe> probes;
    if (!window)
        return probes;
    const auto centre = [window](const QWidget* w) {
        return window->mapFromGlobal(w->mapToGlobal(w->rect().center()));
    };
    std::set<const QWidget*> radios;
    const CButtonEx* chosen = nullptr;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (const auto* b = dynamic_cast<const CButtonEx*>(w); b && b->isRadio()) {
            radios.insert(w);
            if (b->GetCheck() && b->isVisible() && b->isEnabled())
                chosen = b;
        }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        const QPoint at = centre(w);
        if (const auto* b = dynamic_cast<const CButtonEx*>(w)) {
            // A button another control covers at its middle cannot be clicked there.
            if (window->childAt(at) != w)
                continue;
            ControlProbe p;
            p.control = w;
            p.set = surfaceAction(Verb::Check, at);
            if (b->isRadio()) {
                if (b->GetCheck())
                    continue;
                p.what = QStringLiteral("the radio button at %1 chosen").arg(point(at));
                p.own = radios;
                if (chosen)
                    p.back = surfaceAction(Verb::Check, centre(chosen));
            } else {
                p.what = QStringLiteral("the check box at %1 toggled").arg(point(at));
                p.own = {w};
                p.back = p.set;
            }
            probes.push_back(p);
        } else if (const auto* combo = dynamic_cast<const CComboBox_Ex*>(w)) {
            const int current = combo->currentIndex();
            for (int k = 0; k < combo->count(); ++k) {
                if (k == current || combo->itemText(k).isEmpty())
                    continue;
                ControlProbe p;
                p.control = w;
                p.set = surfaceAction(Verb::Combo, at);
                p.set.text = combo->itemText(k);
                if (current >= 0) {
                    p.back = p.set;
                    p.back->text = combo->itemText(current);
                }
                p.what = QStringLiteral("\"%1\" chosen in the combo box at %2").arg(p.set.text, point(at));
                p.own = {w};
                probes.push_back(p);
            }
        } else if (const auto* spin = dynamic_cast<const CSpinButtonCtrlEx*>(w)) {
            for (const bool up : {true, false}) {
                ControlProbe p;
                p.control = w;
                p.set = spinAction(at, up);
                p.back = spinAction(at, !up);
                p.what = QStringLiteral("the spin at %1 stepped %2").arg(point(at), p.set.text);
                p.own = {w, spin->GetBuddy()};
                probes.push_back(p);
            }
        }
    }
    return probes;
}

// Some accepted row of `frame` acts on `control` or, for a spin, on its box: what else the control offers
// there is the business of the probes of that row (its other items, its neighbouring numbers), and a frame
// shown again may hold the row's answer already, which the control's own change then confirms.
bool usedByARow(const Player& player, int frame, const QWidget* control) {
    CFrame* window = player.frameWindow(frame);
    std::vector<QRect> places{
        QRect(window->mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size())};
    if (const auto* spin = dynamic_cast<const CSpinButtonCtrlEx*>(control); spin && spin->GetBuddy())
        places.emplace_back(window->mapFromGlobal(spin->GetBuddy()->mapToGlobal(QPoint(0, 0))),
                            spin->GetBuddy()->size());
    for (const Row& r : player.rows())
        if (r.accepted() && r.frame == frame)
            for (const Action& o : r.actions)
                for (const QRect& place : places)
                    if (place.contains(o.at.centre()))
                        return true;
    return false;
}

// The tabs frame `f` draws that no accepted row of it takes, each as a click on its middle: the dialog's
// tabs and the window's sheet tabs, as the sample course's tables place them. A tab that a control or panel
// of the frame shown covers at its middle is not there to click.
std::vector<ControlProbe> tabClicks(const Player& player, int f) {
    const int id = player.record()->m_nID;
    std::vector<std::pair<QString, QRect>> dialogTabs;
    for (const samplecourse::ContentItem* item : samplecourse::frameContents().on(id, f))
        if (item->kind == QLatin1String("tab"))
            dialogTabs.emplace_back(samplecourse::itemAt(id, f, item->rect.center()), item->rect);
    std::vector<ControlProbe> probes;
    const auto add = [&](const QString& kind, const QString& name, const QRect& place) {
        const QPoint at = place.center();
        for (const Row& r : player.rows())
            if (r.accepted() && r.frame == f)
                for (const Action& o : r.actions)
                    if (place.contains(o.at.centre()) || (o.onSurface() && o.at.contains(at)))
                        return;
        if (!surfaceAt(player, f, at))
            return;
        ControlProbe p;
        p.set = surfaceAction(Verb::Click, at);
        p.what = QStringLiteral("the %1 \"%2\" at %3 clicked").arg(kind, name, point(at));
        probes.push_back(p);
    };
    for (const auto& [name, place] : dialogTabs)
        add(QStringLiteral("dialog tab"), name, place);
    for (const samplecourse::PlacedSheetTab& t : samplecourse::sheetTabsOn(id, f))
        if (!t.tab.scrolledOut)
            add(QStringLiteral("sheet tab"), t.tab.name, t.place);
    return probes;
}

} // namespace

void checkChoiceNeighbours(Player& player) {
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const size_t last = stepActionOf(row);
        for (size_t i = 0; i <= last; ++i) {
            const Action& a = row.actions[i];
            if (a.verb == Verb::Check && player.reach(row.frame)) {
                // A radio button chosen: each other radio button of the frame's group in its place.
                CFrame* frame = player.frameWindow(row.frame);
                const auto* radio = controlUnder<CButtonEx>(frame, a.at.centre());
                if (!radio || !radio->isRadio())
                    continue;
                // A radio button a later action chooses replaces this choice: the frame's radio buttons
                // form one group.
                if (std::any_of(row.actions.begin() + qsizetype(i) + 1, row.actions.end(),
                                [frame](const Action& later) {
                                    const auto* b = later.verb == Verb::Check
                                                        ? controlUnder<CButtonEx>(frame, later.at.centre())
                                                        : nullptr;
                                    return b && b->isRadio();
                                }))
                    continue;
                // The check boxes have no meta-object of their own: the frame's buttons are told apart by
                // type.
                for (const QAbstractButton* button : frame->findChildren<QAbstractButton*>()) {
                    const auto* other = dynamic_cast<const CButtonEx*>(button);
                    if (!other || other == radio || !other->isRadio() || !other->isVisible())
                        continue;
                    const QPoint at = frame->mapFromGlobal(other->mapToGlobal(other->rect().center()));
                    std::vector<Action> actions = row.actions;
                    actions[i].at = Area::at(at);
                    variants.emplace_back(actions,
                                          QStringLiteral("the radio button at %1 instead").arg(point(at)));
                }
                continue;
            }
            if (a.verb != Verb::Combo || !player.reach(row.frame))
                continue;
            // The items the combo box shows on the frame.
            const auto* combo = controlUnder<CComboBox_Ex>(player.frameWindow(row.frame), a.at.centre());
            if (!combo)
                continue;
            // What a later action chooses in the same box replaces this choice.
            if (replacedLater(row, i))
                continue;
            for (int k = 0; k < combo->count(); ++k) {
                const QString item = combo->itemText(k);
                if (item == a.text)
                    continue;
                std::vector<Action> actions = row.actions;
                actions[i].text = item;
                variants.emplace_back(actions, QStringLiteral("\"%1\" chosen instead").arg(item));
            }
        }
    });
}

void checkEveryControl(Player& player) {
    forEveryShowing(player, [&](int f, Shown how, const QString& where) {
        // The probes are found again on each showing: a frame shown afresh has controls of its own.
        std::vector<ControlProbe> probes;
        bool fresh = true;
        for (size_t k = 0; fresh || k < probes.size(); ++k) {
            if (fresh) {
                if (!show(player, f, how))
                    return true;
                fresh = false;
                probes = otherStates(player.frameWindow(f));
                for (ControlProbe& tab : tabClicks(player, f))
                    probes.push_back(std::move(tab));
                if (k >= probes.size())
                    break;
            }
            const ControlProbe& p = probes[k];
            CFrame* window = player.frameWindow(f);
            if (p.control && usedByARow(player, f, p.control))
                continue;
            const std::vector<QWidget*> openBefore = player.openOverFrame();
            const std::map<const QWidget*, QString> statesBefore = controlStates(window);
            const size_t stepsBefore = player.stepCount();
            const QString at = where + QStringLiteral(", ") + p.what;
            const Left left = playIgnoredHere(player, p.set, f, at, stepsBefore);
            if (left == Left::AMessage)
                return false;
            if (left == Left::TheFrame) {
                fresh = true;
                continue;
            }
            faultChangedControls(player, at, statesBefore, controlStates(window), [&p](const QWidget* w) {
                return std::any_of(p.own.begin(), p.own.end(),
                                   [w](const QWidget* o) { return o && (o == w || o->isAncestorOf(w)); });
            });
            // Set back, the control leaves the frame as it was for the next probe; otherwise it starts
            // afresh. The radio button chosen before may be a row's, which takes its step when chosen again.
            const QWidget* backTo = p.back ? window->childAt(p.back->at.centre()) : nullptr;
            if (backTo && !usedByARow(player, f, backTo))
                player.perform(*p.back, Mode::Outside, at + QStringLiteral(" and set back"));
            if (player.stepCount() != stepsBefore || player.currentFrame() != f ||
                !player.boxes().calls().empty()) {
                faultIfAnythingHappened(player, at + QStringLiteral(" and set back"), stepsBefore, f);
                if (!player.boxes().calls().empty())
                    return false;
            }
            fresh = player.currentFrame() != f || controlStates(window) != statesBefore ||
                    player.openOverFrame() != openBefore || QApplication::activePopupWidget();
        }
        return true;
    });
}

} // namespace playtest
