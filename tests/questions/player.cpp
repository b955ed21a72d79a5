// The play-test driver: sample-course questions in a throwaway program folder, played with window-level
// input.
#include "tests/questions/player.h"
#include "tests/questions/driverparts.h"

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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <set>

namespace playtest {
namespace {

QWindow* windowOf(const QWidget* w) {
    return w->window()->windowHandle();
}

QPoint inWindow(const QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p);
}

// Between two actions of a learner the desktop has made the program's window active again. After a popup
// menu closes, the platform hands activation back through its event queue, so a click sent at once could
// reach a window that is not yet active and leave the keyboard focus nowhere.
void activateForInput(QWindow* win) {
    if (!win || win->isActive() || QApplication::activePopupWidget())
        return;
    win->requestActivate();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(win);
}

void moveOnto(QWidget* w, QPoint p) {
    QTest::mouseMove(windowOf(w), inWindow(w, p));
}

void clickOn(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    moveOnto(w, p);
    QTest::mouseClick(windowOf(w), button, mods, inWindow(w, p));
}

// Uses a control or an item at `p` of it as the action says: clicks it, presses it with the right button or
// only moves the pointer onto it.
void useOn(QWidget* w, QPoint p, Use use) {
    switch (use) {
    case Use::Left:
        clickOn(w, p);
        break;
    case Use::Right:
        clickOn(w, p, Qt::RightButton);
        break;
    case Use::Hover:
        moveOnto(w, p);
        break;
    }
}

// The control of class T under `at` of the frame (or holding the child there), or nullptr.
template <class T> T* controlAt(QWidget* frame, QPoint at) {
    for (QWidget* w = frame->childAt(at); w && w != frame; w = w->parentWidget())
        if (auto* control = dynamic_cast<T*>(w))
            return control;
    return nullptr;
}

// Item k (from 1) of `items`, or nullptr.
template <class Items> CButtonST* nth(const Items& items, int k) {
    return k >= 1 && size_t(k) <= items.size() ? items[size_t(k - 1)].data() : nullptr;
}

// The command of a scroll bar's own menu that a scroll action chooses, if any.
std::optional<int> barMenuCommand(const Action& a) {
    if (a.verb != Verb::Scroll)
        return std::nullopt;
    if (a.text == QLatin1String("top"))
        return CScrollBarEx::kMenuTop;
    if (a.text == QLatin1String("bottom"))
        return CScrollBarEx::kMenuBottom;
    return std::nullopt;
}

} // namespace

const std::map<QString, int> kMenuFirst = {
    {"01", 0},      {"02", 12},        {"03", 26},     {"04", 35},     {"05", 48},     {"06", 54},
    {"07", 56},     {"08", 62},        {"09", 65},     {"10", 69},     {"01_07", 71},  {"02_07", 73},
    {"02_08", 79},  {"03_05", 83},     {"04_09", 88},  {"04_11", 90},  {"05_02", 92},  {"05_03", 96},
    {"05_04", 101}, {"05_04_04", 105}, {"07_02", 162}, {"07_05", 164}, {"07_06", 170},
};

const std::map<QString, std::pair<int, int>> kCascades = {
    {"smenu_09", {0, 0}},     {"prog", {1, 4}},        {"prog_05", {2, 22}},    {"prog_06", {3, 27}},
    {"prog_06_01", {4, 42}},  {"prog_06_02", {5, 46}}, {"prog_06_03", {6, 52}}, {"prog_06_04", {7, 61}},
    {"prog_07", {8, 64}},     {"prog_13", {9, 65}},    {"prog_14", {10, 66}},   {"prog_16", {11, 69}},
    {"prog_16_01", {12, 70}}, {"prog_17", {13, 71}},   {"prog_18", {14, 74}},
};

QString point(QPoint p) {
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

QString phaseName(Phase phase) {
    switch (phase) {
    case Phase::Press:
        return QStringLiteral("the press");
    case Phase::Release:
        return QStringLiteral("the release");
    case Phase::Key:
        return QStringLiteral("the key press");
    case Phase::KeyRelease:
        return QStringLiteral("the key release");
    case Phase::Move:
        return QStringLiteral("a move of the pointer");
    }
    return QString();
}

// Reports a target that is not there, unless a probe beside an area met it.
bool Player::missing(Mode mode, const QString& where, const QString& what) {
    if (mode != Mode::Outside)
        fault(where, what);
    return false;
}

bool Player::usable(const QWidget* w, Mode mode, const QString& where, const QString& what) {
    if (w && w->isVisible())
        return true;
    return missing(mode, where,
                   what + (w ? QStringLiteral(" is not shown") : QStringLiteral(" does not exist")));
}

void Player::fault(const QString& where, const QString& what) {
    m_faults.push_back((where + QStringLiteral(": ") + what).toStdString());
}

HostPage::HostPage() {
    resize(820, 640);
    show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(this);
}

bool HostPage::preTranslateKey(const input::KeyPress& key) {
    relayKeyToQuestion(key.vk);
    return key.vk == VK_RETURN || key.vk == VK_ESCAPE;
}

bool HostPage::event(QEvent* e) {
    if (e->type() == CWndMessage::eventType()) {
        messages.push_back(static_cast<CWndMessage*>(e)->m_nMsg);
        return true;
    }
    return QWidget::event(e);
}

MenuWatch::MenuWatch() {
    qApp->installEventFilter(this);
}

MenuWatch::~MenuWatch() {
    qApp->removeEventFilter(this);
}

void MenuWatch::expect(bool menuExpected) {
    m_expected = menuExpected;
    m_shown = 0;
}

bool MenuWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("systemPopupMenu")) {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu) {
            ++m_shown;
            m_lastGeometry = menu->geometry();
            m_lastScreen = menu->screen() ? menu->screen()->availableGeometry() : QRect();
            if (!m_expected)
                QTimer::singleShot(0, menu, [menu] { menu->close(); });
        }
    }
    return false;
}

