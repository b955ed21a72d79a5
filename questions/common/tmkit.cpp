// The question kit: pointer and keys, step acceptance, frame set-up, dialog controls, components, menus.
// One file, as it is one kit: the 255 question files call it through one header, and its parts share the
// small helpers at its top.
#include "questions/common/tmkit.h"

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/input.h"
#include "platform/popupmenu.h"
#include "questions/common/imagelist.h"
#include "res/popupmenus.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/componentkit.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/scrollbarex.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"
#include "simui/tbxpsmenu.h"
#include "simui/transwnd.h"

#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace tmkit {
namespace {

// beginFrame installs these in place of missing handlers, so a frame never keeps a null or stale
// handler.
void ignoreKey(unsigned, unsigned, unsigned) {}
int ignoreMouse() {
    return 0;
}

// Two decimal digits at `s` (no sign, no blanks), or -1.
int twoDigits(const char* s) {
    // Reads s[0] and s[1] unchecked, so the caller must ensure two characters exist. For example,
    // "05_02" gives 5.
    if (!isAsciiDigit(s[0]) || !isAsciiDigit(s[1]))
        return -1;
    return (s[0] - '0') * 10 + (s[1] - '0');
}

// The panel of the menu bar that a stem names, or nullptr.
const CBkDialog* menuPanel(const CMenu_PlixMain* menu, const char* stem) {
    // Three stem shapes are accepted. "DD" names drop-down DD, from 1 to 10. "05_04_04" names the
    // third level. "DD_OO" names sub-menu OO of drop-down DD. For example, "05_03" gives dropDown
    // 5 and opener 3, which selects m_subMenus05[2]. Any other length or shape gives nullptr.
    const size_t len = std::strlen(stem);
    // The length is checked before twoDigits because a one-character stem would be read past its
    // end.
    const int dropDown = len >= 2 ? twoDigits(stem) : -1;
    if (dropDown < 1 || dropDown > 10)
        return nullptr;
    if (len == 2)
        return menu->m_dropDowns[size_t(dropDown - 1)];
    if (std::strcmp(stem, "05_04_04") == 0)
        return menu->m_pThirdLevel;
    // The opener test rejects -1 from non-digits and also "00".
    const int opener = len == 5 && stem[2] == '_' ? twoDigits(stem + 3) : -1;
    if (opener < 1)
        return nullptr;
    // Openers past the end of the panel list give nullptr, and a null entry passes through .data()
    // as nullptr.
    auto slot = [opener](const auto& panels) -> const CBkDialog* {
        return size_t(opener) <= panels.size() ? panels[size_t(opener - 1)].data() : nullptr;
    };
    switch (dropDown) {
    case 1:
        return slot(menu->m_subMenus01);
    case 2:
        return slot(menu->m_subMenus02);
    case 3:
        return slot(menu->m_subMenus03);
    case 4:
        return slot(menu->m_subMenus04);
    case 5:
        return slot(menu->m_subMenus05);
    case 6:
        return slot(menu->m_subMenus06);
    case 7:
        return slot(menu->m_subMenus07);
    case 8:
        return slot(menu->m_subMenus08);
    case 9:
        return slot(menu->m_subMenus09);
    // dropDown is already limited to 1 to 10, so the default case is drop-down 10.
    default:
        return slot(menu->m_subMenus10);
    }
}

// Item k of `panel` among `items`, which hold every item of the component in creation order.
template <size_t N>
CButtonST* itemOfPanel(const std::array<QPointer<CButtonST>, N>& items, const QWidget* panel, int k) {
    // Walks all items in creation order, counting only those parented to `panel`, and returns the
    // k-th. Null entries are skipped. k = 2 returns the second item whose parent is `panel`.
    if (!panel || k < 1)
        return nullptr;
    for (const QPointer<CButtonST>& item : items)
        if (item && item->parentWidget() == panel && --k == 0)
            return item;
    return nullptr;
}

// The start-menu cascades in the order of CTbXPSMenu::m_cascades.
const char* const kCascadeStems[CTbXPSMenu::kCascadeCount] = {
    "smenu_09", "prog",    "prog_05", "prog_06", "prog_06_01", "prog_06_02", "prog_06_03", "prog_06_04",
    "prog_07",  "prog_13", "prog_14", "prog_16", "prog_16_01", "prog_17",    "prog_18"};

// The frame shown, from 1; 0 without a question.
int currentFrame() {
    // Reads the shared current question, so every helper below acts on whichever question is
    // shown.
    return Globals::s_pCurTM ? Globals::s_pCurTM->m_nCurFrame : 0;
}

// Item `k` (from 1) of `items`, or nullptr.
template <class Items> CButtonST* nth(const Items& items, int k) {
    // One-based. k = 0, a negative k, or k past the end gives nullptr.
    return k >= 1 && size_t(k) <= items.size() ? items[size_t(k - 1)].data() : nullptr;
}

// Cell (row, column) of a grid of `columns` columns whose first row is `firstRow`, stored row by row from
// `first` in `items`.
template <class Items>
CButtonST* gridCell(const Items& items, size_t first, int firstRow, int rows, int columns, int row,
                    int column) {
    // Row and column are checked against the grid before indexing, and the final index against the
    // list size. For example, with first 106, firstRow 2 and 8 columns, cell (3, 2) is 106 + (1*8
    // + 1) = 115.
    if (row < firstRow || row >= firstRow + rows || column < 1 || column > columns)
        return nullptr;
    const size_t index = first + size_t((row - firstRow) * columns + column - 1);
    return index < items.size() ? items[index].data() : nullptr;
}

} // namespace

