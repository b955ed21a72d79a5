// The controls the sample frames draw inside dialogs and task panes: labels, tabs, fields, lists, choices,
// group boxes, the line-style, colour and pattern lists, previews, icons, panes, fold buttons and links.
#include "samplecourse/frame_drawing.h"

#include "samplecourse/simuipictures.h"

#include <QFont>
#include <QLinearGradient>
#include <algorithm>

namespace samplecourse {
namespace {

// The face of dialogs, which a group box's caption and a lone arrow button stand on.
const QColor kControlFace(0xec, 0xe9, 0xd8);

// A sunken white box, as edit fields and lists show.
void drawField(Sketch& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// A small arrow button at the right end of `r`, pointing down (a drop-down) or both ways (a spin).
void drawArrowButton(Sketch& p, const QRect& r, bool spin) {
    p.fillRect(r, QColor(0xc1, 0xd3, 0xfb));
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4d, 0x61, 0x85));
    const int cx = r.center().x();
    if (spin) {
        const int mid = r.center().y();
        p.drawPolygon(QPolygon({QPoint(cx - 3, mid - 2), QPoint(cx + 3, mid - 2), QPoint(cx, mid - 5)}));
        p.drawPolygon(QPolygon({QPoint(cx - 3, mid + 2), QPoint(cx + 3, mid + 2), QPoint(cx, mid + 5)}));
    } else {
        const int cy = r.center().y();
        p.drawPolygon(QPolygon({QPoint(cx - 4, cy - 2), QPoint(cx + 4, cy - 2), QPoint(cx, cy + 2)}));
    }
    p.setBrush(Qt::NoBrush);
}

// The styles of a border's line list, top to bottom in its left column, then its right column.
struct LineStyle {
    Qt::PenStyle pen;
    int width;
    bool twin;
};
constexpr LineStyle kLineStyles[] = {
    {Qt::NoPen, 0, false},          {Qt::DotLine, 1, false},     {Qt::DashDotDotLine, 1, false},
    {Qt::DashDotLine, 1, false},    {Qt::DashLine, 1, false},    {Qt::SolidLine, 1, false},
    {Qt::DashDotDotLine, 2, false}, {Qt::DashDotLine, 2, false}, {Qt::DashLine, 2, false},
    {Qt::SolidLine, 2, false},      {Qt::DashDotLine, 3, false}, {Qt::DashLine, 3, false},
    {Qt::SolidLine, 1, true},       {Qt::SolidLine, 3, false}};

// The line-style list of a border tab: two columns of rows 11 pixels high from 2 below the top.
void drawLineStyles(Sketch& p, const QRect& r) {
    drawField(p, r);
    const int rows = (r.height() - 4) / 11;
    const int half = r.width() / 2;
    for (int k = 0; k < 2 * rows && k < int(std::size(kLineStyles)); ++k) {
        const LineStyle& s = kLineStyles[k];
        const QRect row(r.left() + (k / rows) * half + 4, r.top() + 2 + 11 * (k % rows), half - 8, 11);
        if (s.pen == Qt::NoPen) {
            p.setFont(uiFont(11));
            p.setPen(Qt::black);
            p.write(row, Qt::AlignCenter, QStringLiteral("无"));
            continue;
        }
        QPen pen(Qt::black, s.width, s.pen, Qt::FlatCap);
        p.setPen(pen);
        const int y = row.center().y();
        if (s.twin) {
            p.drawLine(row.left(), y - 2, row.right(), y - 2);
            p.drawLine(row.left(), y + 1, row.right(), y + 1);
        } else {
            p.drawLine(row.left(), y, row.right(), y);
        }
    }
    p.setPen(Qt::black);
}

// An open colour list: eight columns of five rows of colour cells filling `r`.
void drawPalette(Sketch& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int w = r.width() / 8;
    const int h = r.height() / 5;
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 8; ++column) {
            const QRect cell(r.left() + w * (column - 1) + 2, r.top() + h * (row - 1) + 2, w - 4, h - 4);
            p.fillRect(cell, paletteColour(row, column));
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
}

// An open pattern list: six columns of four rows of cells filling `r`, each shaded with one pattern.
void drawPatterns(Sketch& p, const QRect& r) {
    static const Qt::BrushStyle styles[] = {
        Qt::SolidPattern,  Qt::Dense1Pattern, Qt::Dense2Pattern, Qt::Dense3Pattern,   Qt::Dense4Pattern,
        Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::HorPattern,      Qt::VerPattern,
        Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::CrossPattern,  Qt::DiagCrossPattern};
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int w = r.width() / 6;
    const int h = r.height() / 4;
    for (int k = 0; k < 24; ++k) {
        const QRect cell(r.left() + w * (k % 6) + 2, r.top() + h * (k / 6) + 2, w - 4, h - 4);
        // The first cell is the plain ground; the others cycle through the patterns.
        if (k > 0)
            p.fillRect(cell, QBrush(Qt::black, styles[(k - 1) % int(std::size(styles))]));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

// A check box or radio button with its caption to the right, ticked or chosen when `chosen`.
void drawChoice(Sketch& p, const QRect& r, const QString& caption, bool chosen, bool radio) {
    const QRect box(r.left(), r.center().y() - 6, 13, 13);
    p.setRenderHint(QPainter::Antialiasing, radio);
    p.setBrush(Qt::white);
    p.setPen(QColor(0x1c, 0x51, 0x80));
    if (radio)
        p.drawEllipse(box.adjusted(0, 0, -1, -1));
    else
        p.drawRect(box.adjusted(0, 0, -1, -1));
    if (chosen && !radio) {
        p.setPen(QPen(QColor(0x21, 0xa1, 0x21), 2));
        p.drawPolyline(QPolygon(
            {box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9), box.topLeft() + QPoint(10, 3)}));
    } else if (chosen) {
        p.setBrush(QColor(0x21, 0xa1, 0x21));
        p.setPen(Qt::NoPen);
        p.drawEllipse(box.adjusted(3, 3, -4, -4));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.write(r.adjusted(18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
}

// The small button at the end of a reference box that folds its dialog away while the learner picks cells
// on the sheet (or unfolds it again): a tiny sheet with a red arrow.
void drawFoldButton(Sketch& p, const QRect& r) {
    drawButtonFace(p, r, QString());
    const QRect sheet(r.center().x() - 5, r.center().y() - 4, 10, 8);
    p.fillRect(sheet, Qt::white);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(sheet.adjusted(0, 0, -1, -1));
    p.drawLine(sheet.left(), sheet.top() + 3, sheet.right(), sheet.top() + 3);
    p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    p.drawLine(sheet.left() + 2, sheet.bottom() - 1, sheet.right() - 1, sheet.top() + 1);
}

// A dialog folded to its reference box: a title strip over the box, the fold button at its right end.
// `text` is "title|reference".
void drawFoldedDialog(Sketch& p, const QRect& r, const QString& text) {
    const QRect strip = drawDialogShell(p, r, 3, 18);
    p.setFont(uiFont(12, true));
    p.write(strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
            text.section(QLatin1Char('|'), 0, 0));
    const QRect button(r.right() - 20, strip.bottom() + 4, 16, r.bottom() - strip.bottom() - 7);
    const QRect field(r.left() + 5, button.top(), button.left() - r.left() - 8, button.height());
    drawField(p, field);
    p.setFont(uiFont(12));
    p.setPen(Qt::black);
    p.write(field.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text.section(QLatin1Char('|'), 1));
    drawFoldButton(p, button);
}

// A task pane: its title strip with the page list's arrow and the close box, on a pale ground.
void drawPane(Sketch& p, const QRect& r, const QString& title) {
    QLinearGradient ground(r.left(), 0, r.right(), 0);
    ground.setColorAt(0, QColor(0xe3, 0xeb, 0xfd));
    ground.setColorAt(1, QColor(0xc6, 0xd3, 0xf7));
    p.fillRect(r, ground);
    p.setPen(QColor(0x7a, 0x96, 0xdf));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect strip(r.left() + 1, r.top() + 1, r.width() - 2, 20);
    p.fillRect(strip, QColor(0x5a, 0x7e, 0xdc));
    p.setPen(Qt::white);
    p.setFont(uiFont(12, true));
    p.write(strip.adjusted(6, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.write(QRect(strip.right() - 38, strip.top(), 14, 20), Qt::AlignCenter, QStringLiteral("▼"));
    const QRect close(strip.right() - 17, strip.top() + 3, 14, 14);
    p.drawRect(close.adjusted(0, 0, -1, -1));
    p.drawLine(close.left() + 3, close.top() + 3, close.right() - 3, close.bottom() - 3);
    p.drawLine(close.right() - 3, close.top() + 3, close.left() + 3, close.bottom() - 3);
}

// A dialog's tab, the chosen one raised above the others and open onto its page.
void drawTab(Sketch& p, const QRect& r, const QString& text, bool chosen) {
    const QRect tab = chosen ? r.adjusted(0, -2, 0, 1) : r;
    p.fillRect(tab, chosen ? QColor(0xfc, 0xfc, 0xfe) : QColor(0xe6, 0xe4, 0xd8));
    p.setPen(QColor(0x91, 0x9b, 0x9c));
    p.drawRect(tab.adjusted(0, 0, -1, chosen ? 0 : -1));
    p.setPen(Qt::black);
    p.write(tab, Qt::AlignCenter, text);
}

// An edit field showing its value, or a drop-down or spin box with its arrow button at the right end.
void drawEditBox(Sketch& p, const QRect& r, const QString& kind, const QString& text) {
    drawField(p, r);
    p.setPen(Qt::black);
    p.write(r.adjusted(3, 0, kind == QLatin1String("field") ? -2 : -18, 0), Qt::AlignVCenter | Qt::AlignLeft,
            text);
    if (kind != QLatin1String("field"))
        drawArrowButton(p, QRect(r.right() - 16, r.top() + 1, 16, r.height() - 2),
                        kind == QLatin1String("spin"));
}

// A list box of the rows `text` gives (split by "|"), the one marked "*" selected.
void drawList(Sketch& p, const QRect& r, const QString& text) {
    drawField(p, r);
    // Rows share the box's height, as high as a list row at most.
    const QStringList rows = text.split(QLatin1Char('|'));
    const int pitch = std::clamp((r.height() - 4) / int(rows.size()), 10, 16);
    // Rows as close as the questions' hot areas lie keep a gap between their lines.
    p.setFont(uiFont(std::min(12, pitch - 1)));
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QRect row(r.left() + 2, r.top() + 2 + pitch * int(k), r.width() - 4, pitch);
        if (row.bottom() > r.bottom())
            break;
        const bool selected = rows[k].startsWith(QLatin1Char('*'));
        if (selected)
            p.fillRect(row, QColor(0x31, 0x6a, 0xc5));
        p.setPen(selected ? Qt::white : Qt::black);
        p.write(row.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                selected ? rows[k].mid(1) : rows[k]);
    }
}

// A list of check boxes, one per row `text` gives (split by "|"), those marked "*" ticked.
void drawCheckList(Sketch& p, const QRect& r, const QString& text) {
    drawField(p, r);
    const QStringList rows = text.split(QLatin1Char('|'));
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QRect row(r.left() + 3, r.top() + 4 + 12 * int(k), r.width() - 6, 12);
        if (row.bottom() > r.bottom())
            break;
        const bool ticked = rows[k].startsWith(QLatin1Char('*'));
        drawChoice(p, row, ticked ? rows[k].mid(1) : rows[k], ticked, false);
    }
}

// A group box: its rounded frame, the caption standing over its top line.
void drawGroup(Sketch& p, const QRect& r, const QString& text) {
    p.setPen(QColor(0xd0, 0xd0, 0xbf));
    p.drawRoundedRect(r.adjusted(0, 7, -1, -1), 3, 3);
    const QRect caption(r.left() + 8, r.top(), p.fontMetrics().horizontalAdvance(text) + 6, 15);
    p.fillRect(caption, kControlFace);
    p.setPen(QColor(0x00, 0x46, 0xd5));
    p.write(caption, Qt::AlignCenter, text);
}

// A page preview: a sunken box with the corners of the printed area marked, and its text in the middle.
void drawPreview(Sketch& p, const QRect& r, const QString& text) {
    drawField(p, r);
    p.setPen(QColor(0x80, 0x80, 0x80));
    const QRect inner = r.adjusted(20, 20, -20, -20);
    for (const QPoint& c : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        p.drawLine(c.x() - 8, c.y(), c.x() + 8, c.y());
        p.drawLine(c.x(), c.y() - 8, c.x(), c.y() + 8);
    }
    p.setPen(Qt::black);
    p.write(inner, Qt::AlignCenter, text);
}

// A document icon: a small page with its caption under it, both highlighted when chosen.
void drawIcon(Sketch& p, const QRect& r, const QString& text, bool chosen) {
    const int side = std::min(r.width() - 8, r.height() - 20);
    const QRect page(r.center().x() - side * 3 / 8, r.top() + 2, side * 3 / 4, side);
    p.fillRect(page, chosen ? QColor(0xc8, 0xd8, 0xf0) : QColor(Qt::white));
    p.setPen(QColor(0x50, 0x60, 0x80));
    p.drawRect(page.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(page.left() + 3, page.top() + 4, page.width() - 6, 4), QColor(0x1f, 0x8a, 0x3c));
    for (int y = page.top() + 12; y < page.bottom() - 3; y += 5)
        p.drawLine(page.left() + 4, y, page.right() - 4, y);
    const QRect caption(r.left() - 10, page.bottom() + 2, r.width() + 20, 16);
    if (chosen)
        p.fillRect(caption, QColor(0x31, 0x6a, 0xc5));
    p.setPen(chosen ? Qt::white : Qt::black);
    p.write(caption, Qt::AlignCenter, text);
}

// A filter's drop-down arrow on the sheet: a small button with an arrow pointing down.
void drawArrow(Sketch& p, const QRect& r) {
    p.fillRect(r, kControlFace);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPoint c = r.center();
    p.drawPolygon(
        QPolygon({QPoint(c.x() - 4, c.y() - 2), QPoint(c.x() + 4, c.y() - 2), QPoint(c.x(), c.y() + 2)}));
    p.setBrush(Qt::NoBrush);
}

// A task pane's link: a small green icon and its underlined text.
void drawLink(Sketch& p, const QRect& r, const QString& text) {
    p.fillRect(QRect(r.left(), r.center().y() - 6, 12, 12), QColor(0x3c, 0x8d, 0x2e));
    QFont font = uiFont(12);
    font.setUnderline(true);
    p.setFont(font);
    p.setPen(QColor(0x21, 0x3d, 0xa8));
    p.write(r.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace

bool drawControl(Sketch& p, const ContentItem& item, const QString& text, bool chosen) {
    const QRect& r = item.rect;
    const QString& kind = item.kind;
    if (kind == QLatin1String("label"))
        p.write(r, Qt::AlignVCenter | Qt::AlignLeft, text);
    else if (kind == QLatin1String("text"))
        p.write(r, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, text);
    else if (kind == QLatin1String("tab"))
        drawTab(p, r, text, chosen);
    else if (kind == QLatin1String("field") || kind == QLatin1String("combo") ||
             kind == QLatin1String("spin"))
        drawEditBox(p, r, kind, text);
    else if (kind == QLatin1String("list"))
        drawList(p, r, item.text);
    else if (kind == QLatin1String("check") || kind == QLatin1String("radio"))
        drawChoice(p, r, text, chosen, kind == QLatin1String("radio"));
    else if (kind == QLatin1String("checks"))
        drawCheckList(p, r, item.text);
    else if (kind == QLatin1String("button"))
        drawButtonFace(p, r, text);
    else if (kind == QLatin1String("group"))
        drawGroup(p, r, text);
    else if (kind == QLatin1String("lines"))
        drawLineStyles(p, r);
    else if (kind == QLatin1String("palette"))
        drawPalette(p, r);
    else if (kind == QLatin1String("patterns"))
        drawPatterns(p, r);
    else if (kind == QLatin1String("preview"))
        drawPreview(p, r, text);
    else if (kind == QLatin1String("icon"))
        drawIcon(p, r, text, chosen);
    else if (kind == QLatin1String("arrow"))
        drawArrow(p, r);
    else if (kind == QLatin1String("pane"))
        drawPane(p, r, text);
    else if (kind == QLatin1String("fold"))
        drawFoldButton(p, r);
    else if (kind == QLatin1String("bar"))
        drawFoldedDialog(p, r, text);
    else if (kind == QLatin1String("link"))
        drawLink(p, r, text);
    else
        return false;
    return true;
}

} // namespace samplecourse
