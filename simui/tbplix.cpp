// The simulated application's toolbars: standard, formatting (with three drop-downs) and chart.
#include "simui/tbplix.h"

#include "runtime/framemgr.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/componentkit.h"

#include <QPixmap>

namespace {

const QString kToolbarFolder = QStringLiteral("gjl_plix");

// The visible strip at (x, y) with its buttons laid out left to right from (x0, y0): before button k
// the running x moves by gaps[k - 1], after it by the width of the button's _in picture.
template <std::size_t N>
CBkDialog* buildStrip(QWidget* parent, int x, int y, const char* stem, int x0, int y0,
                      const std::array<int, N>& gaps, std::array<QPointer<CButtonST>, N>& buttons) {
    // Pictures are named from the stem: with stem "general", the strip uses
    // gjl_plix\bk_general.jpg and button k uses gjl_plix\btn_general_ followed by twoDigits(k).
    const QString name = QLatin1String(stem);
    CBkDialog* strip = simui::makePanel(
        parent, IDD_CHILDPANEL, kToolbarFolder + QStringLiteral("\\bk_") + name + QStringLiteral(".jpg"));
    strip->move(x, y);
    strip->show();
    int left = x0;
    for (std::size_t k = 0; k < N; ++k) {
        // For the standard toolbar x0 is 7 and, of the first five gaps, only gaps[4] is 6. So
        // button 1 sits at x 7 and button 5 at 7, plus the widths of buttons 1 to 4, plus 6.
        left += gaps[k];
        const QString picture = kToolbarFolder + QStringLiteral("\\btn_") + name + QLatin1Char('_') +
                                simui::twoDigits(int(k) + 1);
        buttons[k] = simui::makeItem(strip, QPoint(left, y0), 1001, picture);
        // Sized to its _in picture, or to nothing without one.
        left += buttons[k]->width();
    }
    return strip;
}

// A hidden drop-down entered in the frame's child popups at the toolbar's position plus the offset.
CBkDialog* makeDropDown(QWidget* parent, int x, int y, const QString& stem) {
    CBkDialog* panel = simui::makePanel(
        parent, IDD_CHILDPANEL, kToolbarFolder + QStringLiteral("\\bk_") + stem + QStringLiteral(".jpg"));
    // Only a CBkDialog parent enters the drop-down among its child popups at (x, y). With any
    // other parent the panel is still made and returned, but it is entered nowhere.
    if (auto* frame = dynamic_cast<CBkDialog*>(parent))
        frame->AddChildPopup(panel, x, y);
    return panel;
}

CButtonST* dropItem(CBkDialog* panel, QPoint pos, unsigned id, const QString& name) {
    CButtonST* item = simui::makeItem(panel, pos, id, kToolbarFolder + QStringLiteral("\\btn_") + name);
    // Drop-down items go into the panel's m_controls as well as being its children; strip buttons
    // do not.
    panel->m_controls.push_back(item);
    return item;
}

} // namespace

// ---- Standard toolbar ---------------------------------------------------------------------------------

CTbPlixGeneral::CTbPlixGeneral(QWidget* pParent, int x, int y) : m_nX(x), m_nY(y), m_pParent(pParent) {
    RegisterOwnedObject(this);
    ClearOnQuestionDelete(&s_pfnGetInstance);
    std::array<int, 19> gaps{};
    // Adds 6 extra pixels before buttons 5, 7, 11, 13 and 17; every other gap is 0.
    for (int k : {5, 7, 11, 13, 17})
        gaps[k - 1] = 6;
    m_pStrip = buildStrip(pParent, x, y, "general", 7, 2, gaps, m_buttons);
    // All 19 buttons share these handlers. They reach the toolbar only through s_pfnGetInstance,
    // so nothing happens until that getter yields a live toolbar.
    for (auto& b : m_buttons) {
        b->m_pfnHover = &OnButtonHover;
        b->m_pfnClick = &OnButtonClick;
    }
}

void CTbPlixGeneral::CloseAll() {}

int CTbPlixGeneral::OnButtonHover() {
    if (CTbPlixGeneral* tb = simui::live(s_pfnGetInstance))
        tb->CloseAll();
    return 0;
}

int CTbPlixGeneral::OnButtonClick() {
    if (CTbPlixGeneral* tb = simui::live(s_pfnGetInstance)) {
        tb->CloseAll();
        tb->m_bDropMode = false;
    }
    return 0;
}

// ---- Formatting toolbar -------------------------------------------------------------------------------

