// The skin folder pf_blue: its pictures, style sheets and the static pages the program opens.
#include "samplecourse/generator.h"
#include "samplecourse/simuipictures.h"

#include <QFont>
#include <QPainter>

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
    {"bk_title.jpg", 1017, 47, "Velmora 学习中心"},
    {"btn_min_out.jpg", 30, 22, "_"},
    {"btn_min_in.jpg", 30, 22, "_"},
    {"btn_quit_out.jpg", 30, 22, "X"},
    {"btn_quit_in.jpg", 30, 22, "X"},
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

// The usual Chinese fonts in turn, named by every style sheet: the pages take the first the machine has,
// under any locale, rather than the locale's default for a font it does not know (宋体 on Linux).
// The top of the exam's stage (TestPlay.htm). The title strip's picture ends in it: full screen, the
// main window leaves the strip's lowest five rows on the screen, over the stage, which they then continue.
// The band starts on a row of the picture's 8 x 8 blocks, so JPEG keeps its colour to the last row.
#define VELMORA_STAGE_TOP "#2a6fc9"
constexpr int kTitleBandTop = 40;

#define VELMORA_FONT_STACK                                                                                   \
    "宋体, SimSun, \"WenQuanYi Zen Hei\", \"Noto Sans CJK SC\", \"Droid Sans Fallback\", sans-serif"

