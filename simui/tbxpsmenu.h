// The simulated desktop's start button and start menu with its cascades, at the frame's bottom-left.
#pragma once

#include "runtime/cobject.h"

#include <QPointer>
#include <array>
#include <vector>

class CBkDialog;
class CButtonST;
class CPopupInfo;
class QWidget;

class CTbXPSMenu : public CObject {
public:
    // Registers with the loaded question, empties the owner getter and builds the start button and the
    // hidden start panel with its 20 items; the cascades are built when first needed. x and y are kept
    // but the start menu always lies at the frame's bottom-left corner.
    CTbXPSMenu(QWidget* pParent, int x, int y);

    static constexpr int kCascadeCount = 15;
    static constexpr int kCascadeItemCount = 76;

    QWidget* m_pParent = nullptr; // the frame window
    int m_nX = 0;
    int m_nY = 0;
    QPointer<CBkDialog> m_pStartPanel;
    // smenu_09, prog, prog_05, prog_06, prog_06_01..04, prog_07, prog_13, prog_14, prog_16, prog_16_01,
    // prog_17, prog_18; null until built.
    std::array<QPointer<CBkDialog>, kCascadeCount> m_cascades;
    QPointer<CButtonST> m_pStartButton;
    std::array<QPointer<CButtonST>, 20> m_items; // start-panel item k at k - 1
    // Every cascade item, cascade after cascade in the order above; null until its cascade is built.
    std::array<QPointer<CButtonST>, kCascadeItemCount> m_cascadeItems;

    // The live start menu of the current question, or nullptr; set by the question after construction.
    static inline CTbXPSMenu* (*s_pfnGetInstance)() = nullptr;

    // Builders: one cascade each, hidden.
    void CreatePanelSMenu09();
    void CreatePanelProg();
    void CreatePanelProg05();
    void CreatePanelProg06();
    void CreatePanelProg06_01();
    void CreatePanelProg06_02();
    void CreatePanelProg06_03();
    void CreatePanelProg06_04();
    void CreatePanelProg07();
    void CreatePanelProg13();
    void CreatePanelProg14();
    void CreatePanelProg16();
    void CreatePanelProg16_01();
    void CreatePanelProg17();
    void CreatePanelProg18();

    // A step's hook on item `item` of cascade `cascade` (its index in m_cascades), which is not built for it:
    // the cascade is built when it is first opened or named (EnsureCascade), and then its item takes `click`
    // (when given) and, with `blink`, joins the blink list of the frame the start menu lies on, in the
    // frame's blink phase. The cascade keeps the place among the frame's popups and the stacking it would
    // have had, had the hooking step built it. A cascade built already takes the hook at once.
    void HookItem(int cascade, int item, int (*click)(), bool blink);
    // Cascade `cascade`, built hidden and placed by the frame when it is missing.
    CBkDialog* EnsureCascade(int cascade);
    // Builds every cascade a hook waits for, as naming their items does.
    void BuildHookedCascades();

    // Callbacks; each acts on the start menu the owner getter returns and does nothing without one.
    static int CloseAll();
    static int OnStartClick();
    static int OnItemHover();
    // Show a cascade with the cascades leading to it and hide every other cascade.
    static int ShowPanelSMenu09();
    static int ShowPanelProg();
    static int ShowPanelProg05();
    static int ShowPanelProg06();
    static int ShowPanelProg06_01();
    static int ShowPanelProg06_02();
    static int ShowPanelProg06_03();
    static int ShowPanelProg06_04();
    static int ShowPanelProg07();
    static int ShowPanelProg13();
    static int ShowPanelProg14();
    static int ShowPanelProg16();
    static int ShowPanelProg16_01();
    static int ShowPanelProg17();
    static int ShowPanelProg18();

private:
    struct Hook {
        int cascade;
        int item;
        int (*click)();
        bool blink;
    };
    // A cascade a hook waits for: its place in the frame's popup list, kept from the hook on, and the sibling
    // that lay on top when the hook was made, the one the cascade lies right over once built.
    struct WaitingCascade {
        int cascade;
        CPopupInfo* placement;
        QPointer<QWidget> below;
    };
    std::vector<Hook> m_hooks;
    std::vector<WaitingCascade> m_waiting;

    void applyHook(const Hook& hook);
    void buildCascade(int cascade);
    void hideCascades();
    static int showCascade(int cascade);
};
