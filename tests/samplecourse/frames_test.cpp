// What the sample questions' frames show: every name a step or hint quotes is on the frame it speaks of,
// no frame writes a picture's resource name, every dialog frame shows its body with a caption for each box
// the question creates there, the task pane, the sort dialog's labels, the border tab's line styles and
// the filter arrow stand where the questions take them, and the step note hides none of them.
#include "app/globals.h"
#include "app/records.h"
#include "res/popupmenus.h"
#include "samplecourse/caption_table.h"
#include "samplecourse/frame_backgrounds.h"
#include "samplecourse/frame_contents.h"
#include "samplecourse/place_names.h"
#include "samplecourse/playtable.h"
#include "samplecourse/question_archives.h"
#include "samplecourse/question_table.h"
#include "samplecourse/simuipictures.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

namespace {

QString sourceText(const char* rel) {
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/") + QLatin1String(rel));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The generated frames of every question with the texts each one was written with.
struct DrawnQuestion {
    std::vector<samplecourse::SampleFrame> frames;
    std::vector<QImage> images;
    std::vector<samplecourse::FrameRecord> records;
    std::vector<QStringList> texts;
};

const std::map<int, DrawnQuestion>& drawnCourse() {
    static const std::map<int, DrawnQuestion> course = [] {
        std::map<int, DrawnQuestion> out;
        const samplecourse::QuestionTable table = samplecourse::parseQuestionTable(
            sourceText("samplecourse/questions.tsv"), QStringLiteral("questions.tsv"), 1001, 1255);
        const samplecourse::PlayInputs& inputs = samplecourse::playInputs();
        if (!table.error.isEmpty() || !inputs.error.isEmpty())
            return out;
        static const std::map<int, samplecourse::FrameInputs> none;
        for (const samplecourse::TableQuestion& q : table.questions) {
            DrawnQuestion& d = out[q.id];
            d.frames = q.frames;
            const auto in = inputs.byQuestion.find(q.id);
            d.images = samplecourse::frameBackgrounds(
                q.id, q.frames, in == inputs.byQuestion.end() ? none : in->second, &d.records);
            for (const samplecourse::FrameRecord& r : d.records)
                d.texts.push_back(r.texts);
            if (qEnvironmentVariableIsSet("VELMORA_DUMP_FRAMES"))
                for (size_t k = 0; k < d.images.size(); ++k)
                    d.images[k].save(QStringLiteral("%1/%2_%3.png")
                                         .arg(qEnvironmentVariable("VELMORA_DUMP_FRAMES"))
                                         .arg(q.id)
                                         .arg(k + 1));
        }
        return out;
    }();
    return course;
}

// What the accepted rows of the play table put into a frame's own controls (typed texts, combo items) and
// the system popup commands they choose: a hint may quote these, the controls show them.
std::map<std::pair<int, int>, QStringList> controlTexts() {
    std::map<std::pair<int, int>, QStringList> out;
    static const QRegularExpression accepted(QStringLiteral("^(\\d+)\\s+(\\d+)\\s+\\d+\\s+(.*)$"));
    static const QRegularExpression quoted(
        QStringLiteral("\\b(?:type|combo)\\s+\\d+,\\d+\\s+\"((?:[^\"]|\"\")*)\""));
    static const QRegularExpression pick(QStringLiteral("\\bpick\\s+(\\d+)"));
    static const QRegularExpression menuOf(QStringLiteral("\\bpick\\s+\\d+"));
    for (const QString& line : sourceText("samplecourse/play.tbl").split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = accepted.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        QStringList& texts = out[{m.captured(1).toInt(), m.captured(2).toInt()}];
        for (auto it = quoted.globalMatch(m.captured(3)); it.hasNext();)
            texts << it.next().captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        for (auto it = pick.globalMatch(m.captured(3)); it.hasNext();) {
            const int command = it.next().captured(1).toInt();
            for (const int menu : {201, 225, 272, 273, 274, 275, 276, 277})
                for (const PopupItem& item : MenuResource(menu))
                    if (item.id == command)
                        texts << samplecourse::commandName(QString(item.text).remove(QLatin1Char('&')));
        }
    }
    return out;
}

} // namespace

TEST(CourseFrameTexts, EveryNameAStepQuotesIsOnTheFrameItSpeaksOf) {
    const auto& course = drawnCourse();
    ASSERT_EQ(course.size(), 255u) << "the question table and the play table are read";
    const samplecourse::CaptionTable& captions = samplecourse::captionTable();
    ASSERT_TRUE(captions.error.isEmpty()) << captions.error.toStdString();
    std::set<QString> commands;
    for (const auto& [item, caption] : captions.items)
        commands.insert(samplecourse::commandName(caption.caption));
    const auto controls = controlTexts();
    // Keys are pressed, dialogs named as a whole, cells named by their reference: none of them is a
    // caption on the frame.
    static const QRegularExpression key(
        QStringLiteral("^(Enter|Esc|Delete|Tab|Shift|Ctrl|Alt|F\\d+)(\\+.*)?$"));
    static const QRegularExpression whole(QStringLiteral("^“[^”]*”(键|对话框|菜单|子菜单|工具栏|按钮)"));
    // A quoted cell reference names cells the step is to select, not yet drawn selected.
    static const QRegularExpression reference(QStringLiteral("^[A-Z][1-9]\\d?(:[A-Z][1-9]\\d?)?$"));

    for (const auto& [id, q] : course) {
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const samplecourse::SampleFrame& f = q.frames[k];
            SCOPED_TRACE(QStringLiteral("question %1 frame %2").arg(id).arg(k + 1).toStdString());
            QString said = f.label.section(QLatin1Char('\n'), 1);
            // Hint texts are rich text: what they quote is read with its entities undone.
            for (const QString& line : f.hintLines)
                said += QLatin1Char('\n') + line.mid(line.indexOf(QLatin1String("),")) + 2)
                                                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                                                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            // The frame's own texts, and the captions of the question's tabs and buttons, which stand
            // over the frame as controls.
            const QStringList drawn = q.texts[k] + samplecourse::questionPictureCaptions(id);
            const QStringList own =
                controls.count({id, int(k) + 1}) ? controls.at({id, int(k) + 1}) : QStringList();
            static const QRegularExpression quote(QStringLiteral("“([^”]+)”"));
            for (auto it = quote.globalMatch(said); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString name = m.captured(1);
                // What the learner types or chooses in the frame's own controls, or a part of it.
                const bool typed =
                    std::any_of(own.begin(), own.end(), [&](const QString& t) { return t.contains(name); });
                if (commands.count(name) || key.match(name).hasMatch() || typed ||
                    reference.match(name).hasMatch() || whole.match(said.mid(m.capturedStart())).hasMatch())
                    continue;
                const bool shown = std::any_of(drawn.begin(), drawn.end(), [&](const QString& t) {
                    return t.contains(name) || samplecourse::commandName(t) == name;
                });
                EXPECT_TRUE(shown) << "\"" << name.toStdString()
                                   << "\" is quoted but not drawn: " << said.toStdString();
            }
        }
    }
}

TEST(CourseFrameTexts, NoFrameWritesAPictureOrResourceName) {
    static const QRegularExpression resource(
        QStringLiteral("(^|[^A-Za-z])(bk|btn)_[a-z0-9_]+|\\.(jpg|png|bmp)\\b|^\\S+ 标题栏$"));
    for (const auto& [id, q] : drawnCourse())
        for (size_t k = 0; k < q.texts.size(); ++k)
            for (const QString& text : q.texts[k])
                EXPECT_FALSE(resource.match(text).hasMatch())
                    << "question " << id << " frame " << k + 1 << ": " << text.toStdString();
}

namespace {

const QImage& frameOf(int id, int n) {
    static const QImage none;
    const auto& course = drawnCourse();
    const auto it = course.find(id);
    return it == course.end() || n < 1 || size_t(n) > it->second.images.size()
               ? none
               : it->second.images[size_t(n - 1)];
}

const QStringList& textsOf(int id, int n) {
    static const QStringList none;
    const auto& course = drawnCourse();
    const auto it = course.find(id);
    return it == course.end() || n < 1 || size_t(n) > it->second.texts.size()
               ? none
               : it->second.texts[size_t(n - 1)];
}

// Pixels of `area` darker than `limit`.
int darkPixels(const QImage& image, const QRect& area, int limit = 110) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < limit;
    return n;
}

} // namespace

