// The sample questions' own pictures (dialog buttons, drag pictures), which their archives carry
// beside the frame backgrounds.
#include "samplecourse/question_archives.h"

#include <QPainter>
#include <initializer_list>

namespace samplecourse {
namespace {

// Where the captions of the buttons drawn on this thread go while questionPictureCaptions asks for them.
thread_local QStringList* t_captions = nullptr;

// A dialog button or tab of `size`: its caption on a button face, the pressed picture drawn sunken.
std::pair<QString, QImage> buttonPicture(const QString& name, const QString& caption, bool pressed,
                                         QSize size = QSize(75, 23)) {
    // Records the caption only while questionPictureCaptions has pointed t_captions at its list,
    // and only once: each button draws its pressed and its normal picture with the same caption,
    // and a question may repeat a caption, so without the check every caption would appear at
    // least twice.
    if (t_captions && !t_captions->contains(caption))
        *t_captions << caption;
    // The format has no alpha, so the fill covers the whole picture; the pressed face gets a light
    // blue ground and the normal face a beige one, so the two pictures of a button differ at a
    // glance.
    QImage image(size, QImage::Format_RGB32);
    image.fill(pressed ? QColor(0xc8, 0xd8, 0xf0) : QColor(0xec, 0xe9, 0xd8));
    QPainter p(&image);
    p.setPen(pressed ? QColor(0x80, 0x80, 0x80) : QColor(0x30, 0x30, 0x30));
    // A one-pixel pen draws one pixel beyond the rectangle it is given, so size minus one puts the
    // border on the outermost pixels: for 75 x 23 it covers columns 0..74 and rows 0..22.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.setPen(Qt::black);
    // Only the left and top edges move, so the pressed caption centres one pixel right and down of
    // the normal one, which makes the face look sunken.
    p.drawText(image.rect().adjusted(pressed ? 1 : 0, pressed ? 1 : 0, 0, 0), Qt::AlignCenter, caption);
    return {name, image};
}

// The pressed and normal pictures "btn_<stem>_in.jpg" and "btn_<stem>_out.jpg" of one button.
std::vector<std::pair<QString, QImage>> button(const QString& stem, const QString& caption,
                                               QSize size = QSize(75, 23)) {
    // For stem "ok" this yields "btn_ok_in.jpg", the pressed picture, then "btn_ok_out.jpg", the
    // normal one, always in that order.
    const QString name = QStringLiteral("btn_") + stem;
    return {buttonPicture(name + QStringLiteral("_in.jpg"), caption, true, size),
            buttonPicture(name + QStringLiteral("_out.jpg"), caption, false, size)};
}

// The OK button at the default 75 x 23; it is the only picture of many questions and the last part
// of most joined lists.
std::vector<std::pair<QString, QImage>> okButton() {
    return button(QStringLiteral("ok"), QStringLiteral("确定"));
}

// Several buttons of one question.
std::vector<std::pair<QString, QImage>>
joined(std::initializer_list<std::vector<std::pair<QString, QImage>>> parts) {
    // Parts are appended in the order given, so a question's pictures, and the order in which its
    // captions are recorded, follow the argument list; nothing is merged or removed.
    std::vector<std::pair<QString, QImage>> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The "insert function" button beside the formula bar and the function dialog's OK button.
std::vector<std::pair<QString, QImage>> functionDialogButtons() {
    // The fx button is a small square, 18 x 18, unlike the default dialog button size.
    return joined({button(QStringLiteral("hanshu"), QStringLiteral("fx"), QSize(18, 18)), okButton()});
}

// A dialog tab, as wide as its caption needs.
std::vector<std::pair<QString, QImage>> tab(const QString& stem, const QString& caption) {
    // The width grows by 13 pixels per caption character over a 14-pixel margin: a two-character
    // caption gives 14 + 2 * 13 = 40 pixels, by 20 high. The count is in UTF-16 code units.
    return button(stem, caption, QSize(14 + 13 * int(caption.size()), 20));
}

// The name box with its drop-down button at the right end, as one picture over the window's own name box:
// the reference it shows stays readable at its left, and the arrow stands where the list opens from.
std::vector<std::pair<QString, QImage>> nameBoxButton(const QString& stem, const QString& reference) {
    // Both pictures share this 110 x 18 size and are built in the loop below, the pressed one
    // first, as button() orders them.
    const QSize size(110, 18);
    std::vector<std::pair<QString, QImage>> pictures;
    for (const bool pressed : {true, false}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0xec, 0xe9, 0xd8));
        QPainter p(&image);
        // The white field covers x 2..108 and y 1..16; the outline drawn next, at 106 x 15 with
        // its extra pixel, lies on that field's edge pixels.
        p.fillRect(QRect(2, 1, 107, 16), Qt::white);
        p.setPen(QColor(0x7f, 0x9d, 0xb9));
        p.drawRect(QRect(2, 1, 106, 15));
        p.setPen(Qt::black);
        // The reference is clipped to 80 pixels from x 6, so it ends at x 86, before the arrow box
        // that starts at x 93.
        p.drawText(QRect(6, 1, 80, 16), Qt::AlignVCenter | Qt::AlignLeft, reference);
        // The arrow box spans x 93..107 and y 2..15, inside the white field's right end.
        const QRect arrow(93, 2, 15, 14);
        p.fillRect(arrow, pressed ? QColor(0xc8, 0xd8, 0xf0) : QColor(0xdc, 0xe6, 0xf8));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(arrow.adjusted(0, 0, -1, -1));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // QRect::center rounds down: for this box it gives (100, 8); the pressed picture moves the
        // arrow to (101, 9), matching the sunken caption of other buttons.
        const QPoint c = arrow.center() + QPoint(pressed ? 1 : 0, pressed ? 1 : 0);
        // A downward triangle: for the normal picture the corners are (97, 7), (104, 7) and the
        // tip (100, 11).
        p.drawPolygon(
            QPolygon({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 4, c.y() - 1), QPoint(c.x(), c.y() + 3)}));
        // The names follow button()'s scheme: "btn_<stem>_in.jpg" for pressed,
        // "btn_<stem>_out.jpg" for normal.
        pictures.emplace_back(
            QStringLiteral("btn_%1_%2.jpg").arg(stem, pressed ? QStringLiteral("in") : QStringLiteral("out")),
            image);
    }
    return pictures;
}