CTbPlixFormat::CTbPlixFormat(QWidget* pParent, int x, int y) : m_nX(x), m_nY(y), m_pParent(pParent) {
    RegisterOwnedObject(this);
    ClearOnQuestionDelete(&s_pfnGetInstance);
    // Sized before any drop-down is built, because buildDropDown writes items by slot. Drop-down
    // 15 needs 12 slots for its 3 x 4 grid; 16 and 17 need 41 each, the top item plus 5 x 8 cells.
    m_dropItems[0].resize(12);
    m_dropItems[1].resize(41);
    m_dropItems[2].resize(41);
    std::array<int, 17> gaps{};
    // Adds 4 extra pixels before button 3, and 6 before buttons 6, 10 and 15.
    gaps[2] = 4;
    for (int k : {6, 10, 15})
        gaps[k - 1] = 6;
    m_pStrip = buildStrip(pParent, x, y, "format", 7, 2, gaps, m_buttons);
    for (int k = 1; k <= 14; ++k) {
        // This constructor gives buttons 3, 4 and 5 no hover handler. All of buttons 1 to 14 close
        // the drop-downs and leave drop mode on click.
        if (k < 3 || k > 5)
            m_buttons[k - 1]->m_pfnHover = &OnButtonHover;
        m_buttons[k - 1]->m_pfnClick = &OnButtonClick;
    }
    m_buttons[14]->m_pfnClick = &OnButton15Click;
    m_buttons[14]->m_pfnHover = &OnButton15Hover;
    m_buttons[15]->m_pfnClick = &OnButton16Click;
    m_buttons[15]->m_pfnHover = &OnButton16Hover;
    m_buttons[16]->m_pfnClick = &OnButton17Click;
    m_buttons[16]->m_pfnHover = &OnButton17Hover;
    simui::repositionPopups(pParent);
}

void CTbPlixFormat::CreateDropDown15() {
    buildDropDown(0);
}

void CTbPlixFormat::CreateDropDown16() {
    buildDropDown(1);
}

void CTbPlixFormat::CreateDropDown17() {
    buildDropDown(2);
}

void CTbPlixFormat::buildDropDown(int index) {
    const int number = 15 + index;
    const QString stem = QStringLiteral("format_%1").arg(number);
    // Each drop-down hangs under its opener button.
    const int offsetX[] = {488, 523, 558};
    CBkDialog* panel = makeDropDown(m_pParent, m_nX + offsetX[index], m_nY + 26, stem);
    m_dropDowns[index] = panel;
    auto& items = m_dropItems[index];
    if (number == 15) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                // Cell (r, c) sits at (2 + 25c, 2 + 24r) and takes id 1001 + r, so a whole row
                // shares one id. For example, r = 1, c = 2 gives (52, 26), id 1002, slot 6, and a
                // picture named with row 2 then column 3.
                CButtonST* cell =
                    dropItem(panel, QPoint(2 + 25 * c, 2 + 24 * r), 1001 + unsigned(r),
                             stem + QLatin1Char('_') + simui::twoDigits(r + 1) + simui::twoDigits(c + 1));
                const int slot = 4 * r + c;
                // Slots 0 to 7, the first two rows, get an empty tooltip; row 3 gets none here.
                if (slot < 8)
                    cell->SetTooltipText(QString(), true);
                items[slot] = cell;
            }
        }
    } else {
        CButtonST* top = dropItem(panel, QPoint(2, 2), 1001, stem + QStringLiteral("_01"));
        top->SetTooltipText(QStringLiteral("无填充颜色"), true);
        items[0] = top;
        // The 5 x 8 grid of 18-pixel cells starts at y 26 in drop-down 16 and at y 20 in 17.
        const int gridTop = number == 16 ? 26 : 20;
        // Row r and column c, both counted from 1, go to slot 1 + 8(r - 1) + c - 1 at (2 + 18(c -
        // 1), gridTop + 18(r - 1)) with id 1001 + r. For example, r = 2, c = 3 gives slot 11 at
        // (38, gridTop + 18) and id 1003.
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 8; ++c)
                items[1 + 8 * (r - 1) + c - 1] =
                    dropItem(panel, QPoint(2 + 18 * (c - 1), gridTop + 18 * (r - 1)), 1001 + unsigned(r),
                             stem + QLatin1Char('_') + simui::twoDigits(r + 1) + simui::twoDigits(c));
    }
    // Both grids fill every slot, so no entry is null here. Clicking an item closes all drop-downs
    // and leaves drop mode; hovering one does nothing.
    for (auto& item : items) {
        item->m_pfnClick = &OnButtonClick;
        item->m_pfnHover = &OnDropItemHover;
    }
    simui::repositionPopups(m_pParent);
}

void CTbPlixFormat::HideDropDowns() {
    for (auto& d : m_dropDowns)
        simui::showPanel(d, false);
}

void CTbPlixFormat::CloseAll() {
    HideDropDowns();
}

int CTbPlixFormat::OnButtonHover() {
    if (CTbPlixFormat* tb = simui::live(s_pfnGetInstance))
        tb->CloseAll();
    return 0;
}

int CTbPlixFormat::OnButtonClick() {
    if (CTbPlixFormat* tb = simui::live(s_pfnGetInstance)) {
        tb->CloseAll();
        tb->m_bDropMode = false;
    }
    return 0;
}

int CTbPlixFormat::OnDropItemHover() {
    return 0;
}

