// Parser of the sample questions' frame table: every row is checked, and the first bad one is named by line.
#include "samplecourse/question_table.h"

#include "platform/codepage.h"
#include "samplecourse/place_names.h"

#include <QRegularExpression>
#include <QStringList>

namespace samplecourse {
namespace {

// The engine reads at most this many bytes of a course-description value and cuts the rest.
constexpr int kMaxValueBytes = 1022;
// Outline coordinates at even positions (x) are checked against this width and odd ones (y)
// against the height; the digit-only pattern admits no negatives, so only the upper bound is
// tested.
constexpr int kMaxFrames = 30;
constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
// A cell holding just this dash means "no hint box" or "no outlines", and yields an empty string
// instead of being parsed.
const QString kNone = QStringLiteral("-");

// Thrown inside the parser only; becomes the table's error at the line being read.
struct RowError {
    QString what;
};

// The thrown RowError is caught in parseQuestionTable, which prefixes the file name and the row's
// line and drops every question parsed so far.
[[noreturn]] void reject(const QString& what) {
    throw RowError{what};
}

// One to nine digits only, so signs, spaces and empty cells are rejected, and the largest value,
// 999999999, still fits an int, so toInt cannot overflow.
int number(const QString& text, const char* what) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(text).hasMatch())
        reject(QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(what), text));
    return text.toInt();
}

// Callers pass captures of at most three digits, so only the upper bound needs checking: "256"
// fails, "255" passes.
bool isColor(const QString& r, const QString& g, const QString& b) {
    return r.toInt() <= 255 && g.toInt() <= 255 && b.toInt() <= 255;
}

// A value the course description holds must survive the Chinese code page and the engine's length limit.
void checkStorable(const QString& value, const QString& what) {
    // A character GBK cannot encode does not come back unchanged from the round trip; the length
    // limit is measured on the encoded bytes, not on QString characters.
    const QByteArray bytes = codepage::toGbk(value);
    if (codepage::fromGbk(bytes) != value)
        reject(QStringLiteral("%1 holds a character the Chinese code page cannot store").arg(what));
    if (bytes.size() > kMaxValueBytes)
        reject(QStringLiteral("%1 is %2 bytes long; the program reads only %3")
                   .arg(what)
                   .arg(bytes.size())
                   .arg(kMaxValueBytes));
}

// The text with the places it names filled in from the steps that take them.
QString withPlaces(int id, const QString& text) {
    // Any problem fillPlaceNames reports becomes the error of the row being read.
    const FilledText filled = fillPlaceNames(id, text);
    if (!filled.error.isEmpty())
        reject(filled.error);
    return filled.text;
}

QString label(int id, const QString& cell) {
    QString text = withPlaces(id, cell);
    // A literal backslash-n in the cell becomes a line break; emptiness is tested after the places
    // are filled and breaks converted, so a cell of only "\n" is rejected.
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    if (text.trimmed().isEmpty())
        reject(QStringLiteral("the frame label is empty"));
    return text;
}

QString hintBox(const QString& cell) {
    // Four fields of up to four digits each; the cell is returned as written, not split into
    // numbers.
    static const QRegularExpression box(QStringLiteral("^\\d{1,4},\\d{1,4},\\d{1,4},\\d{1,4}$"));
    if (cell == kNone)
        return QString();
    if (!box.match(cell).hasMatch())
        reject(QStringLiteral("hint box \"%1\" is not x,y,width,height (or - for none)").arg(cell));
    return cell;
}

void checkOutline(const QString& group) {
    static const QRegularExpression shape(
        QStringLiteral("^<\\((\\d{1,3}),(\\d{1,3}),(\\d{1,3})\\),(\\d{1,2})((?:,\\d{1,4})*)>$"));
    const QRegularExpressionMatch m = shape.match(group);
    if (!m.hasMatch() || !isColor(m.captured(1), m.captured(2), m.captured(3)))
        reject(
            QStringLiteral("outline \"%1\" is not <(r,g,b),k,c1,...,ck> with r, g, b up to 255").arg(group));
    const int count = m.captured(4).toInt();
    // mid(1) drops the tail's leading comma: "<(255,0,0),4,10,20,110,80>" gives count 4 and
    // coordinates 10, 20, 110, 80.
    const QStringList coords = m.captured(5).mid(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (count < 2 || count % 2 != 0)
        reject(QStringLiteral("outline \"%1\" has the count %2: use 4 for a rectangle or an even number of "
                              "polyline coordinates")
                   .arg(group)
                   .arg(count));
    if (coords.size() != count)
        reject(QStringLiteral("outline \"%1\" has %2 coordinates but the count %3")
                   .arg(group)
                   .arg(coords.size())
                   .arg(count));
    // Both a rectangle (left, top, right, bottom) and a polyline alternate x and y.
    for (qsizetype k = 0; k < coords.size(); ++k) {
        // In that example 10 and 110 are checked against 800, and 20 and 80 against 600, so the
        // outline passes.
        if (coords[k].toInt() > (k % 2 == 0 ? kFrameWidth : kFrameHeight))
            reject(QStringLiteral("outline \"%1\" leaves the %2 x %3 frame")
                       .arg(group)
                       .arg(kFrameWidth)
                       .arg(kFrameHeight));
    }
}

QString focus(const QString& cell) {
    // A group is one bracketed run with no nested angle brackets; checkOutline then checks its
    // contents.
    static const QRegularExpression group(QStringLiteral("<[^<>]*>"));
    if (cell == kNone)
        return QString();
    // The engine would skip text between groups; here it can only be a slip, so every character must
    // belong to a group.
    qsizetype covered = 0;
    auto it = group.globalMatch(cell);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A gap before a match stops the scan, leaving covered short of the cell's length: "<...>
        // <...>" stops at the space.
        if (m.capturedStart() != covered)
            break;
        checkOutline(m.captured());
        covered = m.capturedEnd();
    }
    // covered stays 0 when the cell does not start with a group, including when no group matches
    // at all.
    if (covered == 0 || covered != cell.size())
        reject(QStringLiteral("outlines \"%1\" are not a run of <(r,g,b),k,c1,...,ck> groups (or - for none)")
                   .arg(cell));
    checkStorable(cell, QStringLiteral("the outlines"));
    return cell;
}

