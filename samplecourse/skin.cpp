// The skin folder pf_blue: its pictures, style sheets and the static pages the program opens.
#include "samplecourse/generator.h"

namespace {

using samplecourse::placeholder;

struct Picture {
    const char* file;
    int width;
    int height;
    const char* label;
};

// Pictures loaded from pf_blue\img by the main window, the splash and the video player.
constexpr Picture kPictures[] = {
    {"bk_title.jpg", 1017, 47, "Velmora 标题栏"},
    {"btn_min_out.jpg", 30, 22, "_"},
    {"btn_min_in.jpg", 30, 22, "_"},
    {"btn_quit_out.jpg", 30, 22, "X"},
    {"btn_quit_in.jpg", 30, 22, "X"},
    {"bk_videoplay.jpg", 1017, 620, "视频播放 背景"},
    {"btn_prevsec_out.jpg", 80, 30, "上一节"},
    {"btn_prevsec_in.jpg", 80, 30, "上一节"},
    {"btn_nextsec_out.jpg", 80, 30, "下一节"},
    {"btn_nextsec_in.jpg", 80, 30, "下一节"},
    {"btn_turn_out.jpg", 80, 30, "跳转"},
    {"btn_turn_in.jpg", 80, 30, "跳转"},
    {"btn_play_out.jpg", 80, 30, "播放"},
    {"btn_play_in.jpg", 80, 30, "播放"},
    {"btn_pause_out.jpg", 80, 30, "暂停"},
    {"btn_pause_in.jpg", 80, 30, "暂停"},
    {"btn_stop_out.jpg", 80, 30, "停止"},
    {"btn_stop_in.jpg", 80, 30, "停止"},
    {"btn_return_out.jpg", 80, 30, "返回"},
    {"btn_return_in.jpg", 80, 30, "返回"},
};

struct StyleSheet {
    const char* file;
    const char* text;
};
constexpr StyleSheet kStyleSheets[] = {
    {"css.css", "body { font-family: 宋体; font-size: 12px; margin: 0; }\n"
                "a { color: #1f4e8c; }\n"},
    {"css_list.css", "body { font-family: 宋体; font-size: 12px; margin: 0; }\n"
                     "table { border-collapse: collapse; }\n"
                     "td, .thl { border: 1px solid #9db3d4; padding: 2px 4px; }\n"
                     ".thl { background: #dde6f2; font-weight: bold; }\n"
                     // The footer's boxes and buttons stay on one line inside the page's height.
                     "td.t2 { white-space: nowrap; }\n"},
    {"css_stat.css", "body { font-family: 宋体; font-size: 12px; margin: 0; }\n"
                     "table { border-collapse: collapse; }\n"
                     "td { border: 1px solid #9db3d4; padding: 2px 4px; }\n"},
};

struct Page {
    QString file;
    QString title;
    QString body;
};

// Static pages: a title and the elements the program's handlers look for.
std::vector<Page> pages() {
    std::vector<Page> out = {
        {"TestPlay.htm", "模拟考试", "<p>模拟考试</p>"},
        {"testplay.htm", "模拟考试", ""},
        {"TestLogin.htm", "考试登录",
         "<p>座位号 <input type=\"text\" id=\"seat\" name=\"seat\" value=\"12\"></p>\n"
         "<p>身份证号 <input type=\"text\" id=\"sfzid\" name=\"sfzid\" value=\"123456789012345678\"></p>\n"
         "<p><button id=\"Login\">登录</button> <button id=\"LoginCancel\">取消</button></p>"},
        {"TestProgress.htm", "正在准备考试", "<p>正在准备考试，请稍候……</p>"},
        {"czts.htm", "操作提示", "<p>操作提示</p>\n<p><button id=\"CZTSCancel\">关闭</button></p>"},
        {"help_ana.htm", "学习分析", "<p>学习分析</p>"},
        {"plan.htm", "学习计划", "<p>学习计划</p>"},
        {"stat.htm", "学习统计", "<p>学习统计</p>"},
        {"help_review.htm", "错题回顾 帮助", "<p>错题回顾 帮助</p>"},
        {"help_exam.htm", "模拟考试 帮助", "<p>模拟考试 帮助</p>"},
        {"help_exer.htm", "练习 帮助", "<p>练习 帮助</p>"},
        {"help_video.htm", "视频课程 帮助", "<p>视频课程 帮助</p>"},
    };
    for (int n = 1; n <= 6; ++n)
        out.push_back({QStringLiteral("help_%1.htm").arg(n), QStringLiteral("帮助 %1").arg(n),
                       QStringLiteral("<p>帮助 %1</p>").arg(n)});
    for (int n = 1; n <= 3; ++n) {
        out.push_back({QStringLiteral("ksjs_%1.htm").arg(n), QStringLiteral("考试介绍 %1").arg(n),
                       QStringLiteral("<p>考试介绍 %1</p>").arg(n)});
        out.push_back({QStringLiteral("ksdg_%1.htm").arg(n), QStringLiteral("考试大纲 %1").arg(n),
                       QStringLiteral("<p>考试大纲 %1</p>").arg(n)});
    }
    return out;
}

void writeSkin(samplecourse::Course& course) {
    for (const Picture& p : kPictures) {
        const QString file = QString::fromUtf8(p.file);
        // A button's _in picture (pointer over it, pressed) is lit, so the change is visible.
        const QColor background =
            file.contains(QLatin1String("_in.")) ? QColor(0xff, 0xe9, 0xa8) : QColor(0xdd, 0xe6, 0xf2);
        course.writeBytes(
            QStringLiteral("pf_blue/img/") + file,
            samplecourse::toJpeg(placeholder({p.width, p.height}, QString::fromUtf8(p.label), background)));
    }
    course.writeBytes(QStringLiteral("pf_blue/img/prepare.bmp"),
                      samplecourse::toBmp(placeholder({400, 250}, QStringLiteral("Velmora\n正在启动……"))));
    for (const StyleSheet& s : kStyleSheets)
        course.writeText(QStringLiteral("pf_blue/css/%1").arg(QString::fromUtf8(s.file)),
                         QString::fromUtf8(s.text));
    for (const Page& p : pages())
        course.writeText(
            QStringLiteral("pf_blue/") + p.file,
            QStringLiteral("<html>\n<head>\n"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
                           "<title>%1</title>\n"
                           "<style type=\"text/css\" media=\"all\">@import \"css/css.css\";</style>\n"
                           "</head>\n<body>\n%2\n</body>\n</html>\n")
                .arg(p.title, p.body));
}

const samplecourse::RegisterStep registration("skin", &writeSkin);

} // namespace