// The toolbar being dragged: a strip with its grip on white, which the drag shows transparent.
std::vector<std::pair<QString, QImage>> toolbarDrag() {
    // The grey strip is 22 pixels high from y 2, leaving a white row band above and below it that
    // the drag shows transparent.
    QImage image(542, 26, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(0, 2, 542, 22), QColor(0xd4, 0xd0, 0xc8));
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(0, 2, 541, 21);
    // The grip is six short lines, at y 5, 8, 11, 14, 17 and 20, each from x 3 to 5.
    for (int y = 5; y < 21; y += 3)
        p.drawLine(3, y, 5, y);
    p.setPen(Qt::black);
    p.drawText(QRect(12, 2, 530, 22), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("格式工具栏"));
    // Every drag picture in this file is named "bk_drag.jpg", and each question that has one
    // returns it alone.
    return {{QStringLiteral("bk_drag.jpg"), image}};
}

// A thing being moved (a cell, a chart): its dashed outline on white, which the drag shows transparent.
std::vector<std::pair<QString, QImage>> outlineDrag(QSize size) {
    // A 2-pixel pen centred on a rectangle inset by one pixel lays the dashes on the outermost two
    // pixels of the picture.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2, Qt::DashLine));
    p.drawRect(1, 1, size.width() - 2, size.height() - 2);
    return {{QStringLiteral("bk_drag.jpg"), image}};
}

std::vector<std::pair<QString, QImage>> cellDrag() {
    // The size of one cell: 75 x 22.
    return outlineDrag(QSize(75, 22));
}