TEST(CourseFrameTexts, TaskPaneShowsItsTitleAndTheLinksWhereTheQuestionsTakeThem) {
    struct Case {
        int id;
        int frame;
        QRect hot; // where the question takes the link
        const char* link;
        const char* title;
    };
    const Case cases[] = {
        {1013, 1, QRect(QPoint(618, 259), QPoint(727, 279)), "本机上的模板", "新建工作簿"},
        {1012, 2, QRect(QPoint(620, 240), QPoint(682, 256)), "空白工作簿", "新建工作簿"},
        {1021, 1, QRect(QPoint(616, 191), QPoint(696, 212)), "打开", "开始工作"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QImage& frame = frameOf(c.id, c.frame);
        ASSERT_EQ(frame.size(), QSize(800, 600));
        EXPECT_TRUE(textsOf(c.id, c.frame).contains(QString::fromUtf8(c.title)));
        // The pane's blue title strip over the column headers, where the pane's own list opens.
        const QRgb strip = frame.pixel(760, 130);
        EXPECT_GT(qBlue(strip), qRed(strip) + 80) << "the pane's title strip";
        // The link's dark blue writing lies inside the hot area, on the pane's pale ground.
        int link = 0;
        for (int y = c.hot.top(); y <= c.hot.bottom(); ++y)
            for (int x = c.hot.left(); x <= c.hot.right(); ++x) {
                const QRgb px = frame.pixel(x, y);
                link += qBlue(px) > 120 && qRed(px) < 90 && qGreen(px) < 110;
            }
        EXPECT_GT(link, 15) << "the link's text in its hot area";
        EXPECT_GT(qGray(frame.pixel(c.hot.right() + 40 > 795 ? 620 : c.hot.right() + 40, 450)), 180)
            << "the pane's pale ground below";
    }
    // 1009: the close box the question takes at 782..795, 128..143 shows its cross.
    EXPECT_GT(darkPixels(frameOf(1009, 1), QRect(QPoint(784, 130), QPoint(793, 141)), 256) -
                  darkPixels(frameOf(1009, 1), QRect(QPoint(784, 130), QPoint(793, 141)), 200),
              4);
}

TEST(CourseFrameTexts, SortDialogLabelsItsKeysAndDirections) {
    const QImage& frame = frameOf(1178, 2);
    ASSERT_EQ(frame.size(), QSize(800, 600));
    const QStringList& texts = textsOf(1178, 2);
    for (const char* label : {"主要关键字", "次要关键字", "第三关键字", "升序(A)", "降序(D)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(label))) << label;
    // The captions of the first key's radio buttons stand right of the buttons (421..433, 192..222).
    EXPECT_GT(darkPixels(frame, QRect(438, 192, 40, 13)), 10) << "升序 beside the first radio button";
    EXPECT_GT(darkPixels(frame, QRect(438, 209, 40, 13)), 10) << "降序 beside the second radio button";
    // Each key's group caption over its combo box (282..404 wide, at y 194, 250 and 306).
    for (const int top : {176, 232, 288})
        EXPECT_GT(darkPixels(frame, QRect(278, top, 70, 15), 200), 10) << "group caption at y " << top;
    // The sheet below holds the table being sorted, and the finished frame shows it sorted.
    EXPECT_TRUE(textsOf(1178, 1).contains(QStringLiteral("科室编号")));
    const QStringList& sorted = textsOf(1178, 3);
    ASSERT_GE(sorted.indexOf(QStringLiteral("孙伟")), 0);
    EXPECT_LT(sorted.indexOf(QStringLiteral("孙伟")), sorted.indexOf(QStringLiteral("王强")))
        << "department 3 before department 2";
}

TEST(CourseFrameTexts, BorderTabShowsLineStylesColoursAndPresets) {
    const QImage& lines = frameOf(1066, 2);
    ASSERT_EQ(lines.size(), QSize(800, 600));
    // The style the question takes (532..570, 274..285) is the thick line: its middle rows are dark
    // across, the rows at its edges are not.
    int darkRows = 0;
    for (int y = 274; y <= 285; ++y)
        darkRows += darkPixels(lines, QRect(540, y, 24, 1)) == 24;
    EXPECT_GE(darkRows, 3) << "a thick line";
    EXPECT_LE(darkRows, 5);
    // The other rows of the list hold thinner lines, the first row says there is none.
    int styled = 0;
    for (int row = 0; row < 6; ++row)
        styled += darkPixels(lines, QRect(540, 208 + 11 * row, 24, 11)) > 5;
    EXPECT_GE(styled, 5) << "line styles above it";
    const QStringList& texts = textsOf(1066, 2);
    for (const char* label : {"边框", "样式(S)：", "颜色(C)：", "外边框", "无"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(label))) << label;
    // Frame 4: the colour list is open and the cell the question takes (489..502, 403..418) is pink.
    const QRgb pink = frameOf(1066, 4).pixel(495, 410);
    EXPECT_GT(qRed(pink), 200);
    EXPECT_LT(qGreen(pink), 60);
    EXPECT_GT(qBlue(pink), 200);
}

TEST(CourseFrameTexts, FilterArrowAndDialogFieldsAreDrawn) {
    const QImage& arrow = frameOf(1184, 2);
    ASSERT_EQ(arrow.size(), QSize(800, 600));
    // The arrow the question takes at 91..107, 148..162: a grey button with a black triangle.
    EXPECT_LT(qGray(arrow.pixel(99, 155)), 60) << "the triangle";
    EXPECT_GT(qGray(arrow.pixel(93, 150)), 190) << "the button's face";
    EXPECT_TRUE(textsOf(1184, 2).contains(QStringLiteral("姓名")));
    struct Case {
        int id;
        int frame;
        const char* label;
    };
    const Case cases[] = {{1118, 2, "查找内容(N)："}, {1118, 2, "替换为(E)："}, {1204, 4, "主要网格线(M)"},
                          {1204, 4, "主要网格线(J)"}, {1239, 2, "选定区域(N)"}, {1239, 2, "打印份数(C)："},
                          {1013, 3, "报表模板"},      {1013, 3, "成绩表"}};
    for (const Case& c : cases)
        EXPECT_TRUE(textsOf(c.id, c.frame).contains(QString::fromUtf8(c.label)))
            << c.id << " frame " << c.frame << ": " << c.label;
}

// Captions stand where the learner looks for them: beside the question's own box, and in the list row or
// palette cell the step's hot area takes.
TEST(CourseFrameTexts, DialogCaptionsAndListRowsStandWhereTheQuestionsTakeThem) {
    struct Case {
        int id;
        int frame;
        QRect where;
        const char* what;
    };
    const Case cases[] = {
        {1001, 2, QRect(QPoint(14, 484), QPoint(70, 496)), "打开(O)： left of the run box (74..318)"},
        {1008, 2, QRect(QPoint(222, 212), QPoint(320, 225)),
         "启动任务窗格 right of the check box (207..217)"},
        {1025, 2, QRect(QPoint(494, 260), QPoint(560, 273)), "网格线 right of the check box (479..489)"},
        {1050, 2, QRect(QPoint(224, 283), QPoint(321, 293)), "文本, the category row the step clicks"},
        {1052, 3, QRect(QPoint(226, 221), QPoint(367, 233)), "a font row where the step clicks"},
        {1054, 4, QRect(QPoint(373, 251), QPoint(520, 263)),
         "the thousands separator right of its check box"},
        {1114, 4, QRect(QPoint(199, 345), QPoint(413, 357)), "the custom list the step deletes"},
        {1130, 4, QRect(QPoint(311, 293), QPoint(487, 302)), "the sheet row the step clicks"},
    };
    for (const Case& c : cases) {
        const QImage& frame = frameOf(c.id, c.frame);
        ASSERT_EQ(frame.size(), QSize(800, 600)) << c.id;
        EXPECT_GT(darkPixels(frame, c.where), 12) << c.id << " frame " << c.frame << ": " << c.what;
    }
    // The shading colour the step takes is a colour cell, not the dialog's face.
    const QRgb cell = frameOf(1058, 3).pixel(238, 282);
    EXPECT_NE(cell, qRgb(0xec, 0xe9, 0xd8));
    EXPECT_LT(qGray(cell), 200) << "the first colour of the shading palette is dark";
}

// While the learner picks a reference on the sheet the dialog is folded to a bar at the top: the cells
// around the one the step clicks, and the middle of the sheet, are the sheet's and not the dialog's face.
TEST(CourseFrameTexts, FoldedDialogsLeaveTheSheetToTheStep) {
    struct Case {
        int id;
        int frame;
        const char* bar;
        QPoint onSheet;
    };
    const Case cases[] = {
        {1217, 6, "源数据 - 名称：", {170, 253}},        {1217, 7, "源数据 - 名称：", {300, 300}},
        {1217, 10, "源数据 - 值：", {300, 300}},         {1219, 6, "源数据 - 名称：", {170, 233}},
        {1219, 7, "源数据 - 名称：", {300, 300}},        {1219, 10, "源数据 - 值：", {300, 300}},
        {1231, 5, "页面设置 - 打印区域：", {300, 300}},  {1237, 5, "页面设置 - 打印区域：", {300, 300}},
        {1153, 5, "函数参数 - Number1", {300, 172}},     {1155, 5, "函数参数 - Number1", {215, 300}},
        {1193, 6, "合并计算 - 引用位置：", {390, 172}},  {1193, 7, "合并计算 - 引用位置：", {300, 300}},
        {1193, 10, "合并计算 - 引用位置：", {300, 300}}, {1193, 11, "合并计算 - 引用位置：", {175, 191}},
        {1193, 12, "合并计算 - 引用位置：", {300, 300}}, {1192, 4, "合并计算 - 引用位置：", {300, 300}},
        {1192, 5, "合并计算 - 引用位置：", {300, 300}},  {1192, 9, "合并计算 - 引用位置：", {300, 300}},
        {1192, 10, "合并计算 - 引用位置：", {300, 300}}, {1163, 6, "函数参数 - Number", {144, 210}},
        {1168, 6, "函数参数 - Value1", {300, 285}}};
    const QRgb dialogFace = qRgb(0xec, 0xe9, 0xd8);
    for (const Case& c : cases) {
        const QImage& image = frameOf(c.id, c.frame);
        ASSERT_EQ(image.size(), QSize(800, 600)) << c.id << " frame " << c.frame;
        EXPECT_NE(image.pixel(c.onSheet) & 0xffffff, dialogFace & 0xffffff) << c.id << " frame " << c.frame;
        EXPECT_TRUE(textsOf(c.id, c.frame).join(QLatin1Char('|')).contains(QString::fromUtf8(c.bar)))
            << c.id << " frame " << c.frame << ": " << c.bar;
    }
}

namespace {

// The frame rectangle of cells "B2:G9" of the drawn grid (column A from x 35, row 1 from y 144, cells 72
// by 19 pixels), its grid lines included.
QRect cellsRect(const char* range) {
    const QString r = QString::fromLatin1(range);
    const QString first = r.section(QLatin1Char(':'), 0, 0);
    const QString last = r.contains(QLatin1Char(':')) ? r.section(QLatin1Char(':'), 1) : first;
    const auto corner = [](const QString& cell) {
        return QPoint(35 + 72 * (cell[0].unicode() - u'A'), 144 + 19 * (cell.mid(1).toInt() - 1));
    };
    return QRect(corner(first), corner(last) + QPoint(72, 19));
}

// Where a frame's step note lies: the box of its pale yellow ground, with the note's border.
QRect stepNote(const QImage& image) {
    QRect note;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) == qRgb(0xff, 0xfb, 0xd6))
                note |= QRect(x, y, 1, 1);
    return note.adjusted(-3, -3, 3, 3);
}

// Pixels of `area` that differ between two frames, or (with `b` null) are dark in `a`, leaving out the
// step notes, whose words change from frame to frame.
int changedPixels(const QImage& a, const QImage* b, const QRect& area) {
    const QRect noteA = stepNote(a), noteB = b ? stepNote(*b) : QRect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!noteA.contains(x, y) && !noteB.contains(x, y))
                n += b ? a.pixel(x, y) != b->pixel(x, y) : qGray(a.pixel(x, y)) < 110;
    return n;
}

bool near(QRgb px, QColor want, int slack = 24) {
    return std::abs(qRed(px) - want.red()) <= slack && std::abs(qGreen(px) - want.green()) <= slack &&
           std::abs(qBlue(px) - want.blue()) <= slack;
}

} // namespace

