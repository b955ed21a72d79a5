// Spin button (up-down control) of a simulated dialog that steps the number in its buddy edit box.
#include "simui/spinbuttonctrlex.h"

#include "platform/ascii.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "simui/componentkit.h"
#include "simui/editex.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>
#include <climits>

namespace {

// The signed decimal number at the start of a text, leading blanks skipped, 0 without one (atoi).
int leadingInt(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                               text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 n = 0;
    while (i < text.size() && isAsciiDigit(text[i])) {
        n = n * 10 + (text[i].unicode() - '0');
        if (n > 0x7FFFFFFFLL)
            n = 0x80000000LL;
        ++i;
    }
    if (negative)
        n = -n;
    return int(std::clamp<qint64>(n, INT_MIN, INT_MAX));
}

// The number a whole buddy text stands for: blanks before it, thousands separators inside it, nothing
// after it; an empty text counts as 0. False when the text is no such number.
bool wholeInt(const QString& text, int* value) {
    QString digits = text;
    digits.remove(QLatin1Char(','));
    int i = 0;
    while (i < digits.size() && digits[i].isSpace())
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == QLatin1Char('-') || digits[i] == QLatin1Char('+')))
        negative = digits[i++] == QLatin1Char('-');
    qint64 n = 0;
    while (i < digits.size() && isAsciiDigit(digits[i])) {
        n = n * 10 + (digits[i].unicode() - '0');
        if (n > 0x7FFFFFFFLL)
            return false;
        ++i;
    }
    if (i != digits.size())
        return false;
    *value = int(negative ? -n : n);
    return true;
}

// The number as the control writes it into its buddy: thousands grouped with commas.
QString groupedInt(int v) {
    QString digits = QString::number(qAbs(qint64(v)));
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

// m_strFormat with its number conversion filled in; only "%d", "%i" and "%%" are understood, so a
// format can never read arguments that are not there.
QString formatInt(const QString& format, int v) {
    QString out;
    bool used = false;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar c = format[i + 1];
            if (c == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if (!used && (c == QLatin1Char('d') || c == QLatin1Char('i'))) {
                out += QString::number(v);
                used = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace

CSpinButtonCtrlEx::CSpinButtonCtrlEx() {
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, [this] { repeat(); });
    RegisterOwnedWindow(this);
}

bool CSpinButtonCtrlEx::Create(std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id) {
    m_style = style;
    m_id = id;
    simui::placeControl(this, style, rc, parent);
    return true;
}

QWidget* CSpinButtonCtrlEx::SetBuddy(QWidget* buddy) {
    QWidget* previous = m_buddy;
    m_buddy = buddy;
    return previous;
}

void CSpinButtonCtrlEx::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
}

void CSpinButtonCtrlEx::GetRange(int& lower, int& upper) const {
    lower = m_lower;
    upper = m_upper;
}

bool CSpinButtonCtrlEx::inRange(int v) const {
    return v >= qMin(m_lower, m_upper) && v <= qMax(m_lower, m_upper);
}

int CSpinButtonCtrlEx::SetPos(int pos) {
    const int previous = m_pos;
    m_pos = qBound(qMin(m_lower, m_upper), pos, qMax(m_lower, m_upper));
    if (m_style & UDS_SETBUDDYINT)
        writeBuddyPos();
    return previous;
}

int CSpinButtonCtrlEx::GetPos32(bool* error) const {
    int pos = m_pos;
    bool ok = false;
    if ((m_style & UDS_SETBUDDYINT) && m_buddy) {
        int v = 0;
        if (wholeInt(buddyText(), &v) && inRange(v)) {
            pos = v;
            ok = true;
        }
    } else {
        ok = inRange(pos);
    }
    if (!inRange(pos))
        pos = qBound(qMin(m_lower, m_upper), pos, qMax(m_lower, m_upper));
    if (error)
        *error = !ok;
    return pos;
}

int CSpinButtonCtrlEx::GetPos() const {
    bool error = false;
    const int pos = GetPos32(&error);
    return int((unsigned(pos) & 0xFFFFu) | (error ? 0x10000u : 0u));
}

void CSpinButtonCtrlEx::SetAccel(const std::vector<UDACCEL>& accel) {
    if (!accel.empty())
        m_accel = accel;
}

QString CSpinButtonCtrlEx::buddyText() const {
    if (auto* edit = dynamic_cast<const CEditEx*>(m_buddy.data()))
        return edit->GetWindowText();
    if (auto* line = qobject_cast<const QLineEdit*>(m_buddy.data()))
        return line->text();
    return m_buddy ? m_buddy->windowTitle() : QString();
}

void CSpinButtonCtrlEx::setBuddyText(const QString& text) {
    if (auto* edit = dynamic_cast<CEditEx*>(m_buddy.data()))
        edit->SetWindowText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(m_buddy.data()))
        line->setText(text);
    else if (m_buddy)
        m_buddy->setWindowTitle(text);
}

bool CSpinButtonCtrlEx::readBuddyInt() {
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy)
        return false;
    int v = 0;
    if (!wholeInt(buddyText(), &v) || !inRange(v))
        return false;
    m_pos = v;
    return true;
}