int CTbPlixFormat::openerClick(int index) {
    CTbPlixFormat* tb = simui::live(s_pfnGetInstance);
    if (!tb)
        return 0;
    // The first click on any opener enters drop mode and shows its drop-down, building it on first
    // use. A click while in drop mode, even on another opener, leaves the mode and hides
    // everything.
    if (!tb->m_bDropMode) {
        tb->m_bDropMode = true;
        if (!tb->m_dropDowns[index])
            tb->buildDropDown(index);
        simui::showPanel(tb->m_dropDowns[index], true);
    } else {
        tb->m_bDropMode = false;
        tb->CloseAll();
    }
    return 0;
}

int CTbPlixFormat::openerHover(int index) {
    CTbPlixFormat* tb = simui::live(s_pfnGetInstance);
    if (!tb)
        return 0;
    // Hover always closes the drop-downs first. In drop mode it then shows the hovered opener's
    // drop-down, so moving along 15, 16 and 17 switches between them.
    tb->CloseAll();
    if (tb->m_bDropMode) {
        if (!tb->m_dropDowns[index])
            tb->buildDropDown(index);
        simui::showPanel(tb->m_dropDowns[index], true);
    }
    return 0;
}

int CTbPlixFormat::OnButton15Click() {
    return openerClick(0);
}
int CTbPlixFormat::OnButton15Hover() {
    return openerHover(0);
}
int CTbPlixFormat::OnButton16Click() {
    return openerClick(1);
}
int CTbPlixFormat::OnButton16Hover() {
    return openerHover(1);
}
int CTbPlixFormat::OnButton17Click() {
    return openerClick(2);
}
int CTbPlixFormat::OnButton17Hover() {
    return openerHover(2);
}

// ---- Chart toolbar ------------------------------------------------------------------------------------

CTbPlixChart::CTbPlixChart(QWidget* pParent, int x, int y) : m_nX(x), m_nY(y), m_pParent(pParent) {
    RegisterOwnedObject(this);
    ClearOnQuestionDelete(&s_pfnGetInstance);
    // Chart buttons hang at y 21, starting at x 2. The gaps add 1 pixel before button 2, 6 before
    // buttons 3 and 4, 5 before button 5 and 7 before button 8.
    m_pStrip =
        buildStrip(pParent, x, y, "chart", 2, 21, std::array<int, 8>{0, 1, 6, 6, 5, 0, 0, 7}, m_buttons);
    for (auto& b : m_buttons) {
        b->m_pfnHover = &OnButtonHover;
        b->m_pfnClick = &OnButtonClick;
    }
    // Button 3 is wired after the loop, so its own handlers replace the shared ones.
    m_buttons[2]->m_pfnClick = &OnButton03Click;
    m_buttons[2]->m_pfnHover = &OnButton03Hover;
    CreateDropDown03();
}

void CTbPlixChart::CreateDropDown03() {
    CBkDialog* panel = makeDropDown(m_pParent, m_nX + 96, m_nY + 44, QStringLiteral("chart_03"));
    m_dropDowns[0] = panel;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cell (r, c) sits at (1 + 26c, 2 + 24r) with id 1001 + r and goes to slot 3r + c.
            // Every cell gets an empty tooltip, a click that closes all, and a hover that does
            // nothing.
            CButtonST* cell =
                dropItem(panel, QPoint(1 + 26 * c, 2 + 24 * r), 1001 + unsigned(r),
                         QStringLiteral("chart_03_") + simui::twoDigits(r + 1) + simui::twoDigits(c + 1));
            cell->SetTooltipText(QString(), true);
            cell->m_pfnClick = &OnButtonClick;
            cell->m_pfnHover = &OnDropItemHover;
            m_dropItems[3 * r + c] = cell;
        }
    }
}

void CTbPlixChart::HideDropDowns() {
    simui::showPanel(m_dropDowns[0], false);
}

void CTbPlixChart::CloseAll() {
    HideDropDowns();
}

int CTbPlixChart::OnButtonHover() {
    if (CTbPlixChart* tb = simui::live(s_pfnGetInstance))
        tb->CloseAll();
    return 0;
}

int CTbPlixChart::OnButtonClick() {
    if (CTbPlixChart* tb = simui::live(s_pfnGetInstance)) {
        tb->CloseAll();
        tb->m_bDropMode = false;
    }
    return 0;
}

int CTbPlixChart::OnDropItemHover() {
    return 0;
}

int CTbPlixChart::OnButton03Click() {
    CTbPlixChart* tb = simui::live(s_pfnGetInstance);
    // The click toggles the drop-down's visibility directly and leaves m_bDropMode as it is,
    // unlike the formatting openers.
    if (tb && tb->m_dropDowns[0])
        tb->m_dropDowns[0]->setVisible(tb->m_dropDowns[0]->isHidden());
    return 0;
}

int CTbPlixChart::OnButton03Hover() {
    CTbPlixChart* tb = simui::live(s_pfnGetInstance);
    if (!tb)
        return 0;
    tb->CloseAll();
    // Hover closes first, then shows the drop-down again only in drop mode.
    if (tb->m_bDropMode)
        simui::showPanel(tb->m_dropDowns[0], true);
    return 0;
}