// The n >= 1 test keeps onFrame(0) false when no question is shown and currentFrame returns 0.
bool onFrame(int n) {
    return n >= 1 && currentFrame() == n;
}

// Frames are numbered from 1 into m_arrFrame. Out-of-range numbers, or no question, give nullptr.
CFrame* frameWindow(int n) {
    const CFrameMgr* q = Globals::s_pCurTM;
    if (!q || n < 1 || size_t(n) > q->m_arrFrame.size())
        return nullptr;
    return q->m_arrFrame[size_t(n - 1)]->m_pFrame;
}

QPoint cursor(int n) {
    const CFrame* frame = frameWindow(n);
    // Without a window no rectangle can be hit.
    return frame ? input::cursorPos(frame) : QPoint(-1, -1);
}

QPoint cursor() {
    return cursor(currentFrame());
}

// A negative key state counts as held.
bool keyDown(int vk) {
    return input::keyState(vk) < 0;
}

// The method is saved under the frame being left. The save must come before NextFrame, which
// changes m_nCurFrame.
void next(int method) {
    CFrameMgr* q = Globals::s_pCurTM;
    if (!q)
        return;
    q->SaveMethod(q->m_nCurFrame, method);
    q->NextFrame();
}

// Like next, but jumps to `frame` instead of the following one, after saving the method under the
// current frame.
void goTo(int method, int frame) {
    CFrameMgr* q = Globals::s_pCurTM;
    if (!q)
        return;
    q->SaveMethod(q->m_nCurFrame, method);
    q->GotoFrame(frame);
}

// Returns 0 so it can serve directly as a slot handler's result.
int stepOn(int frame, int method) {
    if (onFrame(frame))
        next(method);
    return 0;
}

// Spots are tried in order and the first hit wins, so at most one step is taken per call.
// Overlapping spots go to the earlier entry.
bool spotStep(std::span<const Spot> spots) {
    const QPoint at = cursor();
    for (const Spot& s : spots)
        if (onFrame(s.frame) && s.area.contains(at)) {
            next(s.method);
            return true;
        }
    return false;
}

// Returns nullptr without touching anything when `n` is out of range. The key handler is set on
// the question before the frame is checked, so it changes even when the frame window is missing.
CFrame* beginFrame(CFrameMgr* question, int n, const CommonHandlers& handlers) {
    if (!question || n < 1 || size_t(n) > question->m_arrFrame.size())
        return nullptr;
    question->m_pfnKeyDown = handlers.keyDown ? handlers.keyDown : &ignoreKey;
    CFrame* frame = question->m_arrFrame[size_t(n - 1)]->m_pFrame;
    if (!frame)
        return nullptr;
    // All five mouse slots are overwritten on every call, so a handler from an earlier set-up of
    // the same frame does not survive.
    auto orIgnore = [](SlotFn fn) { return fn ? fn : &ignoreMouse; };
    frame->m_pfnRButtonDown = orIgnore(handlers.rButtonDown);
    frame->m_pfnRButtonUp = orIgnore(handlers.rButtonUp);
    frame->m_pfnLButtonDown = orIgnore(handlers.lButtonDown);
    frame->m_pfnLButtonUp = orIgnore(handlers.lButtonUp);
    frame->m_pfnLButtonDblClk = orIgnore(handlers.lButtonDblClk);
    return frame;
}

// Null buttons are dropped, so a failed lookup can be passed in directly.
void blink(CFrame* frame, std::initializer_list<CButtonST*> buttons) {
    for (CButtonST* b : buttons)
        if (b)
            frame->m_blinkControls.emplace_back(b);
}

