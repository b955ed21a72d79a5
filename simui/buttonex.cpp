// Push button, check box or radio button of a simulated dialog that reports clicks through a callback slot.
#include "simui/buttonex.h"

#include "runtime/framemgr.h"
#include "simui/componentkit.h"

#include <QPainter>
#include <QStyleOptionButton>

CButtonEx::CButtonEx() {
    setCheckable(true);
    setAutoExclusive(false);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_pfnClick)
            m_pfnClick();
    });
    RegisterOwnedWindow(this);
}

bool CButtonEx::Create(const QString& caption, std::uint32_t style, const QRect& rc, QWidget* parent,
                       unsigned id) {
    m_style = style;
    m_id = id;
    setCheckable((style & BS_TYPEMASK) != BS_PUSHBUTTON);
    setText(caption);
    simui::placeControl(this, style, rc, parent);
    return true;
}

bool CButtonEx::isRadio() const {
    const auto type = m_style & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void CButtonEx::SetCheck(int check) {
    setChecked(check != BST_UNCHECKED);
}

int CButtonEx::GetCheck() const {
    return isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButtonEx::nextCheckState() {
    switch (m_style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        setChecked(!isChecked());
        break;
    case BS_AUTORADIOBUTTON:
        // A click selects this radio and clears the others of its window: they form one group.
        if (parentWidget()) {
            // The class has no meta-object of its own, so a child is known to be one only by its C++ type:
            // image buttons on the same window are buttons too.
            for (auto* child : parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
                auto* other = dynamic_cast<CButtonEx*>(child);
                if (other && other != this && (other->m_style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    other->setChecked(false);
            }
        }
        setChecked(true);
        break;
    default:
        // Plain check boxes and radio buttons change only when the program says so.
        break;
    }
}

QSize CButtonEx::sizeHint() const {
    return QSize(13, 13);
}

void CButtonEx::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    if ((m_style & BS_TYPEMASK) == BS_PUSHBUTTON) {
        opt.text = text();
        if (isDown())
            opt.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
        return;
    }
    opt.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (isDown())
        opt.state |= QStyle::State_Sunken;
    // The box keeps its standard size at the left; the caption follows and is cut by a small control,
    // which is how the scripts lay these controls over the boxes drawn in the frame picture.
    const int box = 13;
    opt.rect = QRect(0, (height() - box) / 2, box, box);
    style()->drawPrimitive(isRadio() ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt,
                           &p, this);
    if (!text().isEmpty() && width() > box + 3)
        p.drawText(QRect(box + 3, 0, width() - box - 3, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
