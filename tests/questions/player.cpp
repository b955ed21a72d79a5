// The play-test driver: sample-course questions in a throwaway program folder, played with window-level
// input.
#include "tests/questions/player.h"

#include "app/globals.h"
#include "platform/input.h"
#include "runtime/tmfactory.h"
#include "simui/bkdialog.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"
#include "simui/tbxpsmenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>

namespace playtest {
namespace {

// First index of each menu-bar panel's items in CMenu_PlixMain::m_items.
const std::map<QString, int> kMenuFirst = {
    {"01", 0},      {"02", 12},        {"03", 26},     {"04", 35},     {"05", 48},     {"06", 54},
    {"07", 56},     {"08", 62},        {"09", 65},     {"10", 69},     {"01_07", 71},  {"02_07", 73},
    {"02_08", 79},  {"03_05", 83},     {"04_09", 88},  {"04_11", 90},  {"05_02", 92},  {"05_03", 96},
    {"05_04", 101}, {"05_04_04", 105}, {"07_02", 162}, {"07_05", 164}, {"07_06", 170},
};

// Each start-menu cascade: its slot in CTbXPSMenu::m_cascades and the index of its item 1.
const std::map<QString, std::pair<int, int>> kCascades = {
    {"smenu_09", {0, 0}},     {"prog", {1, 4}},        {"prog_05", {2, 22}},    {"prog_06", {3, 27}},
    {"prog_06_01", {4, 42}},  {"prog_06_02", {5, 46}}, {"prog_06_03", {6, 52}}, {"prog_06_04", {7, 61}},
    {"prog_07", {8, 64}},     {"prog_13", {9, 65}},    {"prog_14", {10, 66}},   {"prog_16", {11, 69}},
    {"prog_16_01", {12, 70}}, {"prog_17", {13, 71}},   {"prog_18", {14, 74}},
};

QWindow* windowOf(const QWidget* w) {
    return w->window()->windowHandle();
}

QPoint inWindow(const QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p);
}

void moveOnto(QWidget* w, QPoint p) {
    QTest::mouseMove(windowOf(w), inWindow(w, p));
}

void clickOn(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    moveOnto(w, p);
    QTest::mouseClick(windowOf(w), button, mods, inWindow(w, p));
}

// Reports a target that is not there, unless a probe beside an area met it.
bool missing(Mode mode, const QString& where, const QString& what) {
    if (mode != Mode::Outside)
        ADD_FAILURE() << where.toStdString() << ": " << what.toStdString();
    return false;
}

bool usable(const QWidget* w, Mode mode, const QString& where, const QString& what) {
    if (w && w->isVisible())
        return true;
    return missing(mode, where,
                   what + (w ? QStringLiteral(" is not shown") : QStringLiteral(" does not exist")));
}

} // namespace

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
            m_lastPosition = menu->pos();
            if (!m_expected)
                QTimer::singleShot(0, menu, [menu] { menu->close(); });
        }
    }
    return false;
}

Player::Player(int question) : m_question(question) {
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
}

Player::~Player() {
    unload();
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
    const QPoint at = inWindow(frame, a.at.centre());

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

    // A mouse action that opens a system popup menu has it answered; any other menu is a fault.
    const bool menuExpected = a.pick.has_value() && mode != Mode::Outside;
    m_menus.expect(menuExpected);
    if (menuExpected)
        testsupport::answerNextPopupMenu(*a.pick);

    switch (a.verb) {
    case Verb::Click:
        QTest::mouseMove(win, at);
        QTest::mouseClick(win, Qt::LeftButton, a.modifiers, at);
        break;
    case Verb::RClick:
        QTest::mouseMove(win, at);
        QTest::mouseClick(win, Qt::RightButton, a.modifiers, at);
        break;
    case Verb::Dbl:
        QTest::mouseMove(win, at);
        QTest::mouseDClick(win, Qt::LeftButton, a.modifiers, at);
        break;
    case Verb::Release:
        QTest::mouseMove(win, at);
        QTest::mouseRelease(win, Qt::LeftButton, a.modifiers, at);
        break;
    case Verb::Drag: {
        const QPoint to = inWindow(frame, a.to.centre());
        QTest::mouseMove(win, at);
        QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(win, (at + to) / 2);
        QTest::mouseMove(win, to);
        QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, to);
        break;
    }
    case Verb::Key:
        QTest::keyClick(win, a.key, a.modifiers);
        break;
    case Verb::Type:
        if (!typeText(a, mode, where))
            return false;
        break;
    case Verb::Button: {
        CButtonST* button = nullptr;
        for (CButtonST* b : frame->findChildren<CButtonST*>(Qt::FindDirectChildrenOnly))
            if (b->pos() == a.at.centre())
                button = b;
        if (!usable(button, mode, where,
                    QStringLiteral("the image button at (%1,%2)").arg(a.at.x1).arg(a.at.y1)))
            return false;
        clickOn(button, button->rect().center());
        break;
    }
    case Verb::Check: {
        auto* check = dynamic_cast<CButtonEx*>(frame->childAt(a.at.centre()));
        if (!usable(check, mode, where, QStringLiteral("a check box at (%1,%2)").arg(a.at.x1).arg(a.at.y1)))
            return false;
        clickOn(frame, a.at.centre());
        break;
    }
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
    case Verb::Closed:
        for (QWidget* panel : openPanels(frame))
            ADD_FAILURE() << where.toStdString() << ": a panel at (" << panel->x() << "," << panel->y()
                          << ") is still open";
        break;
    }

    if (menuExpected && m_menus.shown() != 1) {
        ADD_FAILURE() << where.toStdString() << ": no system popup menu opened";
        return false;
    }
    if (!menuExpected && m_menus.shown() > 0) {
        ADD_FAILURE() << where.toStdString() << ": a system popup menu opened";
        return false;
    }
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
    // Select what the box holds, so that the typing replaces it.
    QTest::keyClick(win, Qt::Key_End);
    QTest::keyClick(win, Qt::Key_Home, Qt::ShiftModifier);
    for (const QChar c : a.text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(win, char(c.unicode()));
        } else {
            // What the input method commits: text without a key of its own.
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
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
    clickOn(item, item->rect().center());
    return true;
}