InputLog::InputLog(QWindow* window, std::function<size_t()> stepCount)
    : m_window(window), m_stepCount(std::move(stepCount)) {
    qApp->installEventFilter(this);
}

InputLog::~InputLog() {
    qApp->removeEventFilter(this);
}

bool InputLog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_events.emplace_back(Phase::Press, m_stepCount());
        break;
    case QEvent::MouseButtonRelease:
        m_events.emplace_back(Phase::Release, m_stepCount());
        break;
    case QEvent::KeyPress:
        m_events.emplace_back(Phase::Key, m_stepCount());
        break;
    case QEvent::KeyRelease:
        m_events.emplace_back(Phase::KeyRelease, m_stepCount());
        break;
    case QEvent::MouseMove:
        // A move with a button held belongs to its press (a thumb or a drag carried); only a pointer that
        // moves without a button makes an event of its own.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            m_events.emplace_back(Phase::Move, m_stepCount());
        break;
    default:
        break;
    }
    return false;
}

std::optional<Phase> InputLog::phaseOfStep(size_t before, size_t now) const {
    if (now <= before || m_events.empty())
        return std::nullopt;
    // The first event that found the step already taken came after the one that took it.
    for (size_t i = 0; i < m_events.size(); ++i)
        if (m_events[i].second > before)
            return i > 0 ? std::optional<Phase>(m_events[i - 1].first) : std::nullopt;
    return m_events.back().first;
}

Player::Player(int question, std::optional<std::vector<Row>> rows)
    : m_question(question), m_rows(rows ? std::move(*rows) : rowsOf(question)) {
    for (const Row& r : m_rows)
        if (r.blink)
            m_blinks.push_back(r);
    std::erase_if(m_rows, [](const Row& r) { return r.blink.has_value(); });
    const QString sample = testsupport::sampleCourseDir();
    const QString archive = QStringLiteral("dat/tmdb/%1.dat").arg(question);
    QFile source(sample + QLatin1Char('/') + archive);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(("the sample course has no " + archive).toStdString());
    m_prog.writeBytes(archive, source.readAll());

    // The picture packs are read where the sample course lies.
    m_store = std::make_unique<CKM>();
    m_store->m_nID = 1;
    Globals::s_pCurKM = m_store.get();
    Globals::s_strAppPath = sample;
    m_store->LoadImagePacks();
    Globals::s_strAppPath = m_prog.path();

    auto rec = std::make_unique<CTM>();
    rec->m_nID = question;
    rec->m_nKMID = 1;
    m_record = rec.get();
    Globals::s_arrTM.push_back(std::move(rec));

    const QString dbPath = m_prog.file(QStringLiteral("oprecord.mdb"));
    if (!Db::createTemplate(dbPath) || !m_db.open(dbPath))
        throw std::runtime_error("cannot create the learning-record database");
    Globals::s_pConnection = &m_db;

    theApp();
    input::setKeyRelay([](const input::KeyPress& key) { return theApp().PreTranslateMessage(key); });
    CFrameMgr::s_nFinishSlideMs = 0;
    CFrameMgr::s_nHelpSlideMs = 0;
    m_host = std::make_unique<HostPage>();
    m_log = std::make_unique<InputLog>(m_host->windowHandle(), [this] { return stepCount(); });
}

Player::~Player() {
    unload();
    m_log.reset();
    m_host.reset();
    input::setKeyRelay({});
    CFrameMgr::s_nFinishSlideMs = 1500;
    CFrameMgr::s_nHelpSlideMs = 500;
    Globals::s_pConnection = nullptr;
    Globals::s_arrTM.clear();
    Globals::s_pCurKM = nullptr;
}

CFrameMgr* Player::load() {
    unload();
    m_host->messages.clear();
    CFrameMgr* tm = CreateTM(m_host.get(), 0, 2, m_question);
    if (!tm)
        return nullptr;
    tm->m_tStart = 1700000000;
    tm->SetOwner(m_host.get());
    tm->m_bAutoHelp = true;
    tm->FirstFrame();
    return tm;
}

