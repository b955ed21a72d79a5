// The clickable picture of the simulated interface: menu items, toolbar buttons, grid cells, dialog buttons.
#pragma once

#include "simui/winstyles.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

// The colour that image-button pictures draw transparent.
constexpr COLORREF kTransparentKey = RGB(255, 238, 255);

class CButtonST : public QAbstractButton {
    Q_OBJECT
public:
    // Registers the button with the loaded question, if one is loaded (which then deletes it). Made on
    // the parent that Create() will be given, it is never a window of its own in between.
    CButtonST();
    explicit CButtonST(QWidget* pParent);
    ~CButtonST() override;

    // Creates the button on pParent with its top-left corner at rect's; the size comes from
    // SizeToContent(). A style with bit 0x2 makes a check-box button; WS_VISIBLE shows it.
    bool Create(const QString& caption, std::uint32_t dwStyle, const QRect& rect, QWidget* pParent,
                unsigned nID);

    // The _in picture (hovered or pressed) and the _out picture (otherwise; without one the _in picture
    // shows in every state). RGB(255, 238, 255) draws transparent, on copies: the store's pictures are
    // never changed. The int arguments are not used. Returns 0, or 1 for a picture that is not valid
    // (the button then has no pictures).
    int SetBitmaps(const QPixmap* hIn, int nInColor, const QPixmap* hOut, int nOutColor);
    // As SetBitmaps() with the pictures of those names in the current subject's store, decoded when the
    // button is first drawn: a question builds whole menus of buttons that are never shown. Meanwhile the
    // _in picture's header gives the size; without an _in picture the button has none.
    void SetStoreBitmaps(const QString& in, const QString& out);
    // Resizes the button to its _in picture (0 x 0 without one) keeping its top-left corner, and
    // raises it over its siblings.
    void SizeToContent();
    // An empty text shows no tip.
    void SetTooltipText(const QString& text, bool bActivate = true);

    // Check-box mode only: sets the check state (nonzero = checked); otherwise nothing happens.
    int SetCheck(int nCheck, bool bRepaint = true);
    int GetCheck() const { return m_nCheck; }
    bool IsCheckBox() const { return m_bCheckBox; }
    unsigned GetDlgCtrlID() const { return m_nID; }
    bool IsHovered() const { return m_bHover; }

    SlotFn m_pfnHover = nullptr;       // the pointer came over the button
    SlotFn m_pfnClick = nullptr;       // clicked, after the focus moved here (and the check toggled)
    SlotFn m_pfnLeave = nullptr;       // the pointer left the button after a hover
    SlotFn m_pfnRButtonDown = nullptr; // right button pressed, before the default handling
    bool m_bBlink = false;             // draw the highlight frame
    COLORREF m_crBlink = RGB(255, 0, 0);

protected:
    virtual void DrawBackground(QPainter& dc, const QRect& rc);
    virtual void DrawBorder(QPainter& dc, const QRect& rc);

    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void onClicked();
    void trackHover(const QPoint& pos, Qt::MouseButtons buttons);
    void cancelHover();
    bool isPressed() const;
    // The picture to draw in the state given (the _in picture when there is no _out picture); store pictures
    // named by SetStoreBitmaps() are decoded here, each when first needed.
    const QPixmap& shownPicture(bool showIn);

    QPixmap m_pictureIn; // transparent copies
    QPixmap m_pictureOut;
    // Store pictures named but not decoded yet (empty names: none), and the _in picture's size.
    QString m_strStoreIn;
    QString m_strStoreOut;
    QSize m_sizeStoreIn;
    bool m_bHover = false;
    bool m_bTracking = false; // a leave notice is due when the pointer goes
    bool m_bCheckBox = false;
    bool m_bDefault = false;
    int m_nCheck = 0;
    unsigned m_nID = 0;
};