void CSpinButtonCtrlEx::writeBuddyPos() {
    if (!m_buddy)
        return;
    const QString text = groupedInt(m_pos);
    // An unchanged number is not written again, so the buddy reports no change for it.
    if (buddyText() != text)
        setBuddyText(text);
}

void CSpinButtonCtrlEx::onDeltaPos(int delta) {
    if (m_pfnDeltaPos)
        m_pfnDeltaPos();
    if (!m_buddy)
        return;
    const QString text = buddyText();
    if (text.isEmpty())
        return;
    const int n = leadingInt(text);
    if (delta == 1 || delta == -1)
        setBuddyText(formatInt(m_strFormat, n + delta));
    else if (delta == 0)
        setBuddyText(formatInt(m_strFormat, n));
}

void CSpinButtonCtrlEx::step(Arrow a) {
    readBuddyInt();
    unsigned inc = m_accel.front().nInc;
    const qint64 heldMs = m_held.isValid() ? m_held.elapsed() : 0;
    for (const auto& acc : m_accel)
        if (qint64(acc.nSec) * 1000 <= heldMs)
            inc = acc.nInc;
    int delta = int(inc) * (a == Arrow::Up ? 1 : -1) * (m_upper < m_lower ? -1 : 1);
    onDeltaPos(delta);
    const int lo = qMin(m_lower, m_upper);
    const int hi = qMax(m_lower, m_upper);
    m_pos = int(std::clamp<qint64>(qint64(m_pos) + delta, lo, hi));
    // The position is written even when it could not move, so a number stepped past the range by
    // the step above is put back to the limit instead of being left in the box.
    if (m_style & UDS_SETBUDDYINT)
        writeBuddyPos();
    notifyParent();
}

void CSpinButtonCtrlEx::notifyParent() {
    // Every step and the end of a press also go to the frame as a scroll message.
    if (auto* frame = dynamic_cast<CFrame*>(parentWidget()))
        frame->OnVScroll();
}

CSpinButtonCtrlEx::Arrow CSpinButtonCtrlEx::arrowAt(const QPoint& p) const {
    if (!rect().contains(p))
        return Arrow::None;
    return p.y() < height() / 2 ? Arrow::Up : Arrow::Down;
}

QRect CSpinButtonCtrlEx::arrowRect(Arrow a) const {
    const int half = height() / 2;
    if (a == Arrow::Up)
        return QRect(0, 0, width(), half);
    return QRect(0, half, width(), height() - half);
}

void CSpinButtonCtrlEx::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || m_pressed != Arrow::None)
        return;
    m_pressed = arrowAt(e->position().toPoint());
    if (m_pressed == Arrow::None)
        return;
    m_pressedInside = true;
    m_held.start();
    update();
    QPointer<CSpinButtonCtrlEx> guard(this);
    step(m_pressed);
    if (guard && m_pressed != Arrow::None)
        m_repeat.start(kFirstRepeatMs);
}

void CSpinButtonCtrlEx::mouseMoveEvent(QMouseEvent* e) {
    if (m_pressed == Arrow::None)
        return;
    const bool inside = arrowRect(m_pressed).contains(e->position().toPoint());
    if (inside != m_pressedInside) {
        m_pressedInside = inside;
        update();
    }
}

void CSpinButtonCtrlEx::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || m_pressed == Arrow::None)
        return;
    m_repeat.stop();
    m_pressed = Arrow::None;
    m_held.invalidate();
    update();
    notifyParent();
}

void CSpinButtonCtrlEx::repeat() {
    if (m_pressed == Arrow::None) {
        m_repeat.stop();
        return;
    }
    m_repeat.setInterval(kRepeatMs);
    // A held arrow steps only while the pointer stays on it.
    if (m_pressedInside)
        step(m_pressed);
}

void CSpinButtonCtrlEx::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (Arrow a : {Arrow::Up, Arrow::Down}) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = arrowRect(a);
        opt.state &= ~QStyle::State_HasFocus;
        const bool sunken = m_pressed == a && m_pressedInside;
        opt.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = opt.rect.adjusted(2, 1, -2, -1);
        if (sunken)
            arrow.rect.translate(1, 1);
        style()->drawPrimitive(a == Arrow::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &arrow, &p, this);
    }
}
