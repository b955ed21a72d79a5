// The skin pictures of the home strip and the left pane: navigation buttons (JPEG and PNG), the random
// paper button and the backgrounds.
#include "samplecourse/generator.h"
#include "samplecourse/simuipictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {

struct NavButton {
    const char* stem;
    const char16_t* label;
};

// The home strip's buttons, as its page names their pictures.
constexpr NavButton kHomeButtons[] = {
    {"btn_video", u"我要听讲"},  {"btn_exer", u"我要练习"}, {"btn_test", u"我要考试"},
    {"btn_review", u"我要复习"}, {"btn_ana", u"我要分析"},  {"btn_update", u"我要升级"},
    {"btn_help", u"我要帮助"},
};

// A button face: rounded, with its text; the "_in" face (pointer over it) is lit.
QImage buttonFace(QSize size, const QString& label, bool lit) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, lit ? QColor(0xff, 0xf1, 0xc4) : QColor(0xf4, 0xf8, 0xff));
    fill.setColorAt(1, lit ? QColor(0xff, 0xc8, 0x5a) : QColor(0xb9, 0xcf, 0xef));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0x1d, 0x4f, 0x9a), 1));
    p.drawRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPixelSize(size.height() * 55 / 100);
    p.setFont(font);
    p.setPen(QColor(0x10, 0x2a, 0x55));
    p.drawText(image.rect(), Qt::AlignCenter, label);
    p.end();
    return image;
}

// A background with a soft vertical gradient and nothing written on it: pages show through it.
QImage background(QSize size, QColor top, QColor bottom) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(image.rect(), fill);
    p.end();
    return image;
}

// The home strip's background: under the row of buttons, where no page is open yet, it welcomes the
// learner and says where each button leads. The panel keeps to the part a 600-pixel window shows.
QImage homeBackground() {
    QImage image = background({1017, 688}, QColor(0x2a, 0x6f, 0xc9), QColor(0x0d, 0x3b, 0x7a));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect panel(188, 96, 640, 380);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.setPen(Qt::white);
    p.setFont(samplecourse::uiFont(32, true));
    p.drawText(QRect(panel.left(), panel.top() + 24, panel.width(), 44), Qt::AlignCenter,
               QStringLiteral("Velmora 学习中心"));
    p.setFont(samplecourse::uiFont(17));
    p.setPen(QColor(0xdd, 0xe9, 0xfb));
    p.drawText(QRect(panel.left(), panel.top() + 74, panel.width(), 26), Qt::AlignCenter,
               QStringLiteral("Orvane 2005 电子表格 · 操作练习与模拟考试"));
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(panel.left() + 60, panel.top() + 116, panel.right() - 60, panel.top() + 116);
    const struct {
        const char16_t* button;
        const char16_t* what;
    } rows[] = {
        {u"我要听讲", u"看视频课程，了解每一类操作"},  {u"我要练习", u"按章节做题，红框和提示带你一步步完成"},
        {u"我要考试", u"做 40 题、50 分钟的模拟试卷"}, {u"我要复习", u"重做还没有掌握的题目"},
        {u"我要分析", u"查看学习进度和用时"},
    };
    int y = panel.top() + 134;
    for (const auto& r : rows) {
        const QRect tag(panel.left() + 90, y, 110, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf4, 0xf8, 0xff));
        p.drawRoundedRect(QRectF(tag), 6, 6);
        p.setPen(QColor(0x10, 0x2a, 0x55));
        p.setFont(samplecourse::uiFont(15, true));
        p.drawText(tag, Qt::AlignCenter, QString::fromUtf16(r.button));
        p.setPen(Qt::white);
        p.setFont(samplecourse::uiFont(16));
        p.drawText(QRect(tag.right() + 20, y, panel.right() - tag.right() - 40, 30),
                   Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf16(r.what));
        y += 40;
    }
    p.setFont(samplecourse::uiFont(14));
    p.setPen(QColor(0xdd, 0xe9, 0xfb));
    p.drawText(QRect(panel.left(), panel.bottom() - 40, panel.width(), 24), Qt::AlignCenter,
               QStringLiteral("单击上方的按钮开始学习；第一次使用，请先看“我要帮助”。"));
    p.end();
    return image;
}

void writeNavigationPictures(samplecourse::Course& course) {
    const QString img = QStringLiteral("pf_blue/img/");
    for (const NavButton& b : kHomeButtons) {
        const QString stem = QString::fromLatin1(b.stem);
        const QString label = QString::fromUtf16(b.label);
        for (bool lit : {false, true}) {
            const QImage face = buttonFace({100, 26}, label, lit);
            const QString name = img + stem + (lit ? QStringLiteral("_in") : QStringLiteral("_out"));
            // The JPEG variant has no transparency: its corners take the strip's colour.
            QImage opaque(face.size(), QImage::Format_RGB32);
            opaque.fill(QColor(0x1b, 0x5c, 0xb0));
            QPainter(&opaque).drawImage(0, 0, face);
            course.writeBytes(name + QStringLiteral(".jpg"), samplecourse::toJpeg(opaque));
            course.writeBytes(name + QStringLiteral(".png"), samplecourse::toPng(face));
        }
    }
    for (bool lit : {false, true})
        course.writeBytes(
            img + (lit ? QStringLiteral("btn_random_in.png") : QStringLiteral("btn_random_out.png")),
            samplecourse::toPng(buttonFace({140, 36}, QStringLiteral("随机组卷"), lit)));

    course.writeBytes(img + QStringLiteral("bg.jpg"), samplecourse::toJpeg(homeBackground()));
    // The exam's question grid page lies on this picture; its coloured buttons stay readable on it.
    course.writeBytes(
        img + QStringLiteral("bg_bottom.jpg"),
        samplecourse::toJpeg(background({300, 167}, QColor(0xf5, 0xf9, 0xff), QColor(0xdd, 0xe6, 0xf2))));
    course.writeBytes(
        img + QStringLiteral("main_left.png"),
        samplecourse::toPng(background({248, 562}, QColor(0xf5, 0xf9, 0xff), QColor(0xcf, 0xdf, 0xf4))));
    course.writeBytes(
        img + QStringLiteral("test_left.jpg"),
        samplecourse::toJpeg(background({248, 562}, QColor(0xf5, 0xf9, 0xff), QColor(0xb6, 0xcd, 0xee))));
}

const samplecourse::RegisterStep registration("skin_navigation", &writeNavigationPictures);

} // namespace
