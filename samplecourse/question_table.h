// The table of the sample questions' frames (questions.tsv): its parser, shared by the generator and its
// tests.
#pragma once

#include "samplecourse/caption_table.h"
#include "samplecourse/question_archives.h"

#include <QString>
#include <vector>

namespace samplecourse {

struct TableQuestion {
    int id = 0;
    std::vector<SampleFrame> frames;
};

// The questions of a table, in id order, or the first problem found.
struct QuestionTable {
    std::vector<TableQuestion> questions;
    // "<fileName>:<line>: <what is wrong>" for a malformed line, "<fileName>: <what>" for a table-wide
    // problem; empty when the table is sound.
    QString error;
};

// Parses the text of a question table (the layout is described in the comment lines at the top of
// questions.tsv). Every id from firstId to lastId must have its rows, and no other id may appear. The
// places the labels and hint lines name ({cell:3}, {item:2}) are filled in from the steps that take them.
// `fileName` only names the table in error messages.
QuestionTable parseQuestionTable(const QString& text, const QString& fileName, int firstId, int lastId);

} // namespace samplecourse
