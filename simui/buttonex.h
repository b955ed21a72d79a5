// Push button, check box or radio button of a simulated dialog that reports clicks through a callback slot.
#pragma once

#include "simui/winstyles.h"

#include <QAbstractButton>
#include <QRect>
#include <QString>

class CButtonEx : public QAbstractButton {
public:
    SlotFn m_pfnClick = nullptr; // the learner clicked the control

    // Registers the control with the loaded question, which deletes it.
    CButtonEx();

    // Creates the control on `parent` over `rc` (left, top, right, bottom as a QRect of that size).
    bool Create(const QString& caption, std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id);

    // BM_SETCHECK: never clicks, never touches other radio buttons, and unchecks a checked radio too.
    void SetCheck(int check);
    // BM_GETCHECK.
    int GetCheck() const;

    unsigned GetDlgCtrlID() const { return m_id; }
    // A radio button (of the frame's one group), not a check box or push button.
    bool isRadio() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void nextCheckState() override;
    QSize sizeHint() const override;

private:
    std::uint32_t m_style = 0;
    unsigned m_id = 0;
};