// A question whose task changes the sheet (formats, sorts, filters, copies, replaces, computes) ends on a
// frame whose changed cells differ from what its first frame shows there, and its first frame shows the
// table it works on.
TEST(CourseFrameTexts, TasksThatChangeTheSheetEndOnTheChangedCells) {
    struct Case {
        int id;
        const char* cells; // what the task changes
        // Where the first frame shows the table, when the changed cells start empty.
        const char* table = nullptr;
        int before = 1;     // the frame the last one is compared with
        bool blank = false; // the task writes its data onto an empty sheet
        bool bar = false;   // the task changes the outline bar beside the rows of `cells`
        bool tabs = false;  // the task changes the sheet tabs under the grid; `cells` is not read
        QRect region = {};  // what else the task changes (a chart, the title bar); `cells` is not read
    };
    const Case cases[] = {
        // Formats: font, number formats, patterns and colours, alignment, merges, borders, conditions,
        // styles and the format painter.
        {1052, "D1:G1"},
        {1053, "D2:D6"},
        {1054, "B3:G9"},
        {1055, "D2:G2"},
        {1056, "C2:C6"},
        {1057, "B9:G9"},
        {1058, "A1:G1"},
        {1059, "A1:G1"},
        {1060, "B3:G9"},
        {1061, "A1:G1"},
        {1062, "A1:D2", "A3:D9"},
        {1063, "A1:G1"},
        {1064, "A1:G1"},
        {1065, "A1:G1"},
        {1066, "A1:G10"},
        {1067, "A1:G7"},
        {1068, "B3:G9"},
        {1069, "A3:A9"},
        {1070, "C2:F13"},
        {1071, "C2:F13"},
        {1072, "A10"},
        {1075, "A1:G1"},
        {1076, "A1:G1"},
        {1078, "B1:E10"},
        // Typing: text, numbers, fractions, dates and times.
        {.id = 1041, .cells = "B2", .blank = true},
        {.id = 1042, .cells = "D4:F6", .blank = true},
        {.id = 1043, .cells = "A1", .before = 2, .blank = true},
        {.id = 1044, .cells = "C3", .blank = true},
        {.id = 1046, .cells = "D4", .before = 2, .blank = true},
        {.id = 1047, .cells = "B3", .blank = true},
        {.id = 1048, .cells = "B4", .before = 2, .blank = true},
        {.id = 1049, .cells = "A1", .blank = true},
        // Copying, inserting, clearing, deleting and moving cells, pasting special, filling and series.
        {1083, "A2:B18", "A1:C18"},
        {1084, "E2:H2"},
        {1085, "C1:H1"},
        {1086, "A2:G12"},
        {1087, "A4:G10"},
        {1088, "G1:H9"},
        {1089, "A12:G13"},
        {1090, "A12:E13"},
        {1091, "A1:G9"},
        {1092, "D3", "A1:C9"},
        {1093, "D2", "A1:C9"},
        {1097, "A11:A16", "A1:G9"},
        {1098, "A3:H3", "A1:G9"},
        {1099, "B2:E5", "A1:G9"},
        {.id = 1101, .cells = "D3:F3", .blank = true},
        {.id = 1102, .cells = "A1:A8", .before = 4, .blank = true},
        {1103, "A9:G9", "A1:G8"},
        {1104, "C2:F2", "B2"},
        {.id = 1113, .cells = "B2:D4", .blank = true},
        {1105, "D1:G1", "C1"},
        {1106, "A2:A5", "A1"},
        {1107, "E4:E12", "E3"},
        {1108, "C4:C8", "C3"},
        {1109, "B1:C6", "A1:A6"},
        {1110, "A4:A7", "A3"},
        {.id = 1111, .cells = "A3:A10", .blank = true},
        {1112, "A4:A7", "A3"},
        // Typing and wrapping, the format painter, hiding and showing rows and columns.
        {.id = 1051, .cells = "A1:B2", .before = 2, .blank = true},
        {1077, "E1:F6"},
        {1079, "A2:D4"},
        {1080, "A3:D6"},
        {1081, "A1:G9"},
        {.id = 1094, .cells = "A2:K7", .blank = true},
        {1095, "A2:C5"},
        {1096, "B2:C4"},
        // Copies, replacements, averages, sorts and filters.
        {1082, "B11:F11", "A1:F9"},
        {1118, "A2"},
        {1119, "B2:B7"},
        {1121, "H1:K19", "A1:G9"},
        {1122, "A1:G1"},
        {.id = 1139, .cells = "D7", .blank = true},
        // Formulas, shown by their results.
        {.id = 1146, .cells = "D4", .blank = true},
        {1147, "A5:B5", "A1:A2"},
        {1149, "F1", "B6"},
        {1151, "B16", "G14:G15"},
        {.id = 1152, .cells = "B3", .blank = true},
        {1163, "B5", "B4"},
        {1155, "C16", "C2:C13"},
        {1158, "C15", "C2:C13"},
        {1172, "G8:G11", "C8:F11"},
        {1165, "A1", "D3"},
        {.id = 1166, .cells = "C17:D17", .blank = true},
        {1157, "G2:G13", "A1:F13"},
        {1176, "A2:E8"},
        {1180, "B1:G4"},
        {1177, "A2:E8"},
        {1178, "A2:E8"},
        {1179, "A2:G8"},
        {1181, "A2:D6"},
        {1182, "A2:D6"},
        {1183, "A2:G13"},
        {1184, "A2:D7"},
        {1185, "A2:G13"},
        {1186, "A3:D8"},
        {1187, "A2:C18"},
        {.id = 1188, .cells = "A1:G9", .bar = true},
        {.id = 1190, .cells = "A1:D18", .bar = true},
        {.id = 1191, .cells = "A1:D10", .bar = true},
        // Consolidation and subtotals: the sums, the subtotal rows added or removed, a level shown.
        {1192, "E2:F16", "E1:F1"},
        {1193, "A2:G16"},
        {1194, "A2:F10"},
        {1195, "A5:F13"},
        {1196, "A2:G18"},
        {1197, "A2:F18"},
        {1198, "A2:F18"},
        // Sheets inserted, deleted, moved, renamed, copied, ungrouped, coloured, hidden and shown again.
        {.id = 1126, .cells = "A1", .tabs = true},
        {.id = 1127, .cells = "A1", .tabs = true},
        {.id = 1128, .cells = "A1", .tabs = true},
        {.id = 1129, .cells = "A1", .tabs = true},
        {.id = 1130, .cells = "A1", .tabs = true},
        {.id = 1131, .cells = "A1", .tabs = true},
        {.id = 1132, .cells = "A1", .tabs = true},
        {.id = 1136, .cells = "A1", .tabs = true},
        {.id = 1137, .cells = "A1", .tabs = true},
        {.id = 1138, .cells = "A1", .tabs = true},
        {.id = 1143, .cells = "A1", .tabs = true},
        // Page breaks inserted, moved and taken away.
        {.id = 1249, .cells = "A8:K8", .blank = true},
        {.id = 1250, .cells = "A8:K8", .blank = true},
        {.id = 1251, .cells = "A4:F6", .blank = true},
        {.id = 1252, .cells = "A8:J9", .before = 3, .blank = true},
        // Selections, charts and the workbook's name.
        {.id = 1204, .cells = "A1", .region = QRect(QPoint(132, 309), QPoint(410, 448))},
        {.id = 1218, .cells = "A1", .region = QRect(QPoint(175, 342), QPoint(412, 476))},
        {.id = 1016, .cells = "A1", .blank = true, .region = QRect(0, 0, 400, 27)},
        {.id = 1037, .cells = "A1:D6", .blank = true},
    };
    const auto& course = drawnCourse();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("question %1, %2").arg(c.id).arg(QLatin1String(c.cells)).toStdString());
        ASSERT_TRUE(course.count(c.id));
        const DrawnQuestion& q = course.at(c.id);
        ASSERT_LT(c.before, int(q.images.size()));
        const QImage& first = q.images[size_t(c.before) - 1];
        const QImage& last = q.images.back();
        const QRect area = !c.region.isNull() ? c.region
                           : c.tabs           ? QRect(60, 501, 400, 20)
                           : c.bar ? QRect(0, 144, 35, 356) & cellsRect(c.cells).adjusted(-800, 0, 0, 0)
                                   : cellsRect(c.cells);
        // A cell the frame's step names is drawn selected there (a neighbour's border shares the grid line):
        // a difference of its own, unless the last frame names it too.
        const auto named = samplecourse::selectedCells(q.frames.back().label);
        for (const auto& [name, rect] : samplecourse::selectedCells(q.frames[size_t(c.before) - 1].label))
            if (std::none_of(named.begin(), named.end(), [&](const auto& n) { return n.first == name; })) {
                ASSERT_FALSE(rect.adjusted(1, 1, -1, -1).intersects(area.adjusted(1, 1, -1, -1)))
                    << "the first frame selects " << name.toStdString();
            }
        if (!c.blank && !c.tabs && c.region.isNull()) {
            EXPECT_GT(changedPixels(first, nullptr, cellsRect(c.table ? c.table : c.cells)), 10)
                << "the first frame shows the table";
        }
        EXPECT_GT(changedPixels(first, &last, area), 40) << "the last frame shows the cells changed";
    }
}

