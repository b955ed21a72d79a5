// Checks over every question of the sample course: each hint line that names a way is one some accepted
// input of the play table ticks, each hint shows whole in the rich-text hint window, each range drag's hint
// names points the question accepts, the words of a step name what its red box lies on, what a step does
// to the sheet tabs, the title and the selection shows on the frames after it, no dialog or toolbar
// shows only the button a step takes, no background carries an outline the program draws, a hint
// that names an item leads to the item its step takes, and the toolbar lists tick the strips their frames
// draw.
#include "app/extractfiles.h"
#include "app/globals.h"
#include "runtime/coursedesc.h"
#include "runtime/frame.h"
#include "samplecourse/caption_table.h"
#include "samplecourse/frame_backgrounds.h"
#include "samplecourse/frame_contents.h"
#include "samplecourse/frame_drawing.h"
#include "samplecourse/place_names.h"
#include "samplecourse/playtable.h"
#include "samplecourse/question_table.h"
#include "samplecourse/simuipictures.h"
#include "tests/common/outlinepixels.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <QFontMetrics>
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

// A cell of the grid frame `frame` of question `id` draws, from one grid line to the next, by the column
// widths and the outline bar of that frame.
QRect gridCell(int id, int frame, const QString& name) {
    samplecourse::setSheetGrid(samplecourse::frameContents().on(id, frame));
    const QRect cell = samplecourse::cellRect(name[0], name.mid(1).toInt());
    return cell.adjusted(0, 0, -1, -1);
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
    static const QRegularExpression fillHandle(
        QStringLiteral("([A-Z][1-9]\\d?) 右下角的填充柄.*拖到 ([A-Z][1-9]\\d?) 的右下角"));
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
            const auto cellUnder = [&](QPoint p) {
                const QPoint cell = samplecourse::gridCellAt(row.question, row.frame, p);
                return gridCell(row.question, row.frame,
                                QString(QChar(char16_t(u'A' + cell.x()))) + QString::number(cell.y() + 1));
            };
            const QRect first = cellUnder(box.topLeft() + QPoint(2, 2));
            const QRect last = cellUnder(box.bottomRight() - QPoint(2, 2));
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
        } else if (cellCorner.match(hint).hasMatch() && !fillHandle.match(hint).hasMatch()) {
            auto it = cellCorner.globalMatch(hint);
            for (const QPoint& point : {start, end}) {
                ASSERT_TRUE(it.hasNext()) << "the hint names both ends";
                const QRegularExpressionMatch m = it.next();
                const QRect cell = gridCell(row.question, row.frame, m.captured(1));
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
        } else if (const QRegularExpressionMatch m = fillHandle.match(hint); m.hasMatch()) {
            // A fill handle sits at its cell's bottom-right corner; the drag lets go at the last cell's.
            const auto corner = [&](const QString& name) {
                const QRect cell = gridCell(row.question, row.frame, name);
                return cell.topLeft() + QPoint(cell.width(), cell.height());
            };
            EXPECT_TRUE(takes(start, corner(m.captured(1))))
                << "the fill handle of " << m.captured(1).toStdString();
            EXPECT_TRUE(takes(end, corner(m.captured(2))))
                << "the bottom-right corner of " << m.captured(2).toStdString();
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

// The frames of some questions as the generator draws them, with what each was drawn with.
struct Drawn {
    std::vector<QImage> images;
    std::vector<samplecourse::FrameRecord> records;
};

const Drawn& drawn(int id) {
    static std::map<int, Drawn> cache;
    if (const auto it = cache.find(id); it != cache.end())
        return it->second;
    static const std::map<int, samplecourse::FrameInputs> none;
    const auto& inputs = samplecourse::playInputs().byQuestion;
    const auto in = inputs.find(id);
    Drawn& d = cache[id];
    // The step notes stand apart, as the program shows them, so they hide nothing of the frames.
    std::vector<QImage> notes;
    for (const samplecourse::TableQuestion& q : courseQuestions())
        if (q.id == id)
            d.images = samplecourse::frameBackgrounds(id, q.frames, in == inputs.end() ? none : in->second,
                                                      &d.records, &notes);
    return d;
}

const samplecourse::TableQuestion* questionOf(int id) {
    for (const samplecourse::TableQuestion& q : courseQuestions())
        if (q.id == id)
            return &q;
    return nullptr;
}

using PlacedTab = samplecourse::PlacedSheetTab;

// The workbook a frame's title bar names.
QString titleOn(int id, int frame) {
    QString title = QStringLiteral("成绩表.xls");
    for (const samplecourse::ContentItem* item : samplecourse::frameContents().on(id, frame))
        if (item->kind == QLatin1String("title"))
            title = item->text;
    return title;
}

// The mouse action on the frame that takes a row's step, if its last action is one.
std::optional<playtest::Action> surfaceStep(const playtest::Row& row) {
    if (row.actions.empty() || !row.actions.back().onSurface())
        return std::nullopt;
    return row.actions.back();
}

// A click in the sheet-tab row, on a tab the frame shows.
std::optional<PlacedTab> tabClicked(const playtest::Row& row) {
    const std::optional<playtest::Action> a = surfaceStep(row);
    if (!a || a->verb != playtest::Verb::Click)
        return std::nullopt;
    const QPoint at = a->at.centre();
    if (at.y() < 500 || at.y() > 522)
        return std::nullopt;
    for (const PlacedTab& t : samplecourse::sheetTabsOn(row.question, row.frame))
        if (!t.tab.scrolledOut && t.place.contains(at))
            return t;
    return std::nullopt;
}

// Whether a step works on the sheets as a whole (a tab's popup, its row, the sheet commands of the menus),
// and so may change the tabs in ways a click does not.
bool changesSheets(const playtest::Row& row) {
    for (const playtest::Action& a : row.actions) {
        if ((a.verb == playtest::Verb::Pop && a.target.startsWith(QLatin1String("sheet"))) ||
            (a.onSurface() && a.at.centre().y() >= 500 && a.at.centre().y() <= 522))
            return true;
        if (a.verb == playtest::Verb::Menu) {
            const samplecourse::Caption* item = samplecourse::captionTable().find(
                QStringLiteral("%1_%2").arg(a.target).arg(a.item, 2, 10, QLatin1Char('0')));
            if (a.target == QLatin1String("05_04") ||
                (item && item->caption.contains(QStringLiteral("工作表")) &&
                 !item->caption.contains(QStringLiteral("同组"))))
                return true;
        }
    }
    return false;
}

bool nearWhite(QRgb px) {
    return qRed(px) >= 245 && qGreen(px) >= 245 && qBlue(px) >= 245;
}

// The pale blue the sheet shows selected cells in.
bool selectionTint(QRgb px) {
    return std::abs(qRed(px) - 200) <= 12 && std::abs(qGreen(px) - 215) <= 12 &&
           std::abs(qBlue(px) - 242) <= 12;
}

// The row numbers (left of column A, right of an outline bar) or column letters (y 123..144) a step clicks
// or drags along, as grid lines of the frame: the rows' middles, or the columns' middles.
struct HeaderStep {
    bool rows = true;
    std::vector<int> middles;
};

std::optional<HeaderStep> headerStep(const playtest::Row& row) {
    const std::optional<playtest::Action> a = surfaceStep(row);
    if (!a || (a->verb != playtest::Verb::Click && a->verb != playtest::Verb::Range))
        return std::nullopt;
    // A drag runs from one corner of its headers to the other, read as the place names read a range's
    // corners.
    const bool drag = a->verb == playtest::Verb::Range;
    const QPoint from = a->at.centre();
    const QPoint to = drag ? a->to.centre() : from;
    const auto corner = [&](bool start) {
        return !drag   ? samplecourse::CellCorner::Inside
               : start ? samplecourse::CellCorner::TopLeft
                       : samplecourse::CellCorner::BottomRight;
    };
    samplecourse::setSheetGrid(samplecourse::frameContents().on(row.question, row.frame));
    const int left = samplecourse::gridLeft();
    const int columnA = (samplecourse::columnLeft(0) + samplecourse::columnLeft(1)) / 2;
    const int row1 = samplecourse::kGridTop + samplecourse::kRowHeight / 2;
    const auto cell = [&](QPoint p, bool start) {
        return samplecourse::gridCellAt(row.question, row.frame, p, corner(start));
    };
    HeaderStep step;
    if (std::max(from.x(), to.x()) <= left + 1 &&
        std::min(from.x(), to.x()) >= left - samplecourse::kRowHeaderWidth && from.y() >= 144 &&
        to.y() < 500) {
        const int first = cell(QPoint(columnA, from.y()), true).y(),
                  last = cell(QPoint(columnA, to.y()), false).y();
        for (int r = std::min(first, last); r <= std::max(first, last); ++r)
            step.middles.push_back(samplecourse::kGridTop + samplecourse::kRowHeight * r + 10);
    } else if (from.y() >= 123 && from.y() <= 144 && to.y() <= 144 && from.x() >= left) {
        step.rows = false;
        const int first = cell(QPoint(from.x(), row1), true).x(),
                  last = cell(QPoint(to.x(), row1), false).x();
        for (int c = std::min(first, last); c <= std::max(first, last); ++c)
            step.middles.push_back((samplecourse::columnLeft(c) + samplecourse::columnLeft(c + 1)) / 2);
    } else {
        return std::nullopt;
    }
    return step;
}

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
    const testsupport::OutlinePixels n = testsupport::outlinePixels(
        image, colorFromRef(outline.color), outline.kind, outline.rect, outline.points);
    return n.points ? double(n.coloured) / n.points : 0.0;
}

// What a hint or a drawn text calls a thing: without access keys, a trailing "..." or colon and blanks.
QString nameOf(const QString& text) {
    QString name = samplecourse::commandName(text);
    while (name.endsWith(QStringLiteral("：")) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

} // namespace coursechecks

// A step that clicks a sheet tab shows that sheet (a plain click) or groups it with the shown one (with
// Shift or Ctrl held) on the frames after it, until a later step works on the sheets again: their tab
// rows declare it so, and where no dialog covers the tab, the drawn tab is white. A step that switches to
// another workbook through the Window menu names that workbook in the title bar and on the task bar's
// button of every frame after it. A click on a tab scroll button shows other tabs in the row. A frame whose
// step works on the selected rows or columns shows them selected: those a click or drag along the row
// numbers or column letters of the step before chose.
TEST(CourseChecks, StepsOnTabsWindowsAndHeadersShowTheirChangeOnTheFramesAfter) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    const samplecourse::CaptionTable& captions = samplecourse::captionTable();
    ASSERT_TRUE(captions.error.isEmpty()) << captions.error.toStdString();
    // The frames of each question with a step that works on the sheets.
    std::map<int, std::set<int>> sheetSteps;
    for (const playtest::Row& row : playtest::playTable())
        if (row.accepted() && changesSheets(row))
            sheetSteps[row.question].insert(row.frame);
    int tabSteps = 0, windowSteps = 0, headerSteps = 0, scrollSteps = 0;
    static const QRegularExpression selectedRowsOrColumns(QStringLiteral("选中的[一二两三几]?(行|列)"));
    // A frame whose step works on the selected rows or columns shows a selection.
    int selectionFrames = 0;
    for (const samplecourse::TableQuestion& q : questions)
        for (size_t k = 0; k < q.frames.size(); ++k) {
            if (!selectedRowsOrColumns.match(stepOf(q.frames[k])).hasMatch() ||
                q.frames[k].label.contains(QStringLiteral("演示")))
                continue;
            ++selectionFrames;
            const QImage& image = drawn(q.id).images.at(k);
            int tinted = 0;
            for (int y = 145; y < 500; y += 2)
                for (int x = 36; x < 800; x += 2)
                    tinted += selectionTint(image.pixel(x, y));
            EXPECT_GT(tinted, 300) << "question " << q.id << " frame " << k + 1
                                   << " speaks of the selection but shows none";
        }
    EXPECT_GE(selectionFrames, 10);
    std::set<std::pair<int, int>> seen;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.accepted() || !seen.insert({row.question, row.frame}).second)
            continue;
        const samplecourse::TableQuestion* q = questionOf(row.question);
        ASSERT_NE(q, nullptr) << row.question;
        const int frames = int(q->frames.size());
        if (const std::optional<PlacedTab> clicked = tabClicked(row)) {
            ++tabSteps;
            const playtest::Action a = *surfaceStep(row);
            const bool grouping = a.modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
            for (int f = row.then; f <= frames; ++f) {
                SCOPED_TRACE(QStringLiteral("question %1: the step of frame %2 (%3 %4), frame %5")
                                 .arg(row.question)
                                 .arg(row.frame)
                                 .arg(grouping ? QStringLiteral("grouping") : QStringLiteral("showing"))
                                 .arg(clicked->tab.name)
                                 .arg(f)
                                 .toStdString());
                const std::vector<PlacedTab> tabs = samplecourse::sheetTabsOn(row.question, f);
                const auto t = std::find_if(tabs.begin(), tabs.end(), [&](const PlacedTab& p) {
                    return p.tab.name == clicked->tab.name;
                });
                if (t == tabs.end())
                    break;
                EXPECT_TRUE(grouping ? t->tab.selected : t->tab.active)
                    << "the tab row does not show the sheet " << (grouping ? "grouped" : "shown");
                const Drawn& d = drawn(row.question);
                ASSERT_EQ(d.images.size(), size_t(frames));
                const QRect dialog = d.records[size_t(f - 1)].dialog.adjusted(0, 0, 6, 6);
                const QPoint probe(t->place.left() + 12, t->place.top() + 2);
                if (!t->tab.scrolledOut && !dialog.contains(probe) && probe.x() < 800) {
                    EXPECT_TRUE(nearWhite(d.images[size_t(f - 1)].pixel(probe)))
                        << "the drawn tab is not white";
                }
                if (sheetSteps[row.question].count(f))
                    break;
            }
        }
        if (const std::optional<playtest::Action> a = surfaceStep(row);
            a && a->verb == playtest::Verb::Click && a->at.centre().x() < 66 && a->at.centre().y() >= 500 &&
            a->at.centre().y() <= 522) {
            // A tab scroll button: the row shows other tabs first, in its declared tabs and its pixels.
            ++scrollSteps;
            const auto firstShown = [&](int f) {
                for (const PlacedTab& t : samplecourse::sheetTabsOn(row.question, f))
                    if (!t.tab.scrolledOut)
                        return t.tab.name;
                return QString();
            };
            EXPECT_NE(firstShown(row.frame), firstShown(row.then))
                << "question " << row.question << ": the tab scroll button of frame " << row.frame
                << " leaves the tab row as it was";
            const Drawn& d = drawn(row.question);
            int changed = 0;
            for (int y = 503; y < 519; ++y)
                for (int x = 70; x < 800; ++x)
                    changed += d.images[size_t(row.frame - 1)].pixel(x, y) !=
                               d.images[size_t(row.then - 1)].pixel(x, y);
            EXPECT_GT(changed, 200) << "question " << row.question << ": the drawn tab row does not change";
        }
        const std::optional<HeaderStep> header = headerStep(row);
        if (header && row.then <= frames &&
            selectedRowsOrColumns.match(stepOf(q->frames[size_t(row.then - 1)])).hasMatch()) {
            ++headerSteps;
            const Drawn& d = drawn(row.question);
            ASSERT_LE(size_t(row.then), d.images.size());
            const QImage& image = d.images[size_t(row.then - 1)];
            for (const int middle : header->middles) {
                // Right of the tables the questions put on their sheets, or below them.
                int tinted = 0;
                if (header->rows)
                    for (int x = 600; x < 800; ++x)
                        tinted += selectionTint(image.pixel(x, middle));
                else
                    for (int y = 300; y < 495; ++y)
                        tinted += selectionTint(image.pixel(middle, y));
                EXPECT_GT(tinted, header->rows ? 120 : 70)
                    << "question " << row.question << ": after the step of frame " << row.frame << ", frame "
                    << row.then << " does not show the " << (header->rows ? "row" : "column") << " at "
                    << middle << " selected";
            }
        }
        for (const playtest::Action& a : row.actions) {
            if (a.verb != playtest::Verb::Menu || a.target != QLatin1String("09"))
                continue;
            const samplecourse::Caption* item =
                captions.find(QStringLiteral("09_%1").arg(a.item, 2, 10, QLatin1Char('0')));
            // The items that name an open workbook, as the Window menu lists them.
            if (!item || item->caption.contains(QLatin1Char('(')))
                continue;
            ++windowSteps;
            const Drawn& d = drawn(row.question);
            for (int f = row.then; f <= frames; ++f) {
                SCOPED_TRACE(QStringLiteral("question %1: switched to %2 on frame %3, frame %4")
                                 .arg(row.question)
                                 .arg(item->caption)
                                 .arg(row.frame)
                                 .arg(f)
                                 .toStdString());
                EXPECT_TRUE(titleOn(row.question, f).startsWith(item->caption)) << "the declared title";
                const QStringList& texts = d.records[size_t(f - 1)].texts;
                EXPECT_TRUE(texts.contains(QStringLiteral("Orvane 2005 - ") + titleOn(row.question, f)))
                    << "the title bar";
                EXPECT_TRUE(texts.contains(QStringLiteral("Orvane 2005 - ") + item->caption))
                    << "the task bar";
            }
        }
    }
    EXPECT_GE(tabSteps, 15);
    EXPECT_GE(windowSteps, 1);
    EXPECT_GE(headerSteps, 6);
    EXPECT_GE(scrollSteps, 1);
}