namespace {

// Item k of the popup of class P that its owner getter names, or nullptr.
template <class P> CButtonST* popupItemOf(int k) {
    P* popup = P::s_pfnGetInstance ? P::s_pfnGetInstance() : nullptr;
    return popup && k >= 1 && size_t(k) <= popup->m_items.size() ? popup->m_items[size_t(k - 1)].data()
                                                                 : nullptr;
}

} // namespace

bool Player::popupItem(const Action& a, Mode mode, const QString& where) {
    CButtonST* item = nullptr;
    if (a.target == QLatin1String("tool"))
        item = popupItemOf<CPopPlixTool>(a.item);
    else if (a.target == QLatin1String("cell"))
        item = popupItemOf<CPopPlixCell>(a.item);
    else if (a.target == QLatin1String("field"))
        item = popupItemOf<CPopPlixField>(a.item);
    else
        return missing(mode, where, QStringLiteral("unknown popup ") + a.target);
    if (!usable(item, mode, where, QStringLiteral("popup item %1#%2").arg(a.target).arg(a.item)))
        return false;
    clickOn(item, item->rect().center());
    return true;
}

bool Player::startMenuRoad(const Action& a, Mode mode, const QString& where) {
    CTbXPSMenu* menu = CTbXPSMenu::s_pfnGetInstance ? CTbXPSMenu::s_pfnGetInstance() : nullptr;
    if (!menu)
        return missing(mode, where, QStringLiteral("no start menu"));
    if (!usable(menu->m_pStartButton, mode, where, QStringLiteral("the start button")))
        return false;
    clickOn(menu->m_pStartButton, menu->m_pStartButton->rect().center());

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
        clickOn(item, pointAt(item));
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
    clickOn(item, item->rect().center());
    return true;
}

bool Player::play(const Row& row, Mode mode, const std::vector<Action>* actions) {
    const QString where = QStringLiteral("play.tbl line %1 \"%2\"").arg(row.line).arg(row.source);
    for (const Action& a : actions ? *actions : row.actions) {
        // An input that finished a step leaves the rest of a probe nothing to act on.
        if (!perform(a, mode, where))
            return false;
    }
    return true;
}

bool Player::reach(int frame, bool fresh) {
    if (fresh && !load())
        return false;
    while (currentFrame() < frame) {
        const Row* first = nullptr;
        for (const Row* r : rowsOf(m_question))
            if (r->accepted() && r->frame == currentFrame() && !first)
                first = r;
        if (!first) {
            ADD_FAILURE() << "question " << m_question << ": no accepted input on frame " << currentFrame();
            return false;
        }
        const int before = currentFrame();
        if (!play(*first, Mode::Accepted) || currentFrame() == before) {
            ADD_FAILURE() << "question " << m_question << ": line " << first->line << " did not move on";
            return false;
        }
    }
    if (currentFrame() != frame) {
        ADD_FAILURE() << "question " << m_question << ": frame " << frame << " is skipped on the way";
        return false;
    }
    return true;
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

std::vector<const Row*> rowsOf(int question) {
    std::vector<const Row*> rows;
    for (const Row& r : playTable())
        if (r.question == question)
            rows.push_back(&r);
    return rows;
}

int lastFrame(int question) {
    int last = 0;
    for (const Row* r : rowsOf(question))
        last = std::max(last, r->then);
    return last;
}

} // namespace playtest