struct StyleSheet {
    const char* file;
    const char* text;
};
constexpr StyleSheet kStyleSheets[] = {
    {"css.css", "body { font-family: " VELMORA_FONT_STACK "; font-size: 12px; margin: 0; }\n"
                "a { color: #1f4e8c; }\n"
                // The home strip's footer line keeps to the strip's bottom edge, below the pages shown
                // over the strip, whatever height the lines above it take in the learner's fonts.
                // The strip shows 29 pixels of it under the pages: one line in a row of a set height,
                // which a font with tall lines (Noto CJK's are 1.45 em) cannot raise into the page above.
                "table[height=\"32px\"] { position: fixed; left: 0; bottom: 0; height: 26px; "
                "border-spacing: 0; }\n"
                "table[height=\"32px\"] tr, table[height=\"32px\"] td { height: 26px; padding: 0 4px; "
                "white-space: nowrap; line-height: 20px; }\n"
                // The static pages: line heights in ems, so that their layout follows the size, not the
                // metrics of whichever font the machine has.
                ".doc, .card, .tips, .examline { font-size: 13px; line-height: 1.6; color: #17325c; }\n"
                ".doc { padding: 12px 20px; }\n"
                ".doc h3, .tips h3 { margin: 0 0 10px; padding: 5px 10px; font-size: 16px; line-height: 1.4; "
                "color: #ffffff; background: #1b5cb0; border-radius: 4px; }\n"
                ".doc p, .doc li { margin: 6px 0; }\n"
                ".doc b { color: #1f4e8c; }\n"
                ".stage { position: fixed; left: 0; top: 0; right: 0; bottom: 0; "
                "background: linear-gradient(" VELMORA_STAGE_TOP ", #0d3b7a); }\n"
                ".card { position: relative; width: 460px; margin: 90px auto 0; padding: 14px 24px; "
                "background: #f5f9ff; border: 1px solid #9db3d4; border-radius: 8px; }\n"
                ".card h2 { margin: 0 0 8px; font-size: 18px; line-height: 1.4; color: #1b5cb0; }\n"
                ".form th { padding: 4px 8px; text-align: right; font-weight: normal; }\n"
                ".form td { padding: 4px; }\n"
                ".form input { font: inherit; padding: 1px 3px; }\n"
                // Wide enough for every digit in whichever font the locale gives the page: a box
                // measured by its "size" takes the font's average character, narrower than a digit in
                // some.
                ".form input#sfzid { width: 20ch; }\n"
                ".note { color: #5a6f8f; }\n"
                ".buttons { text-align: center; }\n"
                ".card button, .tips button { min-width: 72px; margin: 0 6px; padding: 3px 12px; "
                "font: inherit; color: #102a55; background: linear-gradient(#f4f8ff, #b9cfef); "
                "border: 1px solid #1d4f9a; border-radius: 4px; }\n"
                ".tips { padding: 8px 12px; font-size: 12px; line-height: 1.5; }\n"
                ".tips ul { margin: 0; padding-left: 18px; }\n"
                ".tips li { margin: 0 0 4px; }\n"
                ".examline { position: fixed; right: 0; bottom: 0; padding: 6px 14px; color: #ffffff; "
                "background: #0d3b7a; }\n"},
    {"css_list.css", "body { font-family: " VELMORA_FONT_STACK "; font-size: 12px; margin: 0; }\n"
                     "table { border-collapse: collapse; }\n"
                     "td, .thl { border: 1px solid #9db3d4; padding: 2px 4px; }\n"
                     ".thl { background: #dde6f2; font-weight: bold; }\n"
                     // The footer's boxes and buttons stay on one line inside the page's height.
                     "td.t2 { white-space: nowrap; }\n"},
    {"css_stat.css", "body { font-family: " VELMORA_FONT_STACK "; font-size: 12px; margin: 0; }\n"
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
        // Behind the full-screen layout (an exam, or a review started from its result): the question
        // and its panel cover the rest of the screen; the line stands at the bottom right, beside them
        // on any screen wider than the question.
        {"TestPlay.htm", "模拟考试",
         "<div class=\"stage\"></div><div class=\"examline\">Velmora 学习中心 · Orvane 2005 "
         "模拟考试：按题目要求在左侧的画面上操作</div>"},
        // Under the exam's question, which covers it whole.
        {"testplay.htm", "模拟考试", ""},
        {"TestLogin.htm", "考生登录",
         "<div class=\"stage\"><div class=\"card\">\n<h2>模拟考试 · 考生登录</h2>\n"
         "<p>请核对座位号和身份证号，然后单击“登录”。登录后两秒钟开始考试：共 40 题，限时 50 分钟。</p>\n"
         "<table class=\"form\">\n"
         "<tr><th><label for=\"seat\">座位号</label></th><td><input type=\"text\" id=\"seat\" "
         "name=\"seat\" value=\"12\" maxlength=\"2\" size=\"4\"></td><td class=\"note\">两位</td></tr>\n"
         "<tr><th><label for=\"sfzid\">身份证号</label></th><td><input type=\"text\" id=\"sfzid\" "
         "name=\"sfzid\" value=\"123456789012345678\" maxlength=\"18\" size=\"20\"></td>"
         "<td class=\"note\">15 位或 18 位</td></tr>\n"
         "</table>\n"
         "<p class=\"buttons\"><button id=\"Login\">登录</button> <button "
         "id=\"LoginCancel\">取消</button></p>\n"
         "<p class=\"note\">在考试列表中勾选“快速考试”，以后开考就不再经过本页。</p>\n</div></div>"},
        {"TestProgress.htm", "正在准备考试",
         "<div class=\"stage\"><div class=\"card\">\n<h2>正在准备考试</h2>\n<p>请稍候，考试马上开始……</p>\n"
         "<p>考试共 40 题，限时 50 分钟。考试面板显示本题的要求和剩余时间，用“上一题”“下一题”"
         "“选题”换题，全部做完单击“结束考试”交卷。</p>\n</div></div>"},
        {"czts.htm", "操作提示",
         "<div class=\"tips\">\n<h3>操作提示</h3>\n<ul>\n"
         "<li>按考试面板中的要求，在题目画面上像在真实软件中一样操作：单击菜单和按钮、拖动鼠标、"
         "输入文字。</li>\n"
         "<li>右键单击单元格、工作表标签或工具栏，打开快捷菜单。</li>\n"
         "<li>输入后按“Enter”键确认；对话框中的设置做完后单击“确定”。</li>\n"
         "<li>做乱了：单击“重做本题”从头再做。没把握：单击“标识本题”，以后用“选题”找回它。</li>\n"
         "<li>“选题”列出全部 40 题：灰色是没看过的，绿色是看过的，红色是标识过的。</li>\n"
         "<li>全部做完，单击“结束考试”交卷。</li>\n"
         "<li>想在考试中看到每一步的做法：开考前在考试列表中勾选“考试时可以看答案”。</li>\n"
         "</ul>\n<p class=\"buttons\"><button id=\"CZTSCancel\">关闭</button></p>\n</div>"},
        {"help_ana.htm", "学习分析",
         "<div class=\"doc\">\n<h3>学习分析</h3>\n"
         "<p>学习分析根据你的学习记录统计学得怎么样。单击左侧的一种分析，这里就显示它的报告；"
         "每次单击都重新统计。</p>\n"
         "<ul>\n<li><b>进度分析</b>：按章节列出题目的掌握情况：已掌握、做完过、做错或没有做完、还没有做的"
         "各有多少，哪一章还要多练一目了然。</li>\n"
         "<li><b>用时统计</b>：按章节列出听课、练习和考试各用了多少时间，以及总计。</li>\n"
         "<li><b>活动记录</b>：逐条列出每次听课、练习和考试的开始时间、结束时间和用时。</li>\n</ul>\n"
         "<p>要提高进度，可以在主页单击“我要复习”，重做还没有掌握的题目。</p>\n</div>"},
        {"plan.htm", "学习计划",
         "<div class=\"doc\">\n<h3>学习计划</h3>\n<ol>\n"
         "<li>先单击“我要听讲”，按章节看视频课程，了解每一类操作。</li>\n"
         "<li>再单击“我要练习”，按章节做题；不会时单击“提示”或“全程演示”。</li>\n"
         "<li>每学完一章，单击“我要复习”，把还没有掌握的题目重做一遍。</li>\n"
         "<li>最后单击“我要考试”做模拟试卷，看看能得多少分。</li>\n</ol>\n</div>"},
        {"stat.htm", "学习统计",
         "<div class=\"doc\">\n<h3>学习统计</h3>\n"
         "<p>你的学习情况按章节统计在“我要分析”中：进度分析、用时统计和活动记录。"
         "在主页单击“我要分析”，再单击左侧的一种分析查看。</p>\n</div>"},
        {"help_review.htm", "错题回顾",
         "<h3>错题回顾</h3>\n"
         "<p>列表中是还没有掌握的题目：红叉表示做错或没有做完，橙色半勾表示做完过但还没有掌握。</p>\n"
         "<p>单击一行选中一道题，或在下方的框中填写从第几题开始，再单击“开始”按钮，就从这道题开始重做。"
         "做对的题目掌握后会从列表中去掉。</p>"},
        {"help_exam.htm", "模拟考试",
         "<h3>模拟考试</h3>\n"
         "<p>列表中是可以参加的试卷，以及每份试卷上次考试的成绩、日期和用时。</p>\n"
         "<p>单击一份试卷，或在下方填写从第几套试卷开始，再单击“开始”按钮。每份试卷 40 题，限时 50 "
         "分钟，每题 2.5 分。</p>\n"
         "<p><b>快速考试</b>：勾选后单击“开始”就直接开考；不勾选时先打开考生登录页，核对座位号和身份证号后"
         "再开考，和正式考试一样。</p>\n"
         "<p><b>考试时可以看答案</b>：勾选后，考试面板的“操作提示”按钮显示本题每一步的做法；不勾选时它只显示"
         "一般的操作提示。</p>\n"
         "<p><b>随机组卷</b>：单击左侧的“随机组卷”按钮，程序从题库中随机抽出 40 题组成一份新试卷，"
         "加到列表的最后，选中它就可以开考。</p>\n"
         "<p>交卷后显示成绩和每道题的对错，单击“练习错题”可以直接练习没有做对的题目。</p>"},
        {"help_exer.htm", "练习",
         "<h3>练习</h3>\n"
         "<p>左侧选择章节，右侧列出该章节的题目和每道题的状态：绿勾表示已掌握，橙色半勾表示做完过，"
         "红叉表示做错或没有做完。</p>\n"
         "<p>单击一道题，或在下方填写从第几题开始，再单击“开始”按钮；单击“使用说明”打开本页。</p>\n"
         "<p>练习时，按题目要求在左边的画面上操作；红框标出要操作的位置。单击“提示”显示本步的做法，"
         "单击“全程演示”观看整道题的操作过程，单击“重做”从头再做。</p>"},
        {"help_video.htm", "视频课程",
         "<h3>视频课程</h3>\n"
         "<p>左侧选择章节，右侧列出该章节的视频和每节的观看情况。</p>\n"
         "<p>单击一节视频，或在下方填写从第几节开始，再单击“开始”按钮。播放时右侧可以暂停、停止、"
         "切换到上一节或下一节，也可以拖动进度条和音量条；勾选“自动播放下一节”后，一节放完会接着放下一节。</"
         "p>"},
        {"help_1.htm", "软件说明",
         "<h3>软件说明</h3>\n"
         "<p>Velmora 学习中心用模拟的操作画面教你使用电子表格软件：每道题给出一项任务，"
         "你在画面上像在真实软件中一样单击菜单、按钮和单元格，或输入内容来完成它。</p>\n"
         "<p>主页上方的按钮通向各个部分：“我要听讲”看视频课程，“我要练习”按章节做题，“我要考试”做模拟试卷，"
         "“我要复习”重做还没有掌握的题目，“我要分析”查看学习进度和用时，“我要帮助”打开这些说明。</p>"},
        {"help_2.htm", "考试简介",
         "<h3>考试简介</h3>\n"
         "<p>模拟考试的每份试卷由 40 道操作题组成，题目与练习中的题型相同，但不给出操作提示"
         "（除非开考前勾选了“考试时可以看答案”）。</p>\n"
         "<p>交卷后显示成绩和每道题的对错。</p>"},
        {"help_3.htm", "考试大纲",
         "<h3>考试大纲</h3>\n"
         "<p>题目覆盖电子表格软件的常用操作：</p>\n"
         "<ul><li>启动和退出程序，工作簿的新建、打开、保存和保护；</li>"
         "<li>单元格的选定、输入、复制、移动、查找和替换；</li>"
         "<li>单元格格式、条件格式、样式，行、列和工作表的操作；</li>"
         "<li>公式和函数；</li>"
         "<li>排序、筛选、分类汇总和合并计算；</li>"
         "<li>图表；</li>"
         "<li>页面设置和打印。</li></ul>"},
        {"help_4.htm", "常见问题",
         "<h3>常见问题</h3>\n"
         "<p><b>不知道下一步做什么？</b>单击“提示”，提示窗口列出这一步的所有做法，红框标出要操作的位置。</"
         "p>\n"
         "<p><b>操作了却没有反应？</b>只有题目要求的操作才会被接受。请对照提示，在红框内操作。</p>\n"
         "<p><b>想从头再做？</b>单击“重做”。</p>"},
        {"help_5.htm", "使用说明",
         "<h3>使用说明</h3>\n"
         "<p>1. 在主页单击“我要练习”，在左侧选择章节，在右侧选择题目，单击“开始”按钮。</p>\n"
         "<p>2. "
         "阅读右侧的题目要求，在左侧画面上操作。每完成一步，画面进入下一步；全部完成时显示“本题已完成”。</"
         "p>\n"
         "<p>3. 用“上一题”“下一题”换题，用“停止练习”回到题目列表。你的练习记录会自动保存。</p>"},
        {"help_6.htm", "用户协议",
         "<h3>用户协议</h3>\n"
         "<p>"
         "本软件及其课程内容仅供购买单位和个人学习使用。未经许可，不得复制、出租或通过网络传播本软件和课程内"
         "容。</p>"},
    };
    // The exam's introduction and syllabus, a page per part.
    const char* const intro[][2] = {
        {"考试形式",
         "<p>考试在计算机上进行，每份试卷 40 道操作题，限时 50 分钟。每道题给出一项任务，在模拟的软件画面上"
         "用鼠标和键盘完成它。</p>"},
        {"评分办法",
         "<p>每道题 2.5 分，满分 100 分。一道题的每一步都按要求做完才得分；只做了一部分不得分。</p>"},
        {"考试过程",
         "<p>登录后开考；考试面板显示题目要求和剩余时间，可以换题、重做、标识题目；时间到或交卷后显示成绩。"
         "</p>"},
    };
    const char* const syllabus[][2] = {
        {"基本操作",
         "<p>启动和退出程序，窗口、菜单和工具栏的使用，工作簿的新建、打开、保存和保护；单元格的选定和输入，"
         "单元格格式。</p>"},
        {"编辑与公式",
         "<p>复制、移动、填充、查找和替换，行、列和工作表的操作，公式和常用函数，自动求和。</p>"},
        {"数据与打印", "<p>排序、筛选、分类汇总和合并计算，图表的建立和修改，页面设置、分页和打印。</p>"},
    };
    for (int n = 1; n <= 3; ++n) {
        const QString introTitle = QString::fromUtf8(intro[n - 1][0]);
        out.push_back({QStringLiteral("ksjs_%1.htm").arg(n), introTitle,
                       QStringLiteral("<div class=\"doc\">\n<h3>考试介绍：%1</h3>\n%2\n</div>")
                           .arg(introTitle, QString::fromUtf8(intro[n - 1][1]))});
        const QString part = QString::fromUtf8(syllabus[n - 1][0]);
        out.push_back({QStringLiteral("ksdg_%1.htm").arg(n), part,
                       QStringLiteral("<div class=\"doc\">\n<h3>考试大纲：第 %1 章 %2</h3>\n%3\n</div>")
                           .arg(n)
                           .arg(part, QString::fromUtf8(syllabus[n - 1][1]))});
    }
    return out;
}