// A button a step takes never stands alone: on a toolbar row the rest of the toolbar is drawn around it,
// and in the window a dialog is drawn around it (its title bar and frame) holding at least one more button
// than those the step takes (OK beside Cancel, Add beside Delete), or for a tab the dialog's other tabs, so
// the frame neither looks unfinished nor gives the step away. A message box may hold its message and one
// button; a comment being typed has its own OK beside it.
TEST(CourseChecks, NoDialogOrToolbarShowsOnlyTheButtonAStepTakes) {
    ASSERT_EQ(courseQuestions().size(), 255u);
    const auto& inputs = samplecourse::playInputs().byQuestion;
    int dialogs = 0, toolbars = 0;
    std::set<std::tuple<int, int, int, int>> seen;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.accepted())
            continue;
        for (const playtest::Action& a : row.actions) {
            if (a.verb != playtest::Verb::Button)
                continue;
            const QPoint at(a.at.x1, a.at.y1);
            if (!seen.insert({row.question, row.frame, at.x(), at.y()}).second)
                continue;
            SCOPED_TRACE(QStringLiteral("question %1 frame %2: button at %3,%4")
                             .arg(row.question)
                             .arg(row.frame)
                             .arg(at.x())
                             .arg(at.y())
                             .toStdString());
            const Drawn& d = drawn(row.question);
            ASSERT_LE(size_t(row.frame), d.images.size());
            const QImage& image = d.images[size_t(row.frame - 1)];
            const samplecourse::FrameRecord& record = d.records[size_t(row.frame - 1)];
            const QRect box = record.dialog;
            if (!box.contains(at) && at.y() >= 49 && at.y() < 98) {
                ++toolbars;
                // The strip's other buttons: dark captions and edges outside the question's own button.
                const int strip = at.y() < 74 ? 51 : 75;
                int marks = 0;
                for (int y = strip + 2; y < strip + 21; ++y)
                    for (int x = 4; x < 500; ++x)
                        if ((x < at.x() - 2 || x > at.x() + 42) && qGray(image.pixel(x, y)) < 120)
                            ++marks;
                EXPECT_GT(marks, 150) << "the toolbar around the button is not drawn";
                continue;
            }
            // The formula bar's own buttons stand in the window's edit line.
            if (!box.contains(at) && at.y() < 125)
                continue;
            const auto items = samplecourse::frameContents().on(row.question, row.frame);
            // A comment being typed has its own OK beside its box.
            if (std::any_of(items.begin(), items.end(), [&](const samplecourse::ContentItem* item) {
                    return item->kind == QLatin1String("comment") &&
                           item->rect.adjusted(-60, -60, 120, 60).contains(at);
                }))
                continue;
            ++dialogs;
            if (!box.contains(at)) {
                ADD_FAILURE() << "no dialog is drawn around the button";
                continue;
            }
            const QRgb title = image.pixel(box.left() + 4, box.top() + 4);
            EXPECT_TRUE(qBlue(title) > 150 && qRed(title) < 120) << "the dialog has no title bar";
            // A tab the step clicks stands among the dialog's other tabs; a button among its other buttons.
            const auto under = [&](QPoint p, const QString& kind) {
                return std::any_of(items.begin(), items.end(), [&](const samplecourse::ContentItem* item) {
                    return item->kind == kind && item->rect.contains(p + QPoint(2, 2));
                });
            };
            const bool tab = under(at, QStringLiteral("tab"));
            int others = 0;
            bool message = false, controls = false;
            for (const samplecourse::ContentItem* item : items) {
                if (!box.contains(item->rect))
                    continue;
                if (item->kind == (tab ? QLatin1String("tab") : QLatin1String("button")) &&
                    !item->rect.contains(at + QPoint(2, 2)))
                    ++others;
                if (item->kind == QLatin1String("text") || item->kind == QLatin1String("label"))
                    message = true;
                else if (item->kind != QLatin1String("button"))
                    controls = true;
            }
            const auto q = inputs.find(row.question);
            if (!tab && q != inputs.end()) {
                const auto f = q->second.find(row.frame);
                if (f != q->second.end()) {
                    for (const QRect& b : f->second.buttons)
                        others += !b.contains(at) && box.contains(b.topLeft()) &&
                                  !under(b.topLeft(), QStringLiteral("tab"));
                    const std::optional<QRect> cancel = samplecourse::cancelSlot(
                        f->second, questionOf(row.question)->frames[size_t(row.frame - 1)]);
                    others += cancel && box.adjusted(4, 4, -4, -4).contains(*cancel);
                }
            }
            // A message box says its message over its one button.
            if (others == 0 && message && !controls)
                continue;
            EXPECT_GE(others, 1) << "the dialog shows no button or tab but the one the step takes";
        }
    }
    EXPECT_GE(dialogs, 100);
    EXPECT_GE(toolbars, 3);
}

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

