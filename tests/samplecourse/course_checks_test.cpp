// Checks over every question of the sample course: each hint line that names a way is one some accepted
// input of the play table ticks, each hint shows whole in the rich-text hint window, each range drag's hint
// names points the question accepts, the words of a step name what its red box lies on, no background
// carries an outline the program draws, and a hint that names an item leads to the item its step takes.
#include "app/extractfiles.h"
#include "runtime/coursedesc.h"
#include "runtime/frame.h"
#include "samplecourse/caption_table.h"
#include "samplecourse/frame_backgrounds.h"
#include "samplecourse/frame_contents.h"
#include "samplecourse/playtable.h"
#include "samplecourse/question_table.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

namespace coursechecks {

const std::vector<samplecourse::TableQuestion>& courseQuestions() {
    static const std::vector<samplecourse::TableQuestion> questions = [] {
        QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/samplecourse/questions.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return std::vector<samplecourse::TableQuestion>();
        const samplecourse::QuestionTable table = samplecourse::parseQuestionTable(
            QString::fromUtf8(file.readAll()), QStringLiteral("questions.tsv"), 1001, 1255);
        return table.error.isEmpty() ? table.questions : std::vector<samplecourse::TableQuestion>();
    }();
    return questions;
}

QString hintText(const QString& line) {
    return coursedesc::parseHintLine(line).text;
}

// The red and blue rectangles a frame outlines, in their order.
struct Boxes {
    std::vector<QRect> red, blue;
};

Boxes boxesOf(const samplecourse::SampleFrame& f) {
    Boxes boxes;
    for (const coursedesc::Outline& o : coursedesc::parseOutlines(f.focus)) {
        if (o.kind != 0)
            continue;
        const QColor c = colorFromRef(o.color);
        if (c == QColor(255, 0, 0))
            boxes.red.push_back(o.rect);
        else if (c == QColor(0, 0, 255))
            boxes.blue.push_back(o.rect);
    }
    return boxes;
}

// The step note of a frame: its label after the first line, which names what the frame shows.
QString stepOf(const samplecourse::SampleFrame& f) {
    return f.label.section(QLatin1Char('\n'), 1);
}

// The drawn grid: column A from x 35, row 1 from y 144, cells 72 by 19 pixels.
QRect gridCell(const QString& name) {
    const int column = name[0].toUpper().unicode() - u'A';
    const int row = name.mid(1).toInt();
    return QRect(35 + 72 * column, 144 + 19 * (row - 1), 72, 19);
}

// How far a range drag's ends may lie from the points the question takes, on each axis.
constexpr int kDragSlack = 15;

bool takes(const QPoint& end, const QPoint& p) {
    return std::abs(p.x() - end.x()) <= kDragSlack && std::abs(p.y() - end.y()) <= kDragSlack;
}

bool takesAll(const QPoint& end, const QRect& r) {
    return takes(end, r.topLeft()) && takes(end, r.bottomRight());
}

} // namespace coursechecks

using namespace coursechecks;

// Every accepted input ticks the hint line of its method, and a hint line that names a way of doing its
// step (what to click, press, drag or type) is one that an accepted input of the play table ticks: a line
// no input ticks would keep its question from ever being mastered while telling the learner to do it.
TEST(CourseChecks, EveryHintLineThatNamesAWayIsTickedByAnAcceptedInput) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    std::set<std::tuple<int, int, int>> ticked;
    for (const playtest::Row& row : playtest::playTable())
        if (row.accepted())
            ticked.insert({row.question, row.frame, row.method});
    static const QRegularExpression way(
        QStringLiteral("单击|双击|右键|按|拖|输入|打开|选中|选择|勾选|打勾|清除|键入|Enter|Ctrl|Alt|Shift"));
    int lines = 0;
    for (const samplecourse::TableQuestion& q : questions) {
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const int frame = int(k) + 1;
            const QStringList& hints = q.frames[k].hintLines;
            for (int m = 1; m <= hints.size(); ++m) {
                const QString text = hintText(hints[m - 1]);
                if (ticked.count({q.id, frame, m})) {
                    ++lines;
                    continue;
                }
                EXPECT_FALSE(way.match(text).hasMatch())
                    << "question " << q.id << " frame " << frame << " line " << m
                    << " names a way no accepted input ticks: " << text.toStdString();
            }
        }
    }
    for (const auto& [id, frame, method] : ticked) {
        const auto q = std::find_if(questions.begin(), questions.end(),
                                    [id = id](const samplecourse::TableQuestion& t) { return t.id == id; });
        ASSERT_NE(q, questions.end()) << id;
        ASSERT_LE(size_t(frame), q->frames.size()) << id;
        EXPECT_LE(method, q->frames[size_t(frame) - 1].hintLines.size())
            << "question " << id << " frame " << frame << ": method " << method << " has no hint line";
    }
    EXPECT_GT(lines, 400) << "the play table's accepted rows are read";
}