// The 5 x 5 size is only a start, since SizeToContent fits the button to its pictures. Pictures
// are looked up under the question's name as "\btn_" + stem + "_in.jpg" and "_out.jpg", and are
// null without a question. The button joins both the frame's control list and its blink list.
CButtonST* imageButton(CFrame* frame, QPoint topLeft, const QString& stem, SlotFn click) {
    CFrameMgr* q = Globals::s_pCurTM;
    auto* button = new CButtonST;
    button->Create(QString(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, QRect(topLeft, QSize(5, 5)), frame,
                   1001);
    const QString name = (q ? q->m_strName : QString()) + QStringLiteral("\\btn_") + stem;
    button->SetBitmaps(q ? q->GetImage(name + QStringLiteral("_in.jpg")) : nullptr, 2,
                       q ? q->GetImage(name + QStringLiteral("_out.jpg")) : nullptr, 2);
    button->SizeToContent();
    button->SetTooltipText(QString(), true);
    button->m_pfnClick = click;
    frame->m_controls.emplace_back(button);
    frame->m_blinkControls.emplace_back(button);
    return button;
}

// Unlike imageButton, the box is not added to the frame's control or blink lists. `change` is
// stored as its change handler.
CEditEx* edit(CFrame* frame, const QRect& rc, const QString& text, std::uint32_t style, SlotFn change) {
    auto* box = new CEditEx;
    box->Create(style, rc, frame, 1);
    box->SetWindowText(text);
    box->m_pfnChange = change;
    return box;
}

namespace {

// Shared by checkBox and radioButton, which differ only in caption and button type. The initial
// check state is set before the click handler is attached.
CButtonEx* checkControl(CFrame* frame, const QRect& rc, const QString& caption, std::uint32_t type, int check,
                        SlotFn click) {
    auto* button = new CButtonEx;
    button->Create(caption, WS_CHILD | WS_VISIBLE | type, rc, frame, 1001);
    button->SetCheck(check);
    button->m_pfnClick = click;
    return button;
}

} // namespace

CButtonEx* checkBox(CFrame* frame, const QRect& rc, int check, SlotFn click) {
    return checkControl(frame, rc, QStringLiteral("复选框"), BS_AUTOCHECKBOX, check, click);
}

CButtonEx* radioButton(CFrame* frame, const QRect& rc, int check, SlotFn click) {
    return checkControl(frame, rc, QStringLiteral("单选按钮"), BS_AUTORADIOBUTTON, check, click);
}

bool checked(const CButtonEx* box) {
    return box && box->GetCheck() == BST_CHECKED;
}

bool cleared(const CButtonEx* box) {
    return box && box->GetCheck() == BST_UNCHECKED;
}

// The choice at `which` must be checked and every other radio cleared, and a null radio fails
// either test. For example, with three radios and which = 1 the states must be cleared, checked,
// cleared. A `which` past the end always gives false.
bool onlyChecked(std::span<CButtonEx* const> radios, size_t which) {
    for (size_t k = 0; k < radios.size(); ++k)
        if (!(k == which ? checked(radios[k]) : cleared(radios[k])))
            return false;
    return which < radios.size();
}

// A negative selection leaves nothing selected.
CComboBox_Ex* comboBox(CFrame* frame, const QRect& rc, const QStringList& items, int selection,
                       SlotFn selChange) {
    auto* combo = new CComboBox_Ex(frame);
    combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, rc, frame, 1005);
    for (const QString& item : items)
        combo->AddString(item);
    if (selection >= 0)
        combo->SetCurSel(selection);
    combo->m_pfnSelChange = selChange;
    return combo;
}

// The buddy is set before the range and position, so UDS_SETBUDDYINT writes the starting position
// into the buddy.
CSpinButtonCtrlEx* spinButton(CFrame* frame, const QRect& rc, QWidget* buddy, int lower, int upper, int pos,
                              SlotFn deltaPos) {
    auto* spin = new CSpinButtonCtrlEx;
    spin->Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, rc, frame, 1001);
    spin->SetBuddy(buddy);
    spin->SetRange(lower, upper);
    spin->SetPos(pos);
    spin->m_pfnDeltaPos = deltaPos;
    return spin;
}

CScrollBarEx* scrollBar(CFrame* frame, const QRect& rc, int upper, int pos, SlotFn vScroll) {
    auto* bar = new CScrollBarEx;
    bar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_LEFTALIGN, rc, frame, 1004);
    bar->SetScrollRange(0, upper, true);
    bar->SetScrollPos(pos, true);
    bar->m_pfnVScroll = vScroll;
    return bar;
}