// The outlines show only while the hints do, but the task and the step notes show without them: neither
// may point at a box ("红框", "指定的位置", "指定区域") for the place it means; it names the cell, the
// button or the item instead.
//
// Nor may they speak of "a cell", "an option" or "the target cell" where the step takes one of them: the
// learner without hints could pick any, and only one is taken.
TEST(CourseChecks, TaskAndStepTextsNameTheirPlacesWithoutTheOutlines) {
    static const QRegularExpression box(
        QStringLiteral("[红蓝绿]色?框|虚线框|方框|框中的位置|指定|"
                       "(一个|另一个|一种|一项|某个|某一)(单元格|列标|行号|选项卡|选项|复选框|单选按钮|"
                       "分级显示按钮|按钮|颜色|"
                       "设置|模板|子图表类型|图表类型)|目标(单元格|区域|列|行)(?!\\s*[A-Z0-9])"));
    // The words of a question where "指定" names no place: a verb with what it sets, or the command of the
    // "名称" sub-menu.
    const std::map<int, QString> allowed = {{1217, QStringLiteral("指定它的名称")},
                                            {1219, QStringLiteral("指定它的名称")},
                                            {1255, QStringLiteral("子菜单的“指定”")}};
    const auto pointsAtABox = [&](int id, QString text) {
        if (const auto it = allowed.find(id); it != allowed.end())
            text.remove(it->second);
        return box.match(text).hasMatch();
    };
    testsupport::TempProgram prog;
    ASSERT_TRUE(QFile::link(testsupport::sampleCourseDir() + QStringLiteral("/dat"),
                            prog.file(QStringLiteral("dat"))));
    Globals::LoadKMFromXML();
    ASSERT_EQ(Globals::s_arrTM.size(), 255u);
    int tasks = 0;
    for (const auto& tm : Globals::s_arrTM) {
        tasks += !tm->m_strTMDesc.isEmpty();
        EXPECT_FALSE(pointsAtABox(tm->m_nID, tm->m_strTMDesc))
            << "question " << tm->m_nID
            << "'s task points at a box or names no place: " << tm->m_strTMDesc.toStdString();
    }
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();
    Globals::s_pCurKM = nullptr;
    EXPECT_GT(tasks, 250);

    int notes = 0;
    for (const samplecourse::TableQuestion& q : courseQuestions())
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const QString step = stepOf(q.frames[k]);
            notes += !step.isEmpty();
            EXPECT_FALSE(pointsAtABox(q.id, step))
                << "question " << q.id << " frame " << k + 1
                << "'s step note points at a box or names no place: " << step.toStdString();
        }
    EXPECT_GT(notes, 500);
}

