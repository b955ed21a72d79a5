// The sample catalogue dat\tmdb\0000.dat: one subject, its chapters, knowledge points, questions, videos, a
// paper.
#include "samplecourse/generator.h"

namespace {

struct Chapter {
    int id;
    const char* name;
};
// The chapter ids become the zjid that kPoints and kVideos refer to.
constexpr Chapter kChapters[] = {{1, "基本操作"}, {2, "编辑与公式"}, {3, "数据与打印"}};

// Each knowledge point covers a run of question ids.
struct Point {
    int id;
    int chapter;
    // Written as the point's <require> value.
    int require;
    const char* desc;
    // firstTM..lastTM is inclusive. The six runs follow on one another without gaps, from 1001 to
    // 1255, so each question id gets exactly one <type:tm> line.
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

// Paper entry i gets question 1001 + (i - 1) * 6. With 40 entries the last is 1001 + 39 * 6 =
// 1235, which stays inside 1001..1255.
constexpr int kPaperQuestions = 40;

// The task of each question scripted so far, as the question lists show it.
struct Task {
    int id;
    const char* text;
};
// Ids missing from this list get the generic text from taskOf.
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
    {1082, "复制选中的单元格，拖动鼠标选定目标区域，再把内容粘贴到该区域。"},
    {1083, "复制选中的单元格，切换到另一个工作簿窗口，单击目标单元格后粘贴。"},
    {1084, "在选中的单元格处插入单元格，在“插入”对话框中选择第 1 个选项。"},
    {1085, "单击一个单元格，在该处插入单元格，在“插入”对话框中选择第 1 个选项。"},
    {1086, "在行号上拖动鼠标选定几行，然后在其上方插入行。"},
    {1087, "单击行号选中一行，然后在其上方插入一行。"},
    {1088, "单击列标选中一列，然后在其左侧插入一列。"},
    {1089, "清除选中单元格中的内容。"},
    {1090, "删除选中的单元格，在“删除”对话框中选择第 2 个选项。"},
    {1091, "单击一个单元格，按住“Ctrl”键再单击另一个单元格，然后删除这两个单元格。"},
    {1092, "剪切一个单元格，并把它粘贴到另一个单元格中。"},
    {1093, "选中一个单元格，用鼠标把它拖到另一个位置。"},
    {1094, "按住“Ctrl”键选中三行，把它们的行高设为 24。"},
    {1095, "把选中的行设为最适合的行高。"},
    {1096, "把一列设为最适合的列宽：用“格式”菜单，或双击列标右侧的边线。"},
    {1097, "复制选中的单元格，单击目标单元格，用选择性粘贴粘贴，并在对话框中勾选复选框。"},
    {1098,
     "复制选中的单元格，切换到另一张工作表，单击目标单元格，用选择性粘贴粘贴，并在对话框中勾选复选框。"},
    {1099, "复制选中的单元格，切换到另一张工作表，单击目标单元格，用选择性粘贴粘贴，并在对话框中选择第 1 "
           "列的第 3 个选项。"},
    {1100,
     "按住“Ctrl”键把另一张工作表加入选定，把选中的内容全部填充至同组工作表，再单击工作表标签查看结果。"},
    {1101, "为选中的单元格插入超链接，链接到 http://www.velmora.com。"},
    {1102, "选定区域 A1:A8（拖动鼠标或在名称框中输入），复制后切换到另一张工作表，粘贴到目标单元格。"},
    {1103, "选定区域 A1:G1（拖动鼠标或在名称框中输入），复制后粘贴到目标单元格。"},
};

// A linear scan in which the first row with the id wins. Any id that is not listed falls back to a
// numbered placeholder task.
QString taskOf(int id) {
    for (const Task& t : kTasks)
        if (t.id == id)
            return QString::fromUtf8(t.text);
    return QStringLiteral("示例题 %1 的操作要求。").arg(id);
}

// One record per line, in the order subject, chapters, points, questions, videos, paper. The lines
// are joined with '\n' and end with a final newline.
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
        // The difficulty is 1 + id % 3, which always falls in 1..3. For example, 1001 % 3 = 2
        // gives 3, and 1002 % 3 = 0 gives 1. The tmdesc value is the task, then <BR>, then a fixed
        // instruction. The two-string arg fills the lowest remaining markers, %5 and %6.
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
    // Each video goes to its chapter with its length exactly as listed. The fourth video's entry
    // is written even though its file is not.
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

// A namespace-scope object is constructed during static initialization and hands the step name
// "catalogue" and writeCatalogue to RegisterStep.
const samplecourse::RegisterStep registration("catalogue", &writeCatalogue);

} // namespace