// The video player's background: the video area at the top left and, in the column on the right, the
// captions of the player's boxes, check box and sliders beside the places the player puts them.
QImage videoPlayBackground() {
    QImage image(1017, 620, QImage::Format_RGB32);
    image.fill(QColor(16, 84, 157));
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 800, 600), Qt::black);
    p.setFont(samplecourse::uiFont(13));
    p.setPen(Qt::white);
    struct Caption {
        QRect at;
        const char* text;
        int align;
    };
    const Caption captions[] = {
        {QRect(812, 13, 45, 21), "第", Qt::AlignRight},
        {QRect(884, 13, 39, 21), "节，共", Qt::AlignLeft},
        {QRect(950, 13, 40, 21), "节", Qt::AlignLeft},
        {QRect(810, 36, 180, 16), "本节内容：", Qt::AlignLeft},
        {QRect(908, 310, 39, 21), "到第", Qt::AlignRight},
        {QRect(979, 310, 30, 21), "节", Qt::AlignLeft},
        {QRect(856, 357, 150, 19), "自动播放下一节", Qt::AlignLeft},
        {QRect(826, 378, 150, 16), "播放进度：", Qt::AlignLeft},
        {QRect(826, 556, 60, 22), "音量：", Qt::AlignLeft},
    };
    for (const Caption& c : captions)
        p.drawText(c.at, c.align | Qt::AlignVCenter, QString::fromUtf8(c.text));
    return image;
}