// A frame after a step that changes sheets shows the tab of the sheet it draws white, the others not.
TEST(CourseFrameTexts, FramesOnAnotherSheetShowItsTab) {
    struct Case {
        int id;
        int frame;
        int tab; // from 0, each 55 pixels right of the one before
    };
    const Case cases[] = {
        {1098, 3, 2},  {1098, 6, 2},  {1102, 1, 1},  {1102, 4, 0}, {1192, 5, 1}, {1192, 9, 2},
        {1192, 14, 0}, {1193, 11, 1}, {1193, 16, 0}, {1131, 2, 1}, {1143, 3, 1}, {1129, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("question %1 frame %2").arg(c.id).arg(c.frame).toStdString());
        const QImage& image = frameOf(c.id, c.frame);
        ASSERT_EQ(image.size(), QSize(800, 600));
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ(near(image.pixel(69 + 55 * tab + 12, 504), Qt::white, 4), tab == c.tab)
                << "tab " << tab;
    }
}

// The border the steps of 1066 set: a thick pink outline around the score table on the frames after OK,
// the cells inside as they were.
TEST(CourseFrameTexts, BorderQuestionEndsWithThePinkOutline) {
    const QColor pink = samplecourse::paletteColour(4, 1); // the cell its colour step takes
    const QRect table = cellsRect("A1:G10");
    for (const int frame : {7, 8}) {
        SCOPED_TRACE(frame);
        const QImage& image = frameOf(1066, frame);
        ASSERT_EQ(image.size(), QSize(800, 600));
        // Three pixels wide on each side, along the whole side.
        for (int y = table.top(); y <= table.bottom(); y += 7)
            for (int d = 0; d < 3; ++d) {
                EXPECT_TRUE(near(image.pixel(table.left() + d, y), pink)) << "left side at y " << y;
                EXPECT_TRUE(near(image.pixel(table.right() - d, y), pink)) << "right side at y " << y;
            }
        for (int x = table.left(); x <= table.right(); x += 9)
            for (int d = 0; d < 3; ++d) {
                EXPECT_TRUE(near(image.pixel(x, table.top() + d), pink)) << "top at x " << x;
                EXPECT_TRUE(near(image.pixel(x, table.bottom() - d), pink)) << "bottom at x " << x;
            }
        int inside = 0;
        for (int y = table.top() + 4; y < table.bottom() - 3; ++y)
            for (int x = table.left() + 4; x < table.right() - 3; ++x)
                inside += near(image.pixel(x, y), pink, 40);
        EXPECT_EQ(inside, 0) << "no pink inside the table";
    }
    // Before OK the sheet has no border yet.
    EXPECT_FALSE(near(frameOf(1066, 1).pixel(table.left() + 1, table.top() + 40), pink));
}

// 1059 fills the head row with the colour list's row 5, column 6 and writes it in row 3, column 1;
// 1062 merges A1:D2 into one cell holding its title in the middle.
TEST(CourseFrameTexts, FillFontColourAndMergeShowOnTheSheet) {
    const QRect head = cellsRect("A1:G1");
    const QColor fill = samplecourse::paletteColour(5, 6), ink = samplecourse::paletteColour(3, 1);
    const auto count = [](const QImage& image, const QRect& area, const QColor& colour, int slack) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += near(image.pixel(x, y), colour, slack);
        return n;
    };
    const QRect ground = head.adjusted(2, 2, -2, -2);
    EXPECT_EQ(count(frameOf(1059, 2), ground, fill, 8), 0) << "no fill before the fill step";
    EXPECT_GT(count(frameOf(1059, 3), ground, fill, 8), ground.width() * ground.height() / 2)
        << "the fill after it";
    EXPECT_LT(count(frameOf(1059, 3), ground, ink, 60), 10) << "the writing still black";
    EXPECT_GT(count(frameOf(1059, 4), ground, ink, 60), 40) << "red writing after the font colour step";

    // The grid line between B and C (x 179) runs through rows 1 and 2 before the merge, not after it, and
    // the title stands over that line, in the merged cell's middle.
    const QImage& before = frameOf(1062, 1);
    const QImage& after = frameOf(1062, 5);
    const QColor gridLine(0xd0, 0xd7, 0xe5);
    EXPECT_TRUE(near(before.pixel(179, 150), gridLine, 4));
    EXPECT_TRUE(near(before.pixel(107, 170), gridLine, 4));
    EXPECT_FALSE(near(after.pixel(107, 150), gridLine, 4)) << "no inner line in the merged cell";
    EXPECT_TRUE(textsOf(1062, 5).contains(QStringLiteral("计算机科学与应用")));
    EXPECT_GT(darkPixels(after, QRect(160, 146, 40, 36)), 20) << "the title across the middle";
    EXPECT_EQ(darkPixels(after, QRect(37, 146, 40, 36)), 0) << "and not at the cell's left";
}

// A sheet whose columns the steps take at other widths is drawn with those columns: the grid lines run
// along the edges of the cells the steps click, and the dialog shows the reference box and fold button
// the step names.
TEST(CourseFrameTexts, ColumnsStandWhereTheStepsTakeTheirCells) {
    const QColor gridLine(0xd0, 0xd7, 0xe5);
    struct Case {
        int id;
        int frame;
        std::vector<int> edges; // x of the column lines the step's cells lie between
        int y;                  // a row the lines cross
    };
    const Case cases[] = {{1193, 1, {345, 439, 533}, 200},
                          {1193, 3, {439, 533}, 300},
                          {1193, 11, {135, 215}, 300},
                          {1192, 1, {345, 440}, 300},
                          {1192, 4, {251, 298, 345}, 300}};
    for (const Case& c : cases) {
        const QImage& image = frameOf(c.id, c.frame);
        ASSERT_EQ(image.size(), QSize(800, 600));
        for (const int x : c.edges) {
            EXPECT_TRUE(near(image.pixel(x, c.y), gridLine, 4)) << c.id << " frame " << c.frame << " x " << x;
            EXPECT_FALSE(near(image.pixel(x + 20, c.y), gridLine, 4)) << "no other line just right of " << x;
        }
    }
    const QStringList& dialog = textsOf(1193, 5);
    EXPECT_TRUE(dialog.contains(QStringLiteral("所有引用位置(E)："))) << "the dialog's body";
    // The fold button the step takes at 493..509, 234..250: a tiny white sheet on a button face.
    const QImage& fold = frameOf(1193, 5);
    int white = 0, red = 0;
    for (int y = 235; y <= 249; ++y)
        for (int x = 494; x <= 508; ++x) {
            white += (fold.pixel(x, y) & 0xffffff) == 0xffffffu;
            red += near(fold.pixel(x, y), QColor(0xd0, 0x10, 0x10), 40);
        }
    EXPECT_GT(white, 15);
    EXPECT_LT(white, 80) << "on a button face";
    EXPECT_GT(red, 3) << "with its red arrow";
    EXPECT_FALSE(textsOf(1193, 9).filter(QStringLiteral("Sheet1!$E$2")).isEmpty()) << "frame 9's dialog";
    for (const int frame : {3, 7})
        EXPECT_TRUE(textsOf(1192, frame).contains(QStringLiteral("所有引用位置(E)：")))
            << "1192 frame " << frame;
}

// Every question whose task changes what the learner sees (the sheet, a chart, a selection, the tabs, the
// title, the name box or the status bar) ends on a frame that differs from its first one. The questions
// below leave the picture as it was, and say why.
TEST(CourseFrameTexts, EveryTaskThatChangesThePictureEndsOnADifferentFrame) {
    const std::set<int> unchanged = {
        // The program's window and workbook: toolbars, options and properties set in dialogs, the
        // workbook saved, closed or given a password.
        1006, 1007, 1014, 1015, 1017, 1019, 1020, 1022, 1023, 1025, 1026, 1028, 1189,
        // Styles added without applying them, a custom list deleted in the options dialog.
        1073, 1074, 1114,
        // A series given the cells it already shows.
        1219,
        // Page setup, print areas and printing, defined names: nothing on the sheet changes.
        1230, 1231, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1242, 1243, 1244, 1245, 1246, 1247,
        1248, 1254, 1255,
        // Demonstrations, which the learner watches.
        1018, 1164, 1170, 1202, 1206, 1211, 1212, 1213, 1215, 1221, 1222, 1224, 1226, 1227, 1229};
    int checked = 0;
    for (const auto& [id, q] : drawnCourse()) {
        if (unchanged.count(id) || q.images.size() < 2)
            continue;
        ++checked;
        EXPECT_GT(changedPixels(q.images.front(), &q.images.back(), QRect(0, 0, 800, 600)), 10)
            << "question " << id << " ends as it began: " << q.frames.back().label.toStdString();
    }
    EXPECT_GE(checked, 180);
}

// A frame that draws an OK button but takes only the Enter key says so in its step note: the drawn button
// does nothing there.
TEST(CourseFrameTexts, FramesThatTakeOnlyEnterSayEnter) {
    std::map<std::pair<int, int>, bool> onlyEnter;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.accepted())
            continue;
        const bool enter = row.actions.size() == 1 && row.actions.front().verb == playtest::Verb::Key &&
                           row.actions.front().key == Qt::Key_Return;
        const auto key = std::make_pair(row.question, row.frame);
        onlyEnter[key] = (onlyEnter.count(key) ? onlyEnter[key] : true) && enter;
    }
    int checked = 0;
    for (const auto& [where, enter] : onlyEnter) {
        if (!enter || !textsOf(where.first, where.second).contains(QStringLiteral("确定")))
            continue;
        ++checked;
        const samplecourse::SampleFrame& f =
            drawnCourse().at(where.first).frames.at(size_t(where.second - 1));
        EXPECT_TRUE(f.label.section(QLatin1Char('\n'), 1).contains(QStringLiteral("Enter")))
            << "question " << where.first << " frame " << where.second << ": " << f.label.toStdString();
    }
    EXPECT_GE(checked, 6);
}

