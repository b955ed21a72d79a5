// Where the sample frames take their input, as the questions' play table records it: read once, so that
// each frame draws its shapes where its steps are played.
#include "samplecourse/frame_backgrounds.h"

#include "samplecourse/caption_table.h"
#include "samplecourse/playtable.h"

namespace samplecourse {

PlayInputs parsePlayInputs(const QString& text) {
    PlayInputs inputs;
    std::vector<playtest::Row> rows;
    try {
        rows = playtest::parseTable(text);
    } catch (const playtest::TableError& e) {
        inputs.error = QString::fromStdString(e.what());
        return inputs;
    }
    using playtest::Verb;
    for (const playtest::Row& row : rows) {
        if (!row.accepted())
            continue;
        FrameInputs& in = inputs.byQuestion[row.question][row.frame];
        for (const playtest::Action& a : row.actions) {
            const QPoint corner(a.at.x1, a.at.y1);
            switch (a.verb) {
            case Verb::Click:
            case Verb::Dbl:
            case Verb::RClick:
                // A click on a point says nothing of the shape under it.
                if (a.at.isArea)
                    in.areas.push_back(QRect(corner, QPoint(a.at.x2, a.at.y2)));
                break;
            case Verb::Button:
                in.buttons.push_back(QRect(corner, QSize(75, 23)));
                break;
            case Verb::Type:
            case Verb::Check:
            case Verb::Combo:
            case Verb::Spin:
            case Verb::Scroll:
                in.controls.push_back(corner);
                break;
            default:
                break;
            }
        }
    }
    return inputs;
}

const PlayInputs& playInputs() {
    static const PlayInputs inputs = [] {
        const SourceTable source = readSourceTable(QStringLiteral(VELMORA_PLAY_TABLE));
        if (!source.error.isEmpty()) {
            PlayInputs unread;
            unread.error = source.error;
            return unread;
        }
        return parsePlayInputs(source.text);
    }();
    return inputs;
}

} // namespace samplecourse
