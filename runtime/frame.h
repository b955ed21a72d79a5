// The windows that show a loaded question: the frame window, its hint window and its finish panel.
#pragma once

#include "simui/bkdialog.h"

#include <QPointer>
#include <QString>
#include <vector>

class CFrameInfo;
class CFrameMgr;
class CHelpDlg;
class QTextBrowser;
class QVariantAnimation;

// The finish panel: the picture that slides in on the last frame of an exercise.
class CFinishDlg : public CBkDialog {
    Q_OBJECT
public:
    using CBkDialog::CBkDialog;
};

// Marks a handler of the question's windows as running (a frame's mouse slot, an image button's click):
// the windows of a question deleted meanwhile, from a menu the handler runs, wait for the last one to return.
class MouseHandlerScope {
public:
    MouseHandlerScope();
    ~MouseHandlerScope();
    MouseHandlerScope(const MouseHandlerScope&) = delete;
    MouseHandlerScope& operator=(const MouseHandlerScope&) = delete;
};

// One frame of a question: its 800 x 600 background, the question's mouse slots, hints and blinking.
class CFrame : public CBkDialog {
    Q_OBJECT
public:
    explicit CFrame(QWidget* pParent = nullptr);

    QPointer<CFrameMgr> m_pMgr;
    QPointer<CHelpDlg> m_pHelpDlg;     // created on first need; owned by the question
    QPointer<CFinishDlg> m_pFinishDlg; // last frame only
    CFrameInfo* m_pInfo = nullptr;     // owned by the question
    bool m_bHelpShown = false;         // the learner switched the hints on with a hint button

    // Called before the hint window is shown or toggled; empty here.
    virtual void PrepareHelp();
    // Floating popups go to this window's position plus their offsets, over the frame; child popups to
    // their offsets.
    void RepositionPopups();
    // Shows the frame's hints: creates the hint window on first need (only for a frame with hint lines),
    // slides it in, reloads its page and starts blinking. A frame without a hint window does nothing.
    void ShowHelp();
    // Switches the hints off: blinking stops, the blink phase and every highlight go off, the hint window
    // hides.
    void HideHelp();
    // The hint button of the players: hides the hint window when it is shown, shows it otherwise.
    void ToggleHelp();
    // Deletes a question's windows, the last created first. A window may be inside its own event handling
    // (a menu opened by a press runs an event loop of its own), so none of them is deleted on the spot:
    // they are hidden and cut off from the question at once, and handed to deleteLater() in that order
    // when no frame is inside a mouse handler any more.
    static void DeleteWindows(std::vector<QPointer<QWidget>> windows);
    // Scroll notifications from controls on the frame.
    void OnHScroll();
    void OnVScroll();

    // The course's step note as the frame shows it now, or nullptr: none, or hidden in this question.
    const QPixmap* ShownNote() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPointer<QVariantAnimation> m_pHelpSlide;
};

// The hint window of a frame: its hint lines as a small page, with a check mark after each method used.
class CHelpDlg : public CBkDialog {
    Q_OBJECT
public:
    CHelpDlg(CFrameInfo* pInfo, QWidget* pParent = nullptr);

    // Creates the window floating over the frame, writes its page and registers it with the frame's
    // floating popups at the hint box position.
    bool Create(CFrame* pFrame);
    // Writes ".help<n>.htm" in the skin folder, shows it and sizes the window. A frame without hint lines
    // gets nothing.
    void MakeHelpPage();
    // Shows the page file again as it is on disk.
    void Navigate();
    // `page` as the window's text browser draws it as a web browser would.
    static QString forTextBrowser(QString page);
    // The generated page of frame `nFrame`.
    static QString PagePath(int nFrame);

    CFrameInfo* m_pInfo = nullptr;
    QTextBrowser* m_pBrowser = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
};
