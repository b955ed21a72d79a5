// Spin button (up-down control) of a simulated dialog that steps the number in its buddy edit box.
#pragma once

#include "simui/winstyles.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

// One acceleration step: from `nSec` seconds of holding an arrow on, each step moves by `nInc`.
struct UDACCEL {
    unsigned nSec;
    unsigned nInc;
};

class CSpinButtonCtrlEx : public QWidget {
public:
    SlotFn m_pfnDeltaPos = nullptr; // before each step, while the buddy still shows the old number
    QString m_strFormat = QStringLiteral("%d"); // how the control's own step writes the number

    // Registers the control with the loaded question, which deletes it.
    CSpinButtonCtrlEx();

    // UDS_SETBUDDYINT makes the control keep its position in the buddy's text.
    bool Create(std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id);

    // The buddy whose text holds the number: a CEditEx, a QLineEdit or any widget with a text.
    QWidget* SetBuddy(QWidget* buddy);
    QWidget* GetBuddy() const { return m_buddy; }
    // The up arrow moves toward `upper`.
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // Clamps to the range, writes the buddy, returns the previous position.
    int SetPos(int pos);
    // As the control's position message answers: the position in the low 16 bits, and a non-zero high
    // word when the buddy's text is no number within the range.
    int GetPos() const;
    // The position in full; `error` set as above.
    int GetPos32(bool* error = nullptr) const;
    // Acceleration while an arrow is held; the default is 1, then 5 after 2 s, then 20 after 5 s.
    void SetAccel(const std::vector<UDACCEL>& accel);

    unsigned GetDlgCtrlID() const { return m_id; }

    // Auto-repeat delays of a held arrow, in milliseconds.
    static constexpr int kFirstRepeatMs = 500;
    static constexpr int kRepeatMs = 100;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    enum class Arrow { None, Up, Down };
    Arrow arrowAt(const QPoint& p) const;
    QRect arrowRect(Arrow a) const;
    void step(Arrow a);
    void onDeltaPos(int delta);
    bool readBuddyInt();
    bool inRange(int v) const;
    QString buddyText() const;
    void setBuddyText(const QString& text);
    void writeBuddyPos();
    void repeat();
    void notifyParent();

    std::uint32_t m_style = 0;
    unsigned m_id = 0;
    QPointer<QWidget> m_buddy;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    std::vector<UDACCEL> m_accel{{0, 1}, {2, 5}, {5, 20}};
    Arrow m_pressed = Arrow::None;
    bool m_pressedInside = false;
    QTimer m_repeat;
    QElapsedTimer m_held;
};
