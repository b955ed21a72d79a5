// Question archives of the sample course: course description, frame backgrounds and the question's pictures.
#pragma once

#include "samplecourse/generator.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace samplecourse {

struct FrameInputs;

// One frame of a sample question. Hint lines are written "(r,g,b),text"; `hintBox` is "x,y,w,h" (empty:
// none) and `focus` the outline groups "<(r,g,b),k,c1,...,ck>..." (empty: none).
struct SampleFrame {
    QString label;
    QStringList hintLines;
    QString hintBox;
    QString focus;
};

// Writes "dat\tmdb\<id>.dat": the course description (GBK) and an 800 x 600 background per frame,
// bk_01.jpg onwards, showing what the frame shows (drawn where `inputs`, by frame number, takes the
// learner's input) without its outlines, plus `pictures` (name, image) of the question's own
// (buttons, drag images).
void writeQuestionArchive(Course& course, int id, const std::vector<SampleFrame>& frames,
                          const std::map<int, FrameInputs>& inputs,
                          const std::vector<std::pair<QString, QImage>>& pictures = {});

// The question's own pictures (dialog buttons, drag pictures) that its archive carries; none for most.
std::vector<std::pair<QString, QImage>> questionPictures(int id);

// The captions written on those pictures (the question's tabs and buttons, which its frames show as
// controls over the background).
QStringList questionPictureCaptions(int id);

} // namespace samplecourse