void Player::unload() {
    if (Globals::s_pCurTM)
        Globals::s_pfnDeleteCurTM();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int Player::currentFrame() const {
    return question() ? question()->m_nCurFrame : 0;
}

CFrame* Player::frameWindow(int n) const {
    const CFrameMgr* tm = question();
    if (!tm || n < 1 || size_t(n) > tm->m_arrFrame.size())
        return nullptr;
    return tm->m_arrFrame[size_t(n - 1)]->m_pFrame;
}

std::vector<QWidget*> Player::panelsLeftOpen(const CFrame* frame) const {
    std::vector<QWidget*> left;
    for (QWidget* panel : openPanels(frame))
        if (std::find(m_openBefore.begin(), m_openBefore.end(), panel) == m_openBefore.end())
            left.push_back(panel);
    return left;
}

std::vector<QWidget*> Player::openPanels(const CFrame* frame) {
    std::vector<QWidget*> open;
    if (!frame)
        return open;
    for (CBkDialog* panel : frame->findChildren<CBkDialog*>())
        if (!panel->isHidden())
            open.push_back(panel);
    return open;
}

bool Player::perform(const Action& a, Mode mode, const QString& where) {
    CFrame* frame = frameWindow(currentFrame());
    if (!frame)
        return missing(mode, where, QStringLiteral("no frame is shown"));
    QWindow* win = windowOf(frame);
    activateForInput(win);
    const QPoint at = inWindow(frame, a.at.centre());
    QPoint pressed = a.at.centre(); // where the mouse acts, in the frame

    // The frame itself must be under the pointer, not a control, a panel or a hint window.
    if (a.onSurface() && a.verb != Verb::Release) {
        QWidget* top = frame->window()->childAt(at);
        if (top != frame)
            return missing(mode, where,
                           QStringLiteral("(%1,%2) lies under a %3, not on the frame")
                               .arg(a.at.centre().x())
                               .arg(a.at.centre().y())
                               .arg(QString::fromUtf8(top ? top->metaObject()->className() : "nothing")));
    }

    // A mouse action that opens a system popup menu has it answered; any other menu is a fault. A scroll
    // bar's top and bottom are commands of its own menu, which opens at the pointer.
    const bool barCommand = barMenuCommand(a).has_value();
    const bool menuExpected = (a.pick || barCommand) && mode != Mode::Outside;
    m_menus.expect(menuExpected);
    testsupport::forgetPopupAnswers();
    // The bar's menu is answered once the bar is found: an answer left waiting would take another menu.
    if (menuExpected && !barCommand)
        testsupport::answerNextPopupMenu(*a.pick);
    m_log->clear();
    const size_t stepsBefore = stepCount();
    m_stepPhase.reset();

    if (!act(a, frame, win, mode, where, pressed))
        return false;
    m_stepPhase = m_log->phaseOfStep(stepsBefore, stepCount());

    if (menuExpected && m_menus.shown() != 1) {
        fault(where, QStringLiteral("no system popup menu opened"));
        return false;
    }
    if (!menuExpected && m_menus.shown() > 0) {
        fault(where, QStringLiteral("a system popup menu opened"));
        return false;
    }
    if (menuExpected)
        checkMenuPlace(a.pickAt ? *a.pickAt : barCommand ? pressed : pressed + QPoint(0, 1), frame, where);
    return true;
}

// Plays the action itself on `frame`; `pressed` is where the mouse acted, in the frame.
bool Player::act(const Action& a, CFrame* frame, QWindow* win, Mode mode, const QString& where,
                 QPoint& pressed) {
    const QPoint at = inWindow(frame, a.at.centre());
    switch (a.verb) {
    case Verb::Click:
        QTest::mouseMove(win, at);
        QTest::mouseClick(win, Qt::LeftButton, a.modifiers, at);
        break;
    case Verb::RClick:
        rightClick(a, frame, win, where);
        break;
    case Verb::Dbl:
        QTest::mouseMove(win, at);
        QTest::mouseDClick(win, Qt::LeftButton, a.modifiers, at);
        break;
    case Verb::Press:
        QTest::mouseMove(win, at);
        QTest::mousePress(win, Qt::LeftButton, a.modifiers, at);
        break;
    case Verb::Release:
        QTest::mouseMove(win, at);
        QTest::mouseRelease(win, Qt::LeftButton, a.modifiers, at);
        break;
    case Verb::Move:
        QTest::mouseMove(win, at);
        break;
    case Verb::Drag:
    case Verb::Range: {
        const QPoint to = inWindow(frame, a.to.centre());
        QTest::mouseMove(win, at);
        // A range drag's modifiers are held at its press and at its release.
        QTest::mousePress(win, Qt::LeftButton, a.modifiers, at);
        QTest::mouseMove(win, (at + to) / 2);
        QTest::mouseMove(win, to);
        QTest::mouseRelease(win, Qt::LeftButton, a.modifiers, to);
        break;
    }
    case Verb::Key:
        QTest::keyClick(win, a.key, a.modifiers);
        break;
    case Verb::Type:
        if (!typeText(a, mode, where))
            return false;
        break;
    case Verb::Button:
        if (!imageButton(a, frame, mode, where, pressed))
            return false;
        break;
    case Verb::Check: {
        auto* check = dynamic_cast<CButtonEx*>(frame->childAt(a.at.centre()));
        if (!usable(check, mode, where, QStringLiteral("a check box at (%1,%2)").arg(a.at.x1).arg(a.at.y1)))
            return false;
        useOn(frame, a.at.centre(), a.use);
        break;
    }
    case Verb::Combo:
        if (!chooseInCombo(a, mode, where))
            return false;
        break;
    case Verb::Spin:
    case Verb::Scroll:
        if (!arrowOf(a, frame, mode, where, pressed))
            return false;
        break;
    case Verb::Menu:
        if (!menuRoad(a, mode, where))
            return false;
        break;
    case Verb::Pop:
        if (!popupItem(a, mode, where))
            return false;
        break;
    case Verb::Xps:
        if (!startMenuRoad(a, mode, where))
            return false;
        break;
    case Verb::Tb:
        if (!toolbarItem(a, mode, where))
            return false;
        break;
    case Verb::Closed:
        for (QWidget* panel : panelsLeftOpen(frame))
            fault(where, QStringLiteral("a panel at %1 is still open").arg(point(panel->pos())));
        break;
    case Verb::Open:
        if (panelsLeftOpen(frame).empty())
            fault(where, QStringLiteral("every panel the row opened was closed"));
        break;
    }
    return true;
}

// A simulated popup opens during the press of the right button, where the pointer is.
void Player::rightClick(const Action& a, CFrame* frame, QWindow* win, const QString& where) {
    const QPoint at = inWindow(frame, a.at.centre());
    const std::vector<QWidget*> before = openPopups();
    QTest::mouseMove(win, at);
    QTest::mousePress(win, Qt::RightButton, a.modifiers, at);
    const std::vector<QWidget*> pressed = openPopups();
    if (frameWindow(currentFrame()) == frame)
        checkPopupPlace(frame, before, pressed, a.at.centre(), where);
    QTest::mouseRelease(win, Qt::RightButton, a.modifiers, at);
    if (frameWindow(currentFrame()) == frame)
        for (QWidget* panel : openPopups())
            if (std::find(pressed.begin(), pressed.end(), panel) == pressed.end())
                fault(where, QStringLiteral("a popup opened at the release of the right button, not "
                                            "during its press"));
}

// The frame's image button at the action's point, clicked where the row says or in its middle.
bool Player::imageButton(const Action& a, CFrame* frame, Mode mode, const QString& where, QPoint& pressed) {
    CButtonST* button = nullptr;
    for (CButtonST* b : frame->findChildren<CButtonST*>(Qt::FindDirectChildrenOnly))
        if (b->pos() == a.at.centre())
            button = b;
    if (!usable(button, mode, where, QStringLiteral("the image button at (%1,%2)").arg(a.at.x1).arg(a.at.y1)))
        return false;
    const QPoint on = a.on ? button->mapFrom(frame, *a.on) : button->rect().center();
    if (!button->rect().contains(on))
        return missing(mode, where,
                       QStringLiteral("%1 lies beside the image button at (%2,%3)")
                           .arg(point(*a.on))
                           .arg(a.at.x1)
                           .arg(a.at.y1));
    useOn(button, on, a.use);
    pressed = button->mapTo(frame, on);
    return true;
}

// A spin's halves or a vertical scroll bar's end buttons, each clicked in the arrow's middle, or another part
// of the bar.
bool Player::arrowOf(const Action& a, CFrame* frame, Mode mode, const QString& where, QPoint& pressed) {
    QWidget* control = controlAt<CSpinButtonCtrlEx>(frame, a.at.centre());
    if (a.verb == Verb::Scroll)
        control = controlAt<CScrollBarEx>(frame, a.at.centre());
    if (!usable(control, mode, where,
                QStringLiteral("a %1 at %2")
                    .arg(a.verb == Verb::Spin ? "spin" : "scroll bar", point(a.at.centre()))))
        return false;
    if (a.verb == Verb::Scroll && a.text != QLatin1String("up") && a.text != QLatin1String("down")) {
        if (!scrollBarPart(static_cast<CScrollBarEx*>(control), a, mode, where))
            return false;
        pressed = control->mapTo(frame, control->rect().center());
        return true;
    }
    const int w = control->width();
    const int h = control->height();
    const bool up = a.text == QLatin1String("up");
    const QPoint arrow = a.verb == Verb::Spin
                             ? QPoint(w / 2, up ? h / 4 : h * 3 / 4)
                             : QPoint(w / 2, up ? std::min(w, h) / 2 : h - std::min(w, h) / 2);
    clickOn(control, arrow);
    return true;
}

std::vector<QWidget*> Player::openPopups() {
    std::vector<QWidget*> open;
    auto add = [&open](QWidget* panel) {
        if (panel && !panel->isHidden())
            open.push_back(panel);
    };
    if (auto* p = instanceOf<CPopPlixCell>())
        add(p->m_pPanel);
    if (auto* p = instanceOf<CPopPlixField>())
        add(p->m_pPanel);
    if (auto* p = instanceOf<CPopPlixTool>())
        add(p->m_pPanel);
    if (auto* p = instanceOf<CPopPlixSheet>())
        add(p->m_pPanel);
    if (auto* p = instanceOf<CPopPlixSheet1>())
        add(p->m_pPanel);
    return open;
}

bool Player::opensAPopupRoad(const Action& a) const {
    for (const Row& r : m_rows)
        for (size_t k = 0; r.accepted() && r.frame == currentFrame() && k + 1 < r.actions.size(); ++k) {
            const Action& o = r.actions[k];
            if (r.actions[k + 1].verb == Verb::Pop && o.verb == a.verb && o.modifiers == a.modifiers &&
                o.at.contains(a.at.centre()))
                return true;
        }
    return false;
}

std::vector<QWidget*> Player::openOverFrame() const {
    std::vector<QWidget*> open = openPanels(frameWindow(currentFrame()));
    for (QWidget* popup : openPopups())
        if (std::find(open.begin(), open.end(), popup) == open.end())
            open.push_back(popup);
    if (QWidget* grab = QApplication::activePopupWidget())
        open.push_back(grab);
    return open;
}

void Player::faultIfOpened(const std::vector<QWidget*>& before, const QString& where, const QString& by) {
    const CFrame* frame = frameWindow(currentFrame());
    for (QWidget* w : openOverFrame()) {
        if (std::find(before.begin(), before.end(), w) != before.end())
            continue;
        const QString what =
            QApplication::activePopupWidget() == w
                ? QStringLiteral("a %1").arg(QString::fromUtf8(w->metaObject()->className()))
                : QStringLiteral("a panel at %1")
                      .arg(point(frame ? frame->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))) : w->pos()));
        fault(where, QStringLiteral("%1 left %2 open").arg(by, what));
    }
}

