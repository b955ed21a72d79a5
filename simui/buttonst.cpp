// The image button: pictures with a transparent colour, hover and leave callbacks, click, blink frame.
#include "simui/buttonst.h"

#include "app/globals.h"
#include "app/records.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "simui/bkdialog.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The two border colours: DrawBorder puts the highlight at the top and left and the shadow at the
// bottom and right, and swaps them while the button is pressed, so it looks sunken.
constexpr COLORREF kShadow = RGB(172, 168, 153);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
// Thickness of the blink frame in pixels; paintEvent clips it to the button's width and height.
constexpr int kBlinkWidth = 3;

const QRgb kTransparent = colorFromRef(kTransparentKey).rgb();

// Works on a QImage made from the source, so the caller's pixmap is not the one keyed.
QPixmap transparentCopy(const QPixmap& src) {
    return keyedPicture(src.toImage(), kTransparent);
}

} // namespace

CButtonST::CButtonST() : CButtonST(nullptr) {}

// Mouse tracking lets mouseMoveEvent arrive with no button held, which the hover detection needs;
// the button stays hidden until Create() applies WS_VISIBLE.
CButtonST::CButtonST(QWidget* pParent) : QAbstractButton(pParent) {
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::clicked, this, &CButtonST::onClicked);
    hide();
    RegisterOwnedWindow(this);
}

CButtonST::~CButtonST() = default;

bool CButtonST::Create(const QString& caption, std::uint32_t dwStyle, const QRect& rect, QWidget* pParent,
                       unsigned nID) {
    if (parentWidget() != pParent)
        setParent(pParent);
    setText(caption);
    m_nID = nID;
    // Only the low five style bits count: 0x2 gives a check-box button, 0x3 one too, and 0x1 alone
    // a default button.
    const std::uint32_t type = dwStyle & 0x1F;
    m_bCheckBox = (type & 0x2) != 0;
    m_bDefault = type == 1;
    move(rect.topLeft());
    // A placeholder size until SizeToContent() measures the picture.
    resize(5, 5);
    setVisible((dwStyle & WS_VISIBLE) != 0);
    return true;
}

// Both pictures and any pending store names are cleared first, so a null _in pointer or an invalid
// picture leaves the button with none.
int CButtonST::SetBitmaps(const QPixmap* hIn, int, const QPixmap* hOut, int) {
    m_strStoreIn.clear();
    m_strStoreOut.clear();
    m_pictureIn = QPixmap();
    m_pictureOut = QPixmap();
    update();
    if (!hIn)
        return 0;
    if (hIn->isNull() || (hOut && hOut->isNull()))
        return 1;
    m_pictureIn = transparentCopy(*hIn);
    if (hOut)
        m_pictureOut = transparentCopy(*hOut);
    return 0;
}

void CButtonST::SetStoreBitmaps(const QString& in, const QString& out) {
    SetBitmaps(nullptr, 0, nullptr, 0);
    // An unknown or empty _in picture leaves no names stored, so the button stays pictureless and
    // SizeToContent() gives it 0 x 0.
    m_sizeStoreIn = Globals::s_pCurKM ? Globals::s_pCurKM->ImageSize(in) : QSize();
    if (m_sizeStoreIn.isEmpty())
        return;
    m_strStoreIn = in;
    m_strStoreOut = out;
}

const QPixmap& CButtonST::shownPicture(bool showIn) {
    // Each store picture is decoded when first shown: most buttons are seen only in their _out state.
    const auto take = [](QString& name, QPixmap& picture) {
        if (Globals::s_pCurKM)
            picture = Globals::s_pCurKM->KeptImage(name, kTransparent);
        name.clear();
    };
    // The _out picture is decoded only when the _out state is asked for; an _in request never
    // decodes it.
    if (!showIn && !m_strStoreOut.isEmpty())
        take(m_strStoreOut, m_pictureOut);
    if (!showIn && !m_pictureOut.isNull())
        return m_pictureOut;
    if (!m_strStoreIn.isEmpty())
        take(m_strStoreIn, m_pictureIn);
    // An _out picture still to be decoded is not shown without an _in picture either.
    if (m_pictureIn.isNull())
        m_strStoreOut.clear();
    return m_pictureIn;
}

void CButtonST::SizeToContent() {
    // While the _in picture is still only named, the size read from its header stands in for the
    // decoded picture.
    resize(!m_strStoreIn.isEmpty() ? m_sizeStoreIn : m_pictureIn.isNull() ? QSize(0, 0) : m_pictureIn.size());
    raise();
}

void CButtonST::SetTooltipText(const QString& text, bool bActivate) {
    setToolTip(bActivate ? text : QString());
}

int CButtonST::SetCheck(int nCheck, bool bRepaint) {
    if (!m_bCheckBox)
        return 0;
    // Any nonzero value is stored as 1, so GetCheck() returns only 0 or 1.
    m_nCheck = nCheck != 0 ? 1 : 0;
    if (bRepaint)
        repaint();
    return 0;
}

bool CButtonST::isPressed() const {
    // A checked check-box button counts as pressed, so it keeps its sunken border and _in picture.
    return m_bCheckBox ? (isDown() || m_nCheck != 0) : isDown();
}

