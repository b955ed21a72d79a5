// The simulated application's toolbars: standard, formatting (with three drop-downs) and chart.
#pragma once

#include "runtime/cobject.h"

#include <QPointer>
#include <array>
#include <vector>

class CBkDialog;
class CButtonST;
class QWidget;

class CTbPlixGeneral : public CObject {
public:
    // Registers with the loaded question and shows the strip with its 19 buttons at (x, y).
    CTbPlixGeneral(QWidget* pParent, int x, int y);

    bool m_bDropMode = false;
    int m_nX = 0;
    int m_nY = 0;
    QWidget* m_pParent = nullptr; // the frame window
    QPointer<CBkDialog> m_pStrip;
    std::array<QPointer<CButtonST>, 19> m_buttons;

    static inline CTbPlixGeneral* (*s_pfnGetInstance)() = nullptr;

    // The standard toolbar has no drop-downs: nothing to close.
    void CloseAll();

    static int OnButtonHover();
    static int OnButtonClick();
};

class CTbPlixFormat : public CObject {
public:
    // Registers with the loaded question and shows the strip with its 17 buttons at (x, y); buttons 15,
    // 16 and 17 open drop-downs, which are built when first needed.
    CTbPlixFormat(QWidget* pParent, int x, int y);

    bool m_bDropMode = false;
    int m_nX = 0;
    int m_nY = 0;
    QWidget* m_pParent = nullptr;
    QPointer<CBkDialog> m_pStrip;
    std::array<QPointer<CBkDialog>, 3> m_dropDowns; // 15, 16, 17
    std::array<QPointer<CButtonST>, 17> m_buttons;
    // Per drop-down 15, 16, 17: its items, null until built. 15: 3 x 4 cells row by row; 16 and 17: the
    // item on top, then 5 x 8 cells row by row.
    std::array<std::vector<QPointer<CButtonST>>, 3> m_dropItems;

    static inline CTbPlixFormat* (*s_pfnGetInstance)() = nullptr;

    void CreateDropDown15();
    void CreateDropDown16();
    void CreateDropDown17();
    // Hides the drop-downs; the drop-down mode stays.
    void CloseAll();
    void HideDropDowns();

    static int OnButtonHover();
    static int OnButtonClick();
    static int OnDropItemHover();
    static int OnButton15Click();
    static int OnButton15Hover();
    static int OnButton16Click();
    static int OnButton16Hover();
    static int OnButton17Click();
    static int OnButton17Hover();

private:
    void buildDropDown(int index);
    static int openerClick(int index);
    static int openerHover(int index);
};

class CTbPlixChart : public CObject {
public:
    // Registers with the loaded question, shows the strip with its 8 buttons at (x, y) and builds the
    // hidden drop-down of button 3.
    CTbPlixChart(QWidget* pParent, int x, int y);

    bool m_bDropMode = false;
    int m_nX = 0;
    int m_nY = 0;
    QWidget* m_pParent = nullptr;
    QPointer<CBkDialog> m_pStrip;
    std::array<QPointer<CBkDialog>, 1> m_dropDowns; // 03
    std::array<QPointer<CButtonST>, 8> m_buttons;
    std::array<QPointer<CButtonST>, 6> m_dropItems; // 2 x 3 cells row by row

    static inline CTbPlixChart* (*s_pfnGetInstance)() = nullptr;

    void CreateDropDown03();
    void CloseAll();
    void HideDropDowns();

    static int OnButtonHover();
    static int OnButtonClick();
    static int OnDropItemHover();
    static int OnButton03Click();
    static int OnButton03Hover();
};
