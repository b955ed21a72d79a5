// Drop-down combo box of a simulated dialog that reports edits and choices through callback slots.
#pragma once

#include "simui/winstyles.h"

#include <QComboBox>
#include <QRect>
#include <QString>

class CComboBox_Ex : public QComboBox {
public:
    SlotFn m_pfnEditChange = nullptr; // the learner changed the text of the edit field
    SlotFn m_pfnSelChange = nullptr;  // the learner chose an item
    SlotFn m_pfnSelEndOk = nullptr;   // the learner's choice is final

    // Registers the control with the loaded question, which deletes it.
    CComboBox_Ex();

    // `rc` includes the dropped list; the box itself is as high as its font needs.
    bool Create(std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id);

    // CB_ADDSTRING: appends an item and leaves the selection and the edit text as they were.
    int AddString(const QString& text);
    // CB_SETCURSEL (-1 clears the selection); returns the index, or -1 when it is out of range.
    int SetCurSel(int index);
    // CB_GETCURSEL: -1 until an item is chosen.
    int GetCurSel() const;
    int GetCount() const { return count(); }

    void SetWindowText(const QString& text);
    QString GetWindowText() const;

    unsigned GetDlgCtrlID() const { return m_id; }

private:
    // Shows as many rows in the dropped list as its height holds.
    void fitList();

    unsigned m_id = 0;
    int m_nListHeight = 0; // the height below the box that the dropped list may fill
};