void writeSkin(samplecourse::Course& course) {
    for (const Picture& p : kPictures) {
        const QString file = QString::fromUtf8(p.file);
        // A button's _in picture (pointer over it, pressed) is lit, so the change is visible.
        const QColor background =
            file.contains(QLatin1String("_in.")) ? QColor(0xff, 0xe9, 0xa8) : QColor(0xdd, 0xe6, 0xf2);
        QImage image = placeholder({p.width, p.height}, QString::fromUtf8(p.label), background);
        if (file == QLatin1String("bk_title.jpg")) {
            QPainter painter(&image);
            painter.fillRect(QRect(0, kTitleBandTop, p.width, p.height - kTitleBandTop),
                             QColor(QStringLiteral(VELMORA_STAGE_TOP)));
        }
        course.writeBytes(QStringLiteral("pf_blue/img/") + file, samplecourse::toJpeg(image));
    }
    course.writeBytes(QStringLiteral("pf_blue/img/bk_videoplay.jpg"),
                      samplecourse::toJpeg(videoPlayBackground()));
    course.writeBytes(QStringLiteral("pf_blue/img/prepare.bmp"),
                      samplecourse::toBmp(placeholder({400, 250}, QStringLiteral("Velmora\n正在启动……"))));
    for (const StyleSheet& s : kStyleSheets)
        course.writeText(QStringLiteral("pf_blue/css/%1").arg(QString::fromUtf8(s.file)),
                         QString::fromUtf8(s.text));
    for (Page p : pages()) {
        // A help text without a frame of its own gets the course's document look.
        if (p.body.startsWith(QStringLiteral("<h3>")))
            p.body = QStringLiteral("<div class=\"doc\">\n") + p.body + QStringLiteral("\n</div>");
        course.writeText(
            QStringLiteral("pf_blue/") + p.file,
            QStringLiteral("<html>\n<head>\n"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
                           "<title>%1</title>\n"
                           "<style type=\"text/css\" media=\"all\">@import \"css/css.css\";</style>\n"
                           "</head>\n<body>\n%2\n</body>\n</html>\n")
                .arg(p.title, p.body));
    }
}

const samplecourse::RegisterStep registration("skin", &writeSkin);

} // namespace