// Smaller pictures that must show what their steps speak of: the replace question's message box, the
// filtered list's row numbers, the chart toolbar's place kept clear of the step note.
TEST(CourseFrameTexts, MessageBoxFilteredRowsAndToolbarPlace) {
    EXPECT_FALSE(textsOf(1119, 3).filter(QStringLiteral("已完成搜索")).isEmpty()) << "the message box's text";
    EXPECT_TRUE(textsOf(1119, 3).contains(QStringLiteral("male"))) << "the sheet already replaced";
    const QStringList& filtered = textsOf(1184, 4);
    EXPECT_TRUE(filtered.join(QLatin1Char('|')).contains(QStringLiteral("|1|2|4|6|8|9|")))
        << "the rows beside the list keep their numbers, those filtered away missing";
    const auto& q = drawnCourse().at(1218);
    ASSERT_GE(q.records.size(), 2u);
    EXPECT_FALSE(q.records[1].note.intersects(QRect(289, 155, 268, 100))) << "the chart toolbar's place";
}

// The status bar the statistics questions right-click at y 549..569 is drawn there, above the task bar,
// and shows the value the step asks for at the finish.
TEST(CourseFrameTexts, StatusBarStandsWhereTheStepsTakeIt) {
    for (const auto& [id, frame] : std::vector<std::pair<int, int>>{{1173, 3}, {1174, 2}, {1175, 2}}) {
        const QImage& image = frameOf(id, frame);
        ASSERT_EQ(image.size(), QSize(800, 600));
        EXPECT_TRUE(near(image.pixel(400, 547), QColor(0xb0, 0xac, 0x9c), 4)) << id << ": the bar's edge";
        EXPECT_GT(darkPixels(image, QRect(6, 549, 40, 20)), 20) << id << ": 就绪 in the bar";
        EXPECT_EQ(darkPixels(image, QRect(6, 523, 40, 20)), 0) << id << ": nothing above it";
    }
    EXPECT_TRUE(textsOf(1173, 4).contains(QStringLiteral("平均值=80.75")));
}

// 1122 writes its head row in the colour its step takes (row 3, column 1 of the font colour list) from the
// frame after that step on; 1113's custom list holds the sequence the step adds once it is added.
TEST(CourseFrameTexts, ColourAndListStepsShowWhatTheyTake) {
    const QColor taken = samplecourse::paletteColour(3, 1);
    const QRect head = cellsRect("A1:G1").adjusted(2, 2, -2, -2);
    for (const int frame : {4, 5, 6, 7}) {
        const QImage& image = frameOf(1122, frame);
        ASSERT_EQ(image.size(), QSize(800, 600));
        int ink = 0, dark = 0;
        for (int y = head.top(); y <= head.bottom(); ++y)
            for (int x = head.left(); x <= head.right(); ++x) {
                ink += near(image.pixel(x, y), taken, 60);
                dark += qGray(image.pixel(x, y)) < 60;
            }
        EXPECT_GT(ink, 40) << "frame " << frame << ": the head row in the colour taken";
        EXPECT_LT(dark, 10) << "frame " << frame << ": no black writing left";
    }
    EXPECT_TRUE(textsOf(1113, 3).filter(QStringLiteral("销售部, 教研部, 行政部")).isEmpty())
        << "not yet added";
    EXPECT_FALSE(textsOf(1113, 4).filter(QStringLiteral("销售部, 教研部, 行政部")).isEmpty())
        << "the list after 添加 holds the new sequence";
}

// A drag's hint names where it ends by the frame's outlines: the end point the question accepts lies
// there, and the frame marks it.
TEST(CourseFrameTexts, DragHintsNameThePointTheDragEndsAt) {
    static const QRegularExpression drag(
        QStringLiteral("^(\\d+)\\s+(\\d+)\\s+\\d+\\s+range\\s+\\d+,\\d+\\s+(\\d+),(\\d+)\\s"));
    static const QRegularExpression outline(
        QStringLiteral("<\\((\\d+),(\\d+),(\\d+)\\),4,(\\d+),(\\d+),(\\d+),(\\d+)>"));
    static const QRegularExpression lastEnd(QStringLiteral("range\\s+\\d+,\\d+\\s+(\\d+),(\\d+)"));
    static const QRegularExpression cellEnd(QStringLiteral("拖到\\s*“?([A-Z][1-9]\\d?)”?\\s*的右下角"));
    int checked = 0;
    for (const QString& line : sourceText("samplecourse/play.tbl").split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = drag.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        const int id = m.captured(1).toInt(), frame = m.captured(2).toInt();
        const QPoint end(m.captured(3).toInt(), m.captured(4).toInt());
        const auto& course = drawnCourse();
        ASSERT_TRUE(course.count(id));
        const samplecourse::SampleFrame& f = course.at(id).frames.at(size_t(frame - 1));
        const QString said = f.label + f.hintLines.join(QLatin1Char('\n'));
        SCOPED_TRACE(line.toStdString());
        QRect red, blue;
        for (auto it = outline.globalMatch(f.focus); it.hasNext();) {
            const QRegularExpressionMatch o = it.next();
            const QRect r(QPoint(o.captured(4).toInt(), o.captured(5).toInt()),
                          QPoint(o.captured(6).toInt(), o.captured(7).toInt()));
            if (o.captured(3) == QLatin1String("255"))
                blue = r;
            else if (o.captured(1) == QLatin1String("255"))
                red = r;
        }
        const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
        if (said.contains(QStringLiteral("红框底部"))) {
            ++checked;
            EXPECT_TRUE(near(end.y(), red.bottom()) && end.x() >= red.left() && end.x() <= red.right())
                << "the drag ends at the red box's bottom";
        }
        if (said.contains(QStringLiteral("蓝框的右下角")) || said.contains(QStringLiteral("蓝框右下角"))) {
            ++checked;
            EXPECT_TRUE(near(end.x(), blue.right()) && near(end.y(), blue.bottom()))
                << "the drag ends at the blue box's bottom right corner";
        }
        if (said.contains(QStringLiteral("蓝框的右端")) || said.contains(QStringLiteral("蓝框右端"))) {
            ++checked;
            EXPECT_TRUE(near(end.x(), blue.right()) && end.y() >= blue.top() && end.y() <= blue.bottom())
                << "the drag ends at the blue box's right end";
        }
        // A cell named as where the drag lets go: its bottom-right corner is the end of the drag taken,
        // the row's last.
        if (const QRegularExpressionMatch c = cellEnd.match(said); c.hasMatch()) {
            ++checked;
            QPoint taken = end;
            for (auto r = lastEnd.globalMatch(line); r.hasNext();) {
                const QRegularExpressionMatch e = r.next();
                taken = QPoint(e.captured(1).toInt(), e.captured(2).toInt());
            }
            EXPECT_EQ(samplecourse::cellAt(id, frame, taken, samplecourse::CellCorner::BottomRight),
                      c.captured(1))
                << "the drag ends at the bottom-right corner of " << c.captured(1).toStdString();
        }
    }
    EXPECT_GE(checked, 5) << "the fill-handle drags of the formula questions";
}

TEST(FrameContentsTable, EveryRowNamesFramesItsQuestionsHave) {
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    ASSERT_TRUE(contents.error.isEmpty()) << contents.error.toStdString();
    const auto& course = drawnCourse();
    for (const auto& [id, items] : contents.byQuestion) {
        ASSERT_TRUE(course.count(id)) << id;
        for (const samplecourse::ContentItem& item : items)
            for (const int frame : item.everyFrame ? std::vector<int>() : item.frames)
                EXPECT_LE(size_t(frame), course.at(id).frames.size())
                    << "frame_contents.tsv line " << item.line << ": question " << id << " has no frame "
                    << frame;
    }
}

