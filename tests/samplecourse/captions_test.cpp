// A learner who reads only the task and the hints can follow them: every command a hint line quotes is on
// screen by that name on the road the step takes (the titles, openers and the item it hooks), a colour cell
// sits where the hint counts it, and the course's pictures carry no size labels.
#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/paths.h"
#include "samplecourse/caption_table.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

QString readSource(const char* rel) {
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/") + QLatin1String(rel));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The way to one item of a simulated component, as the play table names it ("menu 05_04_04#15").
struct Road {
    QString pack;        // the image store's folder of its pictures
    QStringList openers; // titles, opener items and buttons on the way, outermost first
    QString item;        // the item clicked
    int row = 0;         // a grid cell: its row and column as a person counts them on screen
    int column = 0;
    bool colour = false; // a cell of a colour grid
};

// A grid of `columns` columns whose pictures number the rows from `firstRow`; `k` counts a top item first
// when the grid has one.
void gridCell(Road& road, const QString& stem, int k, bool topItem, int firstRow, int columns) {
    if (topItem && k == 1) {
        road.item = stem + QStringLiteral("_01");
        return;
    }
    const int index = k - (topItem ? 2 : 1);
    road.row = index / columns + 1;
    road.column = index % columns + 1;
    road.item = stem + QLatin1Char('_') + two(road.row + firstRow - 1) + two(road.column);
}

Road roadOf(const QString& kind, const QString& stem, int k) {
    Road road;
    if (kind == QLatin1String("menu")) {
        road.pack = QStringLiteral("menu_plixmain");
        // "05_04_04": title 05, then the items 05_04 and 05_04_04 that open the panels.
        for (qsizetype len = 2; len <= stem.size(); len += 3)
            road.openers << stem.left(len);
        if (stem == QLatin1String("05_04_04")) {
            road.colour = k > 1;
            gridCell(road, stem, k, true, 2, 8);
        } else {
            road.item = stem + QLatin1Char('_') + two(k);
        }
    } else if (kind == QLatin1String("pop")) {
        road.pack = QStringLiteral("popup_plix");
        if (stem.contains(QLatin1Char('_'))) {
            road.openers << stem;
            road.colour = k > 1;
            gridCell(road, stem, k, true, 2, 8);
        } else {
            road.item = stem + QLatin1Char('_') + two(k);
        }
    } else if (kind == QLatin1String("tb")) {
        road.pack = QStringLiteral("gjl_plix");
        if (stem == QLatin1String("format_15")) {
            road.openers << stem;
            gridCell(road, stem, k, false, 1, 4);
        } else if (stem == QLatin1String("chart_03")) {
            road.openers << stem;
            gridCell(road, stem, k, false, 1, 3);
        } else if (stem.startsWith(QLatin1String("format_1"))) {
            road.openers << stem;
            road.colour = k > 1;
            gridCell(road, stem, k, true, 2, 8);
        } else {
            road.item = stem + QLatin1Char('_') + two(k);
        }
    } else { // xps
        road.pack = QStringLiteral("menu_smenu");
        road.openers << QStringLiteral("start");
        if (stem == QLatin1String("start")) {
            road.item = QStringLiteral("smenu_") + two(k);
        } else {
            road.openers << (stem.startsWith(QLatin1String("prog")) ? QStringLiteral("smenu_07") : stem);
            // "prog_06_03": the Programs cascade's item 06 opens prog_06, whose item 03 opens prog_06_03.
            for (qsizetype len = 7; stem.startsWith(QLatin1String("prog")) && len <= stem.size(); len += 3)
                road.openers << stem.left(len);
            road.item = stem + QLatin1Char('_') + two(k);
        }
    }
    return road;
}

// One accepted input of the play table that clicks a component item.
struct Step {
    int question = 0;
    int frame = 0;
    int method = 0;
    Road road;
    QString where; // "play.tbl line N"
};

std::vector<Step> componentSteps() {
    static const QRegularExpression accepted(QStringLiteral("^(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(.*)$"));
    static const QRegularExpression action(QStringLiteral("\\b(menu|pop|tb|xps)\\s+([a-z0-9_]+)#(\\d+)"));
    std::vector<Step> steps;
    const QStringList lines = readSource("samplecourse/play.tbl").split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = accepted.match(lines[i].trimmed());
        if (!m.hasMatch())
            continue;
        auto it = action.globalMatch(m.captured(4));
        while (it.hasNext()) {
            const QRegularExpressionMatch a = it.next();
            steps.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                             roadOf(a.captured(1), a.captured(2), a.captured(3).toInt()),
                             QStringLiteral("play.tbl line %1").arg(i + 1)});
        }
    }
    return steps;
}

