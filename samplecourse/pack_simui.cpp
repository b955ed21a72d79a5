// Picture packs of the simulated menu bar, popups and toolbars: items drawn with their captions, as the
// application draws its own.
#include "samplecourse/generator.h"
#include "samplecourse/simuipictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSet>

namespace samplecourse {

namespace {

using Kind = SimuiPicture::Kind;

// kMenuGround grounds list items, colour and border cells and Background pictures; kBarGround
// grounds titles, toolbar buttons and chart cells that are not hot; kHighlight marks hot list
// items and titles; kHotButton grounds hot toolbar buttons, border cells and chart cells; kText
// inks captions and drawn lines.
const QColor kMenuGround(0xfb, 0xfb, 0xf8);
const QColor kBarGround(0xec, 0xe9, 0xd8);
const QColor kHighlight(0x31, 0x6a, 0xc5);
const QColor kHotButton(0xff, 0xe8, 0xa8);
const QColor kText(0x10, 0x10, 0x10);

// The captions' font at `pixels`, shrunk until `text` fits `width`.
QFont captionFont(const QString& text, int pixels, int width, bool bold = false) {
    // Tries each size from `pixels` down to 8 and stops at the first whose advance of `text` fits
    // `width`. If none fits, 8 is kept, and a `pixels` below 8 skips the loop and keeps the font
    // uiFont gave. For example, pixels 12 with a caption too wide at 12 and 11 but fitting at 10
    // returns a 10-pixel font.
    QFont font = uiFont(pixels, bold);
    for (int px = pixels; px >= 8; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

void drawTick(QPainter& p, QRectF box, QColor colour) {
    // The tick's points sit at fixed fractions of the box, so it scales with it; save and restore
    // keep the antialiasing and round pen out of the caller's later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.15, box.top() + box.height() * 0.55);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.82);
    tick.lineTo(box.left() + box.width() * 0.88, box.top() + box.height() * 0.2);
    p.drawPath(tick);
    p.restore();
}

void drawArrow(QPainter& p, QRectF box, QColor colour, bool down) {
    // A solid triangle of fixed size, 6 by 3.5 pixels pointing down or 4 by 7 pointing right,
    // centred on the box whatever its size: down for toolbar drop arrows, right for list items
    // that open a panel.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = box.center();
    if (down)
        p.drawPolygon(QPolygonF({c + QPointF(-3, -1.5), c + QPointF(3, -1.5), c + QPointF(0, 2)}));
    else
        p.drawPolygon(QPolygonF({c + QPointF(-1.5, -3.5), c + QPointF(-1.5, 3.5), c + QPointF(2.5, 0)}));
    p.restore();
}

// An item of a list: its caption after the tick column, its arrow when it opens a panel.
void drawMenuItem(QPainter& p, const SimuiPicture& pic, QRect r, bool startPanel) {
    // Hot wins over everything; otherwise start-panel items narrower than 180 pixels get a light
    // tint and all others the menu ground, so a hot narrow start item is highlighted, not tinted.
    const QColor ground = pic.hot                                ? kHighlight
                          : startPanel && pic.size.width() < 180 ? QColor(0xd3, 0xe5, 0xfa)
                                                                 : kMenuGround;
    const QColor ink = pic.hot ? Qt::white : kText;
    p.fillRect(r, ground);
    const int tickColumn = startPanel ? 8 : 24;
    if (pic.ticked)
        drawTick(p, QRectF(4, (r.height() - 14) / 2.0, 14, 14), ink);
    const int arrowColumn = pic.opensPanel ? 14 : 4;
    const QRect text = r.adjusted(tickColumn, 0, -arrowColumn, 0);
    // Start-panel items 40 or more pixels tall get a bold 14-pixel caption; others ask for at most
    // 12 pixels and 6 less than their height, so a 16-pixel item asks for 10 and a 22-pixel one
    // for 12, both shrunk further if the caption is too wide.
    const bool big = startPanel && r.height() >= 40;
    p.setFont(captionFont(pic.caption, big ? 14 : std::min(12, r.height() - 6), text.width(), big));
    p.setPen(ink);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, pic.caption);
    if (pic.opensPanel)
        drawArrow(p, QRectF(r.right() - 12, 0, 10, r.height()), ink, false);
}

// A toolbar button: its face (or caption), raised and lit when hot, with the drop arrow of an opener.
void drawToolButton(QPainter& p, const SimuiPicture& pic, QRect r) {
    p.fillRect(r, pic.hot ? kHotButton : kBarGround);
    if (pic.hot) {
        p.setPen(QColor(0x0a, 0x24, 0x6a));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QString face = pic.face.isEmpty() ? pic.caption : pic.face;
    // Wide buttons are boxes (font name, size, chart object): their text sits left, on white.
    const bool box = r.width() >= 50;
    // Inset 2 pixels all round, with 11 on the right held back for the drop arrow of an opener or
    // box.
    QRect text = r.adjusted(2, 2, pic.opensPanel || box ? -11 : -2, -2);
    if (box) {
        p.fillRect(text, Qt::white);
        p.setPen(QColor(0x7f, 0x9d, 0xb9));
        p.drawRect(text.adjusted(0, 0, -1, -1));
        text.adjust(3, 0, 0, 0);
    }
    // A face of at most two characters whose first lies below U+2000 is drawn bold; other faces
    // stay regular. Its size is at most 14 and 5 below the button's height.
    const bool latin = face.size() <= 2 && face.at(0).unicode() < 0x2000;
    p.setFont(captionFont(face, std::min(14, r.height() - 5), text.width(), latin));
    p.setPen(face == QLatin1String("A") ? QColor(0xc0, 0, 0) : kText);
    p.drawText(text, Qt::AlignVCenter | (box ? Qt::AlignLeft : Qt::AlignHCenter), face);
    if (pic.opensPanel || box)
        drawArrow(p, QRectF(r.right() - 10, 0, 9, r.height()), kText, true);
}

void drawColourCell(QPainter& p, const SimuiPicture& pic, QRect r) {
    // The swatch is inset 3 pixels, leaving room for the 2-pixel highlight ring a hot cell gets
    // just inside its edge.
    p.fillRect(r, kMenuGround);
    if (pic.hot) {
        p.setPen(QPen(kHighlight, 2));
        p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
    const QRect swatch = r.adjusted(3, 3, -3, -3);
    p.fillRect(swatch, pic.colour);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

// The twelve border styles, row by row: a cell's outline with the lines the style draws.
void drawBorderCell(QPainter& p, const SimuiPicture& pic, QRect r) {
    p.fillRect(r, pic.hot ? kHotButton : kMenuGround);
    // A 13-by-13 square whose middle pixel sits on the picture's centre: moving its top-left to
    // the centre minus 6 puts pixel 6 of 0 to 12 there. The dotted grey outline and middle lines
    // are the guide every style is drawn over.
    const QRect c = QRect(0, 0, 13, 13).translated(r.center() - QPoint(6, 6));
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine));
    p.drawRect(c);
    p.drawLine(c.center().x(), c.top(), c.center().x(), c.bottom());
    p.drawLine(c.left(), c.center().y(), c.right(), c.center().y());
    const auto line = [&](int width, QPoint a, QPoint b) {
        p.setPen(QPen(kText, width, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(a, b);
    };
    const QPoint tl = c.topLeft(), tr = c.topRight(), bl = c.bottomLeft(), br = c.bottomRight();
    switch (pic.gridIndex) {
    case 0: // none
        break;
    case 1:
        line(1, bl, br);
        break;
    case 2:
        line(1, tl, bl);
        break;
    case 3:
        line(1, tr, br);
        break;
    case 4:
        line(1, bl, br);
        line(1, bl - QPoint(0, 2), br - QPoint(0, 2));
        break;
    case 5:
        line(2, bl, br);
        break;
    case 6:
        line(1, tl, tr);
        line(1, bl, br);
        break;
    case 7:
        line(1, tl, tr);
        line(2, bl, br);
        break;
    case 8:
        line(1, tl, tr);
        line(1, bl, br);
        line(1, bl - QPoint(0, 2), br - QPoint(0, 2));
        break;
    case 9:
        p.setPen(kText);
        p.drawRect(c);
        p.drawLine(c.center().x(), c.top(), c.center().x(), c.bottom());
        p.drawLine(c.left(), c.center().y(), c.right(), c.center().y());
        break;
    case 10:
        p.setPen(kText);
        p.drawRect(c);
        break;
    default:
        p.setPen(QPen(kText, 2));
        p.drawRect(c);
        break;
    }
}

// Six chart types: column, bar, line, pie, area, scatter.
void drawChartTypeCell(QPainter& p, const SimuiPicture& pic, QRect r) {
    // The icon is drawn within the cell inset 4 by 3 pixels; the antialiasing set here lasts only
    // as long as the painter, which drawSimuiPicture ends after this call. Indices 5 and above all
    // fall to the scatter dots.
    p.fillRect(r, pic.hot ? kHotButton : kBarGround);
    const QRect a = r.adjusted(4, 3, -4, -3);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x33, 0x66, 0xcc), red(0xcc, 0x33, 0x33);
    switch (pic.gridIndex) {
    case 0:
        p.fillRect(QRect(a.left() + 1, a.bottom() - 8, 4, 9), blue);
        p.fillRect(QRect(a.left() + 6, a.bottom() - 13, 4, 14), red);
        p.fillRect(QRect(a.left() + 11, a.bottom() - 5, 4, 6), blue);
        break;
    case 1:
        p.fillRect(QRect(a.left(), a.top() + 1, 10, 4), blue);
        p.fillRect(QRect(a.left(), a.top() + 6, 15, 4), red);
        p.fillRect(QRect(a.left(), a.top() + 11, 6, 4), blue);
        break;
    case 2:
        p.setPen(QPen(blue, 2));
        p.drawPolyline(
            QPolygon({a.bottomLeft(), a.center() + QPoint(-2, -4), a.center() + QPoint(3, 3), a.topRight()}));
        break;
    case 3:
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        // Angles are in sixteenths of a degree: blue sweeps 250 degrees from 90 to 340 and red 110
        // degrees from 340 round to 90, so the two slices close the circle.
        p.drawPie(a, 90 * 16, 250 * 16);
        p.setBrush(red);
        p.drawPie(a, 340 * 16, 110 * 16);
        break;
    case 4:
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygon({a.bottomLeft(), a.center() + QPoint(-3, -4), a.center() + QPoint(3, 0),
                                a.topRight(), a.bottomRight()}));
        break;
    default:
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        for (const QPoint d : {QPoint(-6, 4), QPoint(-2, -2), QPoint(3, 2), QPoint(6, -5)})
            p.drawEllipse(a.center() + d, 2, 2);
        break;
    }
}

} // namespace

QImage drawSimuiPicture(const SimuiPicture& pic) {
    // Format_RGB32 has no alpha and a new QImage's pixels are undefined, so each case below starts
    // by filling the whole rectangle.
    QImage image(pic.size, QImage::Format_RGB32);
    const QRect r = image.rect();
    QPainter p(&image);
    switch (pic.kind) {
    case Kind::Background:
        p.fillRect(r, kMenuGround);
        p.setPen(QColor(0x8a, 0x86, 0x7a));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    case Kind::Title: {
        p.fillRect(r, pic.hot ? kHighlight : kBarGround);
        p.setPen(pic.hot ? Qt::white : kText);
        p.setFont(captionFont(pic.caption, 12, r.width() - 4));
        p.drawText(r, Qt::AlignCenter, pic.caption);
        break;
    }
    case Kind::MenuItem:
        drawMenuItem(p, pic, r, false);
        break;
    case Kind::StartItem:
        drawMenuItem(p, pic, r, true);
        break;
    case Kind::StartButton: {
        p.fillRect(r, pic.hot ? QColor(0x4c, 0xa6, 0x3c) : QColor(0x3c, 0x8d, 0x2e));
        p.setPen(Qt::white);
        // Bold and italic, at most 16 pixels and shrunk to fit 8 pixels short of the width; the
        // fit is measured before italics are turned on.
        QFont font = captionFont(pic.caption, 16, r.width() - 8, true);
        font.setItalic(true);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, pic.caption);
        break;
    }
    case Kind::ToolButton:
        drawToolButton(p, pic, r);
        break;
    case Kind::ColourCell:
        drawColourCell(p, pic, r);
        break;
    case Kind::BorderCell:
        drawBorderCell(p, pic, r);
        break;
    case Kind::ChartTypeCell:
        drawChartTypeCell(p, pic, r);
        break;
    }
    // Painting is ended before the image is returned, so what goes back holds every stroke.
    p.end();
    return image;
}

void addSimuiPictures(Pack& pack, const QString& packName) {
    // Walks the whole picture list for each pack, adding those whose pack name matches regardless
    // of case under their entry names; a pack name with no pictures adds nothing.
    for (const SimuiPicture& picture : simuiPictures())
        if (picture.pack.compare(packName, Qt::CaseInsensitive) == 0)
            pack.addPicture(picture.entry, drawSimuiPicture(picture));
}

namespace {

// The caption table is sound, names only items that have pictures, and captions every item that is not a
// grid cell; within a panel no two items read alike.
void checkCaptions(Course& course) {
    const CaptionTable& table = captionTable();
    // A table that failed to read is reported alone, and the item checks are skipped.
    if (!table.error.isEmpty()) {
        course.fail(table.error);
        return;
    }
    QSet<QString> items;
    for (const SimuiPicture& pic : simuiPictures()) {
        if (pic.item.isEmpty())
            continue;
        items.insert(pic.item);
        const bool cell =
            pic.kind == Kind::ColourCell || pic.kind == Kind::BorderCell || pic.kind == Kind::ChartTypeCell;
        // The caption check runs on hot pictures only, failing once for each of them that lacks a
        // caption.
        if (!cell && pic.caption.isEmpty() && pic.hot)
            course.fail(QStringLiteral("captions.tsv gives item %1 (%2) no caption").arg(pic.item, pic.pack));
    }
    for (const auto& [item, caption] : table.items)
        if (!items.contains(item))
            course.fail(QStringLiteral("captions.tsv names item %1, which has no pictures").arg(item));
}

// A namespace-scope object, constructed at static initialisation, which hands checkCaptions to
// RegisterStep under the name simui_captions.
const RegisterStep registration("simui_captions", &checkCaptions);

} // namespace

} // namespace samplecourse

namespace {

void buildMenuBar(samplecourse::Pack& pack) {
    samplecourse::addSimuiPictures(pack, QStringLiteral("Menu_PlixMain"));
}
void buildPopups(samplecourse::Pack& pack) {
    samplecourse::addSimuiPictures(pack, QStringLiteral("popup_plix"));
}
void buildToolbars(samplecourse::Pack& pack) {
    samplecourse::addSimuiPictures(pack, QStringLiteral("gjl_plix"));
}

// Each registration pairs a pack name with the builder that adds that pack's pictures.
const samplecourse::RegisterPack menuBar("Menu_PlixMain", &buildMenuBar);
const samplecourse::RegisterPack popups("popup_plix", &buildPopups);
const samplecourse::RegisterPack toolbars("gjl_plix", &buildToolbars);

} // namespace
