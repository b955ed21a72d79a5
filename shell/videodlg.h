// The video lesson list ".video.htm": the subject's lessons of one chapter or all, and the start of the
// player on the chosen lesson.
#pragma once

#include "platform/pagehost.h"

#include <QString>

class CKM;

class CVideoDlg : public PageHost {
    Q_OBJECT
public:
    explicit CVideoDlg(QWidget* parent = nullptr);

    int m_nStart = 0; // start number read at the last start
    int m_nZJID = 0;  // chapter shown, 0 for every chapter
    QString m_strSeq; // input "seq"

    // Builds the first page, of every chapter.
    void OnInitDialog();
    // Writes and shows the list of chapter nZJID (0: every chapter); -1 when the page cannot be written.
    int MakeVideoPage(int nZJID);
    // Fills the player's play list with the lessons listed and starts the chosen one; 1 when the list is
    // empty.
    int StartPlay();

    int OnBtnStart(const PageElement* pElement = nullptr);
    int OnBtnHelp(const PageElement* pElement = nullptr);

    // The page for the lessons of `km` in chapter nZJID (0: every chapter), in the small or large layout.
    static QString pageText(const CKM* km, int nZJID, bool smallLayout);
    // The lesson number a file name shows: the part between its first and its last dot.
    static QString lessonNumber(const QString& fileName);
};