// A question is mastered once every hint line of every frame before its last is ticked: in a question that
// takes input, a line that no accepted input ticks (a note, a way the question records under another
// line's number) keeps it from ever being mastered, whatever the learner does.
TEST(CourseChecks, EveryQuestionThatTakesInputCanBeMastered) {
    std::set<std::tuple<int, int, int>> ticked;
    std::set<int> takesInput;
    for (const playtest::Row& row : playtest::playTable())
        if (row.accepted()) {
            ticked.insert({row.question, row.frame, row.method});
            takesInput.insert(row.question);
        }
    ASSERT_GT(takesInput.size(), 200u) << "the play table's accepted rows are read";
    for (const samplecourse::TableQuestion& q : courseQuestions()) {
        if (!takesInput.count(q.id))
            continue;
        for (size_t k = 0; k + 1 < q.frames.size(); ++k)
            for (int m = 1; m <= q.frames[k].hintLines.size(); ++m)
                EXPECT_TRUE(ticked.count({q.id, int(k) + 1, m}))
                    << "question " << q.id << " frame " << k + 1 << " line " << m
                    << " is ticked by no accepted input: "
                    << hintText(q.frames[k].hintLines[m - 1]).toStdString();
    }
}

// The hint window shows the course's hint texts as rich text: a "<" or "&" that belongs to the text must
// be written as an entity, or the window takes what follows for markup and cuts the hint short.
TEST(CourseChecks, EveryHintShowsWholeInTheRichTextHintWindow) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    static const QRegularExpression bare(QStringLiteral("<|&(?!(?:lt|gt|amp|quot);)"));
    int checked = 0;
    for (const samplecourse::TableQuestion& q : questions)
        for (size_t k = 0; k < q.frames.size(); ++k)
            for (const QString& line : q.frames[k].hintLines) {
                const QString text = hintText(line);
                SCOPED_TRACE(
                    QStringLiteral("question %1 frame %2: %3").arg(q.id).arg(k + 1).arg(text).toStdString());
                EXPECT_FALSE(bare.match(text).hasMatch()) << "a bare \"<\" or \"&\" in the text";
                QString meant = text;
                meant.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                    .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                    .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                    .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                // The page the hint window builds around each line.
                QTextDocument page;
                page.setHtml(CHelpDlg::forTextBrowser(QStringLiteral("<html><head></head><body>") + text +
                                                      QStringLiteral("<BR></body></html>")));
                QString shown = page.toPlainText();
                while (shown.endsWith(QLatin1Char('\n')) || shown.endsWith(QChar(0x2029)))
                    shown.chop(1);
                EXPECT_EQ(shown.toStdString(), meant.toStdString());
                ++checked;
            }
    EXPECT_GT(checked, 500);
}