// The name box left of the formula bar, showing the cell reference.
CEditEx* nameBox(CFrame* frame, const QString& reference) {
    return edit(frame, rectLTRB(5, 104, 111, 119), reference);
}

// `holds`, when set, must also be true. A positive `then` jumps to that frame, otherwise the step
// moves to the next one. Returns 0 so it can be a slot.
int confirmByButton(const Dialog& dialog) {
    if (onFrame(dialog.frame) && (!dialog.holds || dialog.holds()))
        dialog.then > 0 ? goTo(dialog.byButton, dialog.then) : next(dialog.byButton);
    return 0;
}

// Only Enter on the dialog's frame counts. The result tells the caller whether the key was used.
// The byEnter method is recorded, not byButton.
bool confirmByEnter(const Dialog& dialog, unsigned vk) {
    if (vk != VK_RETURN || !onFrame(dialog.frame) || (dialog.holds && !dialog.holds()))
        return false;
    dialog.then > 0 ? goTo(dialog.byEnter, dialog.then) : next(dialog.byEnter);
    return true;
}

// The click must land in `area`, measured at the current pointer. It records byButton just as the
// button does.
bool confirmByClick(const Dialog& dialog, const Rect& area) {
    if (!onFrame(dialog.frame) || !area.contains(cursor()) || (dialog.holds && !dialog.holds()))
        return false;
    dialog.then > 0 ? goTo(dialog.byButton, dialog.then) : next(dialog.byButton);
    return true;
}

QStringList conditionOperators() {
    return {QStringLiteral("介于"),       QStringLiteral("未介于"),    QStringLiteral("等于"),
            QStringLiteral("不等于"),     QStringLiteral("大于"),      QStringLiteral("小于"),
            QStringLiteral("大于或等于"), QStringLiteral("小于或等于")};
}

QStringList zoomChoices() {
    return {QStringLiteral("200%"), QStringLiteral("100%"), QStringLiteral("75%"),
            QStringLiteral("50%"),  QStringLiteral("25%"),  QStringLiteral("选定区域")};
}

QStringList filterOperators() {
    return {QStringLiteral("等于"),       QStringLiteral("不等于"),     QStringLiteral("大于"),
            QStringLiteral("大于或等于"), QStringLiteral("小于"),       QStringLiteral("小于或等于"),
            QStringLiteral("始于"),       QStringLiteral("并非起始于"), QStringLiteral("止于"),
            QStringLiteral("并非结束于"), QStringLiteral("包含"),       QStringLiteral("不包含")};
}

QStringList summaryFunctions() {
    return {QStringLiteral("求和"),   QStringLiteral("计数"),     QStringLiteral("平均值"),
            QStringLiteral("最大值"), QStringLiteral("最小值"),   QStringLiteral("乘积"),
            QStringLiteral("计数值"), QStringLiteral("标准偏差"), QStringLiteral("总体标准方差"),
            QStringLiteral("方差"),   QStringLiteral("总体方差")};
}

QString text(const CEditEx* edit) {
    return edit ? edit->GetWindowText() : QString();
}

QString lower(const QString& text) {
    return codepage::asciiLower(text);
}

QString upper(const QString& text) {
    return codepage::asciiUpper(text);
}

namespace {

// White space as the C library's isspace sees it in the "C" locale.
bool isBlank(QChar c) {
    // Space plus the five controls 0x09 to 0x0D: tab, line feed, vertical tab, form feed and
    // carriage return.
    return c == QLatin1Char(' ') || (c.unicode() >= 0x09 && c.unicode() <= 0x0D);
}

} // namespace

