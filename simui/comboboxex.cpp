// Drop-down combo box of a simulated dialog that reports edits and choices through callback slots.
#include "simui/comboboxex.h"

#include "runtime/framemgr.h"
#include "simui/componentkit.h"

#include <QAbstractItemView>
#include <QLineEdit>

CComboBox_Ex::CComboBox_Ex() {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setAttribute(Qt::WA_NoMousePropagation);
    lineEdit()->setAttribute(Qt::WA_NoMousePropagation);
    // Only the learner's own actions are reported, as the dialogs the scripts imitate do.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (m_pfnSelChange)
            m_pfnSelChange();
        if (m_pfnSelEndOk)
            m_pfnSelEndOk();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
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
    fitList();
    return true;
}

void CComboBox_Ex::fitList() {
    // Until the first item exists its row height is only estimated; the rows measured once items are
    // there decide, so a list drawn tall enough for all its items shows them all without scrolling.
    const int itemHeight =
        qMax(1, view()->sizeHintForRow(0) > 0 ? view()->sizeHintForRow(0) : fontMetrics().height() + 2);
    setMaxVisibleItems(qMax(1, m_nListHeight / itemHeight));
}

int CComboBox_Ex::AddString(const QString& text) {
    // Adding the first item would otherwise select it and copy it into the edit field.
    const int before = currentIndex();
    const QString edited = lineEdit()->text();
    addItem(text);
    if (count() == 1)
        fitList();
    if (currentIndex() != before) {
        setCurrentIndex(before);
        lineEdit()->setText(edited);
    }
    return count() - 1;
}

int CComboBox_Ex::SetCurSel(int index) {
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        return -1;
    }
    setCurrentIndex(index);
    return index;
}

int CComboBox_Ex::GetCurSel() const {
    return currentIndex();
}

void CComboBox_Ex::SetWindowText(const QString& text) {
    lineEdit()->setText(text);
}

QString CComboBox_Ex::GetWindowText() const {
    return lineEdit()->text();
}