TEST(FrameContentsTable, MalformedRowsAreRefusedNamingTheLine) {
    struct Case {
        const char* row;
        const char* problem;
    };
    const Case cases[] = {
        {"1066\t2\tlabel\t1,2,3,4", "4 columns"},
        {"10x6\t2\tlabel\t1,2,3,4\t样式", "question ids"},
        {"999\t2\tlabel\t1,2,3,4\t样式", "question ids"},
        {"1066\t0\tlabel\t1,2,3,4\t样式", "frames"},
        {"1066\t4-2\tlabel\t1,2,3,4\t样式", "frames"},
        {"1066\t2\tbanner\t1,2,3,4\t样式", "unknown kind"},
        {"1066\t2\tlabel\t1,2,3\t样式", "rectangle"},
        {"1066\t2\tlabel\t790,2,30,4\t样式", "leaves the 800 x 600 frame"},
        {"1066\t2\tcells\tZ1\t样式", "cell"},
        {"1066\t7\tformat\tA1:Z3\tbold", "cell range"},
        {"1066\t7\tformat\tC1:A3\tbold", "cell range"},
        {"1066\t7\tformat\tA1\tshiny", "unknown format setting \"shiny\""},
        {"1066\t7\tformat\tA1\tbold=1", "format setting \"bold=1\""},
        {"1066\t7\tformat\tA1\tborder=outline,5", "format setting"},
        {"1066\t7\tformat\tA1\tborder=round", "format setting"},
        {"1066\t7\tformat\tA1\tfill=pink", "format setting"},
        {"1066\t7\tformat\tA1\tcolour=p61", "format setting"},
        {"1066\t7\tformat\tA1\talign=middle", "format setting"},
        {"1066\t7\tformat\tA1\t-", "unknown format setting"},
        {"1131\t4\ttabs\t69,502,166,18\tSheet1;Sheet2", "0 active sheets"},
        {"1131\t4\ttabs\t69,502,166,18\t*Sheet1;*Sheet2", "2 active sheets"},
        {"1131\t4\ttabs\t69,502,166,18\t*Sheet1;;Sheet2", "empty sheet name"},
        {"1138\t3\ttabs\t69,502,166,18\t*Sheet1=p66", "tab colour \"p66\""},
    };
    for (const Case& c : cases) {
        const samplecourse::FrameContents contents =
            samplecourse::parseFrameContents(QStringLiteral("# head\n1066\t1\tlabel\t1,2,3,4\t好\n") +
                                                 QString::fromUtf8(c.row) + QLatin1Char('\n'),
                                             QStringLiteral("bad.tsv"));
        EXPECT_TRUE(contents.error.startsWith(QStringLiteral("bad.tsv:3: "))) << contents.error.toStdString();
        EXPECT_TRUE(contents.error.contains(QString::fromUtf8(c.problem))) << contents.error.toStdString();
        EXPECT_TRUE(contents.byQuestion.empty()) << c.row;
    }
    const samplecourse::FrameContents shared = samplecourse::parseFrameContents(
        QStringLiteral("1153-1155,1157\t2-3,5\tcells\tA1\t姓名\n1160\t*\tlabel\t1,2,3,4\t好\n"),
        QStringLiteral("t.tsv"));
    ASSERT_TRUE(shared.error.isEmpty()) << shared.error.toStdString();
    EXPECT_EQ(shared.byQuestion.size(), 5u);
    EXPECT_EQ(shared.on(1160, 30).size(), 1u) << "\"*\": every frame";
    EXPECT_EQ(shared.on(1157, 5).size(), 1u);
    EXPECT_TRUE(shared.on(1157, 4).empty());
    EXPECT_TRUE(shared.on(1156, 2).empty());

    const samplecourse::FrameContents formats = samplecourse::parseFrameContents(
        QStringLiteral("1066\t7-8\tformat\tB2:G10\tborder=outline,3,p41;bold;align=centre;fill=#ffcc99\n"
                       "1070\t15\tformat\tC2\tatleast=80;colour=p36\n"),
        QStringLiteral("f.tsv"));
    ASSERT_TRUE(formats.error.isEmpty()) << formats.error.toStdString();
    const samplecourse::ContentItem& border = formats.byQuestion.at(1066).front();
    EXPECT_EQ(border.range, QRect(QPoint(1, 2), QPoint(6, 10))) << "columns from 0 for A, rows from 1";
    EXPECT_EQ(border.format.border, QStringLiteral("outline"));
    EXPECT_EQ(border.format.borderWidth, 3);
    EXPECT_EQ(border.format.borderColour, samplecourse::paletteColour(4, 1));
    EXPECT_EQ(border.format.fill, QColor(0xff, 0xcc, 0x99));
    EXPECT_TRUE(border.format.bold);
    EXPECT_EQ(border.format.align, Qt::AlignHCenter);
    const samplecourse::CellFormat& condition = formats.byQuestion.at(1070).front().format;
    EXPECT_EQ(condition.atLeast, 80.0);
    EXPECT_FALSE(condition.below.has_value());
    EXPECT_EQ(condition.colour, samplecourse::paletteColour(3, 6));
    EXPECT_FALSE(condition.bold);

    const samplecourse::FrameContents tabs = samplecourse::parseFrameContents(
        QStringLiteral("1138\t3\ttabs\t69,502,166,18\t成绩统计;*Sheet2=p26;+Sheet3=#102030\n"),
        QStringLiteral("t.tsv"));
    ASSERT_TRUE(tabs.error.isEmpty()) << tabs.error.toStdString();
    const std::vector<samplecourse::SheetTab>& row = tabs.byQuestion.at(1138).front().tabs;
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0].name, QStringLiteral("成绩统计"));
    EXPECT_FALSE(row[0].selected || row[0].active || row[0].colour.isValid());
    EXPECT_EQ(row[1].name, QStringLiteral("Sheet2"));
    EXPECT_TRUE(row[1].active && row[1].selected);
    EXPECT_EQ(row[1].colour, samplecourse::paletteColour(2, 6));
    EXPECT_TRUE(row[2].selected && !row[2].active);
    EXPECT_EQ(row[2].colour, QColor(0x10, 0x20, 0x30));
}

namespace {

// The points of the controls a question creates on each frame (edit, check and combo boxes, spin fields),
// as its accepted play rows take them.
std::map<std::pair<int, int>, std::vector<QPoint>> controlPoints() {
    static const QRegularExpression accepted(QStringLiteral("^(\\d+)\\s+(\\d+)\\s+\\d+\\s+(.*)$"));
    static const QRegularExpression control(QStringLiteral("\\b(?:type|check|combo|spin) (\\d+),(\\d+)"));
    std::map<std::pair<int, int>, std::vector<QPoint>> out;
    for (const QString& line : sourceText("samplecourse/play.tbl").split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = accepted.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        std::vector<QPoint>& points = out[{m.captured(1).toInt(), m.captured(2).toInt()}];
        for (auto it = control.globalMatch(m.captured(3)); it.hasNext();) {
            const QRegularExpressionMatch c = it.next();
            const QPoint p(c.captured(1).toInt(), c.captured(2).toInt());
            if (std::find(points.begin(), points.end(), p) == points.end())
                points.push_back(p);
        }
    }
    return out;
}

} // namespace

// A learner finds a dialog's boxes by their captions: every dialog frame shows what its body holds, and
// each box the question creates there has a caption on its line (left or right of it) or just above it.
TEST(CourseFrameTexts, EveryDialogFrameLabelsItsBodyAndEachControl) {
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    ASSERT_TRUE(contents.error.isEmpty()) << contents.error.toStdString();
    static const QStringList captions = {QStringLiteral("label"), QStringLiteral("check"),
                                         QStringLiteral("radio"), QStringLiteral("group"),
                                         QStringLiteral("text")};
    static const QStringList body = captions + QStringList{QStringLiteral("tab"), QStringLiteral("list"),
                                                           QStringLiteral("icon"), QStringLiteral("comment")};
    const auto controls = controlPoints();
    int dialogs = 0;
    for (const auto& [id, q] : drawnCourse())
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const int frame = int(k) + 1;
            if (!samplecourse::showsDialog(q.frames[k].label.section(QLatin1Char('\n'), 0, 0)))
                continue;
            ++dialogs;
            SCOPED_TRACE(QStringLiteral("question %1 frame %2").arg(id).arg(frame).toStdString());
            const std::vector<const samplecourse::ContentItem*> items = contents.on(id, frame);
            EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const samplecourse::ContentItem* item) {
                return body.contains(item->kind);
            })) << "the dialog's body is blank";
            const auto points = controls.find({id, frame});
            for (const QPoint& p : points == controls.end() ? std::vector<QPoint>() : points->second) {
                const bool labelled =
                    std::any_of(items.begin(), items.end(), [&](const samplecourse::ContentItem* item) {
                        if (!captions.contains(item->kind) || item->text.isEmpty())
                            return false;
                        // A group names what it holds by the caption on its top edge.
                        const QRect r = item->kind == QLatin1String("group")
                                            ? QRect(item->rect.topLeft(), QSize(item->rect.width(), 15))
                                            : item->rect;
                        const int gap = p.x() < r.left()    ? r.left() - p.x()
                                        : p.x() > r.right() ? p.x() - r.right()
                                                            : 0;
                        const bool sameLine = r.top() <= p.y() + 10 && r.bottom() >= p.y() - 10 && gap <= 320;
                        // A tall box (a list's entry box) is named over its column.
                        const bool above =
                            r.bottom() < p.y() - 1 && ((r.bottom() >= p.y() - 48 && gap <= 260) ||
                                                       (r.bottom() >= p.y() - 96 && gap <= 80));
                        return sameLine || above;
                    });
                EXPECT_TRUE(labelled)
                    << "the box at " << p.x() << "," << p.y() << " has no caption beside or above it";
            }
        }
    EXPECT_GE(dialogs, 200) << "the course's dialog frames are checked";
}

// What the table draws stays legible: no two things on a frame lie over each other (a group, a pane, a
// preview or a comment holds others), a caption is as wide as its place, and none lies under a box the
// question creates there.
TEST(FrameContentsTable, DrawnThingsNeitherOverlapNorClipNorLieUnderTheQuestionsBoxes) {
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    ASSERT_TRUE(contents.error.isEmpty()) << contents.error.toStdString();
    // A chart, like the sheet's cells, lies under the dialogs its questions open over it.
    static const QStringList holders = {QStringLiteral("group"),   QStringLiteral("pane"),
                                        QStringLiteral("preview"), QStringLiteral("comment"),
                                        QStringLiteral("cells"),   QStringLiteral("chart")};
    const QFontMetrics metrics(samplecourse::uiFont(12));
    const auto controls = controlPoints();
    // Only a dialog's captions name the boxes over them; the formula bar shows what its box holds.
    const samplecourse::QuestionTable table = samplecourse::parseQuestionTable(
        sourceText("samplecourse/questions.tsv"), QStringLiteral("questions.tsv"), 1001, 1255);
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    std::set<std::pair<int, int>> dialogFrames;
    for (const samplecourse::TableQuestion& q : table.questions)
        for (size_t k = 0; k < q.frames.size(); ++k)
            if (samplecourse::showsDialog(q.frames[k].label.section(QLatin1Char('\n'), 0, 0)))
                dialogFrames.insert({q.id, int(k) + 1});
    for (const auto& [id, all] : contents.byQuestion) {
        std::set<int> frames;
        for (const samplecourse::ContentItem& item : all)
            frames.insert(item.frames.begin(), item.frames.end());
        for (const int frame : frames) {
            const std::vector<const samplecourse::ContentItem*> items = contents.on(id, frame);
            for (size_t a = 0; a < items.size(); ++a) {
                const samplecourse::ContentItem& x = *items[a];
                SCOPED_TRACE(QStringLiteral("question %1 frame %2, line %3")
                                 .arg(id)
                                 .arg(frame)
                                 .arg(x.line)
                                 .toStdString());
                if (holders.contains(x.kind))
                    continue;
                for (size_t b = a + 1; b < items.size(); ++b) {
                    // The page breaks across and down from one cell cross at its corner.
                    const bool crossingBreaks =
                        x.kind == QLatin1String("break") && items[b]->kind == QLatin1String("break");
                    if (!holders.contains(items[b]->kind) && !crossingBreaks) {
                        EXPECT_FALSE(x.rect.intersects(items[b]->rect))
                            << "lies over line " << items[b]->line;
                    }
                }
                if (x.kind == QLatin1String("button") && x.text != QLatin1String("-")) {
                    // A caption wider than its face wraps when the face holds two lines.
                    const int room = x.rect.width() - (x.rect.width() < 30 ? 2 : 4);
                    const int lines = x.rect.height() >= 2 * metrics.height() + 4 ? 2 : 1;
                    EXPECT_LE(metrics.horizontalAdvance(x.text),
                              room * lines - (lines > 1 ? metrics.averageCharWidth() : 0))
                        << "the button's caption is cut: " << x.text.toStdString();
                }
                const bool boxed = x.kind == QLatin1String("check") || x.kind == QLatin1String("radio");
                const QString caption = x.text.startsWith(QLatin1Char('*')) ? x.text.mid(1) : x.text;
                if (x.kind == QLatin1String("label") || x.kind == QLatin1String("tab") || boxed) {
                    EXPECT_LE(metrics.horizontalAdvance(caption), x.rect.width() - (boxed ? 18 : 0))
                        << caption.toStdString();
                    const QRect place = boxed ? x.rect.adjusted(18, 0, 0, 0) : x.rect;
                    const auto points =
                        dialogFrames.count({id, frame}) ? controls.find({id, frame}) : controls.end();
                    for (const QPoint& p : points == controls.end() ? std::vector<QPoint>() : points->second)
                        EXPECT_FALSE(place.contains(p))
                            << caption.toStdString() << " lies under the box at " << p.x() << "," << p.y();
                }
            }
        }
    }
}

