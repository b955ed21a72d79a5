// The reader of frame_contents.tsv: what the sample questions' frames show inside their dialogs, task
// panes and worksheets, placed where the questions take their input.
#pragma once

#include <QRect>
#include <QString>
#include <map>
#include <vector>

namespace samplecourse {

// One thing drawn on some frames of a question. For `cells`, `rect` is the top-left cell's place in the
// drawn cell grid and `cell` its reference ("A1"); for every other kind the frame rectangle it fills.
struct ContentItem {
    int line = 0;            // line of the table, for messages
    std::vector<int> frames; // the frames it is drawn on, from 1
    bool everyFrame = false; // "*": on every frame its questions have
    QString kind;            // one of contentKinds()
    QRect rect;
    QString cell;
    QString text;
};

struct FrameContents {
    std::map<int, std::vector<ContentItem>> byQuestion;
    // "<fileName>:<line>: <what is wrong>"; empty when the table is sound.
    QString error;

    // The items of question `id` drawn on frame `frame`, in table order.
    std::vector<const ContentItem*> on(int id, int frame) const;
};

// The kinds a row may name (its layout is described at the top of frame_contents.tsv).
const QStringList& contentKinds();

// Parses the text of a contents table; `fileName` only names it in error messages.
FrameContents parseFrameContents(const QString& text, const QString& fileName);

// The generator's own table, read once.
const FrameContents& frameContents();

} // namespace samplecourse