namespace coursechecks {

// Whether a step saves the workbook as it stands (File > Save, the Save button, Ctrl+S): under the name the
// title bar already shows, nothing on the screen changes.
bool savesInPlace(const playtest::Row& row) {
    if (row.actions.empty())
        return false;
    const playtest::Action& a = row.actions.back();
    if (a.verb == playtest::Verb::Key)
        return a.key == Qt::Key_S && a.modifiers == Qt::ControlModifier;
    QString name;
    if (a.verb == playtest::Verb::Menu)
        name = QStringLiteral("%1_%2").arg(a.target).arg(a.item, 2, 10, QLatin1Char('0'));
    else if (a.verb == playtest::Verb::Tb)
        name = QStringLiteral("%1_%2").arg(a.target).arg(a.item, 2, 10, QLatin1Char('0'));
    const samplecourse::Caption* item = samplecourse::captionTable().find(name);
    return item && item->caption.startsWith(QStringLiteral("保存"));
}

// The task texts of the questions as the course's catalogue gives them, by question id.
const std::map<int, QString>& courseTasks() {
    static const std::map<int, QString> tasks = [] {
        std::map<int, QString> byId;
        testsupport::TempProgram prog;
        if (!QFile::link(testsupport::sampleCourseDir() + QStringLiteral("/dat"),
                         prog.file(QStringLiteral("dat"))))
            return byId;
        Globals::LoadKMFromXML();
        for (const auto& tm : Globals::s_arrTM)
            byId[tm->m_nID] = tm->m_strTMDesc;
        Globals::s_arrTM.clear();
        Globals::s_arrKM.clear();
        Globals::s_pCurKM = nullptr;
        return byId;
    }();
    return tasks;
}

// Whether a text names a cell or a range by its reference, as a word of its own.
bool namesReference(const QString& text, const QString& ref) {
    const QRegularExpression word(
        QStringLiteral("(?<![A-Za-z0-9])%1(?![0-9])").arg(QRegularExpression::escape(ref)));
    return word.match(text).hasMatch();
}

// The place a row's step takes when it takes one among several alike: a cell or a range of cells by its
// reference, or an item by its caption, with the kind of place for messages and whether the frame's picture
// singles it out already (the selected cell, a comment's marker, the chosen item).
// The number an ordinal gives in figures or in Chinese ("2", "十二"); 0 for none.
int ordinalNumber(const QString& text) {
    bool figures = false;
    const int n = text.toInt(&figures);
    if (figures)
        return n;
    static const QString digits = QStringLiteral("一二三四五六七八九");
    const qsizetype ten = text.indexOf(QStringLiteral("十"));
    if (ten < 0)
        return text.size() == 1 ? int(digits.indexOf(text)) + 1 : 0;
    const int tens = ten == 0 ? 1 : int(digits.indexOf(text.left(ten))) + 1;
    const int ones = ten + 1 < text.size() ? int(digits.indexOf(text.mid(ten + 1))) + 1 : 0;
    return tens * 10 + ones;
}

struct TakenPlace {
    QString kind;
    QString name;
    bool shown = false;
    bool changesNothing = false; // a plain click on the sheet tab shown already
    QString also = {}; // a range whose ends lie a pixel or two off the grid lines: the cells they lie in
    int position = 0;  // an item's place among its alike ones, top to bottom and left to right, from 1
    int among = 0;     // and how many they are
    int column = 0;    // the column of them it stands in, from 1 on the left
    int inColumn = 0;  // and its place there, from the top
};

// Whether an accepted area takes one cell only: its corners, a few pixels in (the areas the questions
// take run a pixel or two over the grid lines), lie in the same cell.
bool oneCell(int id, int frame, const playtest::Area& area) {
    if (!area.isArea)
        return true;
    const int dx = std::min(3, (area.x2 - area.x1) / 2), dy = std::min(3, (area.y2 - area.y1) / 2);
    const QString first = samplecourse::cellAt(id, frame, QPoint(area.x1 + dx, area.y1 + dy));
    return !first.isEmpty() && first == samplecourse::cellAt(id, frame, QPoint(area.x2 - dx, area.y2 - dy));
}

// The things a frame draws over the sheet's cells, where a point takes them rather than a cell.
bool overTheCells(const samplecourse::ContentItem& item) {
    static const QStringList sheetKinds = {
        QStringLiteral("cells"),   QStringLiteral("format"),  QStringLiteral("widths"),
        QStringLiteral("rows"),    QStringLiteral("columns"), QStringLiteral("outline"),
        QStringLiteral("tabs"),    QStringLiteral("title"),   QStringLiteral("namebox"),
        QStringLiteral("toolbar"), QStringLiteral("mark"),    QStringLiteral("break")};
    return !sheetKinds.contains(item.kind) && !item.rect.isEmpty();
}

// The cell or range a step takes on the sheet, unless its point lies off the cells or on something drawn
// over them.
std::optional<TakenPlace> cellPlace(const playtest::Row& row, const playtest::Action& a,
                                    const samplecourse::SampleFrame& f,
                                    const samplecourse::FrameRecord& drawn) {
    // An image dragged onto the sheet takes the cell it is dropped on.
    const bool drop = a.verb == playtest::Verb::Drag;
    const QPoint at = drop ? a.to.centre() : a.at.centre();
    const auto items = samplecourse::frameContents().on(row.question, row.frame);
    // A plain point (not an area) says nothing of how far round it the step is taken.
    if (a.verb != playtest::Verb::Range && !(drop ? a.to : a.at).isArea)
        return std::nullopt;
    // Column A's left edge, where the row numbers end: an outline bar stands left of them.
    samplecourse::setSheetGrid(items);
    const int left = samplecourse::gridLeft();
    if ((drawn.dialog.isValid() && drawn.dialog.contains(at)) || at.y() < 123 || at.y() >= 500 ||
        (at.x() < left && at.y() < 144) || at.x() < left - samplecourse::kRowHeaderWidth ||
        std::any_of(items.begin(), items.end(),
                    [&](const auto* item) { return overTheCells(*item) && item->rect.contains(at); }))
        return std::nullopt;
    TakenPlace place;
    const bool range = a.verb == playtest::Verb::Range;
    const bool onRows = at.x() < left && (!range || a.to.centre().x() <= left + 1);
    const bool onColumns = at.y() < 144 && (!range || a.to.centre().y() < 144);
    if (onRows || onColumns) {
        // Row numbers or column letters: those under the click, or those a drag along them starts and ends
        // at, read as the place names read a range's corners.
        const bool rows = onRows;
        const int columnA = (samplecourse::columnLeft(0) + samplecourse::columnLeft(1)) / 2;
        const auto header = [&](QPoint p, samplecourse::CellCorner corner) {
            const QString cell = samplecourse::cellAt(
                row.question, row.frame,
                rows ? QPoint(columnA, p.y())
                     : QPoint(p.x(), samplecourse::kGridTop + samplecourse::kRowHeight / 2),
                corner);
            static const QRegularExpression split(QStringLiteral("^([A-Z]+)(\\d+)$"));
            const QRegularExpressionMatch m = split.match(cell);
            return m.hasMatch() ? m.captured(rows ? 2 : 1) : QString();
        };
        const bool drag = a.verb == playtest::Verb::Range;
        const auto inside = samplecourse::CellCorner::Inside;
        if (!drag && a.at.isArea &&
            (header(QPoint(a.at.x1, a.at.y1), inside) != header(QPoint(a.at.x2, a.at.y2), inside)))
            return std::nullopt;
        const QString first = header(at, drag ? samplecourse::CellCorner::TopLeft : inside);
        const QString last = drag ? header(a.to.centre(), samplecourse::CellCorner::BottomRight) : first;
        place = {rows ? QStringLiteral("row") : QStringLiteral("column"),
                 first == last ? first : first + QLatin1Char('-') + last};
        return place;
    }
    if (a.verb == playtest::Verb::Range) {
        place = {QStringLiteral("range"), samplecourse::rangeAt(row.question, row.frame, at, a.to.centre())};
        if (place.name.section(QLatin1Char(':'), 0, 0) ==
            samplecourse::cellAt(row.question, row.frame, at, samplecourse::CellCorner::TopLeft))
            place.also = samplecourse::cellAt(row.question, row.frame, at) + QLatin1Char(':') +
                         samplecourse::cellAt(row.question, row.frame, a.to.centre());
    } else if (a.verb == playtest::Verb::Click || a.verb == playtest::Verb::Dbl ||
               a.verb == playtest::Verb::RClick || drop) {
        // An area that spans several cells takes any of them.
        const playtest::Area& area = drop ? a.to : a.at;
        const QString cell = samplecourse::cellAt(row.question, row.frame, at);
        if (!oneCell(row.question, row.frame, area))
            return std::nullopt;
        place = {QStringLiteral("cell"), cell};
    } else {
        return std::nullopt;
    }
    // The selected cell the name box shows, or a comment's marker on the cell.
    const auto refs = samplecourse::cellReferences(f.label);
    QString nameBox = refs.empty() ? QStringLiteral("A1") : refs.front().first;
    for (const auto* item : items)
        if (item->kind == QLatin1String("namebox"))
            nameBox = item->text;
    place.shown = nameBox == place.name;
    if (place.kind == QLatin1String("cell")) {
        const QRect cell = samplecourse::cellRect(place.name[0], place.name.mid(1).toInt());
        for (const auto* item : items)
            place.shown |=
                item->kind == QLatin1String("mark") && item->rect.intersects(cell.adjusted(-4, -4, 4, 4));
    }
    return place;
}

// The item of a list, gallery, tab row or group of boxes, or the colour swatch, a step clicks, if others
// like it stand beside it: texts written in places of the same size, or the swatches of a colour list.
std::optional<TakenPlace> itemPlace(const playtest::Row& row, const playtest::Action& a,
                                    const samplecourse::FrameRecord& drawn) {
    if (a.verb != playtest::Verb::Click && a.verb != playtest::Verb::Dbl && a.verb != playtest::Verb::Check)
        return std::nullopt;
    if (const std::optional<PlacedTab> tab = tabClicked(row); tab && &a == &row.actions.back()) {
        return TakenPlace{QStringLiteral("tab"), tab->tab.name, false, tab->tab.active && !a.modifiers};
    }
    const QPoint at = a.at.centre();
    const auto items = samplecourse::frameContents().on(row.question, row.frame);
    const bool swatch = std::any_of(items.begin(), items.end(), [&](const auto* item) {
        return item->kind == QLatin1String("palette") && item->rect.contains(at);
    });
    if (swatch)
        return TakenPlace{QStringLiteral("swatch"), samplecourse::itemAt(row.question, row.frame, at)};
    const QString caption = samplecourse::itemAt(row.question, row.frame, at);
    // A task pane's links each lead somewhere else: the task names where, not the link.
    const bool link = std::any_of(items.begin(), items.end(), [&](const auto* item) {
        return item->kind == QLatin1String("link") && item->rect.contains(at);
    });
    if (caption.isEmpty() || link)
        return std::nullopt;
    QSize size;
    for (const samplecourse::PlacedText& t : drawn.placed)
        if (t.rect.contains(at) || (t.rect.left() > at.x() && t.rect.left() - at.x() <= 24 &&
                                    at.y() >= t.rect.top() - 2 && at.y() <= t.rect.bottom() + 2))
            size = t.rect.size();
    const auto alike =
        std::count_if(drawn.placed.begin(), drawn.placed.end(),
                      [&](const samplecourse::PlacedText& t) { return t.rect.size() == size; });
    // Or another item of the kind under the point (an icon of a gallery, a dialog's tab, a box).
    static const QStringList kinds = {QStringLiteral("icon"), QStringLiteral("tab"), QStringLiteral("check"),
                                      QStringLiteral("radio")};
    const auto under = std::find_if(items.begin(), items.end(), [&](const auto* item) {
        return kinds.contains(item->kind) && item->rect.contains(at);
    });
    const bool alikeItems =
        under != items.end() && std::count_if(items.begin(), items.end(), [&](const auto* item) {
                                    return item->kind == (*under)->kind;
                                }) >= 2;
    if (!alikeItems && (!size.isValid() || alike < 2))
        return std::nullopt;
    bool chosen = false;
    for (const auto* item : items)
        chosen |= item->rect.contains(at) && item->text.startsWith(QLatin1Char('*')) &&
                  item->kind != QLatin1String("list");
    TakenPlace place{QStringLiteral("item"), caption, chosen};
    // Its place among the alike ones as drawn: the items of its kind, or else the texts of its size.
    std::vector<QRect> places;
    QRect taken;
    if (alikeItems) {
        for (const auto* item : items)
            if (item->kind == (*under)->kind)
                places.push_back(item->rect);
        taken = (*under)->rect;
    } else {
        for (const samplecourse::PlacedText& t : drawn.placed)
            if (t.rect.size() == size) {
                places.push_back(t.rect);
                if (t.rect.contains(at) || (t.rect.left() > at.x() && t.rect.left() - at.x() <= 24 &&
                                            at.y() >= t.rect.top() - 2 && at.y() <= t.rect.bottom() + 2))
                    taken = t.rect;
            }
    }
    // One is before another above it, or beside it to its left.
    const auto before = [](const QRect& a, const QRect& b) {
        return a.bottom() < b.top() ||
               (a.top() <= b.bottom() && b.top() <= a.bottom() && a.left() < b.left());
    };
    // Those of a dialog are counted in it alone.
    if (drawn.dialog.isValid() && drawn.dialog.contains(taken))
        std::erase_if(places, [&](const QRect& r) { return !drawn.dialog.contains(r); });
    place.among = int(places.size());
    place.position = 1 + int(std::count_if(places.begin(), places.end(),
                                           [&](const QRect& r) { return before(r, taken); }));
    std::set<int> lefts;
    for (const QRect& r : places)
        lefts.insert(r.left());
    place.column = 1 + int(std::distance(lefts.begin(), lefts.find(taken.left())));
    place.inColumn = 1 + int(std::count_if(places.begin(), places.end(), [&](const QRect& r) {
                         return r.left() == taken.left() && r.top() < taken.top();
                     }));
    return place;
}

// The place an accepted row's step takes on its frame, if it is one of several alike there.
std::optional<TakenPlace> placeAmongAlike(const playtest::Row& row, const samplecourse::SampleFrame& f,
                                          const samplecourse::FrameRecord& drawn) {
    for (auto it = row.actions.rbegin(); it != row.actions.rend(); ++it)
        if ((it->onSurface() && it->verb != playtest::Verb::Move && it->verb != playtest::Verb::Press &&
             it->verb != playtest::Verb::Release) ||
            it->verb == playtest::Verb::Check) {
            if (std::optional<TakenPlace> cell = cellPlace(row, *it, f, drawn))
                return cell;
            return itemPlace(row, *it, drawn);
        }
    return std::nullopt;
}

} // namespace coursechecks