void Player::checkPopupPlace(const CFrame* frame, const std::vector<QWidget*>& before,
                             const std::vector<QWidget*>& now, QPoint pressed, const QString& where) {
    for (QWidget* panel : now) {
        if (std::find(before.begin(), before.end(), panel) != before.end())
            continue;
        // At the pointer, moved left by its width where it would reach x 800, up by its height where it
        // would reach y 600.
        const QSize size = panel->size();
        const QPoint expected(pressed.x() + size.width() >= 800 ? pressed.x() - size.width() : pressed.x(),
                              pressed.y() + size.height() >= 600 ? pressed.y() - size.height() : pressed.y());
        const QPoint shown = frame->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0)));
        if (shown != expected)
            fault(where, QStringLiteral("a popup of %1 x %2 opened at %3 of the frame, not at %4")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(point(shown), point(expected)));
    }
}

void Player::checkMenuPlace(QPoint expected, const CFrame* frame, const QString& where) {
    // The menu's top-left corner lies one pixel below the press, or where the row says; the menu moves
    // only on an axis where it would not fit on the screen.
    const QPoint wanted = frame->mapToGlobal(expected);
    const QRect menu = m_menus.lastGeometry();
    const QRect screen = m_menus.lastScreen();
    const bool xFits = wanted.x() + menu.width() <= screen.x() + screen.width();
    const bool yFits = wanted.y() + menu.height() <= screen.y() + screen.height();
    if ((xFits && menu.x() != wanted.x()) || (yFits && menu.y() != wanted.y()))
        fault(where, QStringLiteral("the system popup menu opened at %1 of the frame, not at %2")
                         .arg(point(frame->mapFromGlobal(menu.topLeft())), point(expected)));
}