// The step note says what to do; it must not hide what the step does it on: it stands beside a dialog
// (its shadow included), never over a thing the frame draws (a tab row, a label, a list, a task pane, a
// table on the sheet), nor over the cells the frame's text names.
TEST(CourseFrameTexts, StepNoteLeavesTheDialogAndEverythingDrawnClear) {
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    ASSERT_TRUE(contents.error.isEmpty()) << contents.error.toStdString();
    int dialogs = 0;
    for (const auto& [id, q] : drawnCourse())
        for (size_t k = 0; k < q.records.size(); ++k) {
            const samplecourse::FrameRecord& r = q.records[k];
            if (r.note.isNull())
                continue;
            SCOPED_TRACE(QStringLiteral("question %1 frame %2").arg(id).arg(k + 1).toStdString());
            const QRect seen = stepNote(q.images[k]).adjusted(3, 3, -3, -3);
            EXPECT_TRUE(std::abs(seen.left() - r.note.left()) <= 3 &&
                        std::abs(seen.top() - r.note.top()) <= 3 &&
                        std::abs(seen.right() - r.note.right()) <= 3 &&
                        std::abs(seen.bottom() - r.note.bottom()) <= 3)
                << "the note is drawn where its record says";
            if (!r.dialog.isNull()) {
                ++dialogs;
                EXPECT_FALSE(r.note.intersects(r.dialog.adjusted(0, 0, 4, 4)))
                    << "the note lies on the dialog";
            }
            for (const samplecourse::ContentItem* item : contents.on(id, int(k) + 1)) {
                QRect place = item->rect;
                if (item->kind == QLatin1String("format"))
                    continue;
                if (item->kind == QLatin1String("cells")) {
                    // A table stands from its first cell on.
                    const auto first = samplecourse::cellReferences(item->cell);
                    if (first.empty())
                        continue;
                    const QStringList rows = item->text.split(QLatin1Char('|'));
                    qsizetype columns = 1;
                    for (const QString& row : rows)
                        columns = std::max(columns, row.split(QLatin1Char(';')).size());
                    place = QRect(first.front().second.topLeft(),
                                  QSize(72 * int(columns), 19 * int(rows.size())));
                }
                EXPECT_FALSE(r.note.intersects(place))
                    << "the note lies over frame_contents.tsv line " << item->line << " ("
                    << item->kind.toStdString() << ")";
            }
            if (r.dialog.isNull()) {
                for (const auto& [name, cells] : samplecourse::cellReferences(q.frames[k].label))
                    EXPECT_FALSE(r.note.intersects(cells)) << "the note lies over " << name.toStdString();
            }
        }
    EXPECT_GE(dialogs, 200);
}

namespace {

// The points of the controls each frame's question creates, as any row of the play table (accepted or
// ignored) takes them, with the verb that takes each: "check" (a check box or radio button), "type",
// "combo" or "spin".
std::map<std::pair<int, int>, std::vector<std::pair<QString, QPoint>>> createdControls() {
    static const QRegularExpression row(QStringLiteral("^(\\d+)\\s+(\\d+)\\s+(?:\\d+|-)\\s+(.*)$"));
    static const QRegularExpression control(QStringLiteral("\\b(type|check|combo|spin) (\\d+),(\\d+)"));
    std::map<std::pair<int, int>, std::vector<std::pair<QString, QPoint>>> out;
    for (const QString& line : sourceText("samplecourse/play.tbl").split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        auto& controls = out[{m.captured(1).toInt(), m.captured(2).toInt()}];
        for (auto it = control.globalMatch(m.captured(3)); it.hasNext();) {
            const QRegularExpressionMatch c = it.next();
            const std::pair<QString, QPoint> found(c.captured(1),
                                                   QPoint(c.captured(2).toInt(), c.captured(3).toInt()));
            if (std::find(controls.begin(), controls.end(), found) == controls.end())
                controls.push_back(found);
        }
    }
    return out;
}

} // namespace

// A check box or radio button the question creates shows its own box: the frame draws only its caption,
// to the right of it, and no second box under or beside it; every box the frame draws has a caption.
TEST(CourseFrameTexts, CheckBoxesAndRadioButtonsShowOneBoxAndTheirCaption) {
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    ASSERT_TRUE(contents.error.isEmpty()) << contents.error.toStdString();
    const auto controls = createdControls();
    int created = 0;
    for (const auto& [id, q] : drawnCourse())
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const int frame = int(k) + 1;
            SCOPED_TRACE(QStringLiteral("question %1 frame %2").arg(id).arg(frame).toStdString());
            const std::vector<const samplecourse::ContentItem*> items = contents.on(id, frame);
            const auto own = controls.find({id, frame});
            const std::vector<std::pair<QString, QPoint>> none;
            for (const samplecourse::ContentItem* item : items) {
                if (item->kind != QLatin1String("check") && item->kind != QLatin1String("radio"))
                    continue;
                const QString caption =
                    item->text.startsWith(QLatin1Char('*')) ? item->text.mid(1) : item->text;
                EXPECT_FALSE(caption.isEmpty() || caption == QLatin1String("-"))
                    << "frame_contents.tsv line " << item->line << ": a box without a caption";
                // The drawn box, with the few pixels by which a created control's own box may stand off it.
                const QRect box(item->rect.left(), item->rect.center().y() - 6, 13, 13);
                for (const auto& [verb, p] : own == controls.end() ? none : own->second)
                    EXPECT_FALSE(box.adjusted(-8, -8, 8, 8).contains(p) || item->rect.contains(p))
                        << "frame_contents.tsv line " << item->line << " draws a " << item->kind.toStdString()
                        << " under the question's " << verb.toStdString() << " at " << p.x() << "," << p.y();
            }
            for (const auto& [verb, p] : own == controls.end() ? none : own->second) {
                if (verb != QLatin1String("check"))
                    continue;
                ++created;
                // A caption starting just right of the box, on its line.
                const bool captioned =
                    std::any_of(items.begin(), items.end(), [&](const samplecourse::ContentItem* item) {
                        const bool caption =
                            item->kind == QLatin1String("label") || item->kind == QLatin1String("text") ||
                            item->kind == QLatin1String("check") || item->kind == QLatin1String("radio");
                        const int left =
                            item->kind == QLatin1String("check") || item->kind == QLatin1String("radio")
                                ? item->rect.left() + 18
                                : item->rect.left();
                        return caption && !item->text.isEmpty() && item->rect.top() <= p.y() + 4 &&
                               item->rect.bottom() >= p.y() - 4 && left > p.x() && left <= p.x() + 24;
                    });
                EXPECT_TRUE(captioned)
                    << "the box at " << p.x() << "," << p.y() << " has no caption right of it";
            }
        }
    EXPECT_GE(created, 60);
}

// The hint window stands over the frame where the course places it: it must hide nothing the step is done
// on (a click area, a button, a box the question creates, a target outline) nor anything the frame draws
// to be read (a caption, a list, a task pane, a preview), only the sheet's cells and the dialog's face.
TEST(CourseFrameTexts, HintWindowHidesNothingTheStepNeeds) {
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    ASSERT_TRUE(contents.error.isEmpty()) << contents.error.toStdString();
    const samplecourse::PlayInputs& inputs = samplecourse::playInputs();
    ASSERT_TRUE(inputs.error.isEmpty()) << inputs.error.toStdString();
    static const QRegularExpression outline(
        QStringLiteral("<\\(\\d+,\\d+,\\d+\\),4,(\\d+),(\\d+),(\\d+),(\\d+)>"));
    static const QStringList ground = {QStringLiteral("cells"), QStringLiteral("format"),
                                       QStringLiteral("group")};
    int boxes = 0;
    for (const auto& [id, q] : drawnCourse())
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const int frame = int(k) + 1;
            const QStringList b = q.frames[k].hintBox.split(QLatin1Char(','));
            if (b.size() != 4)
                continue;
            ++boxes;
            const QRect hint(b[0].toInt(), b[1].toInt(), b[2].toInt(), b[3].toInt());
            SCOPED_TRACE(QStringLiteral("question %1 frame %2, hint window %3")
                             .arg(id)
                             .arg(frame)
                             .arg(q.frames[k].hintBox)
                             .toStdString());
            for (const samplecourse::ContentItem* item : contents.on(id, frame))
                EXPECT_TRUE(ground.contains(item->kind) || !hint.intersects(item->rect))
                    << "over frame_contents.tsv line " << item->line << " (" << item->kind.toStdString()
                    << ")";
            const auto in = inputs.byQuestion.find(id);
            if (in != inputs.byQuestion.end() && in->second.count(frame)) {
                const samplecourse::FrameInputs& f = in->second.at(frame);
                // A click anywhere on the sheet or the frame is not hidden by a window beside it.
                for (const QRect& a : f.areas)
                    EXPECT_TRUE(a.width() >= 400 || !hint.intersects(a))
                        << "over the click area " << a.left() << "," << a.top();
                for (const QRect& button : f.buttons)
                    EXPECT_FALSE(hint.intersects(button))
                        << "over the button at " << button.left() << "," << button.top();
                for (const QPoint& c : f.controls)
                    EXPECT_FALSE(hint.contains(c)) << "over the box at " << c.x() << "," << c.y();
            }
            for (auto it = outline.globalMatch(q.frames[k].focus); it.hasNext();) {
                const QRegularExpressionMatch o = it.next();
                const QRect target(QPoint(o.captured(1).toInt(), o.captured(2).toInt()),
                                   QPoint(o.captured(3).toInt(), o.captured(4).toInt()));
                EXPECT_FALSE(hint.intersects(target))
                    << "over the outline at " << target.left() << "," << target.top();
            }
        }
    EXPECT_GE(boxes, 800);
}