// The sheet tab being dragged: its outline on white, which the drag shows transparent.
std::vector<std::pair<QString, QImage>> sheetTabDrag() {
    // A trapezoid: the top edge spans the full 57 pixels, the bottom edge is 6 pixels shorter at
    // each end, as a sheet tab narrows downward.
    QImage image(57, 17, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(56, 0), QPoint(50, 16), QPoint(6, 16)}));
    return {{QStringLiteral("bk_drag.jpg"), image}};
}

// The chart being moved: its frame and plot area on white, which the drag shows transparent.
std::vector<std::pair<QString, QImage>> chartDrag() {
    // The dashed frame runs along the outer two pixels of the 420 x 228 picture; the thin inner
    // rectangle at (30, 30), 300 x 170, stands for the plot area.
    QImage image(420, 228, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2, Qt::DashLine));
    p.drawRect(1, 1, 417, 225);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(30, 30, 300, 170);
    return {{QStringLiteral("bk_drag.jpg"), image}};
}
// The standard toolbar's paste button with the arrow of its paste options, as it sits in the toolbar.
std::vector<std::pair<QString, QImage>> pasteButton() {
    // Drawn at 40 x 22, the size it has in the toolbar, not the default dialog size.
    return button(QStringLiteral("zhantie"), QStringLiteral("粘贴 ▾"), QSize(40, 22));
}

// The page break being moved: a thin dark line on white, which the drag shows transparent.
std::vector<std::pair<QString, QImage>> pageBreakDrag() {
    // The 2-pixel line fills rows 1 and 2, leaving one white row above and below.
    QImage image(387, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(0, 1, 387, 2), QColor(0x20, 0x30, 0xa0));
    return {{QStringLiteral("bk_drag.jpg"), image}};
}

} // namespace

