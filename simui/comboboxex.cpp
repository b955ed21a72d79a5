// Drop-down combo box of a simulated dialog that reports edits and choices through callback slots.
#include "simui/comboboxex.h"

#include "runtime/framemgr.h"
#include "simui/componentkit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// What reaches a box or its edit field only from the learner (or from a test acting as one).
bool learnerEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Stands in an edit field while the box is set up, so that the box does not make its default completer
// then (see finishSetUp()). Never completes anything: it is taken off before the field gets any input.
QCompleter* placeholderCompleter() {
    static QPointer<QCompleter> placeholder;
    if (!placeholder)
        placeholder = new QCompleter(qApp);
    return placeholder;
}

} // namespace

CComboBox_Ex::CComboBox_Ex() : CComboBox_Ex(nullptr) {}

CComboBox_Ex::CComboBox_Ex(QWidget* pParent) : QComboBox(pParent) {
    // setEditable(true) would make the dropped list and the completer at once; an edit field of its own
    // makes the box editable just the same, and those come when first needed.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(placeholderCompleter());
    setLineEdit(edit);
    edit->setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setAttribute(Qt::WA_NoMousePropagation);
    edit->setAttribute(Qt::WA_NoMousePropagation);
    edit->installEventFilter(this);
    // Only the learner's own actions are reported, as the dialogs the scripts imitate do.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (m_pfnSelChange)
            m_pfnSelChange();
        if (m_pfnSelEndOk)
            m_pfnSelEndOk();
    });
    connect(edit, &QLineEdit::textEdited, this, [this](const QString&) {
        if (m_pfnEditChange)
            m_pfnEditChange();
    });
    RegisterOwnedWindow(this);
}

bool CComboBox_Ex::Create(std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id) {
    m_id = id;
    simui::placeControl(this, style, rc, parent);
    const int boxHeight = sizeHint().height();
    resize(rc.width(), boxHeight);
    m_nListHeight = rc.height() - boxHeight;
    return true;
}

void CComboBox_Ex::fitList() {
    // The rows as the list draws them decide, so a list drawn tall enough for all its items shows them all
    // without scrolling; without items their height is only estimated.
    const int row = count() > 0 ? view()->sizeHintForRow(0) : 0;
    const int itemHeight = qMax(1, row > 0 ? row : fontMetrics().height() + 2);
    setMaxVisibleItems(qMax(1, m_nListHeight / itemHeight));
}

bool CComboBox_Ex::viewMade() const {
    // The dropped list is the box's only child frame.
    return findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void CComboBox_Ex::finishSetUp() {
    if (!m_bSetUp)
        return;
    m_bSetUp = false;
    // The completer the box makes for an edit field that has none.
    if (!completer()) {
        auto* c = new QCompleter(model(), lineEdit());
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setCompletionMode(QCompleter::InlineCompletion);
        c->setCompletionColumn(modelColumn());
        setCompleter(c);
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this))
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (m_nSetUpSel < 0) {
        view(); // what setting the selection would have made
        return;
    }
    // Cleared first, so that the edit field takes the item's text and the completer its prefix as when the
    // selection was set; the edit field may have been given another text after that.
    const QString text = lineEdit()->text();
    lineEdit()->clear();
    setCurrentIndex(m_nSetUpSel);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

bool CComboBox_Ex::event(QEvent* e) {
    if (m_bSetUp && e->type() == QEvent::FocusIn) {
        // The edit field takes the focus from the box first: a completer made before that would be tied to
        // the field twice.
        const bool done = QComboBox::event(e);
        finishSetUp();
        return done;
    }
    if (m_bSetUp && learnerEvent(e->type()))
        finishSetUp();
    return QComboBox::event(e);
}

bool CComboBox_Ex::eventFilter(QObject* watched, QEvent* e) {
    // The field gets its focus through the box, which has seen it first.
    if (m_bSetUp && watched == lineEdit() && e->type() != QEvent::FocusIn && learnerEvent(e->type()))
        finishSetUp();
    return QComboBox::eventFilter(watched, e);
}

void CComboBox_Ex::changeEvent(QEvent* e) {
    // The box hands a new font on to its list, making the list if need be; a list made later takes the
    // box's font from the start.
    if (e->type() == QEvent::FontChange && m_bSetUp && !viewMade()) {
        QWidget::changeEvent(e);
        return;
    }
    QComboBox::changeEvent(e);
}

void CComboBox_Ex::showPopup() {
    finishSetUp();
    fitList();
    QComboBox::showPopup();
}

int CComboBox_Ex::AddString(const QString& text) {
    if (m_bSetUp && !viewMade()) {
        // Unannounced, the box neither selects the first item nor copies it into the edit field.
        const QSignalBlocker quiet(model());
        addItem(text);
        return count() - 1;
    }
    finishSetUp();
    // Adding the first item would otherwise select it and copy it into the edit field.
    const int before = currentIndex();
    const QString edited = lineEdit()->text();
    addItem(text);
    if (currentIndex() != before) {
        setCurrentIndex(before);
        lineEdit()->setText(edited);
    }
    return count() - 1;
}

int CComboBox_Ex::SetCurSel(int index) {
    if (index < 0 || index >= count())
        index = -1;
    if (m_bSetUp) {
        m_nSetUpSel = index;
        lineEdit()->setText(index < 0 ? QString() : itemText(index));
        return index;
    }
    setCurrentIndex(index);
    return index;
}

int CComboBox_Ex::GetCurSel() const {
    return m_bSetUp ? m_nSetUpSel : currentIndex();
}

void CComboBox_Ex::SetWindowText(const QString& text) {
    lineEdit()->setText(text);
}

QString CComboBox_Ex::GetWindowText() const {
    return lineEdit()->text();
}
