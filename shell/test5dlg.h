// The exam result page ".testresult.htm": score, time used, the entries' results, Exit and Review.
#pragma once

#include "platform/pagehost.h"

class CTest;

class CTest5Dlg : public PageHost {
    Q_OBJECT
public:
    explicit CTest5Dlg(QWidget* parent = nullptr);

    CTest* m_pTest = nullptr; // the paper just taken

    // Scores, stores and logs the paper, then writes and shows the page. False when the page file
    // cannot be written (the result is kept all the same).
    bool OnInitDialog();
    // The number of entries whose question was completed; "题目%d不存在" for each entry without a record.
    int CountCompleted();
    // Scores the paper for `completed` questions and stores the exam's row and the paper's result, both
    // or neither.
    static void StoreResult(CTest& test, int completed);

    int OnButtonExit(const PageElement* pElement = nullptr);
    int OnButtonReview(const PageElement* pElement = nullptr);

    // The score cell for `completed` questions (2.5 points each).
    static QString ScoreCell(int completed);
    // The time cell for `seconds` used.
    static QString TimeCell(int seconds);
    // The page for the paper's results; `review` is whether the review button is shown.
    static QString ResultPage(const CTest& test, bool smallLayout, int completed);
};