bool Player::scrollBarPart(CScrollBarEx* bar, const Action& a, Mode mode, const QString& where) {
    auto part = [bar](QStyle::SubControl sc) { return testsupport::scrollBarPart(bar, sc); };
    const QString name = point(a.at.centre());
    if (const std::optional<int> command = barMenuCommand(a)) {
        // The command of the bar's own menu, opened by a right click in the bar's middle.
        testsupport::answerNextPopupMenu(*command);
        clickOn(bar, bar->rect().center(), Qt::RightButton);
        return true;
    }
    if (a.text != QLatin1String("to")) {
        // A click in the trough between the thumb and the arrow.
        const QRect page = part(a.text == QLatin1String("pageup") ? QStyle::SC_ScrollBarSubPage
                                                                  : QStyle::SC_ScrollBarAddPage);
        if (page.isEmpty())
            return missing(mode, where, QStringLiteral("the scroll bar at %1 has no room to page").arg(name));
        clickOn(bar, page.center());
        return true;
    }
    // The thumb pressed in its middle, carried in one move to where it shows the position, and released.
    if (a.item < bar->minimum() || a.item > bar->maximum())
        return missing(mode, where,
                       QStringLiteral("the scroll bar at %1 has no position %2").arg(name).arg(a.item));
    const QRect thumb = part(QStyle::SC_ScrollBarSlider);
    const QRect groove = part(QStyle::SC_ScrollBarGroove);
    const bool vertical = bar->orientation() == Qt::Vertical;
    const int length = vertical ? thumb.height() : thumb.width();
    const int room = (vertical ? groove.height() : groove.width()) - length;
    const int offset = QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), a.item, room);
    const QPoint from = thumb.center();
    const QPoint to = vertical ? QPoint(from.x(), groove.top() + offset + (from.y() - thumb.top()))
                               : QPoint(groove.left() + offset + (from.x() - thumb.left()), from.y());
    QWindow* win = windowOf(bar);
    moveOnto(bar, from);
    QTest::mousePress(win, Qt::LeftButton, {}, inWindow(bar, from));
    QTest::mouseMove(win, inWindow(bar, to));
    QTest::mouseRelease(win, Qt::LeftButton, {}, inWindow(bar, to));
    if (mode != Mode::Outside && bar->isVisible() && bar->value() != a.item)
        fault(where, QStringLiteral("the thumb of the scroll bar at %1 came to %2, not to %3")
                         .arg(name)
                         .arg(bar->value())
                         .arg(a.item));
    return true;
}

