// Edit box of a simulated dialog: change and Enter callbacks, own colours, no frame.
#pragma once

#include "simui/winstyles.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class CEditEx : public QWidget {
public:
    SlotFn m_pfnChange = nullptr; // after every change of the text, typed or set by the program
    SlotFn m_pfnEnter = nullptr;  // Enter typed; the edit then takes no Enter itself
    COLORREF m_crText = 0;        // black
    COLORREF m_crBack = 0xFFFFFF; // white

    // Registers the control with the loaded question, which deletes it.
    CEditEx();

    // ES_MULTILINE makes a multi-line box, ES_PASSWORD hides the typed characters.
    bool Create(std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id);

    void SetWindowText(const QString& text);
    // Line breaks of a multi-line box read as CR LF.
    QString GetWindowText() const;

    unsigned GetDlgCtrlID() const { return m_id; }
    // The editor inside: a QLineEdit, or a QPlainTextEdit for a multi-line box.
    QWidget* editor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditor(bool multiLine);
    void applyColours();
    void changed();

    std::uint32_t m_style = 0;
    unsigned m_id = 0;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    bool m_settingText = false;
    COLORREF m_appliedText = 0xFFFFFFFF;
    COLORREF m_appliedBack = 0xFFFFFFFF;
};