// Hint lines of every frame, without their colour, by question and frame.
std::map<std::pair<int, int>, QStringList> hintLines() {
    std::map<std::pair<int, int>, QStringList> hints;
    for (const samplecourse::TableRow& row :
         samplecourse::tableRows(readSource("samplecourse/questions.tsv"))) {
        const QStringList cells = row.text.split(QLatin1Char('\t'));
        QStringList lines;
        for (qsizetype m = 5; m < cells.size(); ++m)
            lines << cells[m].mid(cells[m].indexOf(QLatin1String("),")) + 2);
        hints[{cells[0].toInt(), cells[1].toInt()}] = lines;
    }
    return hints;
}

// An item of a menu or toolbar named by its place or its picture name instead of its caption.
const QRegularExpression position(QStringLiteral(
    "(菜单|工具栏)[^，。；]*(?<!行)第 \\d+ (项|个按钮)|\\b(general|format|chart|smenu|prog)_\\d\\d"));

class Captions : public ::testing::Test {
protected:
    void SetUp() override {
        table = samplecourse::parseCaptionTable(readSource("samplecourse/captions.tsv"), "captions.tsv");
        ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
        for (const auto& [item, caption] : table.items)
            commands.insert(samplecourse::commandName(caption.caption));
    }

    // The names an item shows, in its plain and its other looks.
    QStringList namesOf(const QString& item) const {
        QStringList names;
        for (const char* look : {"", "_ck", "_ck1"})
            if (const samplecourse::Caption* c = table.find(item + QLatin1String(look)))
                names << samplecourse::commandName(c->caption);
        return names;
    }

    samplecourse::CaptionTable table;
    std::set<QString> commands;
};

} // namespace

TEST_F(Captions, EveryHintNamesTheItemsItsStepHooksAsTheyShowOnScreen) {
    const std::vector<Step> steps = componentSteps();
    ASSERT_GT(steps.size(), 250u) << "the play table lists the questions' component steps";
    const auto hints = hintLines();

    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("%1: question %2 frame %3 method %4")
                         .arg(s.where)
                         .arg(s.question)
                         .arg(s.frame)
                         .arg(s.method)
                         .toStdString());
        const auto frame = hints.find({s.question, s.frame});
        ASSERT_NE(frame, hints.end());
        ASSERT_LE(s.method, frame->second.size()) << "the frame has a hint line for the method";
        const QString hint = frame->second[s.method - 1];
        const QStringList names = samplecourse::quotedNames(hint);
        EXPECT_FALSE(position.match(hint).hasMatch())
            << hint.toStdString() << ": a hint names items, not their places or picture names";

        QStringList onRoad;
        QStringList road = s.road.openers;
        if (s.road.row == 0)
            road << s.road.item;
        for (const QString& item : road) {
            const QStringList own = namesOf(item);
            ASSERT_FALSE(own.isEmpty()) << item.toStdString() << " has a caption";
            onRoad << own;
            bool named = false;
            for (const QString& n : own)
                named = named || names.contains(n);
            EXPECT_TRUE(named) << hint.toStdString() << ": names " << item.toStdString() << " as \""
                               << own.first().toStdString() << "\"";
        }
        for (const QString& n : names)
            EXPECT_TRUE(!commands.count(n) || onRoad.contains(n))
                << hint.toStdString() << ": \"" << n.toStdString()
                << "\" is a command the step does not pass";
        if (s.road.row > 0) {
            const QString cell = QStringLiteral("第 %1 行第 %2 ").arg(s.road.row).arg(s.road.column);
            EXPECT_TRUE(hint.contains(cell)) << hint.toStdString() << ": the hooked cell "
                                             << s.road.item.toStdString() << " is " << cell.toStdString();
        }
    }
}

