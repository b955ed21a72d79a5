// Label with its own text and background colours; with no background the parent's picture shows through.
#include "simui/statictrans.h"

#include <QPainter>

CStaticTrans::CStaticTrans() {
    setAttribute(Qt::WA_NoMousePropagation);
    setAutoFillBackground(false);
    // Pushes the default text colour (0) into the palette at once, so a label whose colour is
    // never set still draws with m_crText and not with the style's own colour.
    SetTextColor(m_crText);
}

bool CStaticTrans::Create(const QString& text, std::uint32_t style, const QRect& rc, QWidget* parent,
                          unsigned id) {
    m_id = id;
    setText(text);
    // Only the low two style bits pick the alignment: SS_CENTER centres, SS_RIGHT aligns right,
    // and any other value, 3 included, aligns left. Text always starts at the top.
    const std::uint32_t align = style & 0x3;
    setAlignment(Qt::AlignTop | (align == SS_CENTER  ? Qt::AlignHCenter
                                 : align == SS_RIGHT ? Qt::AlignRight
                                                     : Qt::AlignLeft));
    setWordWrap(true);
    setParent(parent);
    setGeometry(rc);
    setVisible(style & WS_VISIBLE);
    return true;
}

void CStaticTrans::SetTextColor(COLORREF cr) {
    m_crText = cr;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colorFromRef(cr));
    setPalette(pal);
    InvalidateUnder();
}

void CStaticTrans::SetBkColor(COLORREF cr) {
    m_crBack = cr;
    InvalidateUnder();
}

void CStaticTrans::InvalidateUnder() {
    update();
    if (parentWidget())
        parentWidget()->update(geometry().adjusted(-2, -2, 2, 2));
}

void CStaticTrans::SetWindowText(const QString& text) {
    setText(text);
    InvalidateUnder();
}

void CStaticTrans::paintEvent(QPaintEvent* e) {
    // With kTransparent nothing is filled, and since auto-fill is off, the parent's picture under
    // the label stays. Any other value paints an opaque rectangle before the text.
    if (m_crBack != kTransparent) {
        QPainter p(this);
        p.fillRect(rect(), colorFromRef(m_crBack));
    }
    QLabel::paintEvent(e);
}
