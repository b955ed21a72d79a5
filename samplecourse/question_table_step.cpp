// Generator step: one question archive dat\tmdb\<id>.dat for every question of questions.tsv.
#include "runtime/tmfactory.h"
#include "samplecourse/caption_table.h"
#include "samplecourse/frame_backgrounds.h"
#include "samplecourse/frame_contents.h"
#include "samplecourse/generator.h"
#include "samplecourse/question_archives.h"
#include "samplecourse/question_table.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace samplecourse {
namespace {

// The text of a UTF-8 table, or nothing after failing the generation.
std::optional<QString> readTable(Course& course, const QString& path) {
    SourceTable table = readSourceTable(path);
    if (!table.error.isEmpty()) {
        course.fail(table.error);
        return std::nullopt;
    }
    return std::move(table.text);
}

void writeTableQuestions(Course& course) {
    const QString path = QStringLiteral(VELMORA_SAMPLECOURSE_SOURCE_DIR "/questions.tsv");
    const std::optional<QString> text = readTable(course, path);
    if (!text)
        return;
    // Where the questions take their input, so that the frames draw what is there.
    const PlayInputs& inputs = playInputs();
    if (!inputs.error.isEmpty()) {
        course.fail(inputs.error);
        return;
    }
    if (const QString& error = frameContents().error; !error.isEmpty()) {
        course.fail(error);
        return;
    }
    const QuestionTable table = parseQuestionTable(*text, path, kFirstTMID, kLastTMID);
    if (!table.error.isEmpty()) {
        course.fail(table.error);
        return;
    }

    // Drawing and compressing some five hundred 800 x 600 backgrounds is nearly all of the generator's
    // time, so questions are spread over the cores. Each worker writes through a Course of its own (the
    // files differ), and the problems are reported afterwards in id order so the output stays the same.
    std::vector<QStringList> errors(table.questions.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t k = next++; k < table.questions.size(); k = next++) {
            Course out(course.root());
            const TableQuestion& q = table.questions[k];
            static const std::map<int, FrameInputs> none;
            const auto in = inputs.byQuestion.find(q.id);
            writeQuestionArchive(out, q.id, q.frames, in == inputs.byQuestion.end() ? none : in->second,
                                 questionPictures(q.id));
            errors[k] = out.errors();
        }
    };
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < count; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& w : workers)
        w.join();
    for (const QStringList& list : errors)
        for (const QString& e : list)
            course.fail(e);
}

const RegisterStep registration("question_table", &writeTableQuestions);

} // namespace
} // namespace samplecourse
