// The backgrounds of the sample questions' frames: the spreadsheet window, the desktop, dialogs and
// charts drawn where the questions take their input.
#pragma once

#include "samplecourse/question_archives.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace samplecourse {

// Where one frame takes input, as the play table of the questions records its accepted rows: the hot
// areas clicked, the image buttons (top-left corner, at a dialog button's usual size) and the points of
// the question's own controls (edit boxes, check boxes, lists, spin buttons, scroll bars).
struct FrameInputs {
    std::vector<QRect> areas;
    std::vector<QRect> buttons;
    std::vector<QPoint> controls;
};

// The inputs of the play table's text (its layout is described in its comment lines), by question id,
// then frame number; a question appears once it has an accepted row. A row the table's reader rejects
// leaves no inputs at all and names itself in `error`.
struct PlayInputs {
    std::map<int, std::map<int, FrameInputs>> byQuestion;
    QString error;
};
PlayInputs parsePlayInputs(const QString& text);
// Those of the questions' play table, read once.
const PlayInputs& playInputs();

// A text written on a frame and the rectangle it was written in (a list's row, a button's face, a label).
struct PlacedText {
    QRect rect;
    QString text;
    QRect ink; // what its letters cover
};

// What a frame was drawn with: every text written on it (titles, captions, labels, list rows, cells, the
// step note) in drawing order, where its step note stands, its dialog's box (null on a frame without), and
// the texts but the step note's with their places.
struct FrameRecord {
    QStringList texts;
    QRect note;
    QRect dialog;
    std::vector<PlacedText> placed;
};

// The 800 x 600 background of every frame of question `id`, without its target outlines; `records`, when
// given, receives each frame's record. With `notes`, the step notes are left off the backgrounds and each
// is drawn into a picture of its own (null for a frame without one), to stand at its record's note.
std::vector<QImage> frameBackgrounds(int id, const std::vector<SampleFrame>& frames,
                                     const std::map<int, FrameInputs>& inputs,
                                     std::vector<FrameRecord>* records = nullptr,
                                     std::vector<QImage>* notes = nullptr);

// Whether a frame whose label's first line is `first` shows a dialog, drawn over the window it stands on.
bool showsDialog(const QString& first);

// The cell references ("B3") and ranges ("A2:E5") a text names, as frame rectangles of the drawn cell
// grid; references outside the visible grid are left out.
std::vector<std::pair<QString, QRect>> cellReferences(const QString& text);
// The cells a frame whose label is `label` shows selected: those its label names, but for those its step
// is yet to select or drag to.
std::vector<std::pair<QString, QRect>> selectedCells(const QString& label);

} // namespace samplecourse
