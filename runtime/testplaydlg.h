// The exam host: the page "testplay.htm" with the current paper entry's question centred on it.
#pragma once

#include "app/korvelapp.h"
#include "platform/pagehost.h"

class CTest;

// Shows one entry of the running paper at a time, in exam mode. Leaving an entry logs its attempt under
// the exam's operation id; the learning status is left alone.
class CTestPlayDlg : public PageHost, public KeyPreTranslator {
    Q_OBJECT
public:
    // The frames of an entry's question are this size, centred in the host.
    static constexpr int kTMWidth = 800;
    static constexpr int kTMHeight = 600;
    // The entry number that only closes the loaded question: no paper has an entry 0, however long.
    static constexpr int kCloseTM = 0;

    explicit CTestPlayDlg(QWidget* parent = nullptr);

    CTest* m_pTest = nullptr; // the paper being taken; null until an exam starts
    // The exam list's "hints in the exam" setting at the start: without it the questions' step notes stay
    // off the frames.
    bool m_bShowHelp = false;

    // Shows the page.
    void OnInitDialog();
    // Logs and closes the loaded question, then shows entry n (1 to the paper's entries); kCloseTM (or
    // any number outside the entries) only closes it.
    void ShowTM(int n);
    // WM_SHOWTM.
    int OnShowTM(quintptr wParam, qintptr lParam);

    bool preTranslateKey(const input::KeyPress& key) override;

protected:
    bool event(QEvent* e) override;

private:
    void LogAttempt();
};