// A range drag is taken only when it starts and ends within 15 pixels of the question's two points on each
// axis. Its hint names where to press and where to let go: the corners of the red box ("红框左上角",
// "右下角"), the corners of cells named by reference ("A2 的左上角"), the whole of a small red and blue box
// ("在红框中", "拖到蓝框中"), or the marked ring ("圆圈处"). Whatever it names must lie where the question
// takes the drag; a cell named as the place to press or let go ("左上角的单元格") must have its middle there.
TEST(CourseChecks, EveryRangeDragHintNamesPointsTheQuestionAccepts) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    ASSERT_TRUE(contents.error.isEmpty()) << contents.error.toStdString();
    std::map<int, const samplecourse::TableQuestion*> byId;
    for (const samplecourse::TableQuestion& q : questions)
        byId[q.id] = &q;

    static const QRegularExpression cellCorner(QStringLiteral("([A-Z][1-9]\\d?) 的(左上角|右下角)"));
    int drags = 0;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.accepted())
            continue;
        // A row may try a wrong drag first: its last drag is the one taken.
        const playtest::Action* drag = nullptr;
        for (const playtest::Action& a : row.actions)
            if (a.verb == playtest::Verb::Range)
                drag = &a;
        if (!drag)
            continue;
        ++drags;
        const QPoint start(drag->at.x1, drag->at.y1), end(drag->to.x1, drag->to.y1);
        ASSERT_TRUE(byId.count(row.question));
        const samplecourse::SampleFrame& f = byId.at(row.question)->frames.at(size_t(row.frame - 1));
        ASSERT_LE(row.method, f.hintLines.size()) << row.source.toStdString();
        const QString hint = hintText(f.hintLines[row.method - 1]);
        const Boxes boxes = boxesOf(f);
        SCOPED_TRACE((row.source + QStringLiteral("\n  hint: ") + hint).toStdString());

        bool named = false;
        if (hint.contains(QStringLiteral("单元格")) && !hint.contains(QStringLiteral("填充柄"))) {
            // The cells at the red box's corners, pressed and let go in their middles.
            ASSERT_FALSE(boxes.red.empty());
            const QRect box = boxes.red.front();
            const QRect first =
                gridCell(QStringLiteral("A1"))
                    .translated((box.left() + 2 - 35) / 72 * 72, (box.top() + 2 - 144) / 19 * 19);
            const QRect last =
                gridCell(QStringLiteral("A1"))
                    .translated((box.right() - 2 - 35) / 72 * 72, (box.bottom() - 2 - 144) / 19 * 19);
            EXPECT_TRUE(takes(start, first.center()))
                << "the middle of the first cell does not start the drag";
            EXPECT_TRUE(takes(end, last.center())) << "the middle of the last cell does not end it";
            named = true;
        } else if (hint.contains(QStringLiteral("红框左上角")) ||
                   hint.contains(QStringLiteral("红框的左上角"))) {
            ASSERT_EQ(boxes.red.size(), 1u);
            EXPECT_TRUE(takes(start, boxes.red.front().topLeft())) << "the red box's top left corner";
            EXPECT_TRUE(takes(end, boxes.red.front().bottomRight())) << "the red box's bottom right corner";
            named = true;
        } else if (cellCorner.match(hint).hasMatch()) {
            auto it = cellCorner.globalMatch(hint);
            for (const QPoint& point : {start, end}) {
                ASSERT_TRUE(it.hasNext()) << "the hint names both ends";
                const QRegularExpressionMatch m = it.next();
                const QRect cell = gridCell(m.captured(1));
                const QPoint corner = m.captured(2) == QStringLiteral("左上角")
                                          ? cell.topLeft()
                                          : cell.topLeft() + QPoint(cell.width(), cell.height());
                EXPECT_TRUE(takes(point, corner)) << m.captured(0).toStdString();
            }
            named = true;
        } else if ((hint.contains(QStringLiteral("红框")) && hint.contains(QStringLiteral("蓝框中"))) ||
                   (hint.contains(QStringLiteral("红框处")) && hint.contains(QStringLiteral("蓝框处")))) {
            ASSERT_FALSE(boxes.red.empty());
            ASSERT_FALSE(boxes.blue.empty());
            EXPECT_TRUE(takesAll(start, boxes.red.front())) << "all of the red box starts the drag";
            EXPECT_TRUE(takesAll(end, boxes.blue.front())) << "all of the blue box ends it";
            named = true;
        } else if (hint.contains(QStringLiteral("圆圈处"))) {
            ASSERT_FALSE(boxes.red.empty());
            EXPECT_TRUE(takesAll(start, boxes.red.front())) << "all of the red box round the fill handle";
            std::optional<QPoint> ring;
            for (const samplecourse::ContentItem* item : contents.on(row.question, row.frame))
                if (item->kind == QLatin1String("mark"))
                    ring =
                        QRect(item->rect.topLeft(), QSize(item->rect.height(), item->rect.height())).center();
            ASSERT_TRUE(ring) << "the frame marks the ring";
            EXPECT_TRUE(takes(end, *ring)) << "the ring ends the drag";
            named = true;
        }
        EXPECT_TRUE(named) << "the hint does not say where the drag starts and ends";
    }
    EXPECT_GT(drags, 40);
}