bool Player::chooseInCombo(const Action& a, Mode mode, const QString& where) {
    CFrame* frame = frameWindow(currentFrame());
    auto* combo = controlAt<CComboBox_Ex>(frame, a.at.centre());
    if (!usable(combo, mode, where, QStringLiteral("a combo box at %1").arg(point(a.at.centre()))))
        return false;
    const int index = combo->findText(a.text);
    if (index < 0)
        return missing(mode, where, QStringLiteral("the combo box has no item \"%1\"").arg(a.text));
    // The learner drops the list by the box's arrow and clicks the item in it.
    clickOn(combo, QPoint(combo->width() - 6, combo->height() / 2));
    QAbstractItemView* list = combo->view();
    if (!list || !list->isVisible())
        return missing(mode, where, QStringLiteral("the combo box's list did not drop"));
    // An item below the list's visible rows is first scrolled to, as the learner does by the list's scroll
    // bar.
    const QModelIndex entry = list->model()->index(index, combo->modelColumn());
    list->scrollTo(entry);
    const QRect item = list->visualRect(entry);
    // The pointer travels from the arrow to the item, so the list takes the release as a choice.
    QWindow* popup = windowOf(list);
    const QPoint at = inWindow(list->viewport(), item.center());
    QTest::mouseMove(popup, at);
    QTest::mouseClick(popup, Qt::LeftButton, {}, at);
    // The list may flash the chosen item before it closes; whatever follows acts on the closed box.
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }, testsupport::kHangGuardMs))
        return missing(mode, where, QStringLiteral("the combo box's list stayed open"));
    return true;
}

bool Player::typeText(const Action& a, Mode mode, const QString& where) {
    CFrame* frame = frameWindow(currentFrame());
    QWidget* under = frame->childAt(a.at.centre());
    CEditEx* box = nullptr;
    for (QWidget* w = under; w && w != frame && !box; w = w->parentWidget())
        box = dynamic_cast<CEditEx*>(w);
    if (!usable(box, mode, where, QStringLiteral("an edit box at (%1,%2)").arg(a.at.x1).arg(a.at.y1)))
        return false;
    clickOn(frame, a.at.centre());
    QWindow* win = windowOf(frame);
    // Select what the box holds, so that the typing replaces it; a multi-line box wraps its text, so
    // there the selection runs from the end of the text to its start, not along one shown line.
    const bool multiLine = qobject_cast<QPlainTextEdit*>(box->editor()) != nullptr;
    const Qt::KeyboardModifiers whole = multiLine ? Qt::ControlModifier : Qt::NoModifier;
    QTest::keyClick(win, Qt::Key_End, whole);
    QTest::keyClick(win, Qt::Key_Home, whole | Qt::ShiftModifier);
    for (const QChar c : a.text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(win, char(c.unicode()));
        } else {
            // What the input method commits: text without a key of its own.
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return missing(mode, where, QStringLiteral("nothing has the keyboard focus to type into"));
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(focus, &commit);
        }
    }
    return true;
}

bool Player::menuRoad(const Action& a, Mode mode, const QString& where) {
    CMenu_PlixMain* bar = CMenu_PlixMain::s_pfnGetInstance ? CMenu_PlixMain::s_pfnGetInstance() : nullptr;
    if (!bar)
        return missing(mode, where, QStringLiteral("no menu bar"));
    const QStringList parts = a.target.split(QLatin1Char('_'));
    auto itemOf = [bar](const QString& stem, int k) -> CButtonST* {
        const auto it = kMenuFirst.find(stem);
        return it == kMenuFirst.end() ? nullptr : bar->m_items[size_t(it->second + k - 1)].data();
    };
    CButtonST* title = bar->m_titles[size_t(parts[0].toInt() - 1)];
    if (!usable(title, mode, where, QStringLiteral("title ") + parts[0]))
        return false;
    clickOn(title, title->rect().center());
    // Each further part is an item that opens the next panel on hover.
    QString stem = parts[0];
    for (qsizetype i = 1; i < parts.size(); ++i) {
        CButtonST* opener = itemOf(stem, parts[i].toInt());
        if (!usable(opener, mode, where, QStringLiteral("menu item %1#%2").arg(stem, parts[i])))
            return false;
        moveOnto(opener, opener->rect().center());
        stem += QLatin1Char('_') + parts[i];
    }
    if (a.item == 0)
        return true;
    CButtonST* item = itemOf(stem, a.item);
    if (!usable(item, mode, where, QStringLiteral("menu item %1#%2").arg(stem).arg(a.item)))
        return false;
    useOn(item, item->rect().center(), a.use);
    return true;
}

namespace {

// Item k of the popup of class P; with `subMenu`, the opener of its sub-menu (its last item) and item k
// of the sub-menu.
template <class P> std::pair<CButtonST*, CButtonST*> popupRoad(int k, bool subMenu) {
    P* popup = instanceOf<P>();
    if (!popup)
        return {nullptr, nullptr};
    // Named, a popup not shown yet is built (hidden), as its items are named.
    popup->EnsurePanel();
    if (!subMenu)
        return {nullptr, nth(popup->m_items, k)};
    if constexpr (requires { popup->m_subItems; })
        return {popup->m_items.back().data(), nth(popup->m_subItems, k)};
    return {nullptr, nullptr};
}

} // namespace