TEST_F(Captions, TaskTextsAndStepTextsNameCommandsTheQuestionUses) {
    testsupport::TempProgram prog;
    ASSERT_TRUE(QFile::link(testsupport::sampleCourseDir() + QStringLiteral("/dat"),
                            prog.file(QStringLiteral("dat"))));
    Globals::LoadKMFromXML();
    ASSERT_EQ(Globals::s_arrTM.size(), 255u);

    std::map<int, QStringList> used; // every name on every road of a question
    for (const Step& s : componentSteps())
        for (const QString& item : s.road.openers + QStringList{s.road.item})
            used[s.question] << namesOf(item);
    std::map<int, QString> labels;
    for (const samplecourse::TableRow& row :
         samplecourse::tableRows(readSource("samplecourse/questions.tsv"))) {
        const QStringList cells = row.text.split(QLatin1Char('\t'));
        labels[cells[0].toInt()] += cells[2] + QLatin1Char('\n');
    }
    // A quoted name said to be a menu or sub-menu.
    static const QRegularExpression command(QStringLiteral("“([^”]+)”(?=子?菜单)"));
    for (const auto& tm : Globals::s_arrTM) {
        SCOPED_TRACE(tm->m_nID);
        for (const QString& text : {tm->m_strTMDesc, labels[tm->m_nID]}) {
            EXPECT_FALSE(position.match(text).hasMatch()) << text.toStdString();
            // A demonstration takes no input: its texts tell what the player shows, not a road of the
            // learner's.
            auto it = command.globalMatch(used.count(tm->m_nID) ? text : QString());
            while (it.hasNext()) {
                const QString name = it.next().captured(1);
                EXPECT_TRUE(!commands.count(name) || used[tm->m_nID].contains(name))
                    << text.toStdString() << ": \"" << name.toStdString() << "\" is not on any of its roads";
            }
        }
    }
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();
    Globals::s_pCurKM = nullptr;
}

TEST_F(Captions, HookedItemsShowTheirPicturesAndColourCellsTheirColours) {
    testsupport::TempProgram prog;
    ASSERT_TRUE(QFile::link(testsupport::sampleCourseDir() + QStringLiteral("/dat"),
                            prog.file(QStringLiteral("dat"))));
    Globals::LoadKMFromXML();
    ASSERT_NE(Globals::s_pCurKM, nullptr);
    CKM& km = *Globals::s_pCurKM;
    const auto picture = [&](const QString& pack, const QString& item, const char* look) {
        const QPixmap* p = km.GetImage(pack + QStringLiteral("\\btn_") + item + QLatin1String(look));
        return p ? p->toImage() : QImage();
    };
    for (const Step& s : componentSteps()) {
        SCOPED_TRACE(s.where.toStdString());
        for (const QString& item : s.road.openers + QStringList{s.road.item}) {
            const QImage in = picture(s.road.pack, item, "_in.jpg");
            const QImage out = picture(s.road.pack, item, "_out.jpg");
            ASSERT_FALSE(in.isNull()) << item.toStdString();
            ASSERT_FALSE(out.isNull()) << item.toStdString();
            EXPECT_EQ(in.size(), out.size()) << item.toStdString() << ": both looks fill the same place";
            EXPECT_NE(in, out) << item.toStdString() << ": the hot look differs from the normal one";
        }
        if (!s.road.colour)
            continue;
        // A colour cell is its colour: its middle is one colour, which no other cell of the grid has.
        const QString stem = s.road.item.left(s.road.item.size() - 5);
        const QImage cell = picture(s.road.pack, s.road.item, "_out.jpg");
        ASSERT_EQ(cell.size(), QSize(18, 18));
        const QColor mine = cell.pixelColor(9, 9);
        EXPECT_LT(std::abs(cell.pixelColor(7, 8).red() - mine.red()) +
                      std::abs(cell.pixelColor(10, 10).blue() - mine.blue()),
                  24);
        const int rows = stem == QLatin1String("05_04_04") ? 7 : 5;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 8; ++c) {
                const QString other = stem + QLatin1Char('_') + two(r + 1) + two(c);
                if (other == s.road.item)
                    continue;
                const QColor theirs = picture(s.road.pack, other, "_out.jpg").pixelColor(9, 9);
                EXPECT_GT(std::abs(theirs.red() - mine.red()) + std::abs(theirs.green() - mine.green()) +
                              std::abs(theirs.blue() - mine.blue()),
                          30)
                    << s.road.item.toStdString() << " and " << other.toStdString() << " look alike";
            }
    }
    km.ReleaseImages();
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();
    Globals::s_pCurKM = nullptr;
}