namespace {

using namespace coursechecks;

// The tag naming a selected cell or range covers none of the letters the frame writes (a table's values,
// the headers, a pane's lines).
TEST(CourseChecks, CellTagsCoverNoTextTheFrameWrites) {
    static const QRegularExpression reference(QStringLiteral("^[A-Z]+[1-9]\\d*(:[A-Z]+[1-9]\\d*)?$"));
    int tags = 0;
    for (const samplecourse::TableQuestion& q : courseQuestions()) {
        const Drawn& d = drawn(q.id);
        for (size_t k = 0; k < d.records.size(); ++k) {
            const std::vector<samplecourse::PlacedText>& placed = d.records[k].placed;
            for (const samplecourse::PlacedText& tag : placed) {
                if (tag.rect.height() != 15 || !reference.match(tag.text).hasMatch())
                    continue;
                ++tags;
                for (const samplecourse::PlacedText& other : placed)
                    EXPECT_TRUE(&other == &tag || !other.ink.intersects(tag.rect))
                        << "question " << q.id << " frame " << k + 1 << ": the tag " << tag.text.toStdString()
                        << " covers \"" << other.text.toStdString() << "\"";
            }
        }
    }
    EXPECT_GT(tags, 50);
}

// The finished picture shows what the last step did: it differs from the frame before it, unless every way
// of taking that step saves the workbook in place.
TEST(CourseChecks, EveryFinishShowsWhatItsLastStepChanged) {
    int finishes = 0;
    for (const samplecourse::TableQuestion& q : courseQuestions()) {
        const int last = int(q.frames.size()) - 1; // the frame whose step leads to the finish
        bool visible = false, steps = false;
        for (const playtest::Row& row : playtest::playTable())
            if (row.accepted() && row.question == q.id && row.frame == last) {
                steps = true;
                visible = visible || !savesInPlace(row);
            }
        if (!steps || !visible || q.frames[size_t(last)].label.contains(QStringLiteral("演示")))
            continue;
        ++finishes;
        const Drawn& d = drawn(q.id);
        ASSERT_EQ(d.images.size(), q.frames.size());
        EXPECT_NE(d.images[size_t(last)], d.images[size_t(last - 1)])
            << "question " << q.id << ": the finish is the picture of frame " << last;
    }
    EXPECT_GT(finishes, 150);
}

// The cells a step selects (a click on one cell, a range dragged over, a reference typed into the name box)
// are not yet selected on its own frame: no selection tag there names them or lies over them. The frame's
// cells are not yet merged where its step is the merge button, and no mark shows where its drag lets go.
TEST(CourseChecks, NoFrameShowsWhatItsStepIsAboutToDo) {
    static const QRegularExpression reference(QStringLiteral("^[A-Z][1-9]\\d?(:[A-Z][1-9]\\d?)?$"));
    int selecting = 0, merging = 0, dragging = 0;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.accepted() || row.actions.empty())
            continue;
        const samplecourse::TableQuestion* q = questionOf(row.question);
        ASSERT_NE(q, nullptr);
        if (q->frames[size_t(row.frame - 1)].label.contains(QStringLiteral("演示")))
            continue;
        const playtest::Action& a = row.actions.back();
        SCOPED_TRACE(row.source.toStdString());
        // What the step selects, as frame rectangles: a named range, or the rectangle a drag spans.
        QString named;
        std::optional<QRect> spanned;
        for (const playtest::Action& typed : row.actions)
            if (typed.verb == playtest::Verb::Type && typed.at.x1 < 112 && typed.at.y1 >= 100 &&
                typed.at.y1 <= 122 && reference.match(typed.text.toUpper()).hasMatch())
                named = typed.text.toUpper();
        if (a.verb == playtest::Verb::Click && a.at.isArea && a.at.x2 - a.at.x1 <= 80 &&
            a.at.y2 - a.at.y1 <= 25 && a.at.y1 >= 144 && a.at.y2 < 500 && a.at.x1 >= 35)
            spanned = QRect(QPoint(a.at.x1, a.at.y1), QPoint(a.at.x2, a.at.y2));
        else if (a.verb == playtest::Verb::Range)
            spanned = QRect(QPoint(a.at.x1, a.at.y1), QPoint(a.to.x1, a.to.y1)).normalized();
        const Drawn& d = drawn(row.question);
        const samplecourse::FrameRecord& r = d.records.at(size_t(row.frame - 1));
        if (named.size() || (spanned && r.dialog.isNull())) {
            ++selecting;
            for (const samplecourse::PlacedText& t : r.placed) {
                if (t.rect.top() < 124 || !reference.match(t.text).hasMatch())
                    continue;
                EXPECT_NE(t.text, named)
                    << "frame " << row.frame << " shows " << named.toStdString() << " selected";
                const auto tagged = samplecourse::cellReferences(t.text);
                if (spanned && !tagged.empty()) {
                    const QRect shape = tagged.front().second;
                    EXPECT_FALSE(shape.adjusted(-15, -15, 15, 15).contains(*spanned) &&
                                 spanned->adjusted(-15, -15, 15, 15).contains(shape))
                        << "frame " << row.frame << " shows " << t.text.toStdString()
                        << ", which its step selects, selected";
                }
            }
        }
        // Nor does a ring mark where its drag lets go: the program draws none, and it gives the target away.
        if (a.verb == playtest::Verb::Range || a.verb == playtest::Verb::Drag) {
            ++dragging;
            for (const samplecourse::ContentItem* item :
                 samplecourse::frameContents().on(row.question, row.frame))
                EXPECT_FALSE(item->kind == QLatin1String("mark") &&
                             item->rect.adjusted(-kDragSlack, -kDragSlack, kDragSlack, kDragSlack)
                                 .contains(a.to.centre()))
                    << "frame " << row.frame << " marks where its drag lets go (frame_contents.tsv line "
                    << item->line << ")";
        }
        if (a.verb == playtest::Verb::Tb && a.target == QLatin1String("format") &&
            samplecourse::captionTable().find(
                QStringLiteral("format_%1").arg(a.item, 2, 10, QLatin1Char('0'))) &&
            samplecourse::captionTable()
                .find(QStringLiteral("format_%1").arg(a.item, 2, 10, QLatin1Char('0')))
                ->caption.startsWith(QStringLiteral("合并"))) {
            ++merging;
            for (const samplecourse::ContentItem* item :
                 samplecourse::frameContents().on(row.question, row.frame))
                EXPECT_FALSE(item->kind == QLatin1String("format") && item->format.merge)
                    << "frame " << row.frame << " shows " << item->cell.toStdString()
                    << " merged before its step merges it (frame_contents.tsv line " << item->line << ")";
        }
    }
    EXPECT_GT(selecting, 30);
    EXPECT_GE(merging, 3);
    EXPECT_GT(dragging, 40);
}