// Maps a question id to its pictures; ids that share a set fall through to one return. Any id not
// listed gets an empty list. Each call draws the pictures afresh, and while
// questionPictureCaptions runs it also records their captions.
std::vector<std::pair<QString, QImage>> questionPictures(int id) {
    switch (id) {
    case 1001:
    case 1007:
    case 1008:
    case 1024:
    case 1025:
    case 1026:
        return okButton();
    case 1013:
        return joined({tab(QStringLiteral("glbb"), QStringLiteral("报表模板")), okButton()});
    case 1015:
    case 1016:
        return button(QStringLiteral("keep"), QStringLiteral("保存(S)"));
    case 1020:
        return joined({tab(QStringLiteral("safe"), QStringLiteral("安全性")), okButton()});
    case 1021:
        return joined({button(QStringLiteral("open"), QStringLiteral("打开(O)")), okButton()});
    case 1022:
    case 1023:
        return joined({tab(QStringLiteral("cgybc"), QStringLiteral("常规与保存")), okButton()});
    case 1028:
        return joined({tab(QStringLiteral("zhaiyao"), QStringLiteral("摘要")), okButton()});
    case 1050:
    case 1053:
    case 1054:
    case 1055:
    case 1057:
    case 1065:
        return okButton();
    case 1051:
    case 1060:
        return joined({tab(QStringLiteral("duiqi"), QStringLiteral("对齐")), okButton()});
    case 1052:
        return joined({tab(QStringLiteral("font"), QStringLiteral("字体")), okButton()});
    case 1058:
    case 1068:
    case 1069:
        return joined({tab(QStringLiteral("tuan"), QStringLiteral("图案")), okButton()});
    case 1062:
        return button(QStringLiteral("shuru"), QStringLiteral("输入"));
    case 1066:
        return joined({button(QStringLiteral("wbk"), QStringLiteral("外边框")), okButton()});
    case 1070:
        return joined({button(QStringLiteral("format"), QStringLiteral("格式(F)...")),
                       tab(QStringLiteral("font"), QStringLiteral("字体")), okButton(),
                       button(QStringLiteral("add"), QStringLiteral("添加(A)>>"))});
    case 1071:
        return joined({button(QStringLiteral("delete"), QStringLiteral("删除(D)...")), okButton()});
    case 1072:
        return joined({button(QStringLiteral("format"), QStringLiteral("格式(F)...")), okButton()});
    case 1073:
        return joined({button(QStringLiteral("add"), QStringLiteral("添加(A)")),
                       button(QStringLiteral("xiugai"), QStringLiteral("修改(M)...")),
                       tab(QStringLiteral("ziti"), QStringLiteral("字体")), okButton(),
                       button(QStringLiteral("close"), QStringLiteral("关闭"))});
    case 1074:
        return joined({button(QStringLiteral("add"), QStringLiteral("添加(A)")),
                       button(QStringLiteral("xiugai"), QStringLiteral("修改(M)...")),
                       tab(QStringLiteral("duiqi"), QStringLiteral("对齐")),
                       tab(QStringLiteral("tuan"), QStringLiteral("图案")), okButton(),
                       button(QStringLiteral("close"), QStringLiteral("关闭"))});
    case 1075:
    case 1076:
        return button(QStringLiteral("app"), QStringLiteral("应用(A)"));
    case 1084:
    case 1085:
    case 1090:
    case 1094:
    case 1100:
    case 1101:
    case 1106:
    case 1107:
    case 1108:
        return okButton();
    case 1113:
    case 1115:
        return joined({tab(QStringLiteral("zdyxl"), QStringLiteral("自定义序列")),
                       button(QStringLiteral("add"), QStringLiteral("添加(A)")), okButton()});
    case 1114:
        return joined({tab(QStringLiteral("zdyxl"), QStringLiteral("自定义序列")),
                       button(QStringLiteral("delete"), QStringLiteral("删除(D)")), okButton()});
    case 1116:
    case 1117:
        // The find-next button is drawn 94 wide, wider than the default 75, to fit its longer
        // caption.
        return joined({button(QStringLiteral("czxyg"), QStringLiteral("查找下一个(F)"), QSize(94, 23)),
                       button(QStringLiteral("close"), QStringLiteral("关闭"))});
    case 1118:
        return joined({button(QStringLiteral("czxyg"), QStringLiteral("查找下一个(F)"), QSize(94, 23)),
                       button(QStringLiteral("tihuan"), QStringLiteral("替换(R)")),
                       button(QStringLiteral("close"), QStringLiteral("关闭"))});
    case 1119:
        return joined({button(QStringLiteral("qbth"), QStringLiteral("全部替换(A)"), QSize(80, 23)),
                       okButton(), button(QStringLiteral("close"), QStringLiteral("关闭"))});
    case 1120:
        return joined({button(QStringLiteral("xuanxiang"), QStringLiteral("选项(T) >>")),
                       button(QStringLiteral("czxyg"), QStringLiteral("查找下一个(F)"), QSize(94, 23)),
                       button(QStringLiteral("close"), QStringLiteral("关闭"))});
    case 1123:
    case 1124:
        return okButton();
    case 1093:
        return cellDrag();
    case 1097:
    case 1098:
    case 1099:
        return joined({pasteButton(), okButton()});
    case 1126:
    case 1127:
    case 1130:
    case 1132:
    case 1133:
    case 1134:
    case 1135:
    case 1143:
        return okButton();
    case 1129:
        return sheetTabDrag();
    case 1145:
        return nameBoxButton(QStringLiteral("mck"), QStringLiteral("A1"));
    case 1153:
    case 1154:
    case 1155:
    case 1156:
    case 1158:
    case 1159:
    case 1160:
    case 1163:
    case 1165:
    case 1168:
        return functionDialogButtons();
    case 1176:
        return joined({tab(QStringLiteral("zdyxl"), QStringLiteral("自定义序列")),
                       button(QStringLiteral("add"), QStringLiteral("添加(A)")),
                       button(QStringLiteral("xuanxiang"), QStringLiteral("选项(O)...")), okButton()});
    case 1180:
        return joined({button(QStringLiteral("xuanxiang"), QStringLiteral("选项(O)...")), okButton()});
    case 1177:
    case 1178:
    case 1179:
    case 1183:
    case 1184:
    case 1185:
    case 1189:
    case 1199:
    case 1200:
    case 1203:
        return okButton();
    case 1201:
        return outlineDrag(QSize(408, 193));
    case 1204:
        return joined({tab(QStringLiteral("wgx"), QStringLiteral("网格线")), okButton()});
    case 1205:
        return joined({tab(QStringLiteral("xl"), QStringLiteral("系列")),
                       button(QStringLiteral("delete"), QStringLiteral("删除(R)")), okButton()});
    case 1192:
    case 1193:
        return joined({button(QStringLiteral("add"), QStringLiteral("添加(A)")), okButton()});
    case 1194:
        // Drawn 90 wide to fit its longer caption.
        return button(QStringLiteral("dall"), QStringLiteral("全部删除(R)"), QSize(90, 23));
    case 1195:
    case 1196:
    case 1197:
    case 1198:
    case 1207:
    case 1223:
    case 1225:
    case 1228:
        return okButton();
    case 1208:
        return joined({tab(QStringLiteral("tuli"), QStringLiteral("图例")), okButton()});
    case 1209:
    case 1210:
        return joined({tab(QStringLiteral("wgx"), QStringLiteral("网格线")), okButton()});
    case 1214:
        return joined({tab(QStringLiteral("zbz"), QStringLiteral("坐标轴")), okButton()});
    case 1216:
        return chartDrag();
    case 1217:
        return joined({tab(QStringLiteral("xl"), QStringLiteral("系列")),
                       button(QStringLiteral("add"), QStringLiteral("添加(A)")), okButton()});
    case 1219:
        return joined({tab(QStringLiteral("xl"), QStringLiteral("系列")), okButton()});
    case 1220:
        return joined({tab(QStringLiteral("tl"), QStringLiteral("图例")), okButton()});
    case 1006:
        return toolbarDrag();
    case 1230:
    case 1233:
    case 1234:
        return joined({tab(QStringLiteral("ybj"), QStringLiteral("页边距")), okButton()});
    case 1231:
    case 1235:
    case 1236:
    case 1237:
        return joined({tab(QStringLiteral("gzb"), QStringLiteral("工作表")), okButton()});
    case 1232:
    case 1238:
    case 1239:
    case 1240:
    case 1241:
    case 1242:
    case 1243:
    case 1244:
    case 1246:
    case 1253:
    case 1254:
    case 1255:
        return okButton();
    case 1245:
        // The first button is widened to 110; the three header tool buttons are 24 x 24 squares.
        return joined({button(QStringLiteral("zdyym"), QStringLiteral("自定义页眉(C)..."), QSize(110, 23)),
                       button(QStringLiteral("time"), QStringLiteral("时"), QSize(24, 24)),
                       button(QStringLiteral("font"), QStringLiteral("A"), QSize(24, 24)),
                       button(QStringLiteral("ym"), QStringLiteral("#"), QSize(24, 24)), okButton()});
    case 1251:
        return pageBreakDrag();
    default:
        // With no pictures the archive carries only its backgrounds and notes, and
        // questionPictureCaptions returns an empty list.
        return {};
    }
}

// The captions come from drawing the pictures: questionPictures runs with the thread-local
// pointing at a local list, and the images it returns are discarded. The list holds captions in
// the order of first drawing; for 1070, the format button's, the font tab's, OK's, then the add
// button's.
QStringList questionPictureCaptions(int id) {
    QStringList captions;
    t_captions = &captions;
    questionPictures(id);
    // The list is local and dies on return; clearing the pointer keeps later calls to
    // questionPictures on this thread from writing into it.
    t_captions = nullptr;
    return captions;
}

} // namespace samplecourse