// The words of a step name what its red box lies on: a box on the column letters is a column's header,
// not a cell or a row number; a box on a sheet tab is the tab the step counts ("第二张工作表").
TEST(CourseChecks, StepWordsNameWhatTheRedBoxLiesOn) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    static const QRegularExpression dialog(QStringLiteral("对话框|选项卡|向导|^“"));
    static const QRegularExpression ordinal(QStringLiteral("第([一二三])张工作表"));
    int headers = 0;
    for (const samplecourse::TableQuestion& q : questions)
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const samplecourse::SampleFrame& f = q.frames[k];
            if (dialog.match(f.label.section(QLatin1Char('\n'), 0, 0)).hasMatch())
                continue;
            QString said = stepOf(f);
            for (const QString& line : f.hintLines)
                said += QLatin1Char('\n') + hintText(line);
            SCOPED_TRACE(
                QStringLiteral("question %1 frame %2: %3").arg(q.id).arg(k + 1).arg(said).toStdString());
            for (const QRect& box : boxesOf(f).red) {
                if (box.top() >= 118 && box.bottom() <= 147 && box.left() >= 30 && box.width() >= 40) {
                    ++headers;
                    EXPECT_FALSE(said.contains(QStringLiteral("单元格")) ||
                                 said.contains(QStringLiteral("行号")))
                        << "the red box lies on the column letters";
                }
                const QRegularExpressionMatch m = ordinal.match(said);
                if (box.top() >= 495 && m.hasMatch()) {
                    const int tab = QStringLiteral("一二三").indexOf(m.captured(1));
                    EXPECT_TRUE(box.center().x() >= 69 + 55 * tab && box.center().x() <= 69 + 55 * tab + 56)
                        << "the red box is not on tab " << tab + 1;
                }
            }
        }
    EXPECT_GE(headers, 10);
}

// A red box round a range of cells on the sheet runs along the grid lines: a box that cuts through a column
// or a row leaves the learner guessing which cells it means.
TEST(CourseChecks, RedBoxesRoundCellsFollowTheGridLines) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    const samplecourse::FrameContents& contents = samplecourse::frameContents();
    static const QRegularExpression dialog(QStringLiteral("对话框|选项卡|向导|^“"));
    static const QRegularExpression notCells(QStringLiteral("图表|批注"));
    const auto onGrid = [](int at, int first, int pitch) {
        return std::abs(at - first - (at - first + pitch / 2) / pitch * pitch) <= 1;
    };
    int boxes = 0;
    for (const samplecourse::TableQuestion& q : questions)
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const samplecourse::SampleFrame& f = q.frames[k];
            QString said = f.label;
            for (const QString& line : f.hintLines)
                said += QLatin1Char('\n') + hintText(line);
            const auto items = contents.on(q.id, int(k) + 1);
            const bool ownWidths = std::any_of(items.begin(), items.end(), [](const auto* item) {
                return item->kind == QLatin1String("widths");
            });
            if (dialog.match(f.label.section(QLatin1Char('\n'), 0, 0)).hasMatch() ||
                notCells.match(said).hasMatch() || ownWidths)
                continue;
            for (const QRect& box : boxesOf(f).red) {
                if (box.top() < 140 || box.bottom() > 502 || box.left() < 33 || box.width() <= 100 ||
                    box.height() <= 30)
                    continue;
                ++boxes;
                // The outline's right and bottom as the table writes them, one past the rectangle's.
                EXPECT_TRUE(onGrid(box.left(), 35, 72) && onGrid(box.right() + 1, 35, 72) &&
                            onGrid(box.top(), 144, 19) && onGrid(box.bottom() + 1, 144, 19))
                    << "question " << q.id << " frame " << k + 1 << ": red box " << box.left() << ","
                    << box.top() << "," << box.right() + 1 << "," << box.bottom() + 1;
            }
        }
    EXPECT_GE(boxes, 10);
}