// An image button a dialog frame blinks (its OK, its Apply) lies inside the dialog the frame draws, not over
// the sheet beside it.
TEST(CourseChecks, TheButtonsADialogFrameBlinksLieInsideItsDialog) {
    int buttons = 0;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.blink)
            continue;
        for (const QString& name : *row.blink) {
            if (!name.startsWith(QLatin1String("button ")))
                continue;
            const QStringList at = name.mid(7).split(QLatin1Char(','));
            const QRect& dialog = drawn(row.question).records.at(size_t(row.frame - 1)).dialog;
            if (at.size() != 2 || dialog.isNull())
                continue;
            ++buttons;
            EXPECT_TRUE(dialog.contains(QRect(at[0].toInt(), at[1].toInt(), 75, 23)))
                << "question " << row.question << " frame " << row.frame << ": " << name.toStdString()
                << " lies outside the dialog";
        }
    }
    EXPECT_GT(buttons, 50);
}

} // namespace

// In an exam that keeps its hints to itself a learner sees the task and the pictures only: wherever a
// step takes one place among several alike (a cell, a range, an item of a list or gallery, a check box,
// a colour swatch, a tab), the task names it (a cell by its reference, an item by its caption) or the
// picture singles it out (the selected cell, a comment's marker, the item chosen already).
TEST(CourseChecks, EveryPlaceAStepTakesAmongAlikeOnesIsNamedByTheTaskOrShownByThePicture) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    const auto& tasks = courseTasks();
    ASSERT_EQ(tasks.size(), 255u);
    const samplecourse::PlayInputs& inputs = samplecourse::playInputs();
    ASSERT_TRUE(inputs.error.isEmpty()) << inputs.error.toStdString();
    static const std::map<int, samplecourse::FrameInputs> none;
    std::map<int, std::vector<samplecourse::FrameRecord>> records;
    std::map<QString, int> seen;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.accepted())
            continue;
        const samplecourse::TableQuestion* q = questionOf(row.question);
        ASSERT_TRUE(q) << row.source.toStdString();
        if (!records.count(q->id)) {
            const auto in = inputs.byQuestion.find(q->id);
            samplecourse::frameBackgrounds(
                q->id, q->frames, in == inputs.byQuestion.end() ? none : in->second, &records[q->id]);
        }
        const samplecourse::SampleFrame& f = q->frames.at(size_t(row.frame - 1));
        const std::optional<TakenPlace> place =
            placeAmongAlike(row, f, records.at(q->id).at(size_t(row.frame - 1)));
        if (!place)
            continue;
        ++seen[place->kind];
        // The task as a learner reads it for a caption: access keys ("(X)") left out.
        static const QRegularExpression accessKey(QStringLiteral("\\([A-Z]\\)"));
        const QString task = QString(tasks.at(q->id)).remove(accessKey);
        // Rows by their numbers ("第 5 行", "第 2 至 18 行"), columns by their letters ("D 列").
        const auto namesHeaders = [&](const QString& word) {
            const QStringList ends = place->name.split(QLatin1Char('-'));
            return task.contains(word) && std::all_of(ends.begin(), ends.end(), [&](const QString& n) {
                       return namesReference(task, n);
                   });
        };
        // An item may be named by its place among the others as they are drawn ("第 2 个选项", "第 3 种类型",
        // "第 1 列的第 3 个选项", "最后一个"); a place in a colour table ("第 4 行第 1 个") names a swatch.
        static const QRegularExpression ordinal(
            QStringLiteral("(?<!行)(?:第\\s*([0-9一二三四五六七八九十]+)\\s*列的?)?第\\s*([0-"
                           "9一二三四五六七八九十]+)\\s*[个项种]|(最后)一个"));
        bool byOrdinal = false;
        if (place->kind == QLatin1String("item"))
            for (auto it = ordinal.globalMatch(task); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (task.mid(0, m.capturedStart()).endsWith(QStringLiteral("行")))
                    continue;
                const int column = m.captured(1).isEmpty() ? 0 : ordinalNumber(m.captured(1));
                const int n = !m.captured(3).isEmpty() ? place->among : ordinalNumber(m.captured(2));
                byOrdinal |= column ? column == place->column && n == place->inColumn : n == place->position;
            }
        const bool named =
            byOrdinal || (place->kind == QLatin1String("row")      ? namesHeaders(QStringLiteral("行"))
                          : place->kind == QLatin1String("column") ? namesHeaders(QStringLiteral("列"))
                          : place->kind == QLatin1String("item") || place->kind == QLatin1String("swatch") ||
                                  place->kind == QLatin1String("tab")
                              ? task.contains(place->name)
                              : namesReference(task, place->name) ||
                                    (place->name.contains(QLatin1Char(':')) &&
                                     namesReference(task, place->name.section(QLatin1Char(':'), 0, 0)) &&
                                     namesReference(task, place->name.section(QLatin1Char(':'), 1))));
        const bool namedAlso = !place->also.isEmpty() && namesReference(task, place->also);
        EXPECT_TRUE(named || namedAlso || place->shown)
            << row.source.toStdString() << "\n  takes the " << place->kind.toStdString() << " "
            << place->name.toStdString()
            << ", which neither the task nor the picture singles out\n  task: " << task.toStdString();
        EXPECT_FALSE(place->changesNothing) << row.source.toStdString() << "\n  clicks the sheet tab "
                                            << place->name.toStdString() << ", which the frame shows already";
    }
    EXPECT_GT(seen[QStringLiteral("cell")], 20);
    EXPECT_GT(seen[QStringLiteral("range")], 20);
    EXPECT_GT(seen[QStringLiteral("item")], 20);
}

