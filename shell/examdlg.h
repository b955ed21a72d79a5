// The exam list ".test.htm": the subject's papers with their last results, and the start of an exam.
#pragma once

#include "platform/pagehost.h"

#include <QPointer>

class CHtmlDlg;
class CKM;
class CTest;

// One paper's row of a paper list (the exam list, the progress report): its mark, name, last score, `when`
// (the last exam's time as the page shows it) and time used; only the name for a paper never sat, and no
// score or mark where the stored score is none.
QString paperRow(const CTest& t, const QString& when);

class CExamDlg : public PageHost {
    Q_OBJECT
public:
    // Reads the two check boxes' settings from cfg.ini.
    explicit CExamDlg(QWidget* parent = nullptr);

    // Check boxes kept as numbers, non-zero for ticked: a setting goes back to cfg.ini as it was read.
    int m_bNeedLogin = 0; // check box "login" (快速考试): start without the login page
    int m_bShowHelp = 0;  // check box "showhelp": the exam's hint button shows the hint lines
    int m_nSeq = 1;       // input "seq": paper number from 1, in list order

    // Builds the page.
    void OnInitDialog();
    // Rebuilds the list of the main window's subject. False when the page file cannot be written.
    bool MakeExamPage();
    // The page of the papers of `km` (none without it); the small layout fits a screen 600 pixels high.
    static QString pageText(const CKM* km, bool smallLayout);

    int OnBtnStart(const PageElement* pElement = nullptr);
    int OnBtnHelp(const PageElement* pElement = nullptr);

    // Starts paper `pTest` at once (the exam start steps, also run by the login page). False, after
    // telling the learner, when there is no exam host to run it.
    bool StartExam(CTest* pTest);

    // The login page of the last start through it (null before the first); it replaces the previous one.
    CHtmlDlg* loginPage() const;

private:
    QPointer<CHtmlDlg> m_pLoginDlg;
};
