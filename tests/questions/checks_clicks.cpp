// The checks of clicks and the faces a frame draws: a step's click on other frames, with the other button,
// as a mere move, played backwards, and on the faces beside its place.
#include "tests/questions/checks.h"

namespace playtest {

namespace {

// On `frame`, reached afresh, plays what of `leadIn` can be done there (a box or control of another frame
// may be missing; on the row's own frame, `leadInMode` Accepted finds them all), then `a`: nothing may be
// recorded, and nothing may open.
void probeAfterLeadIn(Player& player, const Row& row, int frame, const std::vector<Action>& leadIn,
                      const Action& a, const QString& what, Mode leadInMode = Mode::Outside) {
    if (!player.reach(frame))
        return;
    Row probe = row;
    probe.frame = frame;
    probe.source += QStringLiteral(" (%1)").arg(what);
    const QString where = describe(probe);
    const size_t before = player.stepCount();
    auto unchanged = [&] { return player.stepCount() == before && player.currentFrame() == frame; };
    for (const Action& l : leadIn)
        if (unchanged())
            player.perform(l, leadInMode, where);
    if (unchanged()) {
        const std::vector<QWidget*> open = player.openOverFrame();
        player.perform(a, Mode::Outside, where);
        if (unchanged())
            player.faultIfOpened(open, where, QStringLiteral("it"));
    }
    faultIfAnythingHappened(player, where, before, frame);
}

} // namespace

void checkMouseOnOtherFrames(Player& player) {
    const std::set<int> shown = shownFrames(player);
    struct ClickProbe {
        int frame;
        const Row* row;
        Action click;
    };
    std::vector<ClickProbe> alone;
    std::set<std::tuple<int, int, int, int, int>> done; // verb, modifiers, point, frame
    for (const Row& row : player.rows()) {
        if (!row.accepted())
            continue;
        const size_t last = stepActionOf(row);
        Action a = row.actions[last];
        if (a.verb != Verb::Click && a.verb != Verb::RClick && a.verb != Verb::Dbl)
            continue;
        // A menu the click opened on its own frame is no answer elsewhere: one opening there is a fault.
        a.pick.reset();
        a.pickAt.reset();
        a.at = Area::at(a.at.centre());
        // What the row does before its click ("type ... ; click ..."): the click may depend on it.
        std::vector<Action> leadIn(row.actions.begin(), row.actions.begin() + qsizetype(last));
        for (Action& l : leadIn) {
            l.pick.reset();
            l.pickAt.reset();
        }
        for (const int f : shown) {
            if (f == row.frame || acceptedAlone(player, f, a) ||
                (leadIn.empty() && !done.insert({int(a.verb), int(a.modifiers), a.at.x1, a.at.y1, f}).second))
                continue;
            if (leadIn.empty())
                alone.push_back({f, &row, a});
            else
                probeAfterLeadIn(player, row, f, leadIn, a,
                                 QStringLiteral("on frame %1 after what comes before its click").arg(f));
        }
    }
    // The clicks alone, frame by frame, share a showing of each frame.
    std::stable_sort(alone.begin(), alone.end(),
                     [](const ClickProbe& x, const ClickProbe& y) { return x.frame < y.frame; });
    SharedShowing showing(player);
    for (const ClickProbe& p : alone) {
        if (!showing.reach(p.frame))
            continue;
        Row probe = *p.row;
        probe.frame = p.frame;
        probe.source += QStringLiteral(" (on frame %1)").arg(p.frame);
        const std::vector<Action> click{p.click};
        playIgnored(player, probe, Mode::Outside, &click);
    }
}

void checkOtherButton(Player& player) {
    struct ButtonProbe {
        const Row* row;
        Action press;
        QString what;
    };
    std::vector<ButtonProbe> alone;
    std::set<std::tuple<int, int, int, int, int>> done; // frame, verb, modifiers, point
    for (const Row& row : player.rows()) {
        if (!row.accepted())
            continue;
        const size_t last = stepActionOf(row);
        const Action& a = row.actions[last];
        if (a.verb != Verb::Click && a.verb != Verb::RClick)
            continue;
        Action other = a;
        other.verb = a.verb == Verb::Click ? Verb::RClick : Verb::Click;
        other.pick.reset();
        other.pickAt.reset();
        other.at = Area::at(a.at.centre());
        // A frame may take the other button there for a step of its own (a popup's road).
        if (acceptedAlone(player, row.frame, other))
            continue;
        const QString what = other.verb == Verb::RClick ? QStringLiteral("the right button")
                                                        : QStringLiteral("the left button");
        if (last > 0) {
            const std::vector<Action> leadIn(row.actions.begin(), row.actions.begin() + qsizetype(last));
            probeAfterLeadIn(player, row, row.frame, leadIn, other, what, Mode::Accepted);
        } else if (done.insert({row.frame, int(other.verb), int(other.modifiers), other.at.x1, other.at.y1})
                       .second) {
            alone.push_back({&row, other, what});
        }
    }
    std::stable_sort(alone.begin(), alone.end(),
                     [](const ButtonProbe& x, const ButtonProbe& y) { return x.row->frame < y.row->frame; });
    SharedShowing showing(player);
    for (const ButtonProbe& p : alone) {
        if (!showing.reach(p.row->frame))
            continue;
        Row probe = *p.row;
        probe.source += QStringLiteral(" (%1)").arg(p.what);
        const std::vector<Action> press{p.press};
        playIgnored(player, probe, Mode::Outside, &press);
    }
}

void checkPointerNeighbours(Player& player) {
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const size_t last = stepActionOf(row);
        const Action& a = row.actions[last];
        const std::vector<Action> leadIn = leadInOf(row);
        auto add = [&](Action v, const QString& what) {
            v.pick.reset();
            v.pickAt.reset();
            variants.emplace_back(with(leadIn, v), what);
        };
        const QPoint at = a.at.centre();
        switch (a.verb) {
        case Verb::Button:
        case Verb::Check:
        case Verb::Menu:
        case Verb::Pop:
        case Verb::Tb:
        case Verb::Xps: {
            if (a.use != Use::Left ||
                (a.verb == Verb::Xps && a.item == 0 && a.target != QLatin1String("start")))
                break;
            Action v = a;
            v.use = Use::Right;
            add(v, QStringLiteral("the right button on it"));
            v.use = Use::Hover;
            add(v, QStringLiteral("the pointer only moved onto it"));
            break;
        }
        case Verb::Click:
        case Verb::RClick:
        case Verb::Dbl:
            add(surfaceAction(Verb::Move, at), QStringLiteral("the pointer only moved there"));
            if (a.verb == Verb::Dbl) {
                add(surfaceAction(Verb::Click, at), QStringLiteral("a single click"));
                Action click = surfaceAction(Verb::Click, at);
                click.modifiers = a.modifiers;
                variants.emplace_back(with(with(leadIn, click), click), QStringLiteral("two single clicks"));
            }
            break;
        case Verb::Key:
            // A text confirmed by Enter only: a click on the frame instead leaves it unconfirmed.
            if (a.key == Qt::Key_Return &&
                std::any_of(leadIn.begin(), leadIn.end(),
                            [](const Action& t) { return t.verb == Verb::Type; }) &&
                player.reach(row.frame)) {
                for (int y = 300; y < 600; y += 37) {
                    const QPoint p(400, y);
                    if (surfaceAt(player, row.frame, p)) {
                        add(surfaceAction(Verb::Click, p),
                            QStringLiteral("a click at %1 for Enter").arg(point(p)));
                        break;
                    }
                }
            }
            break;
        case Verb::Drag:
        case Verb::Range: {
            Action v = a;
            v.at = Area::at(a.to.centre());
            v.to = Area::at(at);
            add(v, QStringLiteral("played backwards"));
            break;
        }
        case Verb::Release:
            if (last > 0 && row.actions[last - 1].verb == Verb::Press) {
                std::vector<Action> back(row.actions.begin(), row.actions.begin() + qsizetype(last) - 1);
                Action press = row.actions[last - 1];
                Action release = a;
                press.at = Area::at(at);
                release.at = Area::at(row.actions[last - 1].at.centre());
                back.push_back(press);
                back.push_back(release);
                variants.emplace_back(back, QStringLiteral("played backwards"));
            }
            break;
        default:
            break;
        }

        // What the frame shows beside the place of the step: the drawn faces on either side of a face (a
        // dialog's buttons, sheet tabs), the rows above and below a row of a list, the pixels just beyond
        // an image button or any other control the step uses (a check box, combo box, spin, edit box), and
        // the frame's other image buttons in place of one.
        QRect place;
        if ((a.verb == Verb::Click || a.verb == Verb::RClick || a.verb == Verb::Dbl) && a.at.isArea)
            place = QRect(QPoint(a.at.x1, a.at.y1), QPoint(a.at.x2, a.at.y2));
        const bool button = a.verb == Verb::Button && a.use == Use::Left;
        const bool control = (a.verb == Verb::Check && a.use == Use::Left) || a.verb == Verb::Combo ||
                             a.verb == Verb::Spin || a.verb == Verb::Type;
        if ((!place.isNull() || button || control) && player.reach(row.frame)) {
            // Probing needs the frame as the lead-in leaves it only for the buttons of the frame.
            CFrame* frame = player.frameWindow(row.frame);
            QRect face = place;
            std::vector<QPoint> spots;
            // The pixel just beyond each side of a control, at its middle.
            const auto beyond = [](const QRect& r) {
                return std::vector<QPoint>{
                    QPoint(r.left() - 1, r.center().y()), QPoint(r.right() + 1, r.center().y()),
                    QPoint(r.center().x(), r.top() - 1), QPoint(r.center().x(), r.bottom() + 1)};
            };
            if (control) {
                // The control is the frame's child that holds the point the step uses.
                QWidget* w = frame->childAt(at);
                while (w && w->parentWidget() != frame)
                    w = w->parentWidget();
                if (w)
                    spots = beyond(w->geometry());
            }
            if (button) {
                for (CButtonST* b : frame->findChildren<CButtonST*>(Qt::FindDirectChildrenOnly)) {
                    if (!b->isVisible())
                        continue;
                    if (b->pos() == at) {
                        face = b->geometry();
                        continue;
                    }
                    Action v = a;
                    v.at = Area::at(b->pos());
                    v.on.reset();
                    add(v, QStringLiteral("the image button at %1 instead").arg(point(b->pos())));
                }
                if (!face.isNull())
                    spots = beyond(face);
            }
            if (!face.isNull()) {
                // The faces beside it and the ones after them (a sheet tab two away).
                for (const int n : {1, 2}) {
                    spots.push_back(face.center() + QPoint(n * (face.width() + 8), 0));
                    spots.push_back(face.center() - QPoint(n * (face.width() + 8), 0));
                }
                if (face.height() <= 30) {
                    spots.push_back(face.center() + QPoint(0, face.height()));
                    spots.push_back(face.center() - QPoint(0, face.height()));
                }
            }
            const Verb verb = button || control ? Verb::Click : a.verb;
            for (const QPoint& p : spots) {
                if (face.contains(p) || !surfaceAt(player, row.frame, p))
                    continue;
                Action v = surfaceAction(verb, p);
                // A click with Shift or Ctrl is tried with them on the faces beside it.
                if (!button && !control)
                    v.modifiers = a.modifiers;
                add(v, QStringLiteral("%1 beside it").arg(point(v.at.centre())));
            }
        }
    });
}

} // namespace playtest