namespace coursechecks {

// The cells and ranges the accepted steps of a frame take on the sheet: the cell a click takes, the range a
// drag selects or fills with its ends, and, for a drag whose ends lie a pixel or two off the grid lines,
// the cells those ends lie in.
std::set<QString> cellsTaken(int id, int frame) {
    std::set<QString> taken;
    for (const playtest::Row& row : playtest::playTable()) {
        if (row.question != id || row.frame != frame || !row.accepted())
            continue;
        for (const playtest::Action& a : row.actions) {
            const QPoint at = a.at.centre();
            if (a.verb == playtest::Verb::Drag) {
                taken.insert(samplecourse::cellAt(id, frame, at));
                taken.insert(samplecourse::cellAt(id, frame, a.to.centre()));
            } else if (a.verb == playtest::Verb::Range) {
                // The range and its ends, and the handle's cell of a fill.
                const QString range = samplecourse::rangeAt(id, frame, at, a.to.centre());
                taken.insert(range);
                taken.insert(range.section(QLatin1Char(':'), 0, 0));
                taken.insert(range.section(QLatin1Char(':'), -1));
                // A fill starts at its handle: only a selection's ends may be read as the cells they lie in.
                if (range.section(QLatin1Char(':'), 0, 0) !=
                    samplecourse::cellAt(id, frame, at, samplecourse::CellCorner::TopLeft))
                    continue;
                const QString from = samplecourse::cellAt(id, frame, at),
                              to = samplecourse::cellAt(id, frame, a.to.centre());
                taken.insert(from);
                taken.insert(to);
                taken.insert(from + QLatin1Char(':') + to);
            } else if (a.onSurface()) {
                // A step taken on any of several cells names none.
                if (!oneCell(id, frame, a.at))
                    return {};
                taken.insert(samplecourse::cellAt(id, frame, at));
            }
        }
    }
    taken.erase(QString());
    return taken;
}

// The number a frame writes in a row header or the letters in a column header at a point; empty where
// it writes none.
QString headerAt(const samplecourse::FrameRecord& drawn, QPoint at) {
    for (const samplecourse::PlacedText& t : drawn.placed)
        if (t.rect.contains(at) && (t.rect.width() <= 40 || t.rect.height() <= 22))
            return t.text;
    return QString();
}

} // namespace coursechecks

// A text that names the place a step takes names the one its accepted inputs take: the cells a step note
// or hint line names where its step clicks or drags on the sheet are those under the accepted points, and
// the row numbers it says to drag along are the ones the frame writes where the drag runs.
TEST(CourseChecks, EveryTextThatNamesAPlaceNamesTheOneItsStepTakes) {
    const auto& questions = courseQuestions();
    ASSERT_EQ(questions.size(), 255u);
    const samplecourse::PlayInputs& inputs = samplecourse::playInputs();
    ASSERT_TRUE(inputs.error.isEmpty()) << inputs.error.toStdString();
    static const std::map<int, samplecourse::FrameInputs> none;
    static const QRegularExpression ref(
        QStringLiteral("(?<![A-Za-z0-9$])([A-Z][1-9]\\d?)(?::([A-Z][1-9]\\d?))?(?![A-Za-z0-9(])"));
    static const QRegularExpression headers(QStringLiteral("第 (\\d+) 至 (\\d+) 行的行号"));
    static const QRegularExpression typing(QStringLiteral("输入|=|键入"));
    int cellTexts = 0, headerTexts = 0;
    for (const samplecourse::TableQuestion& q : questions) {
        std::vector<samplecourse::FrameRecord> records;
        for (size_t k = 0; k < q.frames.size(); ++k) {
            const int frame = int(k) + 1;
            const std::set<QString> taken = cellsTaken(q.id, frame);
            const samplecourse::SampleFrame& f = q.frames[k];
            QStringList texts = {stepOf(f)};
            for (const QString& line : f.hintLines)
                texts << hintText(line);
            for (const QString& text : texts) {
                if (!taken.empty() && !typing.match(text).hasMatch()) {
                    auto it = ref.globalMatch(text);
                    cellTexts += it.hasNext();
                    while (it.hasNext()) {
                        const QRegularExpressionMatch m = it.next();
                        EXPECT_TRUE(taken.count(m.captured()))
                            << "question " << q.id << " frame " << frame << " names "
                            << m.captured().toStdString() << " where its steps take "
                            << QStringList(taken.begin(), taken.end())
                                   .join(QStringLiteral(", "))
                                   .toStdString()
                            << ": " << text.toStdString();
                    }
                }
                const QRegularExpressionMatch h = headers.match(text);
                if (!h.hasMatch())
                    continue;
                for (const playtest::Row& row : playtest::playTable()) {
                    if (row.question != q.id || row.frame != frame || !row.accepted() ||
                        row.actions.back().verb != playtest::Verb::Range)
                        continue;
                    if (records.empty()) {
                        const auto in = inputs.byQuestion.find(q.id);
                        samplecourse::frameBackgrounds(
                            q.id, q.frames, in == inputs.byQuestion.end() ? none : in->second, &records);
                    }
                    ++headerTexts;
                    const playtest::Action& drag = row.actions.back();
                    const samplecourse::FrameRecord& drawn = records.at(k);
                    // The headers the drag's ends take, read as the place names read a range's corners:
                    // the row the end's height takes in column A, the text written beside the end there.
                    samplecourse::setSheetGrid(samplecourse::frameContents().on(q.id, frame));
                    const int columnA = (samplecourse::columnLeft(0) + samplecourse::columnLeft(1)) / 2;
                    const auto written = [&](QPoint end, int dx, samplecourse::CellCorner corner) {
                        const QPoint cell =
                            samplecourse::gridCellAt(q.id, frame, QPoint(columnA, end.y()), corner);
                        return headerAt(drawn, QPoint(end.x() + dx, samplecourse::kGridTop +
                                                                        samplecourse::kRowHeight * cell.y() +
                                                                        samplecourse::kRowHeight / 2));
                    };
                    EXPECT_EQ(written(drag.at.centre(), 2, samplecourse::CellCorner::TopLeft), h.captured(1))
                        << row.source.toStdString() << ": " << text.toStdString();
                    EXPECT_EQ(written(drag.to.centre(), -2, samplecourse::CellCorner::BottomRight),
                              h.captured(2))
                        << row.source.toStdString() << ": " << text.toStdString();
                }
            }
        }
    }
    EXPECT_GT(cellTexts, 20);
    EXPECT_GE(headerTexts, 1);
}

