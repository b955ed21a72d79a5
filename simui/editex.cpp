// Edit box of a simulated dialog: change and Enter callbacks, own colours, no frame.
#include "simui/editex.h"

#include "runtime/framemgr.h"
#include "simui/componentkit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// The constructor builds a single-line editor at once, so editor(), SetWindowText and
// GetWindowText have a widget even if Create is never called; Create may replace it.
CEditEx::CEditEx() {
    setAttribute(Qt::WA_NoMousePropagation);
    buildEditor(false);
    RegisterOwnedWindow(this);
}

// Deletes the old layout and editor first, so Create can turn the constructor's single-line box
// into a multi-line one; afterwards exactly one of m_line and m_multi is set.
void CEditEx::buildEditor(bool multiLine) {
    delete layout();
    delete m_line;
    delete m_multi;
    m_line = nullptr;
    m_multi = nullptr;
    QWidget* ed = nullptr;
    if (multiLine) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->setTabChangesFocus(true);
        // textChanged also fires when SetWindowText sets the text, so m_settingText mutes it there
        // and SetWindowText reports the change itself, once. The single-line box listens to
        // textEdited, which fires only for typing, so it needs no guard.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingText)
                changed();
        });
        // A QPlainTextEdit paints on its viewport, so the filter watches the viewport for paints;
        // key presses still reach the editor itself.
        m_multi->viewport()->installEventFilter(this);
        ed = m_multi;
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString&) { changed(); });
        ed = m_line;
    }
    ed->setAttribute(Qt::WA_NoMousePropagation);
    ed->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(ed);
    setFocusProxy(ed);
    // Resetting the applied colours to a value neither default colour has makes applyColours
    // colour the new editor instead of returning early.
    m_appliedText = m_appliedBack = 0xFFFFFFFF;
    applyColours();
}

bool CEditEx::Create(std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id) {
    m_style = style;
    m_id = id;
    buildEditor(style & ES_MULTILINE);
    if (m_line && (style & ES_PASSWORD))
        m_line->setEchoMode(QLineEdit::Password);
    simui::placeControl(this, style, rc, parent);
    return true;
}

QWidget* CEditEx::editor() const {
    if (m_multi)
        return m_multi;
    return m_line;
}

void CEditEx::SetWindowText(const QString& text) {
    m_settingText = true;
    if (m_multi) {
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_multi->setPlainText(plain);
    } else {
        m_line->setText(text);
    }
    m_settingText = false;
    // Setting the same text again still counts as a change.
    changed();
}

QString CEditEx::GetWindowText() const {
    if (m_multi) {
        QString text = m_multi->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return text;
    }
    return m_line->text();
}

void CEditEx::changed() {
    if (m_pfnChange)
        m_pfnChange();
}

void CEditEx::applyColours() {
    // This runs at every paint, so the palette is set only when a colour differs from the last
    // applied pair.
    if (m_appliedText == m_crText && m_appliedBack == m_crBack)
        return;
    m_appliedText = m_crText;
    m_appliedBack = m_crBack;
    QWidget* ed = editor();
    QPalette pal = ed->palette();
    pal.setColor(QPalette::Base, colorFromRef(m_crBack));
    pal.setColor(QPalette::Text, colorFromRef(m_crText));
    ed->setPalette(pal);
}

bool CEditEx::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // The colours are public members a script may change at any time; they are read at every paint.
        applyColours();
    } else if (event->type() == QEvent::KeyPress && watched == editor()) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Enter is swallowed only when a callback is set; otherwise the multi-line box takes it as
        // a line break.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && m_pfnEnter) {
            m_pfnEnter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