namespace coursechecks {

// The frame backgrounds (bk_01.jpg onwards, by frame number) of question `id` as the course's archive
// holds them.
std::map<int, QImage> archivedBackgrounds(int id) {
    std::map<int, QImage> frames;
    CExtractFiles reader(testsupport::sampleCourseDir() + QStringLiteral("/dat/tmdb/%1.dat").arg(id));
    std::vector<FileInfo> list;
    if (!reader.ReadFileList(list))
        return frames;
    static const QRegularExpression background(QStringLiteral("bk_(\\d\\d)\\.jpg$"),
                                               QRegularExpression::CaseInsensitiveOption);
    reader.m_pfnAddPicture = [&](std::unique_ptr<CDBImage> picture) {
        const QRegularExpressionMatch m = background.match(picture->m_strName);
        if (m.hasMatch())
            frames[m.captured(1).toInt()] = QImage::fromData(picture->m_hData);
    };
    testsupport::TempProgram scratch;
    if (!reader.ExtractFiles(list, QString::number(id)))
        frames.clear();
    return frames;
}

// The share of an outline's path that a picture shows in the outline's colour: each point of the path
// counts when it or a pixel beside it, across the line, has that colour (as near as a JPEG keeps it).
double shareInColour(const QImage& image, const coursedesc::Outline& outline) {
    const QColor want = colorFromRef(outline.color);
    const auto near = [&](QPoint p) {
        if (!image.rect().contains(p))
            return false;
        const QColor c = image.pixelColor(p);
        return std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                   std::abs(c.blue() - want.blue()) <
               120;
    };
    QPolygon path = outline.points;
    if (outline.kind == 0) {
        // The rectangle as the program draws it: its right and bottom one past the rectangle's.
        const QRect r = outline.rect;
        const QPoint br(r.right() + 1, r.bottom() + 1);
        path = QPolygon({r.topLeft(), QPoint(br.x(), r.top()), br, QPoint(r.left(), br.y()), r.topLeft()});
    }
    int points = 0, coloured = 0;
    for (int k = 0; k + 1 < path.size(); ++k) {
        const QPoint a = path[k], b = path[k + 1];
        const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        const QPoint across =
            std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y()) ? QPoint(0, 1) : QPoint(1, 0);
        for (int i = 0; i < steps; ++i) {
            const QPoint p(a.x() + (b.x() - a.x()) * i / steps, a.y() + (b.y() - a.y()) * i / steps);
            ++points;
            if (near(p) || near(p - across) || near(p + across))
                ++coloured;
        }
    }
    return points ? double(coloured) / points : 0.0;
}

// What a hint or a drawn text calls a thing: without access keys, a trailing "..." or colon and blanks.
QString nameOf(const QString& text) {
    QString name = samplecourse::commandName(text);
    while (name.endsWith(QStringLiteral("：")) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

} // namespace coursechecks

// The outlines of a frame are the program's to draw, in their blink phase and only while hints show: a
// background that carries them shows every target to a learner who switched hints off, and in an exam that
// keeps them to itself. Along each outline the description gives, the picture must not show its colour.
TEST(CourseChecks, NoBackgroundCarriesAnOutlineTheProgramDraws) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    int outlines = 0;
    for (const samplecourse::TableQuestion& q : questions) {
        std::map<int, QImage> backgrounds;
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const std::vector<coursedesc::Outline> groups = coursedesc::parseOutlines(q.frames[k].focus);
            if (groups.empty())
                continue;
            if (backgrounds.empty())
                backgrounds = archivedBackgrounds(q.id);
            const int frame = int(k) + 1;
            ASSERT_TRUE(backgrounds.count(frame)) << "question " << q.id << " frame " << frame;
            const QImage& image = backgrounds.at(frame);
            ASSERT_EQ(image.size(), QSize(800, 600)) << "question " << q.id << " frame " << frame;
            for (const coursedesc::Outline& o : groups) {
                ++outlines;
                const double share = shareInColour(image, o);
                EXPECT_LT(share, 0.4) << "question " << q.id << " frame " << frame << ": " << int(share * 100)
                                      << "% of the outline at " << o.rect.left() << "," << o.rect.top()
                                      << " is drawn into the picture";
            }
        }
    }
    EXPECT_GT(outlines, 400);
}

