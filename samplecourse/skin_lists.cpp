// The skin pieces of the exercise, exam and error lists and of the exercise player: status pictures,
// the lists' buttons (JPEG and PNG) and the player's page.
#include "samplecourse/generator.h"

#include <QPainter>

namespace {

using samplecourse::placeholder;

// A 16 x 16 status mark on transparent ground: a red cross (unfinished, failed) or an orange half tick
// (finished). The green tick of a mastered question comes with the hint windows' pictures.
QImage statusMark(bool finished) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(finished ? QColor(230, 140, 0) : QColor(210, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    if (finished) {
        p.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
        p.drawLine(QPointF(6.5, 12), QPointF(10, 7.5));
    } else {
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return image;
}

struct ListButton {
    const char* stem;
    int width;
    int height;
    const char* label;
    bool jpeg; // the lists also write the button for the older engine, with JPEG pictures
};
constexpr ListButton kButtons[] = {
    {"btn_search", 60, 22, "查找", false},
    {"btn_start", 90, 26, "开始", true},
    {"btn_czsm", 90, 26, "使用说明", true},
    // The exam result page's review and exit buttons.
    {"btn_doerror", 90, 26, "练习错题", true},
    {"btn_exittest", 90, 26, "退出", true},
    {"btn_exit", 90, 26, "退出", false},
};

// The player's page: the question's frames cover its left 800 x 600; the controls stand to the right,
// inside the part of the page the main window shows (its first 1005 pixels).
const char kExerPlay[] = R"(<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gb2312">
<title>练习</title>
<style type="text/css" media="all">@import "css/css.css";</style>
<style type="text/css">
#panel { position: absolute; left: 804px; top: 4px; width: 196px; }
#tmdesc { height: 200px; overflow-y: auto; border: 1px solid #9db3d4; padding: 4px; margin-bottom: 8px; }
#panel button { width: 96px; margin: 2px 0; }
#panel input[type=text] { width: 36px; }
</style>
</head>
<body>
<div id="panel">
<div id="tmdesc"></div>
<p>第 <input type="text" id="tmno" readonly> 题 / 共 <input type="text" id="tmtotal" readonly> 题</p>
<p><button id="ButtonPrev">上一题</button><button id="ButtonNext">下一题</button></p>
<p><button id="ButtonRedo">重做</button><button id="ButtonBack">后退一步</button></p>
<p><button id="ButtonHelp">提示</button><button id="ButtonSlide">全程演示</button></p>
<p>跳到第 <input type="text" id="tmgoto"> 题 <button id="ButtonGoto" style="width:48px">跳转</button></p>
<p><label><input type="checkbox" id="autonext">自动下一题</label></p>
<p><label><input type="checkbox" id="autohelp">自动提示</label></p>
<p><button id="ButtonStop">停止练习</button></p>
</div>
</body>
</html>
)";

void writeListSkin(samplecourse::Course& course) {
    const QString img = QStringLiteral("pf_blue/img/");
    course.writeBytes(img + QStringLiteral("img_w.png"), samplecourse::toPng(statusMark(false)));
    course.writeBytes(img + QStringLiteral("img_hr.png"), samplecourse::toPng(statusMark(true)));
    for (const ListButton& b : kButtons) {
        for (bool lit : {false, true}) {
            // A button's _in picture (pointer over it) is lit, so the change shows.
            const QImage face = placeholder({b.width, b.height}, QString::fromUtf8(b.label),
                                            lit ? QColor(0xff, 0xe9, 0xa8) : QColor(0xdd, 0xe6, 0xf2));
            const QString name =
                img + QString::fromLatin1(b.stem) + (lit ? QStringLiteral("_in") : QStringLiteral("_out"));
            course.writeBytes(name + QStringLiteral(".png"), samplecourse::toPng(face));
            if (b.jpeg)
                course.writeBytes(name + QStringLiteral(".jpg"), samplecourse::toJpeg(face));
        }
    }
    course.writeText(QStringLiteral("pf_blue/exerplay.htm"), QString::fromUtf8(kExerPlay));
}

const samplecourse::RegisterStep registration("skin_lists", &writeListSkin);

} // namespace
