// The text of the generated navigation pages: the home strip (".home.htm") and the left pane (".left.htm").
#pragma once

#include <QString>

class CKM;

namespace navpages {

// What the home strip depends on.
struct HomeStrip {
    bool videos = true;       // the course has its video folder
    bool database = true;     // the learning-record database is open
    int customerId = 0;       // cfg.ini [Home] CustomerID: chooses the footer text
    bool smallLayout = false; // the normal window is less than 688 pixels high
    int version = 0;          // installed program version, e.g. 20120302
};

// The lists the left pane can show.
enum class LeftList {
    Reports, // the three study reports (class btnAna)
    Video,   // the subject's chapters for the video list (class btnVideo)
    Exer,    // the subject's chapters for the exercise list (class btnExer)
    Help,    // the six help pages (class btnHelp)
};

// The pages' text with "\n" where the file has a line end; written as GBK with CR LF.
QString homeStrip(const HomeStrip& options);
// A list layout of the left pane; `km` may be null (a subject with no chapters).
QString leftList(LeftList list, const CKM* km);
// The exam layout of the left pane: its background and the random-paper button, which the spacer above
// keeps inside the part of the pane the small layout shows.
QString leftExam(bool smallLayout);

} // namespace navpages