bool Player::popupItem(const Action& a, Mode mode, const QString& where) {
    // "sheet_06" and "sheet1_07" are the sheet-tab popups' sub-menus, opened by their last item.
    const QString& t = a.target;
    const auto findRoad = [&t, &a]() -> std::optional<std::pair<CButtonST*, CButtonST*>> {
        if (t == QLatin1String("tool"))
            return popupRoad<CPopPlixTool>(a.item, false);
        if (t == QLatin1String("cell"))
            return popupRoad<CPopPlixCell>(a.item, false);
        if (t == QLatin1String("field"))
            return popupRoad<CPopPlixField>(a.item, false);
        if (t == QLatin1String("sheet") || t == QLatin1String("sheet_06"))
            return popupRoad<CPopPlixSheet>(a.item, t != QLatin1String("sheet"));
        if (t == QLatin1String("sheet1") || t == QLatin1String("sheet1_07"))
            return popupRoad<CPopPlixSheet1>(a.item, t != QLatin1String("sheet1"));
        return std::nullopt;
    };
    std::optional<std::pair<CButtonST*, CButtonST*>> found = findRoad();
    if (!found)
        return missing(mode, where, QStringLiteral("unknown popup ") + t);
    std::pair<CButtonST*, CButtonST*> road = *found;
    if (t.contains(QLatin1Char('_'))) {
        if (!usable(road.first, mode, where, QStringLiteral("the opener of popup %1").arg(t)))
            return false;
        clickOn(road.first, road.first->rect().center());
        // A sub-menu built by its first opening has its items only now.
        road = findRoad().value_or(road);
    }
    if (!usable(road.second, mode, where, QStringLiteral("popup item %1#%2").arg(t).arg(a.item)))
        return false;
    useOn(road.second, road.second->rect().center(), a.use);
    return true;
}

bool Player::toolbarItem(const Action& a, Mode mode, const QString& where) {
    // "general", "format" and "chart" are the strips; "format_15", "format_16", "format_17" and
    // "chart_03" the drop-downs, opened by their button.
    const QString& t = a.target;
    auto* general = t == QLatin1String("general") ? instanceOf<CTbPlixGeneral>() : nullptr;
    auto* format = t.startsWith(QLatin1String("format")) ? instanceOf<CTbPlixFormat>() : nullptr;
    auto* chart = t.startsWith(QLatin1String("chart")) ? instanceOf<CTbPlixChart>() : nullptr;
    const int dropDown = t.contains(QLatin1Char('_')) ? t.mid(t.indexOf(QLatin1Char('_')) + 1).toInt() : 0;
    const bool known = t == QLatin1String("general") || t == QLatin1String("format") ||
                       t == QLatin1String("chart") || t == QLatin1String("chart_03") ||
                       (t.startsWith(QLatin1String("format_")) && dropDown >= 15 && dropDown <= 17);
    if (!known)
        return missing(mode, where, QStringLiteral("unknown toolbar ") + t);
    if (!general && !format && !chart)
        return missing(mode, where, QStringLiteral("no toolbar ") + t.section(QLatin1Char('_'), 0, 0));
    if (dropDown > 0) {
        CButtonST* opener =
            format ? format->m_buttons[size_t(dropDown - 1)].data() : chart->m_buttons[2].data();
        if (!usable(opener, mode, where, QStringLiteral("the button that opens %1").arg(t)))
            return false;
        clickOn(opener, opener->rect().center());
    }
    // A drop-down built by its first opening has its items only now.
    CButtonST* item = general  ? nth(general->m_buttons, a.item)
                      : format ? (dropDown ? nth(format->m_dropItems[size_t(dropDown - 15)], a.item)
                                           : nth(format->m_buttons, a.item))
                               : (dropDown ? nth(chart->m_dropItems, a.item) : nth(chart->m_buttons, a.item));
    if (!usable(item, mode, where, QStringLiteral("toolbar item %1#%2").arg(t).arg(a.item)))
        return false;
    useOn(item, item->rect().center(), a.use);
    return true;
}

bool Player::startMenuRoad(const Action& a, Mode mode, const QString& where) {
    CTbXPSMenu* menu = CTbXPSMenu::s_pfnGetInstance ? CTbXPSMenu::s_pfnGetInstance() : nullptr;
    if (!menu)
        return missing(mode, where, QStringLiteral("no start menu"));
    if (!usable(menu->m_pStartButton, mode, where, QStringLiteral("the start button")))
        return false;
    // "xps start" alone is the start button itself, used as the action says.
    const bool startOnly = a.target == QLatin1String("start") && a.item == 0;
    useOn(menu->m_pStartButton, menu->m_pStartButton->rect().center(), startOnly ? a.use : Use::Left);

    // Start items are pointed at on their outer side: the Programs cascade covers the panel's middle.
    auto pointAt = [](CButtonST* item) {
        return item->x() < 150 ? QPoint(3, item->height() / 2)
                               : QPoint(item->width() - 3, item->height() / 2);
    };
    auto startItem = [&](int k) -> CButtonST* {
        CButtonST* item = k >= 1 && k <= 20 ? menu->m_items[size_t(k - 1)].data() : nullptr;
        return usable(item, mode, where, QStringLiteral("start item %1").arg(k)) ? item : nullptr;
    };
    if (a.target == QLatin1String("start")) {
        if (a.item == 0)
            return true;
        CButtonST* item = startItem(a.item);
        if (!item)
            return false;
        useOn(item, pointAt(item), a.use);
        return true;
    }

    auto cascadeItem = [&](const QString& stem, int k) -> CButtonST* {
        const auto it = kCascades.find(stem);
        CButtonST* item =
            it == kCascades.end() ? nullptr : menu->m_cascadeItems[size_t(it->second.second + k - 1)];
        return usable(item, mode, where, QStringLiteral("cascade item %1#%2").arg(stem).arg(k)) ? item
                                                                                                : nullptr;
    };
    // The road: "prog_06_02" is opened by prog_06 item 2, "prog_06" by prog item 6, "prog" by start
    // item 7 and "smenu_09" by start item 9.
    QStringList road;
    for (QString stem = a.target; !stem.isEmpty();) {
        road.prepend(stem);
        const qsizetype cut = stem.lastIndexOf(QLatin1Char('_'));
        stem = stem.startsWith(QLatin1String("prog_")) ? stem.left(cut) : QString();
    }
    for (const QString& stem : road) {
        CButtonST* opener = nullptr;
        if (stem == QLatin1String("prog") || stem == QLatin1String("smenu_09")) {
            opener = startItem(stem == QLatin1String("prog") ? 7 : 9);
            if (!opener)
                return false;
            moveOnto(opener, pointAt(opener));
            continue;
        }
        const qsizetype cut = stem.lastIndexOf(QLatin1Char('_'));
        opener = cascadeItem(stem.left(cut), stem.mid(cut + 1).toInt());
        if (!opener)
            return false;
        moveOnto(opener, opener->rect().center());
    }
    if (a.item == 0)
        return true;
    CButtonST* item = cascadeItem(a.target, a.item);
    if (!item)
        return false;
    useOn(item, item->rect().center(), a.use);
    return true;
}

