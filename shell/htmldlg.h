// The generic page of the main window's two panes (and of the exam login), with its class-bound clicks.
#pragma once

#include "platform/pagehost.h"

class CTest;

// Points every page host at the course's skin folder (the program folder's "pf_blue"); each page class
// of the program calls it when it is built.
void useSkinFolder();

class CHtmlDlg : public PageHost {
    Q_OBJECT
public:
    CHtmlDlg(QWidget* parent, bool bFlat);

    bool m_bFlat;                             // flat scroll bars (the engine's are flat already)
    CTest* m_pTest = nullptr;                 // paper carried by the login page to the exam start
    QString m_strSeat = QStringLiteral("12"); // input "seat"
    QString m_strSfzid = QStringLiteral("123456789012345678"); // input "sfzid"
    int m_nTick = 0;                                           // countdown ticks of the login page

    // Class-bound clicks, on any page shown in either pane: the element's id is the page number.
    int OnBtnKSJS(const PageElement* pElement);
    int OnBtnKSDG(const PageElement* pElement);
    int OnBtnHelp(const PageElement* pElement);
    // A chapter of the exercise list: its keyword, start number and status filter start afresh.
    int OnBtnExer(const PageElement* pElement);
    // A chapter of the video list: the list starts again at lesson 1.
    int OnBtnVideo(const PageElement* pElement);

private:
    // The right pane navigates to the skin page named by `pattern` ("ksjs_%1.htm") and the number in
    // the element's id; nothing for an element without an id.
    int navigateRightPane(const PageElement* pElement, const char* pattern);
};