namespace {

using namespace coursechecks;

// A frame that shows the program's grey workspace, with no workbook open, names no workbook: not in its
// title bar, not on the task bar's button, and its name box names no cell.
TEST(CourseChecks, AFrameWithNoWorkbookOpenNamesNone) {
    int closed = 0;
    for (const samplecourse::TableQuestion& q : courseQuestions())
        for (int frame = 1; frame <= int(q.frames.size()); ++frame) {
            const auto items = samplecourse::frameContents().on(q.id, frame);
            if (std::none_of(items.begin(), items.end(),
                             [](const auto* item) { return item->kind == QLatin1String("ground"); }))
                continue;
            ++closed;
            for (const samplecourse::PlacedText& t : drawn(q.id).records.at(size_t(frame - 1)).placed)
                EXPECT_FALSE(t.text.startsWith(QStringLiteral("Orvane 2005 - ")) ||
                             (t.rect.top() == 104 && t.rect.left() < 112 && !t.text.isEmpty()))
                    << "question " << q.id << " frame " << frame << " shows " << t.text.toStdString();
        }
    EXPECT_GE(closed, 1);
}

} // namespace

namespace {

using namespace coursechecks;

// The toolbar strips a frame draws, by their stems ("general", "drawing"), with their places.
std::map<QString, QRect> toolbarStrips(int id, int frame) {
    std::map<QString, QRect> strips;
    for (const samplecourse::ContentItem* item : samplecourse::frameContents().on(id, frame))
        if (item->kind == QLatin1String("toolbar"))
            strips[item->text.section(QLatin1Char(';'), 0, 0)] = item->rect;
    return strips;
}

std::set<QString> stemsOf(const std::map<QString, QRect>& strips) {
    std::set<QString> stems;
    for (const auto& [stem, rect] : strips)
        stems.insert(stem);
    return stems;
}

std::string joined(const std::set<QString>& stems) {
    return QStringList(stems.begin(), stems.end()).join(QStringLiteral(", ")).toStdString();
}

// The toolbar lists (the View menu's 工具栏 sub-menu and the toolbar area's popup) tick the toolbars whose
// strips their frame draws; a click on a toolbar in them leads to a frame where that toolbar's strip alone
// has come or gone; and the toolbar area that opens the popup lies on the strips the frame draws.
TEST(CourseChecks, ToolbarListsTickTheStripsTheirFramesDraw) {
    // The lists' items 1 to 4 and the strips of their toolbars.
    const QStringList stems = {QStringLiteral("general"), QStringLiteral("format"), QStringLiteral("drawing"),
                               QStringLiteral("chart")};
    using ListItem = std::tuple<int, int, QString, int>; // question, frame, list, item
    // The items a frame shows in their ticked look ("_ck"), as question 1005 sets its frames up.
    const std::set<ListItem> tickedLooks = {{1005, 1, QStringLiteral("03_05"), 3},
                                            {1005, 2, QStringLiteral("03_05"), 1},
                                            {1005, 1, QStringLiteral("tool"), 3},
                                            {1005, 2, QStringLiteral("tool"), 3}};
    // The popup's one picture of 常用 serves both frames of 1005 and can be right on one only: on frame 1,
    // where the step hides 常用; on frame 2 it still shows 常用 ticked.
    const std::set<ListItem> oneLookForTwoFrames = {{1005, 2, QStringLiteral("tool"), 1}};

    std::set<std::tuple<int, int, QString>> lists;
    int steps = 0, areas = 0;
    for (const playtest::Row& row : playtest::playTable()) {
        if (!row.accepted())
            continue;
        const playtest::Action& last = row.actions.back();
        const bool menu = last.verb == playtest::Verb::Menu && last.target == QLatin1String("03_05");
        const bool popup = last.verb == playtest::Verb::Pop && last.target == QLatin1String("tool");
        if (!(menu || popup) || last.item < 1 || last.item > 4)
            continue;
        SCOPED_TRACE(row.source.toStdString());
        lists.insert({row.question, row.frame, last.target});
        const auto before = toolbarStrips(row.question, row.frame);
        std::set<QString> expected = stemsOf(before);
        const QString clicked = stems[last.item - 1];
        if (!expected.erase(clicked))
            expected.insert(clicked);
        ++steps;
        EXPECT_EQ(joined(stemsOf(toolbarStrips(row.question, row.then))), joined(expected))
            << "frame " << row.then << " after the click on " << clicked.toStdString();
        for (const playtest::Action& a : row.actions) {
            if (a.verb != playtest::Verb::RClick || !a.at.isArea)
                continue;
            ++areas;
            if (before.empty()) {
                ADD_FAILURE() << "the toolbar area's right click finds no strip";
                continue;
            }
            int top = 600, bottom = 0;
            for (const auto& [stem, r] : before) {
                top = std::min(top, r.top());
                bottom = std::max(bottom, r.bottom());
                const int covered = std::min(a.at.y2, r.bottom()) - std::max(a.at.y1, r.top()) + 1;
                EXPECT_GT(2 * covered, r.height())
                    << "the toolbar area leaves the strip of " << stem.toStdString();
            }
            EXPECT_GE(a.at.y1, top - 3) << "the toolbar area reaches above the strips";
            EXPECT_LE(a.at.y2, bottom + 3) << "the toolbar area reaches below the strips";
        }
    }
    EXPECT_GE(steps, 4);
    EXPECT_GE(areas, 2);

    int checked = 0;
    for (const auto& [id, frame, list] : lists) {
        const std::set<QString> shown = stemsOf(toolbarStrips(id, frame));
        const QString pack =
            list == QLatin1String("tool") ? QStringLiteral("popup_plix") : QStringLiteral("Menu_PlixMain");
        for (int k = 1; k <= 4; ++k) {
            const ListItem at{id, frame, list, k};
            if (oneLookForTwoFrames.count(at))
                continue;
            const QString item = QStringLiteral("%1_%2").arg(list).arg(k, 2, 10, QLatin1Char('0')) +
                                 (tickedLooks.count(at) ? QStringLiteral("_ck") : QString());
            for (const samplecourse::SimuiPicture& pic : samplecourse::simuiPictures()) {
                if (pic.pack != pack || pic.item != item)
                    continue;
                ++checked;
                EXPECT_EQ(pic.ticked, shown.count(stems[k - 1]) > 0)
                    << "question " << id << " frame " << frame << ": " << pic.name().toStdString();
            }
        }
    }
    EXPECT_GE(checked, 2 * 15);
}

} // namespace