bool Player::play(const Row& row, Mode mode, const std::vector<Action>* actions) {
    const QString where = describe(row);
    m_stepAction = -1;
    m_stepPhase.reset();
    const std::vector<Action>& list = actions ? *actions : row.actions;
    m_openBefore.clear();
    for (QWidget* panel : openPanels(frameWindow(currentFrame())))
        m_openBefore.emplace_back(panel);
    std::optional<Phase> phase;
    for (size_t i = 0; i < list.size(); ++i) {
        // Input that must be ignored opens nothing either: no popup, menu or dropped list, unless the row
        // goes on to use what opened or to say what is open. The roads through components open their own
        // panels.
        const Action& a = list[i];
        const bool watch = mode != Mode::Accepted && (a.onSurface() || a.verb == Verb::Key) &&
                           std::none_of(list.begin() + qsizetype(i) + 1, list.end(),
                                        [](const Action& later) {
                                            return later.verb == Verb::Pop || later.verb == Verb::Closed ||
                                                   later.verb == Verb::Open;
                                        }) &&
                           !opensAPopupRoad(a);
        const int frameBefore = currentFrame();
        const std::vector<QWidget*> openBefore = watch ? openOverFrame() : std::vector<QWidget*>();
        // An input that finished a step leaves the rest of a probe nothing to act on.
        const bool done = perform(a, mode, where);
        if (watch && currentFrame() == frameBefore)
            faultIfOpened(openBefore, where, QStringLiteral("action %1").arg(i + 1));
        if (m_stepPhase && m_stepAction < 0) {
            m_stepAction = int(i);
            phase = m_stepPhase;
        }
        if (!done) {
            m_stepPhase = phase;
            return false;
        }
    }
    m_stepPhase = phase;
    return true;
}

bool Player::reach(int frame, bool fresh) {
    if (fresh && !load())
        return false;
    // A question that accepts no input is moved on only by the players, which show its frames in turn.
    const bool playersOnly =
        std::none_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.accepted(); });
    if (playersOnly && frame > question()->m_nFrameCount) {
        fault(QStringLiteral("question %1").arg(m_question),
              QStringLiteral("the course has no frame %1").arg(frame));
        return false;
    }
    while (currentFrame() < frame) {
        if (playersOnly) {
            question()->GotoFrame(currentFrame() + 1);
            continue;
        }
        const Row* first = m_route && m_route->frame == currentFrame() ? m_route : nullptr;
        for (const Row& r : m_rows)
            if (r.accepted() && r.frame == currentFrame() && !first)
                first = &r;
        const QString where = QStringLiteral("question %1").arg(m_question);
        if (!first) {
            fault(where, QStringLiteral("no accepted input on frame %1").arg(currentFrame()));
            return false;
        }
        const int before = currentFrame();
        if (!play(*first, Mode::Accepted) || currentFrame() == before) {
            fault(describe(*first), QStringLiteral("did not move on"));
            return false;
        }
    }
    if (currentFrame() != frame) {
        fault(QStringLiteral("question %1").arg(m_question),
              QStringLiteral("frame %1 is skipped on the way").arg(frame));
        return false;
    }
    return true;
}

int Player::lastFrame() const {
    int last = 0;
    for (const Row& r : m_rows)
        last = std::max(last, r.then);
    return last;
}

size_t Player::stepCount() const {
    Db::Query q(const_cast<Db*>(&m_db), QStringLiteral("SELECT COUNT(*) FROM tb_op_tm_detail WHERE f_id = ?"),
                {m_question});
    return q.next() ? size_t(q.getInt(0)) : 0;
}

std::vector<Step> Player::steps() const {
    std::vector<Step> out;
    Db::Query q(
        const_cast<Db*>(&m_db),
        QStringLiteral("SELECT f_fmindex, f_method FROM tb_op_tm_detail WHERE f_id = ? ORDER BY rowid"),
        {m_question});
    while (q.next())
        out.emplace_back(q.getInt(0), q.getInt(1));
    return out;
}

int Player::finishes() {
    QCoreApplication::sendPostedEvents(m_host.get());
    return int(std::count(m_host->messages.begin(), m_host->messages.end(), int(WM_TMFINISH)));
}

} // namespace playtest