void CButtonST::onClicked() {
    setFocus(Qt::MouseFocusReason);
    if (m_bCheckBox) {
        // Toggled before the click callback runs, so the callback reads the new state.
        m_nCheck = m_nCheck ? 0 : 1;
        repaint();
    }
    // A click may run a menu of its own, from which the question and this button may be deleted.
    const MouseHandlerScope scope;
    if (m_pfnClick)
        m_pfnClick();
}

void CButtonST::trackHover(const QPoint& pos, Qt::MouseButtons buttons) {
    // A drag that started elsewhere does not light the button.
    if ((buttons & Qt::LeftButton) && !m_bHover)
        return;
    if (!rect().contains(pos)) {
        cancelHover();
        return;
    }
    // The hover callback runs once per entry, not on every move inside the button.
    if (m_bHover)
        return;
    m_bHover = true;
    // Stays set after cancelHover(), so leaving after a focus loss or a move outside still reports
    // m_pfnLeave.
    m_bTracking = true;
    update();
    if (m_pfnHover)
        m_pfnHover();
}

void CButtonST::cancelHover() {
    if (!m_bHover)
        return;
    m_bHover = false;
    update();
}

void CButtonST::enterEvent(QEnterEvent* e) {
    trackHover(e->position().toPoint(), QGuiApplication::mouseButtons());
    QAbstractButton::enterEvent(e);
}

void CButtonST::leaveEvent(QEvent* e) {
    if (m_bTracking) {
        m_bTracking = false;
        cancelHover();
        if (m_pfnLeave)
            m_pfnLeave();
    }
    QAbstractButton::leaveEvent(e);
}

void CButtonST::mouseMoveEvent(QMouseEvent* e) {
    QAbstractButton::mouseMoveEvent(e);
    trackHover(e->position().toPoint(), e->buttons());
}

void CButtonST::mousePressEvent(QMouseEvent* e) {
    // A right press never makes the button down, so it neither sinks nor clicks.
    if (e->button() == Qt::RightButton) {
        if (m_pfnRButtonDown)
            m_pfnRButtonDown();
        e->accept();
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

void CButtonST::mouseDoubleClickEvent(QMouseEvent* e) {
    // A left double click is a second press (two clicks in all); a right one adds nothing.
    if (e->button() == Qt::LeftButton)
        QAbstractButton::mouseDoubleClickEvent(e);
    else
        e->accept();
}

void CButtonST::focusOutEvent(QFocusEvent* e) {
    cancelHover();
    QAbstractButton::focusOutEvent(e);
}

void CButtonST::changeEvent(QEvent* e) {
    // A disabled button drops its hover border and picture at once.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        cancelHover();
    QAbstractButton::changeEvent(e);
}

void CButtonST::DrawBackground(QPainter& dc, const QRect& rc) {
    dc.fillRect(rc, colorFromRef(COLOR_BTNFACE));
}

void CButtonST::DrawBorder(QPainter& dc, const QRect& rc) {
    const bool sunken = isPressed();
    const QColor topLeft = colorFromRef(sunken ? kShadow : kHighlight);
    const QColor bottomRight = colorFromRef(sunken ? kHighlight : kShadow);
    // Each edge is one pixel wide; rc.right() and rc.bottom() are the last pixel column and row.
    dc.fillRect(QRect(rc.left(), rc.top(), rc.width(), 1), topLeft);
    dc.fillRect(QRect(rc.left(), rc.top(), 1, rc.height()), topLeft);
    dc.fillRect(QRect(rc.left(), rc.bottom(), rc.width(), 1), bottomRight);
    dc.fillRect(QRect(rc.right(), rc.top(), 1, rc.height()), bottomRight);
}

void CButtonST::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const QRect rc = rect();
    const bool pressed = isPressed();
    DrawBackground(dc, rc);
    if (pressed || m_bHover)
        DrawBorder(dc, rc);

    // Hovering changes a check-box button's picture only through its pressed state; other buttons
    // show _in on hover too.
    const bool showIn = m_bCheckBox ? pressed : (pressed || m_bHover);
    const QPixmap& pic = shownPicture(showIn);
    if (!pic.isNull()) {
        // Centred: a 16-pixel picture in a 20-pixel button starts at x = 2, and a pressed push
        // button moves it to 3 so it looks pushed in.
        QPoint at((rc.width() - pic.width()) / 2, (rc.height() - pic.height()) / 2);
        if (pressed && !m_bCheckBox)
            at += QPoint(1, 1);
        dc.drawPixmap(at, pic);
    }

    // Drawn last, over the picture; in a button 2 pixels wide the side bars are 2 wide and cover
    // it entirely.
    if (m_bBlink) {
        const QColor c = colorFromRef(m_crBlink);
        const int w = std::min(kBlinkWidth, rc.width());
        const int h = std::min(kBlinkWidth, rc.height());
        dc.fillRect(QRect(0, 0, rc.width(), h), c);
        dc.fillRect(QRect(0, rc.height() - h, rc.width(), h), c);
        dc.fillRect(QRect(0, 0, w, rc.height()), c);
        dc.fillRect(QRect(rc.width() - w, 0, w, rc.height()), c);
    }
}
