// The picture-backed panel behind every surface of a question (frames, drop-downs, popups, toolbars)
// and the placement record of the panels that hang off it.
#pragma once

#include "app/korvelapp.h"
#include "runtime/cobject.h"
#include "simui/winstyles.h"

#include <QBasicTimer>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CButtonST;
class CFigure;
class QPainter;

// Panel templates: a child panel that moves with its owner's client area, a floating panel kept at a
// place relative to its owner on the screen, and the hint window.
enum : int {
    IDD_CHILDPANEL = 129,
    IDD_FLOATPANEL = 130,
    IDD_HELPPANEL = 135,
};

// Sizes a panel keeps while it has no picture (the templates' dialog units at their fonts, approximate).
constexpr QSize kChildPanelSize(474, 294);
constexpr QSize kFloatPanelSize(374, 188);
constexpr QSize kHelpPanelSize(240, 120);

// The face colour of dialogs and buttons, one fixed value whatever the platform's palette.
constexpr COLORREF COLOR_BTNFACE = RGB(236, 233, 216);

// One placement {x, y, window} kept by a panel. Belongs to the loaded question's object list.
class CPopupInfo : public CObject {
public:
    // Registers with the loaded question, which deletes it.
    CPopupInfo();

    int m_nX = 0;
    int m_nY = 0;
    QPointer<QWidget> m_pWnd;
};

class CBkDialog : public QWidget, public KeyPreTranslator {
    Q_OBJECT
public:
    // Both register the panel with the loaded question, which deletes it.
    explicit CBkDialog(QWidget* pParent = nullptr);
    CBkDialog(int nIDTemplate, QWidget* pParent);
    ~CBkDialog() override;

    // Creates the panel hidden from a template: IDD_CHILDPANEL makes a child of pParent; IDD_FLOATPANEL
    // and IDD_HELPPANEL float over pParent's window (children of that window, raised over its contents,
    // placed by their owner's RepositionPopups). Sets the question font.
    bool Create(int nIDTemplate, QWidget* pParent);
    int TemplateId() const { return m_nTemplate; }

    // The background picture, drawn at the top-left corner. Panels never own pictures: they belong to
    // the store that handed them out, and the panel keeps a shared copy of its own.
    void SetBitmap(const QPixmap* hBitmap, bool bRedraw = true);
    // As SetBitmap() with the picture of that name in the current subject's store, decoded when the panel is
    // first drawn: most panels a question builds are never shown. Meanwhile the picture's header gives
    // m_sizeBitmap; a name the store lacks gives no picture.
    void SetStoreBitmap(const QString& name);
    // Resizes the panel to its picture without moving it and raises it over its siblings; nothing
    // without a picture.
    void SizeToBitmap();

    void AddChildPopup(QWidget* pPopup, int x, int y);
    void AddFloatingPopup(QWidget* pPopup, int x, int y);

    // Draws the outlines of m_figures over the background.
    virtual void DrawFigures(QPainter& dc);

    // One tick of IDT_BLINK: toggles the blink phase, repaints the rectangle outlines and sets every blink
    // button's highlight to the new phase. Polyline outlines are repainted too, so no stale outline stays.
    void BlinkTick();

    // Timers by id, as the program numbers them; starting a running id restarts it.
    void SetTimer(int nID, int nElapseMs);
    void KillTimer(int nID);
    bool IsTimerRunning(int nID) const;

    // The question that owned the panel is gone while the panel waits for its deferred deletion: its timers
    // and animations stop and it forgets the question's slots, popups and figures, so it calls and draws
    // nothing of the question's any more.
    void ForgetQuestion();

    // A key pressed on the panel or a control on it: passed to the loaded question's key hook. Enter and Esc
    // are then consumed when this panel or one it lies on swallows them (frame and hint windows), so they
    // never reach an edit there; other keys go on to the focused control.
    bool preTranslateKey(const input::KeyPress& key) override;

    // Shows the panel and reveals it from left to right over `durationMs`, then calls `done`. The
    // animation belongs to the panel: deleting the panel, or stopping the animation, cancels `done`.
    QPointer<QVariantAnimation> SlideIn(int durationMs, std::function<void()> done = {});

    // Callback slots, called only by the frame window (on other panels they stay empty).
    SlotFn m_pfnRButtonDown = nullptr;
    SlotFn m_pfnRButtonUp = nullptr;
    SlotFn m_pfnLButtonDown = nullptr;
    SlotFn m_pfnLButtonUp = nullptr;
    SlotFn m_pfnLButtonDblClk = nullptr;
    SlotFn m_pfnMouseMove = nullptr;
    SlotFn m_pfnHScroll = nullptr;
    SlotFn m_pfnVScroll = nullptr;

    QPixmap m_hBitmap;  // null for none (and while a store picture waits to be decoded)
    QSize m_sizeBitmap; // (0, 0) without a picture
    bool m_bBlinkOn = false;
    std::vector<QPointer<QWidget>> m_controls; // controls placed on the panel; never read
    std::vector<CPopupInfo*> m_childPopups;    // owned by the question
    std::vector<CPopupInfo*> m_floatingPopups; // owned by the question
    std::vector<CFigure*> m_figures;           // owned by the question
    std::vector<QPointer<CButtonST>> m_blinkControls;

protected:
    // Enter and Esc stop at this window.
    bool m_bSwallowEnterEsc = false;

    // A timer of SetTimer() fired.
    virtual void OnTimer(int nID);

    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Tab moves the focus among the panel's own controls, as in a dialog, never out of the panel: the
    // page under a frame would take it and draw its focus ring at the frame's edge.
    bool focusNextPrevChild(bool next) override;

private:
    void init(int nIDTemplate);
    void addPopup(std::vector<CPopupInfo*>& list, QWidget* pPopup, int x, int y);

    int m_nTemplate = IDD_CHILDPANEL;
    QString m_strStoreBitmap; // a store picture named by SetStoreBitmap(), not decoded yet
    std::map<int, QBasicTimer> m_timers;
    // Placements made while no question was loaded; normally empty.
    std::vector<std::unique_ptr<CPopupInfo>> m_unownedPopups;
};
