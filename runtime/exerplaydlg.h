// The exercise player: the page "exerplay.htm" with the loaded question's frames laid over it.
#pragma once

#include "app/korvelapp.h"
#include "platform/pagehost.h"

#include <QBasicTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class CFrameMgr;
class CTM;

// Plays a list of catalogue questions one at a time. Leaving a question (another question, redo, stop)
// logs the attempt; moving on writes the question's learning status.
class CExerPlayDlg : public PageHost, public KeyPreTranslator {
    Q_OBJECT
public:
    explicit CExerPlayDlg(QWidget* parent = nullptr);
    ~CExerPlayDlg() override;

    QString m_strTMNo;    // input "tmno"
    QString m_strTMTotal; // input "tmtotal"
    QString m_strTMGoto;  // input "tmgoto"; emptied by every question change
    // Check boxes kept as numbers, non-zero for ticked: a setting goes back to cfg.ini as it was read.
    int m_bAutoNext = 0;
    int m_bAutoHelp = 0;
    QString m_strTMDesc; // inner text of "tmdesc": label and requirement text
    int m_nOrigin = 1;   // page Stop returns to: 0 exercise list, 1 exam section, 2 error review
    int m_nCurTM = 0;    // position in the list, from 1; 0 before the first question
    CTM* m_pCurTMRecord = nullptr;
    std::vector<CTM*> m_arrTM; // borrowed from Globals::s_arrTM
    int m_nSlideInterval = 5;  // seconds between demonstration steps, at least 1
    int m_nSlideStep = 0;      // frame reached by the running demonstration

    // The window showing the player takes the learner back to page `nOrigin` after Stop (out of the
    // full-screen layout first where the player needed it). Unset: the player just stops.
    std::function<void(int nOrigin)> m_fnReturn;

    // Shows the page.
    void OnInitDialog();

    void AddTM(CTM* pTM);
    void ClearTMList();
    // Plays question n of the list (1 to its count; anything else is logged and ignored).
    void GotoTM(int n);
    // The next question, or "已到最后一题!" on the last.
    void GotoNextTM();

    int OnButtonPrev(const PageElement* pElement = nullptr);
    int OnButtonNext(const PageElement* pElement = nullptr);
    int OnButtonRedo(const PageElement* pElement = nullptr);
    int OnButtonBack(const PageElement* pElement = nullptr);
    int OnButtonStop(const PageElement* pElement = nullptr);
    int OnButtonHelp(const PageElement* pElement = nullptr);
    int OnButtonGoto(const PageElement* pElement = nullptr);
    int OnButtonSlide(const PageElement* pElement = nullptr);
    int OnAutonext(const PageElement* pElement = nullptr);
    int OnAutohelp(const PageElement* pElement = nullptr);

    // WM_TMFINISH: wParam 0 when the loaded question reached its last frame, else a list position.
    int OnTMFinish(quintptr wParam, qintptr lParam);
    // A timer by id; IDT_SLIDE runs one step of the demonstration.
    void OnTimer(int nIDEvent);
    bool IsSlideRunning() const { return m_slideTimer.isActive(); }

    bool preTranslateKey(const input::KeyPress& key) override;

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    // Tab and Shift+Tab go round what the player shows and never on to a page that lies under it.
    bool focusNextPrevChild(bool next) override;

private:
    // What a demonstration found on the question's record, so that it leaves no work behind it that
    // the learner did not do.
    struct SlideStart {
        QPointer<CFrameMgr> pTM;
        int nStatus = 0;
        int nDone = 0;
        bool bDirty = false;
    };

    // Logs the attempt of the loaded question; unless `bStop`, also the run-log line and the status row.
    void LogAttempt(bool bStop);
    void DeleteCurTM();
    // Ends a running demonstration because the learner leaves the question: its record goes back to what
    // the demonstration found.
    void AbandonSlide();

    QBasicTimer m_slideTimer;
    std::optional<SlideStart> m_slideStart; // set while a demonstration runs, up to its end message
};
