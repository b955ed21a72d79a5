// The exam control panel: entry navigation, marks, the question grid, hints, input methods, the exam
// clock and the way out to the result page.
#pragma once

#include "app/korvelapp.h"

#include <QBasicTimer>
#include <QDialog>
#include <QString>

class CTest;
class CHtmlDlg;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class CTest4Dlg : public QDialog, public KeyPreTranslator {
    Q_OBJECT
public:
    // The exam lasts this long from the panel's initialisation; the clock ticks on a grid of kTickMs, at
    // the grid's points where the minutes shown change or the time runs out.
    static constexpr int kExamSeconds = 3000;
    static constexpr int kExamMinutes = 50;
    static constexpr int kTickMs = 5000;

    // Becomes Globals::s_pTest4Dlg.
    explicit CTest4Dlg(QWidget* parent);
    ~CTest4Dlg() override;

    QString m_strTimeLeft = QStringLiteral("剩余50分钟"); // static 1110
    QString m_strTMText;                                  // edit 1111: label and requirement of the entry
    int m_nCurTM = 1;                                     // entry shown, from 1
    qint64 m_tEnd = 0;                                    // end of the exam time
    CTest* m_pTest = nullptr;
    bool m_bFinishing = false; // the finishing sequence has run: nothing more happens on this panel

    // Clears the paper's results, fills the controls and starts the clock.
    void OnInitDialog();
    // Shows entry n (the panel and, through WM_SHOWTM, the host).
    void GotoTM(int n);
    void OnTimer(int nIDEvent);
    // The number of entries the paper really has.
    int EntryCount() const;
    // The elapsed minutes the progress bar shows.
    int ProgressPos() const;
    bool IsClockRunning() const { return m_clock.isActive(); }
    // How long after the last tick (or start) the clock ticks next.
    int ClockIntervalMs() const { return m_nClockMs; }

    void OnBtnPrev();
    void OnBtnNext();
    void OnBtnRedo();
    void OnBtnMark();
    // Writes ".SelectTM.htm" and opens the grid; the window, or null when the page could not be written.
    CHtmlDlg* OnBtnSelect();
    void OnBtnSubmit();
    void OnBtnInfo();
    void OnBtnHint();
    // Where the tips window stands on `screen`: beside the question's `frames` and the `panel` (screen
    // rectangles), as large as the room there allows up to 350 x 420; over the frames, never over the
    // panel, when no such room is big enough to read.
    static QRect TipsPlace(const QRect& screen, const QRect& frames, const QRect& panel);
    static constexpr int kTipsWidth = 350;
    static constexpr int kTipsHeight = 420;
    static constexpr int kTipsMinWidth = 200;
    static constexpr int kTipsMinHeight = 200;
    void OnBtnIME();

    // The grid page's text for the paper's entry states.
    static QString GridPage(const CTest& test);

    bool preTranslateKey(const input::KeyPress& key) override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    // A modal box with the clock stopped while it is open, so no tick can stack a box over it.
    int box(const QString& text, const QString& caption, unsigned type);
    void Finish();
    void UpdateData();
    // Starts the clock for its next tick after one at `now`.
    void StartClock(qint64 now);
    void RestartClock();

    QBasicTimer m_clock;
    int m_nClockMs = 0;
    QProgressBar* m_pProgress = nullptr; // children
    QLabel* m_pTimeLeft = nullptr;
    QPlainTextEdit* m_pText = nullptr;
};
