// The loaded question: its frames, pictures, owned windows and objects, and the learner's progress through
// it.
#pragma once

#include "app/globals.h"
#include "runtime/cobject.h"
#include "simui/winstyles.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class CDBImage;
class CFrame;
class CTM;
class CTestTM;
class QFont;
class QPainter;
class QPixmap;
class QVariantAnimation;

// A question has at most this many frames.
constexpr int kMaxFrames = 30;

// A target outline of a frame, drawn while the frame's hint blinks.
class CFigure : public CObject {
public:
    // Registers with the loaded question, which deletes it.
    CFigure();

    int m_nKind = 0;                     // 0 rectangle, 1 polyline
    COLORREF m_crColor = RGB(255, 0, 0); // pen colour
    QRect m_rect;                        // kind 0: left, top, right, bottom as written in the course file
    QPolygon m_pPoints;                  // kind 1: the points in order

    // Draws the outline with a 3-pixel pen and no fill.
    void Draw(QPainter& dc) const;
    // Everything Draw() can touch, for repainting the outline away.
    QRect Bounds() const;
};

// One hint line of a frame; hint line k is method k of the frame's step.
class CHelpLine : public CObject {
public:
    // Registers with the loaded question, which deletes it.
    CHelpLine();

    COLORREF m_crColor = 0;
    QString m_strText;
    bool m_bDone = false;  // the method has been used (this load, or stored earlier in the database)
    bool m_bSaved = false; // its method row and method-file line are written (or the database has it)
};

// The hint box of a frame and its hint lines; embedded in CFrameInfo.
class CHelpInfo : public CObject {
public:
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<CHelpLine*> m_arrLines; // owned by the question's object list
};

// The description of one frame.
class CFrameInfo : public CObject {
public:
    // Registers with the loaded question, which deletes it.
    CFrameInfo();

    QString m_strBackground; // picture name in the question's image map: "<id>\<file>"
    QString m_strFocus;      // outline groups as written in the course file
    // The course's step note, drawn over the background where hints may be seen: picture name in the
    // question's image map ("<id>\<file>", empty for none) and its top-left corner.
    QString m_strNote;
    QPoint m_ptNote;
    CHelpInfo m_helpInfo;
    int m_nIndex = 0;        // frame number, from 1
    bool m_bVisited = false; // InitFrame has run for this frame
    QPointer<CFrame> m_pFrame;
};

// Base of every question class CTM1001..CTM1255.
class CFrameMgr : public QObject {
public:
    CFrameMgr();
    // Tears the question down: owned windows (last created first), owned objects, pictures, font.
    ~CFrameMgr() override;

    // Per-frame set-up: called with n on the first showing of frame n, and once with 0 after the frames
    // are built. Question classes ignore numbers outside 1..frame count.
    virtual void InitFrame(int nFrame);
    // Empty; nothing calls it.
    virtual void SpareHook();

    QString m_strName;        // the question id in decimal: the folder part of its picture names
    int m_nTMID = 0;          // 1001..1255
    int m_nFrameCount = 0;    // 0..kMaxFrames
    CTM* m_pTM = nullptr;     // catalogue record, not owned; nullptr when the catalogue has none
    bool m_bTestMode = false; // exam: no finish panel, completion sets the exam result
    // Exam: the paper entry played, not owned. A question may stand in a paper more than once, and each
    // entry keeps its own result.
    CTestTM* m_pTestTM = nullptr;
    bool m_bArchiveFailed = false;        // archive not read whole: no status, completion or step recorded
    QHash<QString, CDBImage*> m_mapImage; // lower-cased "<id>\<file>" -> picture of m_arrImage
    std::vector<std::unique_ptr<CDBImage>> m_arrImage;
    int m_nCurFrame = 0;                 // frame shown, from 1; 0 before the first showing
    std::vector<CFrameInfo*> m_arrFrame; // frame k at k - 1; owned through m_ownedObjects
    std::vector<std::unique_ptr<CObject>> m_ownedObjects;
    std::vector<QPointer<QWidget>> m_ownedWindows; // in creation order
    QPointer<QWidget> m_pOwner;                    // host page: parent of the frames, receiver of WM_TMFINISH
    int m_nX = 0;
    int m_nY = 0;
    qint64 m_tStart = 0;
    qint64 m_tEnd = 0;
    bool m_bAutoHelp = false;
    // The frames show the course's step notes; an exam that keeps its hints to itself turns them off.
    bool m_bShowNotes = true;
    KeyHookFn m_pfnKeyDown = nullptr;

    void SetOwner(QWidget* pOwner);
    void FirstFrame();
    // GotoFrame(current + 1) unless the current frame is the last.
    void NextFrame();
    // Leaves the shown frame and shows frame n: first-show set-up, status, finish, automatic hints.
    void GotoFrame(int n);
    // Records that the step of frame nFrame was done by method nMethod. Always returns 1.
    int SaveMethod(int nFrame, int nMethod);
    // The question's own picture of that name (any case), decoded on first use and the same picture on
    // every call; nullptr when the archive has none. Owned by the question.
    QPixmap* GetImage(const QString& name);
    // Keeps the shown frame's popups in place after the main window moved.
    void OnMove();
    // Frees the archive pictures and every picture the subject's store handed out meanwhile.
    void FreeImages();
    // Unpacks "dat\tmdb\<id>.dat": pictures into the image map, the course description to ".course.dat".
    void LoadArchive();
    // Builds the frame windows, the finish panel and the outlines of the frames read.
    void CreateFrames();

    // The loaded question takes these over: windows are deleted with it (last created first), objects
    // (made with new) are deleted after the windows.
    void AddOwnedWindow(QWidget* pWnd);
    void AddOwnedObject(CObject* pObj);

    // The finish panel is sliding in; WM_TMFINISH follows when it is done.
    bool IsFinishSliding() const;

    // Slide durations in milliseconds (tests shorten them).
    static int s_nFinishSlideMs;
    static int s_nHelpSlideMs;

private:
    // Hides the current frame; true when it held the keyboard focus, which the owner holds meanwhile.
    bool LeaveFrame();
    void Complete(CFrame* pFrame);
    void EndFinishSlide(bool bPost);

    std::unique_ptr<QFont> m_pFont;
    QPointer<QVariantAnimation> m_pFinishSlide;
    QPointer<CFrame> m_pSlidingFrame;
};

// NextFrame on the loaded question; the usual last call of a handler that accepted a step. Returns 0.
int AdvanceCurTM(int = 0);

// Hands a window to the loaded question (false, leaving it to its Qt parent, when none is loaded).
bool RegisterOwnedWindow(QWidget* pWnd);
// Hands an object made with new to the loaded question (false when none is loaded: the caller keeps it).
bool RegisterOwnedObject(CObject* pObj);

// Owner getters of simulated components are static slots that questions fill. Every slot registered
// here is emptied whenever a question is deleted, so no getter can hand out a dead object.
// `key` identifies the slot (registering it again changes nothing).
void ClearOnQuestionDelete(const void* key, std::function<void()> clear);
template <class Getter> void ClearOnQuestionDelete(Getter* pSlot) {
    ClearOnQuestionDelete(static_cast<const void*>(pSlot), [pSlot] { *pSlot = nullptr; });
}
