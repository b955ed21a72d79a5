// Label with its own text and background colours; with no background the parent's picture shows through.
#pragma once

#include "simui/winstyles.h"

#include <QLabel>
#include <QRect>
#include <QString>

class CStaticTrans : public QLabel {
public:
    // The background value that lets the parent show through.
    static constexpr COLORREF kTransparent = 0xFFFFFFFF;

    CStaticTrans();

    // SS_CENTER or SS_RIGHT align the text; SS_LEFT is the default.
    bool Create(const QString& text, std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id);

    void SetTextColor(COLORREF cr);
    // kTransparent (-1) for no background.
    void SetBkColor(COLORREF cr);
    // Repaints the parent around the label (2 pixels beyond each side), so a transparent label is drawn
    // again over the parent's picture.
    void InvalidateUnder();

    void SetWindowText(const QString& text);
    QString GetWindowText() const { return text(); }
    COLORREF textColor() const { return m_crText; }
    COLORREF bkColor() const { return m_crBack; }
    unsigned GetDlgCtrlID() const { return m_id; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    COLORREF m_crText = 0;
    COLORREF m_crBack = kTransparent;
    unsigned m_id = 0;
};
