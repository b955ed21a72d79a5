// The simulated desktop's start button and start menu with its cascades, at the frame's bottom-left.
#pragma once

#include "runtime/cobject.h"

#include <QPointer>
#include <array>

class CBkDialog;
class CButtonST;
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
    void buildCascade(int cascade);
    void hideCascades();
    static int showCascade(int cascade);
};
