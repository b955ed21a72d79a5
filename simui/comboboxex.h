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
    // Made on the window that Create() will place it on, so that it does not take that window's font and
    // palette a second time there.
    explicit CComboBox_Ex(QWidget* pParent);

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

    void showPopup() override;

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Shows as many rows in the dropped list as its height holds.
    void fitList();
    // Gives the box the selection it was set up with, as the learner first turns to it (see m_bSetUp).
    void finishSetUp();
    bool viewMade() const;

    unsigned m_id = 0;
    int m_nListHeight = 0; // the height below the box that the dropped list may fill
    // Most boxes of a question are never opened, and a box makes its dropped list (a popup window with a
    // view and a selection model) as soon as its current item changes. While the question sets the box up,
    // its items go into the model unannounced and its selection is only remembered, with the item's text
    // in the edit field: the box draws from the edit field alone, so it looks the same. Its completer, which
    // only acts on what the learner types, is made then too. The first event of the learner's on the box
    // or its edit field, or the list being dropped, ends this.
    bool m_bSetUp = true;
    int m_nSetUpSel = -1;
};
