// The error-review list ".error.htm": every question not yet mastered, and the start of a review.
#pragma once

#include "platform/pagehost.h"

#include <QString>
#include <vector>

class CTM;

class CErrorDlg : public PageHost {
    Q_OBJECT
public:
    explicit CErrorDlg(QWidget* parent = nullptr);

    std::vector<CTM*> m_arrTM;              // the questions listed, borrowed from Globals::s_arrTM
    QString m_strSeq = QStringLiteral("1"); // input "seq"

    // Shows a blank page: the list is built when its section is opened.
    void OnInitDialog();
    // Rebuilds the list from the current learning status. False when the page file cannot be written.
    bool MakeErrorPage();

    int OnBtnStart(const PageElement* pElement = nullptr);
    int OnBtnHelp(const PageElement* pElement = nullptr);
};