// m is the 1-based number of the hint line, shown in messages.
QString hintLine(int id, const QString& text, qsizetype m) {
    static const QRegularExpression line(QStringLiteral("^\\((\\d{1,3}),(\\d{1,3}),(\\d{1,3})\\),(.*)$"));
    // Places are filled before matching, so the colour, emptiness and length checks all see the
    // final text.
    const QString cell = withPlaces(id, text);
    const QRegularExpressionMatch match = line.match(cell);
    if (!match.hasMatch() || !isColor(match.captured(1), match.captured(2), match.captured(3)))
        reject(QStringLiteral("hint line %1 \"%2\" is not (r,g,b),text with r, g, b up to 255")
                   .arg(m)
                   .arg(cell));
    if (match.captured(4).trimmed().isEmpty())
        reject(QStringLiteral("hint line %1 has no text").arg(m));
    checkStorable(cell, QStringLiteral("hint line %1").arg(m));
    return cell;
}

} // namespace

QuestionTable parseQuestionTable(const QString& text, const QString& fileName, int firstId, int lastId) {
    QuestionTable table;
    for (const TableRow& row : tableRows(text)) {
        try {
            // Columns 0-4 are fixed and each further column is one hint line, so a row may have
            // none.
            const QStringList cells = row.text.split(QLatin1Char('\t'));
            if (cells.size() < 5)
                reject(QStringLiteral("%1 columns where at least 5 are needed (id, frame, label, box, focus, "
                                      "then the hint lines), separated by tabs")
                           .arg(cells.size()));
            const int id = number(cells[0], "question id");
            if (id < firstId || id > lastId)
                reject(QStringLiteral("question id %1 is outside %2-%3").arg(id).arg(firstId).arg(lastId));
            const int frame = number(cells[1], "frame number");

            // Rows of one question must be adjacent and ids must rise: the ids 3, 4, 3 are
            // rejected at the second 3.
            const bool sameQuestion = !table.questions.empty() && table.questions.back().id == id;
            if (!sameQuestion && !table.questions.empty() && table.questions.back().id > id)
                reject(QStringLiteral("question %1 comes after question %2: questions go in id order, each "
                                      "with its rows together")
                           .arg(id)
                           .arg(table.questions.back().id));
            // A question with two frames already read expects frame 3 next; a new question must
            // start at frame 1.
            const int expected = sameQuestion ? int(table.questions.back().frames.size()) + 1 : 1;
            if (frame != expected)
                reject(QStringLiteral("frame %1 of question %2 where frame %3 is due: frames are numbered "
                                      "1, 2, ... without gaps")
                           .arg(frame)
                           .arg(id)
                           .arg(expected));
            // Frames run 1, 2, ... without gaps, so this is reached exactly at a question's
            // thirty-first row.
            if (frame > kMaxFrames)
                reject(QStringLiteral("question %1 has more than %2 frames").arg(id).arg(kMaxFrames));

            SampleFrame parsed;
            parsed.label = label(id, cells[2]);
            parsed.hintBox = hintBox(cells[3]);
            parsed.focus = focus(cells[4]);
            for (qsizetype m = 5; m < cells.size(); ++m)
                parsed.hintLines << hintLine(id, cells[m], m - 4);

            // The question is added only after its first row has fully parsed.
            if (!sameQuestion)
                table.questions.push_back({id, {}});
            table.questions.back().frames.push_back(std::move(parsed));
        } catch (const RowError& e) {
            // A bad row clears the table, so callers get either all questions or an error, never
            // both.
            table.questions.clear();
            table.error = QStringLiteral("%1:%2: %3").arg(fileName, QString::number(row.line), e.what);
            return table;
        }
    }

    // The ids are in range and strictly rising here, so one pass with a cursor finds the gaps: for
    // firstId 1, lastId 4 and questions 1 and 3, the missing ids are 2 and 4.
    QStringList missing;
    size_t next = 0;
    for (int id = firstId; id <= lastId; ++id) {
        if (next < table.questions.size() && table.questions[next].id == id)
            ++next;
        else
            missing << QString::number(id);
    }
    if (!missing.isEmpty()) {
        // Twelve missing ids show the first ten, then ", ... (12 in all)".
        constexpr qsizetype kShown = 10;
        QString ids = missing.mid(0, kShown).join(QStringLiteral(", "));
        if (missing.size() > kShown)
            ids += QStringLiteral(", ... (%1 in all)").arg(missing.size());
        table.questions.clear();
        table.error = QStringLiteral("%1: no rows for question %2; every question %3-%4 needs its frames")
                          .arg(fileName, ids, QString::number(firstId), QString::number(lastId));
    }
    return table;
}

} // namespace samplecourse
