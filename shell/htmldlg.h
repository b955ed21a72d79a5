// The generic page of the main window's two panes (and of the exam login), with its class-bound clicks.
#pragma once

#include "platform/pagehost.h"

#include <QBasicTimer>
#include <memory>

class CTest;
class BackgroundJob;

// Points every page host at the course's skin folder (the program folder's "pf_blue"); each page class
// of the program calls it when it is built.
void useSkinFolder();

class CHtmlDlg : public PageHost {
    Q_OBJECT
public:
    CHtmlDlg(QWidget* parent, bool bFlat);
    ~CHtmlDlg() override;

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
    // An entry of the analysis list: 1 the time report, 2 the activity record, 3 the progress analysis.
    int OnBtnAna(const PageElement* pElement);

    // The exam pages: login and its countdown, the question grid, the tips page.
    int OnLogin(const PageElement* pElement = nullptr);
    int OnLoginCancel(const PageElement* pElement = nullptr);
    int OnBtnSelTM(const PageElement* pElement);
    int OnBtnSelectTM(const PageElement* pElement = nullptr);
    int OnCZTSCancel(const PageElement* pElement = nullptr);
    void OnTimer(int nIDEvent);
    bool IsCountingDown() const { return m_countdown.isActive(); }
    // The random paper of the exam section.
    int OnBtnRandom(const PageElement* pElement = nullptr);

    // The study reports: each rewrites ".analysis.htm" and shows it in the main window's right pane.
    // The activity record is built on a thread of its own, from a connection of its own, and shows
    // when it is written; a report asked for meanwhile replaces it.
    void MakeTimeReport();
    void MakeActivityReport();
    void MakeProgressReport();
    // True from an activity record's start until it shows (or fails) in this pane.
    bool IsBuildingReport() const { return m_pReportJob != nullptr; }

    // A chapter of the video list: the list starts again at lesson 1.
    int OnBtnVideo(const PageElement* pElement);

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    QBasicTimer m_countdown;                     // IDT_COUNTDOWN
    std::unique_ptr<BackgroundJob> m_pReportJob; // the activity record being built for this pane
    // The right pane navigates to the skin page named by `pattern` ("ksjs_%1.htm") and the number in
    // the element's id; nothing for an element without an id.
    int navigateRightPane(const PageElement* pElement, const char* pattern);
    // Writes a report and shows it in the report pane, in place of an activity record being built.
    static void PublishReport(const QString& text);
    // Shows the activity record once written, with the errors its reads met (delivered by its job, and so
    // never once another report has replaced it).
    void ShowReport(const QStringList& errors, bool written, const QString& file);
};