TEST(CourseSkin, BackgroundsCarryNoSizeLabels) {
    // Gradients run top to bottom, so every row of a background is one colour; a label would break a row.
    struct Case {
        const char* file;
        QSize size;
        int from = 0; // the first column looked at; 0: the middle
    };
    // The home strip's background carries its welcome panel in the middle; right of it the gradient
    // runs unbroken.
    const Case cases[] = {{"bg.jpg", {1017, 688}, 840},
                          {"main_left.png", {248, 562}},
                          {"test_left.jpg", {248, 562}},
                          {"bg_bottom.jpg", {300, 167}}};
    for (const Case& c : cases) {
        const QImage image(testsupport::sampleCourseDir() + QStringLiteral("/pf_blue/img/") +
                           QLatin1String(c.file));
        ASSERT_EQ(image.size(), c.size) << c.file;
        for (int y = 0; y < image.height(); ++y) {
            int low = 255, high = 0;
            for (int x = c.from ? c.from : image.width() / 2; x < image.width(); ++x) {
                const int v = qGray(image.pixel(x, y));
                low = std::min(low, v);
                high = std::max(high, v);
            }
            ASSERT_LE(high - low, 8) << c.file << " row " << y;
        }
    }
    // The title strip shows its caption in the middle and nothing at its right end.
    const QImage title(testsupport::sampleCourseDir() + QStringLiteral("/pf_blue/img/bk_title.jpg"));
    ASSERT_EQ(title.size(), QSize(1017, 47));
    constexpr int kLeftOnScreen = 5;
    for (int y = 3; y < 47 - kLeftOnScreen - 2; ++y)
        for (int x = 900; x < 1012; ++x)
            ASSERT_LE(std::abs(qGray(title.pixel(x, y)) - qGray(title.pixel(900, 3))), 8) << x << "," << y;
    // During an exam the main window leaves the strip's lowest five rows on the screen, over the top of the
    // exam's stage: they continue the stage rather than run across the screen as a light strip.
    QFile css(testsupport::sampleCourseDir() + QStringLiteral("/pf_blue/css/css.css"));
    ASSERT_TRUE(css.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch stage =
        QRegularExpression(QStringLiteral("\\.stage \\{[^}]*linear-gradient\\((#[0-9a-fA-F]{6})"))
            .match(QString::fromUtf8(css.readAll()));
    ASSERT_TRUE(stage.hasMatch());
    const QColor top(stage.captured(1));
    for (int y = 47 - kLeftOnScreen; y < 47; ++y)
        for (int x = 0; x < 1017; x += 7) {
            const QColor c = title.pixelColor(x, y);
            ASSERT_LE(std::abs(c.red() - top.red()) + std::abs(c.green() - top.green()) +
                          std::abs(c.blue() - top.blue()),
                      30)
                << x << "," << y;
        }
}

TEST(CoursePaper, EveryQuestionOfThePaperTakesInput) {
    std::set<int> takeInput;
    static const QRegularExpression accepted(QStringLiteral("^(\\d+)\\s+\\d+\\s+\\d+\\s"));
    for (const QString& line : readSource("samplecourse/play.tbl").split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = accepted.match(line);
        if (m.hasMatch())
            takeInput.insert(m.captured(1).toInt());
    }
    QFile catalogue(testsupport::sampleCourseDir() + QStringLiteral("/dat/tmdb/0000.dat"));
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    static const QRegularExpression item(QStringLiteral("<type:test>.*<tmid:(\\d+)>"));
    int count = 0;
    for (const QByteArray& line : catalogue.readAll().split('\n')) {
        const QRegularExpressionMatch m = item.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        ++count;
        EXPECT_TRUE(takeInput.count(m.captured(1).toInt()))
            << "paper question " << m.captured(1).toStdString();
    }
    EXPECT_EQ(count, 40);
}

// Frame `n` (from 1) of question `id` as the course's archive holds it; null when absent.
QImage questionFrame(int id, int n) {
    CExtractFiles reader(testsupport::sampleCourseDir() + QStringLiteral("/dat/tmdb/%1.dat").arg(id));
    std::vector<FileInfo> list;
    if (!reader.ReadFileList(list))
        return QImage();
    const QString name = QStringLiteral("bk_%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
    QImage frame;
    reader.m_pfnAddPicture = [&](std::unique_ptr<CDBImage> picture) {
        if (picture->m_strName.endsWith(name, Qt::CaseInsensitive))
            frame = QImage::fromData(picture->m_hData);
    };
    testsupport::TempProgram scratch;
    if (!reader.ExtractFiles(list, QString::number(id)))
        return QImage();
    if (qEnvironmentVariableIsSet("VELMORA_DUMP_FRAMES"))
        frame.save(
            QStringLiteral("%1/%2_%3.png").arg(qEnvironmentVariable("VELMORA_DUMP_FRAMES")).arg(id).arg(n));
    return frame;
}

int shade(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

// The darkest pixel of an area: text or a line drawn there, or none on a plain face.
int darkest(const QImage& image, const QRect& area) {
    int low = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            low = std::min(low, shade(image, x, y));
    return low;
}

bool isBlueTitle(QRgb c) {
    return qBlue(c) > 180 && qRed(c) < 120;
}

TEST(CourseFrames, WorksheetFramesShowTheCellGridAndKeepTheStepTextClearOfTheHint) {
    // Question 1138, frame 2: a worksheet frame whose target is the sheet-tab row and whose hint window
    // lies at 560,364,230,132.
    const QImage frame = questionFrame(1138, 2);
    ASSERT_EQ(frame.size(), QSize(800, 600));

    // Column lines every 72 pixels from x 35, row lines every 19 pixels from y 144, on white cells:
    // the cells the questions take (B3 is 107..179, 182..201).
    for (int x = 35 + 72; x + 36 < 800; x += 72) {
        EXPECT_LT(shade(frame, x, 450), shade(frame, x + 36, 450) - 10) << "column line at x " << x;
        EXPECT_GT(shade(frame, x + 36, 450), 240) << "cell right of x " << x;
    }
    for (int y = 144 + 19 * 14; y < 500; y += 19)
        EXPECT_LT(shade(frame, 700, y), shade(frame, 700, y + 9) - 10) << "row line at y " << y;
    // Column letters and row numbers stand on their grey headers; the title bar is blue.
    EXPECT_LT(shade(frame, 71, 134), 200) << "a letter over column A";
    EXPECT_LT(shade(frame, 17, 153), 200) << "the number of row 1";
    EXPECT_TRUE(isBlueTitle(frame.pixel(400, 13)));
    // The step text's note does not reach under the hint window.
    const QRect hint(560, 364, 230, 132);
    for (int y = hint.top(); y <= hint.bottom(); y += 4)
        for (int x = hint.left(); x <= hint.right(); x += 4)
            ASSERT_FALSE(qRed(frame.pixel(x, y)) > 240 && qGreen(frame.pixel(x, y)) > 235 &&
                         qBlue(frame.pixel(x, y)) < 225)
                << "note colour under the hint window at " << x << "," << y;
}

TEST(CourseFrames, NamedCellsRangesChartsAndDialogsAreDrawnWhereTheQuestionsTakeThem) {
    // 1035 frame 2 shows B3, which the step before selected and the question takes at 107..181, 182..201:
    // the cell is framed dark there and tagged with its reference just above it; the name box shows it.
    const QImage b3 = questionFrame(1035, 2);
    ASSERT_EQ(b3.size(), QSize(800, 600));
    EXPECT_LT(shade(b3, 143, 183), 90) << "the top edge of B3";
    EXPECT_LT(shade(b3, 108, 191), 90) << "the left edge of B3";
    EXPECT_GT(shade(b3, 143, 191), 200) << "inside B3";
    EXPECT_LT(qRed(b3.pixel(109, 172)), 80) << "the reference tag over B3";
    EXPECT_GT(qBlue(b3.pixel(109, 172)), 100) << "the reference tag over B3";
    EXPECT_LT(darkest(b3, QRect(8, 106, 30, 12)), 120) << "the name box's reference";
    // 1036 ends with the range A2:E5 (35..395, 163..238) selected: its inner cells are shaded.
    const QImage range = questionFrame(1036, 2);
    ASSERT_EQ(range.size(), QSize(800, 600));
    const QRgb inside = range.pixel(215, 200);
    EXPECT_GT(qBlue(inside), qRed(inside) + 20) << "a selected cell of A2:E5";
    EXPECT_GT(shade(range, 500, 200), 240) << "a cell outside the range stays white";

    // 1200 frame 1: the chart the question selects (133..541, 292..484) shows its bars, axes and legend.
    const QImage chart = questionFrame(1200, 1);
    ASSERT_EQ(chart.size(), QSize(800, 600));
    int bars = 0;
    for (int x = 140; x < 540; ++x) {
        const QRgb c = chart.pixel(x, 455);
        bars += qBlue(c) > 150 && qRed(c) < 110; // the first series' blue
    }
    EXPECT_GT(bars, 20) << "bars of the first series on the chart's base line";
    EXPECT_LT(shade(chart, 300, 430), 250) << "the plot area";

    // 1200 frame 3: the chart dialog stands around what the question takes there (its OK button at
    // 444,484 and the radio buttons at 296,346 and 296,366), with its title bar above them and a
    // Cancel button beside its OK.
    const QImage dialog = questionFrame(1200, 3);
    ASSERT_EQ(dialog.size(), QSize(800, 600));
    int titleTop = -1;
    for (int y = 30; y < 340 && titleTop < 0; ++y)
        if (isBlueTitle(dialog.pixel(300, y)) && isBlueTitle(dialog.pixel(500, y)))
            titleTop = y;
    ASSERT_GT(titleTop, 30) << "a title bar over the dialog's controls";
    EXPECT_LT(titleTop, 320);
    // The title text: white on the bar.
    int light = 0;
    for (int x = 200; x < 400; ++x)
        light += qGray(dialog.pixel(x, titleTop + 12)) > 200;
    EXPECT_GT(light, 5) << "the dialog's title";
    // The dialog's face behind its controls, and the Cancel button's caption beside the OK button.
    EXPECT_NEAR(qRed(dialog.pixel(400, 420)), 0xec, 12);
    EXPECT_LT(darkest(dialog, QRect(527 + 10, 486, 55, 18)), 100) << "取消 beside 确定";
}

// The frames draw their shapes at the play table's hot areas: 1013's template dialog takes its template
// icon at 306..364,178..229 and its OK button at 516,433; both lie inside the dialog drawn.
TEST(CourseFrames, DialogsEncloseTheControlsTheirFramesTake) {
    for (const int n : {2, 3, 4}) {
        const QImage frame = questionFrame(1013, n);
        ASSERT_EQ(frame.size(), QSize(800, 600)) << n;
        for (const QPoint at : {QPoint(300, 200), QPoint(600, 440)})
            EXPECT_NEAR(qRed(frame.pixel(at)), 0xec, 14)
                << "frame " << n << " at " << at.x() << "," << at.y();
        int title = 0;
        for (int y = 30; y < 178; ++y)
            title += isBlueTitle(frame.pixel(330, y));
        EXPECT_GE(title, 20) << "frame " << n << ": the title bar above the template";
    }
}