// A hint that quotes the item a click takes ("单击“折线图”") leads the learner to it: where the frame writes
// an item under the accepted point (a list's row, a gallery's tile, a button's face, a tab), the hint
// names that item, and quotes no other item of the same list or gallery (one written in a place of the
// same size).
TEST(CourseChecks, EveryHintNamesTheItemUnderThePointItsStepTakes) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    std::map<int, const samplecourse::TableQuestion*> byId;
    for (const samplecourse::TableQuestion& q : questions)
        byId[q.id] = &q;
    const samplecourse::PlayInputs& inputs = samplecourse::playInputs();
    ASSERT_TRUE(inputs.error.isEmpty()) << inputs.error.toStdString();
    static const std::map<int, samplecourse::FrameInputs> none;
    std::map<int, std::vector<samplecourse::FrameRecord>> records;
    int compared = 0;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.accepted() || row.actions.empty())
            continue;
        const playtest::Action& step = row.actions.back();
        if (step.verb != playtest::Verb::Click && step.verb != playtest::Verb::Dbl &&
            step.verb != playtest::Verb::RClick)
            continue;
        ASSERT_TRUE(byId.count(row.question)) << row.source.toStdString();
        const samplecourse::TableQuestion& q = *byId.at(row.question);
        ASSERT_LE(row.method, q.frames.at(size_t(row.frame - 1)).hintLines.size())
            << row.source.toStdString();
        const QString hint = hintText(q.frames[size_t(row.frame - 1)].hintLines[row.method - 1]);
        QStringList quoted;
        for (const QString& name : samplecourse::quotedNames(hint))
            quoted << nameOf(name);
        if (quoted.isEmpty())
            continue;
        if (!records.count(q.id)) {
            const auto in = inputs.byQuestion.find(q.id);
            samplecourse::frameBackgrounds(q.id, q.frames, in == inputs.byQuestion.end() ? none : in->second,
                                           &records[q.id]);
        }
        const samplecourse::FrameRecord& drawn = records.at(q.id).at(size_t(row.frame - 1));
        const QPoint point = step.at.centre();
        QStringList under;
        std::set<std::pair<int, int>> itemSizes;
        for (const samplecourse::PlacedText& t : drawn.placed)
            if (t.rect.contains(point)) {
                under << nameOf(t.text);
                itemSizes.insert({t.rect.width(), t.rect.height()});
            }
        if (under.isEmpty())
            continue;
        ++compared;
        const bool named = std::any_of(under.begin(), under.end(), [&](const QString& n) {
            return quoted.contains(n) || (n.size() >= 2 && hint.contains(n));
        });
        QStringList misleading;
        for (const samplecourse::PlacedText& t : drawn.placed)
            if (!t.rect.contains(point) && itemSizes.count({t.rect.width(), t.rect.height()}) &&
                quoted.contains(nameOf(t.text)) && !under.contains(nameOf(t.text)))
                misleading << nameOf(t.text);
        EXPECT_TRUE(named || misleading.isEmpty())
            << row.source.toStdString() << "\n  hint: " << hint.toStdString() << "\n  the point shows "
            << under.join(QStringLiteral(" / ")).toStdString() << "; the hint leads to "
            << misleading.join(QStringLiteral(" / ")).toStdString() << " elsewhere on the frame";
    }
    EXPECT_GT(compared, 50);
}
