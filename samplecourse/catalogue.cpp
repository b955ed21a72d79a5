// The sample catalogue dat\tmdb\0000.dat: one subject, its chapters, knowledge points, questions, videos, a
// paper.
#include "samplecourse/generator.h"

namespace {

struct Chapter {
    int id;
    const char* name;
};
constexpr Chapter kChapters[] = {{1, "基本操作"}, {2, "编辑与公式"}, {3, "数据与打印"}};

// Each knowledge point covers a run of question ids.
struct Point {
    int id;
    int chapter;
    int require;
    const char* desc;
    int firstTM;
    int lastTM;
};
constexpr Point kPoints[] = {
    {1, 1, 1, "启动、退出与界面", 1001, 1040}, {2, 1, 2, "单元格与格式", 1041, 1081},
    {3, 2, 2, "复制、填充与查找", 1082, 1128}, {4, 2, 3, "公式与函数", 1129, 1175},
    {5, 3, 3, "排序、筛选与图表", 1176, 1225}, {6, 3, 2, "页面设置与打印", 1226, 1255},
};

struct Video {
    int chapter;
    const char* file;
    int length;
    const char* desc;
};
// The files of the first three are written with the video folder; the fourth is missing on purpose.
constexpr Video kVideos[] = {{1, "lesson.1-1.avi", 3, "第一课 启动与退出"},
                             {1, "lesson.1-2.avi", 10, "第二课 单元格与格式"},
                             {2, "lesson.2-1.avi", 5, "第三课 公式入门"},
                             {2, "lesson.2-2.avi", 60, "第四课 函数（文件缺失）"}};

constexpr int kPaperQuestions = 40;

// The task of each question scripted so far, as the question lists show it.
struct Task {
    int id;
    const char* text;
};
constexpr Task kTasks[] = {
    {1001, "通过“开始”菜单或“运行”对话框启动 Orvane 2005。"},
    {1002, "通过“开始”菜单的“所有程序”启动 Orvane 2005。"},
    {1003, "选中桌面上的 Orvane 2005 图标，再打开它，启动 Orvane 2005。"},
    {1004, "退出 Orvane 2005。"},
    {1005, "用“视图”菜单或工具栏区域的快捷菜单，依次隐藏两个工具栏。"},
    {1006, "拖动工具栏左端的控制柄，把工具栏移到下面一行。"},
    {1007, "在“选项”对话框中清除一个选项，再重新选中它。"},
    {1008, "清除一个选项：用“选项”对话框，或用工作表右下角的复选框。"},
    {1009, "显示或隐藏任务窗格。"},
    {1010, "在任务窗格中切换到“剪贴画”页。"},
    {1011, "单击窗口左下角的指定位置。"},
    {1012, "新建一个空白工作簿。"},
    {1013, "通过任务窗格打开“模板”对话框，选用一个报表模板新建工作簿。"},
    {1014, "保存当前工作簿。"},
    {1015, "用“另存为”把当前工作簿保存到指定位置，文件名为“成绩表”。"},
    {1016, "把当前工作簿另存为模板，文件名为“学生成绩表”，保存类型为“Orvane 2005 模板文件(*.ort)”。"},
    {1017, "单击窗口中的指定位置。"},
    {1018, "观看全程演示，了解本题的操作过程。"},
    {1019, "关闭当前工作簿。"},
    {1020, "为当前工作簿设置打开权限密码和修改权限密码，均为 qmrt，然后保存工作簿。"},
    {1021, "打开一个设有密码的工作簿，密码为 qmrt。"},
    {1022, "在“选项”对话框的“常规与保存”选项卡中，用微调按钮把数值由 4 改为 5。"},
    {1023, "在“选项”对话框的“常规与保存”选项卡中，清除一个复选框。"},
    {1024, "设置一个选项：用“选项”对话框，或用工作表右下角的复选框。"},
    {1025, "在“选项”对话框中清除一个复选框。"},
    {1026, "在“选项”对话框中完成一项设置并确定，再次打开该对话框，清除一个复选框。"},
    {1027, "打开当前工作簿的“属性”对话框。"},
    {1028,
     "在工作簿“属性”对话框的“摘要”选项卡中，在上面的文本框中填写“成绩”，在下面的文本框中填写“班主任”。"},
    {1029, "打开帮助，在“搜索”选项卡中输入“插入单元格”，打开找到的帮助主题。"},
    {1030, "打开帮助，在“搜索”选项卡中输入“排序”，选中搜索结果并打开其帮助主题。"},
    {1031, "打开帮助，在目录中找到并单击指定的帮助主题。"},
    {1032, "单击工作表标签切换到 Sheet2，再选定单元格 D4。"},
    {1033, "选定单元格 E5。"},
    {1034, "同时选定第 2 行、第 4 行和第 6 行。"},
    {1035, "先单击单元格 B3，再按住 Shift 键单击 F8，选定区域 B3:F8。"},
    {1036, "用鼠标拖动，选定单元格区域 A2:E5。"},
    {1037, "在名称框中输入“a1:a6，c2:d5”（两个区域之间用中文逗号隔开），同时选定这两个区域。"},
    {1038, "选定区域 B2:C6，再按住 Ctrl 键拖动鼠标，加选区域 D4:G6。"},
    {1039, "在 Sheet1 中选定区域 B2:D6，再切换到 Sheet2，选定区域 C2:F6。"},
    {1040, "选定整张工作表。"},
    {1041, "在单元格 B2 中输入文本“Orvane”。"},
    {1042, "同时选定单元格 B3、C6 和 F4，一次在这三个单元格中都输入“Orvane2005”。"},
    {1043, "在单元格 A1 中以文本形式输入数字 0802（输入“'0802”）。"},
    {1044, "在当前单元格中输入负数 -88。"},
    {1045, "在工作表 Sheet2 的单元格 B2 中输入百分数 80%。"},
    {1046, "在单元格 D4 中输入带分数 2 3/5（整数 2 与分数 3/5 之间有一个空格）。"},
    {1047, "在当前单元格中输入分数 1/3（输入“0 1/3”，0 与 1/3 之间有一个空格）。"},
    {1048, "在单元格 B4 中输入日期 2011 年 8 月 2 日（用名称框时输入小写的 b4）。"},
    {1049, "在当前单元格中输入时间 8:30。"},
    {1050, "先把单元格 C3 的数字格式设置为“文本”，再在其中输入 2011。"},
    {1051, "在单元格 A1 中输入“Velmora，我轻松”，设置该单元格自动换行，再把第 1 行调整为最适合的行高。"},
    {1052, "打开“单元格格式”对话框（用“格式”菜单、单元格的快捷菜单或 "
           "Ctrl+1），在“字体”选项卡中完成三项设置并确定。"},
    {1053, "选中指定的单元格，打开“单元格格式”对话框，完成两项设置并确定。"},
    {1054, "打开“单元格格式”对话框，完成一项设置，把数值框设为 1，勾选复选框并确定。"},
    {1055, "打开“单元格格式”对话框，完成一项设置并确定。"},
    {1056, "单击格式工具栏上的第 10 个按钮（format_10），为选中的单元格设置格式。"},
    {1057, "打开“单元格格式”对话框，完成一项设置，把数值框设为 0 并确定。"},
    {1058, "用“格式”菜单打开“单元格格式”对话框，在“图案”选项卡中完成三项设置并确定。"},
    {1059, "选中指定的单元格，再从格式工具栏的两个颜色列表（按钮 16 和 17）中各选一种指定的颜色。"},
    {1060, "打开“单元格格式”对话框，在“对齐”选项卡中把水平对齐设为“居中”、垂直对齐设为“靠上”，然后确定。"},
    {1061, "单击格式工具栏上的第 7 个按钮（format_07），为选中的单元格设置格式。"},
    {1062, "单击格式工具栏上的第 9 "
           "个按钮（format_09），在编辑框中输入“计算机科学与应用”并单击“输入”按钮，再单击同一个工具栏按钮。"},
    {1063, "单击格式工具栏上的第 9 个按钮（format_09），为选中的单元格设置格式。"},
    {1064, "单击格式工具栏上的第 9 个按钮（format_09），为选中的单元格设置格式。"},
    {1065, "打开“单元格格式”对话框，把水平对齐设为“跨列居中”，然后确定。"},
    {1066, "打开“单元格格式”对话框，完成三项边框设置并单击“外边框”，确定后单击工作表。"},
    {1067, "从格式工具栏按钮 15 的下拉网格中选择第一项（format_15_0101），然后单击工作表。"},
    {1068, "打开“单元格格式”对话框，在“图案”选项卡中完成五项设置并确定，然后单击工作表。"},
    {1069, "打开“单元格格式”对话框，在“图案”选项卡中选择一种颜色并确定，然后单击工作表。"},
    {1070, "为选定区域设置条件格式：条件 1 为“大于或等于”80，条件 2 为“小于”60，并为两个条件分别设置格式。"},
    {1071, "打开“条件格式”对话框，删除已设置的条件格式。"},
    {1072,
     "选中指定区域，为它设置条件格式：运算符选“大于或等于”，条件值输入“D10>=90”，并设置满足条件时的格式。"},
    {1073, "新建一个名为“字体”的样式，并在“单元格格式”对话框的“字体”选项卡中修改它的格式。"},
    {1074, "新建一个名为“格式”的样式，并在“单元格格式”对话框的“对齐”和“图案”选项卡中修改它的格式。"},
    {1075, "为选定区域应用样式“格式”。"},
    {1076, "为选定区域应用样式“字体”。"},
    {1077, "用常用工具栏上的“格式刷”把选定单元格的格式复制到指定区域。"},
    {1078, "双击“格式刷”按钮将其锁定，把格式依次复制到两个区域。"},
    {1079, "拖动行号选中指定的行，然后用“格式”菜单或快捷菜单把这些行隐藏。"},
    {1080, "用“格式”菜单取消隐藏选定区域中的行。"},
    {1081, "按住 Ctrl 键单击列标，选中三列，然后用“格式”菜单或快捷菜单把这些列隐藏。"},
};

QString taskOf(int id) {
    for (const Task& t : kTasks)
        if (t.id == id)
            return QString::fromUtf8(t.text);
    return QStringLiteral("示例题 %1 的操作要求。").arg(id);
}

void writeCatalogue(samplecourse::Course& course) {
    QStringList lines;
    lines << QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>");
    for (const Chapter& c : kChapters)
        lines
            << QStringLiteral("<type:zj><kmid:1><zjid:%1><name:%2>").arg(c.id).arg(QString::fromUtf8(c.name));
    for (const Point& p : kPoints)
        lines << QStringLiteral("<type:zsd><kmid:1><zjid:%1><id:%2><require:%3><desc:%4>")
                     .arg(p.chapter)
                     .arg(p.id)
                     .arg(p.require)
                     .arg(QString::fromUtf8(p.desc));
    // The loader keeps a question only when its "disabled" tag is non-zero (the tag reads backwards),
    // so every question carries <disabled:1>.
    for (const Point& p : kPoints) {
        for (int id = p.firstTM; id <= p.lastTM; ++id)
            lines << QStringLiteral(
                         "<type:tm><tmid:%1><kmid:1><zjid:%2><zsdid:%3><diff:%4><disabled:1><jifen:1>"
                         "<zsddesc:%5><tmdesc:%6<BR>请按提示完成操作。>")
                         .arg(id)
                         .arg(p.chapter)
                         .arg(p.id)
                         .arg(1 + id % 3)
                         .arg(QString::fromUtf8(p.desc), taskOf(id));
    }
    for (const Video& v : kVideos)
        lines << QStringLiteral("<type:video><kmid:1><zjid:%1><filename:%2><length:%3><jifen:1><desc:%4>")
                     .arg(v.chapter)
                     .arg(QString::fromUtf8(v.file))
                     .arg(v.length)
                     .arg(QString::fromUtf8(v.desc));
    // One paper spread over the whole question range, in the form the paper export writes.
    for (int i = 1; i <= kPaperQuestions; ++i)
        lines << QStringLiteral("<type:test><kmid:1><testid:1><tmindex:%1 ><tmid:%2><jifen:1>")
                     .arg(i)
                     .arg(1001 + (i - 1) * 6);
    course.writeText(QStringLiteral("dat/tmdb/0000.dat"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

const samplecourse::RegisterStep registration("catalogue", &writeCatalogue);

} // namespace