// A button's caption stays clear of its face's edges: one too wide for a line wraps onto a second where
// the face is tall enough.
TEST(CourseFrameTexts, ButtonCaptionsKeepClearOfTheirFacesEdges) {
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    ASSERT_TRUE(contents.error.isEmpty()) << contents.error.toStdString();
    int buttons = 0;
    for (const auto& [id, items] : contents.byQuestion)
        for (const samplecourse::ContentItem& item : items) {
            if (item.kind != QLatin1String("button") || item.text == QLatin1String("-") ||
                item.rect.width() < 30)
                continue;
            for (const int frame : item.frames) {
                const QImage& image = frameOf(id, frame);
                if (image.isNull())
                    continue;
                ++buttons;
                const QRect& r = item.rect;
                int touching = 0;
                for (const int x : {r.left() + 1, r.left() + 2, r.right() - 2, r.right() - 1})
                    for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
                        touching += qGray(image.pixel(x, y)) < 110;
                EXPECT_EQ(touching, 0)
                    << "question " << id << " frame " << frame << ": " << item.text.toStdString()
                    << " touches its face's edge (frame_contents.tsv line " << item.line << ")";
            }
        }
    EXPECT_GE(buttons, 100);
}

// A question without input is a demonstration: the player's demonstration walks through its frames, so they
// show a task being done step by step, each frame another picture, with a note of what the step does, up to
// the finished one.
TEST(CourseFrameTexts, DemonstrationsShowATaskDoneOverSeveralFrames) {
    const auto& course = drawnCourse();
    ASSERT_EQ(course.size(), 255u);
    int demonstrations = 0;
    for (const auto& [id, q] : course) {
        if (samplecourse::playInputs().byQuestion.count(id))
            continue;
        ++demonstrations;
        SCOPED_TRACE(id);
        ASSERT_GE(q.frames.size(), 3u);
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const QString note = q.frames[k].label.section(QLatin1Char('\n'), 1);
            const QString expected = k + 1 < q.frames.size() ? QStringLiteral("演示第 %1 步：").arg(k + 1)
                                                             : QStringLiteral("完成");
            EXPECT_TRUE(note.startsWith(expected)) << note.toStdString();
            if (k > 0) {
                EXPECT_NE(q.images[k], q.images[k - 1])
                    << "frame " << k + 1 << " shows what frame " << k << " did";
            }
        }
    }
    EXPECT_EQ(demonstrations, 15);
}

// The generator draws several questions at once, one a thread: the column widths one question's sheet
// takes never reach a question drawn beside it, so each is drawn as it is alone and the generated course is
// the same on every run.
TEST(CourseFrameTexts, QuestionsDrawnSideBySideLookAsDrawnAlone) {
    const auto& course = drawnCourse();
    ASSERT_TRUE(course.count(1082) && course.count(1192));
    static const std::map<int, samplecourse::FrameInputs> none;
    const auto draw = [&](int id) {
        const auto in = samplecourse::playInputs().byQuestion.find(id);
        return samplecourse::frameBackgrounds(
            id, course.at(id).frames, in == samplecourse::playInputs().byQuestion.end() ? none : in->second);
    };
    // 1082's sheet keeps the usual widths; most of 1192's frames set columns of their own.
    std::atomic<bool> done{false};
    std::atomic<int> widened{0};
    std::thread beside([&] {
        while (!done) {
            draw(1192);
            ++widened;
        }
    });
    for (int round = 0; round < 4 || widened < 2; ++round) {
        SCOPED_TRACE(round);
        const std::vector<QImage> images = draw(1082);
        ASSERT_EQ(images.size(), course.at(1082).images.size());
        bool same = true;
        for (size_t k = 0; k < images.size(); ++k) {
            EXPECT_EQ(images[k], course.at(1082).images[k]) << "frame " << k + 1;
            same = same && images[k] == course.at(1082).images[k];
        }
        if (!same)
            break;
    }
    done = true;
    beside.join();
}

// The chart chapters' demonstrations change a chart: the first frame shows the chart it selects (the red box
// round it), and the finish draws that chart changed (its type, title, axes, gridlines, legend, series, fill
// or place), not the chart as it began nor a table without one.
TEST(CourseFrameTexts, ChartDemonstrationsEndOnTheChangedChart) {
    const auto& course = drawnCourse();
    ASSERT_EQ(course.size(), 255u);
    static const QRegularExpression outline(
        QStringLiteral("<\\(\\d+,\\d+,\\d+\\),4,(\\d+),(\\d+),(\\d+),(\\d+)>"));
    // The first series' blue, which every chart of the course draws.
    const auto blue = [](const QImage& image, const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += near(image.pixel(x, y), QColor(0x44, 0x66, 0xcc), 8);
        return n;
    };
    for (const int id : {1206, 1211, 1212, 1213, 1215, 1221, 1222, 1224, 1226, 1227, 1229}) {
        SCOPED_TRACE(id);
        const DrawnQuestion& q = course.at(id);
        ASSERT_GE(q.images.size(), 3u);
        QRect chart;
        for (auto it = outline.globalMatch(q.frames.front().focus); it.hasNext() && chart.isNull();) {
            const QRegularExpressionMatch o = it.next();
            const QRect r(QPoint(o.captured(1).toInt(), o.captured(2).toInt()),
                          QPoint(o.captured(3).toInt(), o.captured(4).toInt()));
            if (r.width() >= 200 && r.height() >= 100)
                chart = r;
        }
        ASSERT_FALSE(chart.isNull()) << "the first frame boxes no chart";
        EXPECT_GT(blue(q.images.front(), chart), 100) << "the boxed chart is drawn";
        EXPECT_GT(blue(q.images.back(), QRect(0, 0, 800, 600)), 100) << "the finish draws a chart";
        EXPECT_GT(changedPixels(q.images.front(), &q.images.back(), chart), 100)
            << "the finish draws the chart as it began: " << q.frames.back().label.toStdString();
    }
}

// A task that sends the learner back to a sheet ("确定后回到 Sheet1") names a sheet whose tab the question's
// frames show: a name no tab carries leaves the learner looking for it.
TEST(CourseFrameTexts, TasksReturnToSheetsWhoseTabsTheFramesShow) {
    testsupport::TempProgram prog;
    ASSERT_TRUE(QFile::link(testsupport::sampleCourseDir() + QStringLiteral("/dat"),
                            prog.file(QStringLiteral("dat"))));
    Globals::LoadKMFromXML();
    ASSERT_EQ(Globals::s_arrTM.size(), 255u);
    const auto& course = drawnCourse();
    static const QRegularExpression back(
        QStringLiteral("回到 ?“?([A-Za-z0-9\\x{4e00}-\\x{9fff}]+?)”?(?:工作表)?[。，,]"));
    int named = 0;
    for (const auto& tm : Globals::s_arrTM) {
        const QRegularExpressionMatch m = back.match(tm->m_strTMDesc);
        if (!m.hasMatch() || !course.count(tm->m_nID))
            continue;
        ++named;
        const DrawnQuestion& q = course.at(tm->m_nID);
        bool shown = false;
        for (const samplecourse::FrameRecord& r : q.records)
            for (const samplecourse::PlacedText& t : r.placed)
                shown = shown || (t.rect.top() >= 495 && t.rect.bottom() <= 525 && t.text == m.captured(1));
        EXPECT_TRUE(shown) << tm->m_nID << ": " << tm->m_strTMDesc.toStdString() << " - no tab reads \""
                           << m.captured(1).toStdString() << "\"";
    }
    EXPECT_GE(named, 1);
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();
    Globals::s_pCurKM = nullptr;
}

// The name box's list: the button that opens it shows the reference the name box holds, with the arrow at
// the box's right end where the list opens from; and its hint says where else a right click opens it.
TEST(CourseFrameTexts, TheNameBoxButtonKeepsTheReferenceReadableAndItsHintSaysWhereToRightClick) {
    const auto pictures = samplecourse::questionPictures(1145);
    const auto out = std::find_if(pictures.begin(), pictures.end(),
                                  [](const auto& p) { return p.first == QLatin1String("btn_mck_out.jpg"); });
    ASSERT_NE(out, pictures.end());
    const QImage& button = out->second;
    // The button stands at (3, 103) over the name box (5..111, 104..119), whose reference starts at x 9.
    EXPECT_GE(3 + button.width(), 111) << "the button reaches the name box's right end";
    int ink = 0;
    for (int y = 3; y < std::min(button.height(), 14); ++y)
        for (int x = 5; x < 30 && x < button.width(); ++x)
            ink += qGray(button.pixel(x, y)) < 100;
    EXPECT_GT(ink, 10) << "the reference is written at the button's left end";
    int arrow = 0;
    for (int y = 0; y < button.height(); ++y)
        for (int x = button.width() - 16; x < button.width(); ++x)
            arrow += x >= 0 && qGray(button.pixel(x, y)) < 60;
    EXPECT_GT(arrow, 5) << "the arrow stands at the right end";

    const auto& course = drawnCourse();
    ASSERT_TRUE(course.count(1145));
    for (const QString& line : course.at(1145).frames.front().hintLines) {
        if (line.contains(QStringLiteral("右键单击"))) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("在[^，。）]*(上|中|处|位置)[^，。）]*右键单击"))
                            .match(line)
                            .hasMatch())
                << line.toStdString();
        }
    }
}
