// The simulated application's menu bar: ten titles, their drop-downs, sub-menus and one third level.
#pragma once

#include "runtime/cobject.h"

#include <QPointer>
#include <QString>
#include <array>
#include <vector>

class CBkDialog;
class CButtonST;
class QWidget;

class CMenu_PlixMain : public CObject {
public:
    // Registers with the loaded question and puts the ten titles on `pParent` from (x, y) to the right;
    // no panel is built yet.
    CMenu_PlixMain(QWidget* pParent, int x, int y);

    static constexpr int kItemCount = 171;

    QString m_strFolder; // "Menu_PlixMain"
    bool m_bMenuMode = false;
    int m_nX = 0;
    int m_nY = 0;
    QWidget* m_pParent = nullptr; // the frame window
    std::array<QPointer<CBkDialog>, 10> m_dropDowns;
    // Per drop-down, one slot per item: the sub-menu that item opens, once built.
    std::array<QPointer<CBkDialog>, 12> m_subMenus01;
    std::array<QPointer<CBkDialog>, 14> m_subMenus02;
    std::array<QPointer<CBkDialog>, 9> m_subMenus03;
    std::array<QPointer<CBkDialog>, 13> m_subMenus04;
    std::array<QPointer<CBkDialog>, 6> m_subMenus05;
    std::array<QPointer<CBkDialog>, 2> m_subMenus06;
    std::array<QPointer<CBkDialog>, 6> m_subMenus07;
    std::array<QPointer<CBkDialog>, 3> m_subMenus08;
    std::array<QPointer<CBkDialog>, 4> m_subMenus09;
    std::array<QPointer<CBkDialog>, 2> m_subMenus10;
    QPointer<CBkDialog> m_pThirdLevel; // 05_04_04
    std::array<QPointer<CButtonST>, 10> m_titles;
    // Every item in panel order 01..10, 01_07, 02_07, 02_08, 03_05, 04_09, 04_11, 05_02, 05_03, 05_04,
    // 05_04_04, 07_02, 07_05, 07_06; null until its panel is built.
    std::array<QPointer<CButtonST>, kItemCount> m_items;

    // The live menu bar of the current question, or nullptr; set by the question.
    static CMenu_PlixMain* (*s_pfnGetInstance)();

    // Builders: one panel each, hidden, with its items and their default callbacks.
    void CreateMenu01();
    void CreateMenu02();
    void CreateMenu03();
    void CreateMenu04();
    void CreateMenu05();
    void CreateMenu06();
    void CreateMenu07();
    void CreateMenu08();
    void CreateMenu09();
    void CreateMenu10();
    void CreateMenu01_07();
    void CreateMenu02_07();
    void CreateMenu02_08();
    void CreateMenu03_05();
    void CreateMenu04_09();
    void CreateMenu04_11();
    void CreateMenu05_02();
    void CreateMenu05_03();
    void CreateMenu05_04();
    void CreateMenu05_04_04();
    void CreateMenu07_02();
    void CreateMenu07_05();
    void CreateMenu07_06();

    // A step's hook on item `item` of drop-down `dropDown` (1..10), which is not built for it: the drop-down
    // is built when it is first opened or named (EnsureDropDown), and then its item takes `click` and, with
    // `blink`, joins the blink list of the frame the bar lies on, in the frame's blink phase. A drop-down
    // built already takes the hook at once.
    void HookItem(int dropDown, int item, int (*click)(), bool blink);
    // Drop-down `dropDown` (1..10), built hidden when missing: placed by the frame and, when a hook waits
    // for it, stacked where it would lie had the hooking step built it.
    CBkDialog* EnsureDropDown(int dropDown);
    // Builds every drop-down a hook waits for, as naming their items does.
    void BuildHookedDropDowns();

    // These act on the menu bar the owner getter returns (nothing without one); none changes menu mode.
    void HideThirdLevel();
    void HideSubMenus();
    void HideDropDowns();
    void CloseAll();

    // Default callbacks.
    static int OnTitle01Click();
    static int OnTitle01Hover();
    static int OnTitle02Click();
    static int OnTitle02Hover();
    static int OnTitle03Click();
    static int OnTitle03Hover();
    static int OnTitle04Click();
    static int OnTitle04Hover();
    static int OnTitle05Click();
    static int OnTitle05Hover();
    static int OnTitle06Click();
    static int OnTitle06Hover();
    static int OnTitle07Click();
    static int OnTitle07Hover();
    static int OnTitle08Click();
    static int OnTitle08Hover();
    static int OnTitle09Click();
    static int OnTitle09Hover();
    static int OnTitle10Click();
    static int OnTitle10Hover();
    static int OnItemClick();
    static int OnItemHover();
    static int OnSubItemHover();
    static int OnGridItemHover();
    static int OnItem01_07Click();
    static int OnItem01_07Hover();
    static int OnItem02_07Click();
    static int OnItem02_07Hover();
    static int OnItem02_08Click();
    static int OnItem02_08Hover();
    static int OnItem03_05Click();
    static int OnItem03_05Hover();
    static int OnItem04_09Click();
    static int OnItem04_09Hover();
    static int OnItem04_11Click();
    static int OnItem04_11Hover();
    static int OnItem05_02Click();
    static int OnItem05_02Hover();
    static int OnItem05_03Click();
    static int OnItem05_03Hover();
    static int OnItem05_04Click();
    static int OnItem05_04Hover();
    static int OnItem05_04_04Click();
    static int OnItem05_04_04Hover();
    static int OnItem07_02Click();
    static int OnItem07_02Hover();
    static int OnItem07_05Click();
    static int OnItem07_05Hover();
    static int OnItem07_06Click();
    static int OnItem07_06Hover();

private:
    struct Hook {
        int panel;
        int item;
        int (*click)();
        bool blink;
    };
    // A drop-down a hook waits for, with the sibling that lay on top when the hook was made: the one the
    // drop-down lies right over, as the hooking step would have built it there.
    struct WaitingPanel {
        int panel;
        QPointer<QWidget> below;
    };
    std::vector<Hook> m_hooks;
    std::vector<WaitingPanel> m_waiting;

    void buildPanel(int panel);
    void applyHook(const Hook& hook);
    void stackAsHooked(int panel, CBkDialog* dlg);
    // The panel, built (and placed by the frame) when it is missing.
    CBkDialog* ensurePanel(int panel);
    QPointer<CBkDialog>& panelSlot(int panel);
    void hideThirdLevel();
    void hideSubMenus();
    void hideDropDowns();
    static int titleClick(int panel);
    static int titleHover(int panel);
    static int openerClick(int panel);
    static int openerHover(int panel);
};