// Strips only those six characters, unlike QString::trimmed, which also strips other Unicode
// spaces. An all-blank text gives an empty string.
QString trimmed(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// Follows atoi: leading blanks, one optional sign, then digits up to the first non-digit. "
// -12ab" gives -12, and text without digits gives 0.
int number(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    // Past the range of an int atoi's result is undefined; this one stops growing there.
    for (; i < text.size() && isAsciiDigit(text[i]); ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), 1LL << 31);
    // The cap at 2^31 lets the negative case reach INT_MIN exactly. "99999999999" clamps to
    // INT_MAX and "-99999999999" gives INT_MIN.
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Builders run in the order given. subMenuStep lists the drop-down before its sub-menu, and the
// sub-menu is built after the drop-down.
CMenu_PlixMain* menuBar(CFrame* frame, CMenu_PlixMain* (*getter)(),
                        std::initializer_list<MenuBuilder> panels) {
    auto* menu = component<CMenu_PlixMain>(frame, kMenuBarAt, getter);
    for (MenuBuilder build : panels)
        (menu->*build)();
    return menu;
}

namespace {

// A component's item given its click and added to the frame's blink list, with `alsoBlink` (its opener).
void hookItem(CFrame* frame, CButtonST* item, SlotFn click, CButtonST* alsoBlink = nullptr) {
    if (item)
        item->m_pfnClick = click;
    blink(frame, {item, alsoBlink});
}

} // namespace

// A drop-down outside 1 to 10 returns nullptr before any menu is built. The drop-down's title
// blinks alongside the hooked item.
CMenu_PlixMain* menuStep(CFrame* frame, CMenu_PlixMain* (*getter)(), int dropDown, int item, SlotFn click) {
    if (dropDown < 1 || dropDown > 10)
        return nullptr;
    CMenu_PlixMain* menu = menuBar(frame, getter, {});
    // Most learners never open the drop-down before the step's hint shows them the way: it is built then.
    menu->HookItem(dropDown, item, click, true);
    blink(frame, {menuTitle(menu, dropDown)});
    return menu;
}

// The drop-down is built first if needed, then its number becomes a two-digit stem. For example, 5
// becomes "05".
CButtonST* dropDownItem(CMenu_PlixMain* menu, int dropDown, int k) {
    if (!menu || !menu->EnsureDropDown(dropDown))
        return nullptr;
    const char stem[3] = {char('0' + dropDown / 10), char('0' + dropDown % 10), '\0'};
    return menuItem(menu, stem, k);
}

CTbPlixGeneral* toolbarStep(CFrame* frame, CTbPlixGeneral* (*getter)(), int button, SlotFn click) {
    auto* toolbar = component<CTbPlixGeneral>(frame, kStandardToolbarAt, getter);
    hookItem(frame, toolbarButton(toolbar, button), click);
    return toolbar;
}

namespace {

// Shared body of the five popupStep overloads, which differ only in popup type.
template <class P> P* anyPopupStep(CFrame* frame, P* (*getter)(), int item, SlotFn click) {
    P* popup = component<P>(frame, kPopupAt, getter);
    // Built when it is first shown or named, with its item hooked then.
    popup->HookItem(item, click, true);
    return popup;
}

} // namespace

CPopPlixCell* popupStep(CFrame* frame, CPopPlixCell* (*getter)(), int item, SlotFn click) {
    return anyPopupStep(frame, getter, item, click);
}

CPopPlixField* popupStep(CFrame* frame, CPopPlixField* (*getter)(), int item, SlotFn click) {
    return anyPopupStep(frame, getter, item, click);
}

CPopPlixTool* popupStep(CFrame* frame, CPopPlixTool* (*getter)(), int item, SlotFn click) {
    return anyPopupStep(frame, getter, item, click);
}

CPopPlixSheet* popupStep(CFrame* frame, CPopPlixSheet* (*getter)(), int item, SlotFn click) {
    return anyPopupStep(frame, getter, item, click);
}

CPopPlixSheet1* popupStep(CFrame* frame, CPopPlixSheet1* (*getter)(), int item, SlotFn click) {
    return anyPopupStep(frame, getter, item, click);
}

CTbPlixFormat* toolbarStep(CFrame* frame, CTbPlixFormat* (*getter)(), int button, SlotFn click) {
    auto* toolbar = component<CTbPlixFormat>(frame, kFormattingToolbarAt, getter);
    hookItem(frame, toolbarButton(toolbar, button), click);
    return toolbar;
}

// The drop-down number picks its builder, from 15 to 17. Any other number returns the toolbar with
// nothing hooked. For example, 16 runs CreateDropDown16 and then hooks cell (row, column) of
// drop-down 16, with toolbar button 16 blinking as its opener.
CTbPlixFormat* dropCellStep(CFrame* frame, CTbPlixFormat* (*getter)(), int dropDown, int row, int column,
                            SlotFn click) {
    static constexpr void (CTbPlixFormat::*kBuilders[3])() = {
        &CTbPlixFormat::CreateDropDown15, &CTbPlixFormat::CreateDropDown16, &CTbPlixFormat::CreateDropDown17};
    auto* toolbar = component<CTbPlixFormat>(frame, kFormattingToolbarAt, getter);
    if (dropDown < 15 || dropDown > 17)
        return toolbar;
    (toolbar->*kBuilders[dropDown - 15])();
    hookItem(frame, dropCell(toolbar, dropDown, row, column), click, toolbarButton(toolbar, dropDown));
    return toolbar;
}

// The chart toolbar is placed at the caller's point. Each (button, click) pair is hooked and made
// to blink in turn.
CTbPlixChart* toolbarStep(CFrame* frame, CTbPlixChart* (*getter)(), QPoint at,
                          std::initializer_list<std::pair<int, SlotFn>> buttons) {
    auto* toolbar = component<CTbPlixChart>(frame, at, getter);
    for (const auto& [button, click] : buttons)
        hookItem(frame, toolbarButton(toolbar, button), click);
    return toolbar;
}

// An unknown stem returns nullptr with nothing built. The title and opener numbers come from the
// stem's digits. For "05_03", title 5 and item 3 of panel "05" blink together with item `item` of
// the sub-menu.
CMenu_PlixMain* subMenuStep(CFrame* frame, CMenu_PlixMain* (*getter)(), const char* subMenu, int item,
                            SlotFn click) {
    struct SubMenu {
        const char* stem;
        MenuBuilder dropDown, build;
    };
    using M = CMenu_PlixMain;
    static constexpr SubMenu kSubMenus[] = {
        {"01_07", &M::CreateMenu01, &M::CreateMenu01_07}, {"02_07", &M::CreateMenu02, &M::CreateMenu02_07},
        {"02_08", &M::CreateMenu02, &M::CreateMenu02_08}, {"03_05", &M::CreateMenu03, &M::CreateMenu03_05},
        {"04_09", &M::CreateMenu04, &M::CreateMenu04_09}, {"04_11", &M::CreateMenu04, &M::CreateMenu04_11},
        {"05_02", &M::CreateMenu05, &M::CreateMenu05_02}, {"05_03", &M::CreateMenu05, &M::CreateMenu05_03},
        {"05_04", &M::CreateMenu05, &M::CreateMenu05_04}, {"07_02", &M::CreateMenu07, &M::CreateMenu07_02},
        {"07_05", &M::CreateMenu07, &M::CreateMenu07_05}, {"07_06", &M::CreateMenu07, &M::CreateMenu07_06}};
    for (const SubMenu& s : kSubMenus) {
        if (std::strcmp(s.stem, subMenu) != 0)
            continue;
        CMenu_PlixMain* menu = menuBar(frame, getter, {s.dropDown, s.build});
        const int title = (s.stem[0] - '0') * 10 + (s.stem[1] - '0');
        const int opener = (s.stem[3] - '0') * 10 + (s.stem[4] - '0');
        const char dropDown[3] = {s.stem[0], s.stem[1], '\0'};
        hookItem(frame, menuItem(menu, s.stem, item), click, menuItem(menu, dropDown, opener));
        blink(frame, {menuTitle(menu, title)});
        return menu;
    }
    return nullptr;
}

// Titles are numbered 1 to 10, and anything else gives nullptr.
CButtonST* menuTitle(const CMenu_PlixMain* menu, int k) {
    return menu && k >= 1 && k <= 10 ? menu->m_titles[size_t(k - 1)].data() : nullptr;
}

CButtonST* menuItem(const CMenu_PlixMain* menu, const char* stem, int k) {
    return menu ? itemOfPanel(menu->m_items, menuPanel(menu, stem), k) : nullptr;
}

// Rows run from 2 to 8 and columns from 1 to 8. For example, cell (2, 1) is flat index 106.
CButtonST* menuCell(const CMenu_PlixMain* menu, int row, int column) {
    // The third level holds its item 05_04_04_01 at flat index 105, then 7 rows of 8 cells.
    return menu ? gridCell(menu->m_items, 106, 2, 7, 8, row, column) : nullptr;
}

CButtonST* startItem(const CTbXPSMenu* menu, int k) {
    return menu ? nth(menu->m_items, k) : nullptr;
}

CButtonST* startButton(const CTbXPSMenu* menu) {
    return menu ? menu->m_pStartButton.data() : nullptr;
}

// The sub-menu is built on demand, and its first sub-item is returned. The cells follow it from
// index 1.
CButtonST* subMenuItem(CPopPlixSheet* popup) {
    return popup && popup->EnsureSubMenu() ? popup->m_subItems[0].data() : nullptr;
}

CButtonST* subMenuItem(CPopPlixSheet1* popup) {
    return popup && popup->EnsureSubMenu() ? popup->m_subItems[0].data() : nullptr;
}

// A 5 x 8 grid with rows 2 to 6, stored from sub-item 1, right after the single item subMenuItem
// returns.
CButtonST* subMenuCell(CPopPlixSheet* popup, int row, int column) {
    return popup && popup->EnsureSubMenu() ? gridCell(popup->m_subItems, 1, 2, 5, 8, row, column) : nullptr;
}

CButtonST* subMenuCell(CPopPlixSheet1* popup, int row, int column) {
    return popup && popup->EnsureSubMenu() ? gridCell(popup->m_subItems, 1, 2, 5, 8, row, column) : nullptr;
}

CButtonST* toolbarButton(const CTbPlixGeneral* toolbar, int k) {
    return toolbar ? nth(toolbar->m_buttons, k) : nullptr;
}

CButtonST* toolbarButton(const CTbPlixFormat* toolbar, int k) {
    return toolbar ? nth(toolbar->m_buttons, k) : nullptr;
}

CButtonST* toolbarButton(const CTbPlixChart* toolbar, int k) {
    return toolbar ? nth(toolbar->m_buttons, k) : nullptr;
}

// Only drop-downs 16 and 17 have this leading item, the first of their list. An empty list gives
// nullptr.
CButtonST* dropItem(const CTbPlixFormat* toolbar, int dropDown) {
    if (!toolbar || (dropDown != 16 && dropDown != 17))
        return nullptr;
    const auto& items = toolbar->m_dropItems[size_t(dropDown - 15)];
    return items.empty() ? nullptr : items.front().data();
}

// Drop-down 15 is a 3 x 4 grid with rows 1 to 3 from index 0. Drop-downs 16 and 17 are 5 x 8 grids
// with rows 2 to 6 from index 1, after the item dropItem returns.
CButtonST* dropCell(const CTbPlixFormat* toolbar, int dropDown, int row, int column) {
    if (!toolbar || dropDown < 15 || dropDown > 17)
        return nullptr;
    const auto& items = toolbar->m_dropItems[size_t(dropDown - 15)];
    return dropDown == 15 ? gridCell(items, 0, 1, 3, 4, row, column)
                          : gridCell(items, 1, 2, 5, 8, row, column);
}

// A 2 x 3 grid with rows 1 to 2 from index 0.
CButtonST* dropCell(const CTbPlixChart* toolbar, int row, int column) {
    return toolbar ? gridCell(toolbar->m_dropItems, 0, 1, 2, 3, row, column) : nullptr;
}

// Menu mode is cleared before CloseAll, so the bar stops acting as an open menu.
void close(CMenu_PlixMain* menu) {
    if (!menu)
        return;
    menu->m_bMenuMode = false;
    menu->CloseAll();
}

// CloseAll is static, so `menu` only decides whether anything happens.
void close(CTbXPSMenu* menu) {
    if (menu)
        CTbXPSMenu::CloseAll();
}

namespace {

template <class P> void hide(P* popup) {
    if (popup)
        popup->HidePopup();
}

// Drop mode is cleared before closing, in the same order as for the menu bar.
template <class T> void closeToolbar(T* toolbar) {
    if (!toolbar)
        return;
    toolbar->m_bDropMode = false;
    toolbar->CloseAll();
}

} // namespace

void close(CPopPlixCell* popup) {
    hide(popup);
}

void close(CPopPlixField* popup) {
    hide(popup);
}

void close(CPopPlixSheet* popup) {
    hide(popup);
}

void close(CPopPlixSheet1* popup) {
    hide(popup);
}

void close(CPopPlixTool* popup) {
    hide(popup);
}

void close(CTbPlixGeneral* toolbar) {
    closeToolbar(toolbar);
}

void close(CTbPlixFormat* toolbar) {
    closeToolbar(toolbar);
}

void close(CTbPlixChart* toolbar) {
    closeToolbar(toolbar);
}

// The stem's position in kCascadeStems picks both the cascade panel and, through itemOfPanel, its
// k-th item. An unknown stem gives nullptr.
CButtonST* cascadeItem(const CTbXPSMenu* menu, const char* stem, int k) {
    if (!menu)
        return nullptr;
    for (size_t c = 0; c < std::size(kCascadeStems); ++c)
        if (std::strcmp(kCascadeStems[c], stem) == 0)
            return itemOfPanel(menu->m_cascadeItems, menu->m_cascades[c], k);
    return nullptr;
}

// An unknown stem hooks nothing. The cascade index is passed to the menu as an int.
void hookCascadeItem(CTbXPSMenu* menu, const char* stem, int k, SlotFn click, bool blink) {
    if (!menu)
        return;
    for (size_t c = 0; c < std::size(kCascadeStems); ++c)
        if (std::strcmp(kCascadeStems[c], stem) == 0)
            menu->HookItem(int(c), k, click, blink);
}

// The mark is appended to the stem, so "_in.jpg" and "_out.jpg" of the marked stem are used. These
// come from simui::storeImage rather than the question's GetImage. A null item changes nothing.
void showTicked(CButtonST* item, const QString& pictureStem, const char* mark) {
    const QString stem = pictureStem + QLatin1String(mark);
    if (item)
        item->SetBitmaps(simui::storeImage(stem + QStringLiteral("_in.jpg")), 2,
                         simui::storeImage(stem + QStringLiteral("_out.jpg")), 2);
}

// Command 0 never counts, because menuCommand also returns 0 when the choice is discarded.
bool menuCommandChosen(int resourceId, QPoint at, int command) {
    return command != 0 && menuCommand(resourceId, at) == command;
}

// The menu is placed one pixel below `at` in the current frame. The chosen command counts only if
// the same question is still current and on the same frame when the menu returns, otherwise the
// result is 0. No question or no frame gives 0 without showing a menu.
int menuCommand(int resourceId, QPoint at) {
    const QPointer<CFrameMgr> opener = Globals::s_pCurTM;
    const int frameNumber = currentFrame();
    const CFrame* frame = frameWindow(frameNumber);
    if (!opener || !frame)
        return 0;
    // No parent: the question, and its windows with it, may be deleted while the menu is open.
    const int chosen = trackPopupMenu(MenuResource(resourceId), frame->mapToGlobal(at + QPoint(0, 1)));
    return opener && Globals::s_pCurTM == opener && opener->m_nCurFrame == frameNumber ? chosen : 0;
}

// Nothing starts unless the pointer is near `start`. The caller's `overlay` reference is set to
// the new overlay, which covers (0, 0) to (800, 600) of the frame.
bool startRangeDrag(CTransWnd*& overlay, CFrame* frame, QPoint start, SlotFn done) {
    if (!frame || !near(input::cursorPos(frame), start))
        return false;
    auto* o = new CTransWnd(frame);
    overlay = o;
    o->m_ptAnchor = start;
    o->CreateOverlay(rectLTRB(0, 0, 800, 600));
    o->m_pfnDone = done;
    o->show();
    return true;
}

ImageDrag::ImageDrag() = default;
ImageDrag::~ImageDrag() = default;

// Replaces any earlier list. The one image comes from the question's "bk_drag.jpg", with white
// made transparent. The three handlers are written straight onto frame `n`'s mouse slots.
void ImageDrag::setUp(int n, QSize size, SlotFn lButtonDown, SlotFn mouseMove, SlotFn lButtonUp) {
    CFrame* frame = frameWindow(n);
    CFrameMgr* q = Globals::s_pCurTM;
    if (!frame || !q)
        return;
    m_nFrame = n;
    m_bDragging = false;
    m_pList = std::make_unique<CImageList>();
    m_pList->Create(size.width(), size.height(), ILC_COLOR24 | ILC_MASK, 1, 1);
    m_pList->Add(q->GetImage(q->m_strName + QStringLiteral("\\bk_drag.jpg")), RGB(255, 255, 255));
    frame->m_pfnLButtonDown = lButtonDown;
    frame->m_pfnMouseMove = mouseMove;
    frame->m_pfnLButtonUp = lButtonUp;
}

// A press outside `grab` is ignored. Image 0 is dragged with hot spot (0, 0), so its top-left
// follows the pointer. Grabbing the mouse keeps moves and the release coming to the frame even
// outside it.
void ImageDrag::press(const Rect& grab) {
    CFrame* frame = frameWindow(m_nFrame);
    const QPoint at = cursor(m_nFrame);
    if (!frame || !m_pList || !grab.contains(at))
        return;
    m_bDragging = true;
    m_pList->BeginDrag(0, QPoint(0, 0));
    CImageList::DragEnter(frame, at);
    frame->grabMouse();
}

// Moves only while a press has started a drag, so plain mouse movement is ignored.
void ImageDrag::move() {
    if (m_bDragging)
        CImageList::DragMove(cursor(m_nFrame));
}

// Without a started drag it returns false. Otherwise the mouse is released and the picture removed
// before the result is read. The result is true only when the pointer ends inside `drop`.
bool ImageDrag::release(const Rect& drop) {
    CFrame* frame = frameWindow(m_nFrame);
    if (!frame || !m_bDragging)
        return false;
    m_bDragging = false;
    frame->releaseMouse();
    CImageList::DragLeave(frame);
    CImageList::EndDrag();
    return drop.contains(cursor(m_nFrame));
}

} // namespace tmkit
