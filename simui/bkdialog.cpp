// The picture-backed panel: background, outlines, blink phase, popup placements, timers and key relay.
#include "simui/bkdialog.h"

#include "app/globals.h"
#include "app/records.h"
#include "platform/input.h"
#include "runtime/framemgr.h"
#include "simui/buttonst.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QTimerEvent>
#include <QVariantAnimation>
#include <algorithm>

CPopupInfo::CPopupInfo() {
    RegisterOwnedObject(this);
}

CBkDialog::CBkDialog(QWidget* pParent) : QWidget(pParent) {
    init(IDD_CHILDPANEL);
}

CBkDialog::CBkDialog(int nIDTemplate, QWidget* pParent) : QWidget(pParent) {
    init(nIDTemplate);
}

void CBkDialog::init(int nIDTemplate) {
    m_nTemplate = nIDTemplate;
    // A press on a panel is the panel's own: it never reaches the frame under it.
    setAttribute(Qt::WA_NoMousePropagation);
    // paintEvent() covers every pixel: what lies under a panel (a whole frame, at every first paint) is
    // not painted first only to be painted over.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    hide();
    RegisterOwnedWindow(this);
}

CBkDialog::~CBkDialog() = default;

bool CBkDialog::Create(int nIDTemplate, QWidget* pParent) {
    m_nTemplate = nIDTemplate;
    QWidget* parent = pParent;
    const bool floating = nIDTemplate == IDD_FLOATPANEL || nIDTemplate == IDD_HELPPANEL;
    if (floating && pParent)
        parent = pParent->window();
    setParent(parent);
    setWindowFlags(Qt::Widget);
    hide();
    if (m_hBitmap.isNull()) {
        if (nIDTemplate == IDD_FLOATPANEL)
            resize(kFloatPanelSize);
        else if (nIDTemplate == IDD_HELPPANEL)
            resize(kHelpPanelSize);
        else
            resize(kChildPanelSize);
    }
    if (floating)
        raise();
    if (Globals::s_pTMFont)
        setFont(*Globals::s_pTMFont);
    return true;
}

void CBkDialog::SetBitmap(const QPixmap* hBitmap, bool bRedraw) {
    m_strStoreBitmap.clear();
    m_hBitmap = hBitmap ? *hBitmap : QPixmap();
    m_sizeBitmap = m_hBitmap.isNull() ? QSize(0, 0) : m_hBitmap.size();
    if (bRedraw)
        repaint();
}

void CBkDialog::SetStoreBitmap(const QString& name) {
    SetBitmap(nullptr, false);
    const QSize size = Globals::s_pCurKM ? Globals::s_pCurKM->ImageSize(name) : QSize();
    if (size.isEmpty())
        return;
    m_strStoreBitmap = name;
    m_sizeBitmap = size;
}

void CBkDialog::SizeToBitmap() {
    if (m_hBitmap.isNull() && m_strStoreBitmap.isEmpty())
        return;
    resize(m_sizeBitmap);
    raise();
}

void CBkDialog::addPopup(std::vector<CPopupInfo*>& list, QWidget* pPopup, int x, int y) {
    auto* info = new CPopupInfo;
    if (!Globals::s_pCurTM)
        m_unownedPopups.emplace_back(info);
    info->m_nX = x;
    info->m_nY = y;
    info->m_pWnd = pPopup;
    list.push_back(info);
}

void CBkDialog::AddChildPopup(QWidget* pPopup, int x, int y) {
    addPopup(m_childPopups, pPopup, x, y);
}

void CBkDialog::AddFloatingPopup(QWidget* pPopup, int x, int y) {
    addPopup(m_floatingPopups, pPopup, x, y);
}

void CBkDialog::DrawFigures(QPainter& dc) {
    for (const CFigure* f : m_figures)
        f->Draw(dc);
}

void CBkDialog::BlinkTick() {
    m_bBlinkOn = !m_bBlinkOn;
    for (const CFigure* f : m_figures)
        update(f->Bounds());
    for (const QPointer<CButtonST>& b : m_blinkControls) {
        if (!b)
            continue;
        b->m_bBlink = m_bBlinkOn;
        b->repaint();
    }
}

void CBkDialog::SetTimer(int nID, int nElapseMs) {
    m_timers[nID].start(nElapseMs, this);
}

void CBkDialog::KillTimer(int nID) {
    auto it = m_timers.find(nID);
    if (it != m_timers.end())
        it->second.stop();
}

bool CBkDialog::IsTimerRunning(int nID) const {
    auto it = m_timers.find(nID);
    return it != m_timers.end() && it->second.isActive();
}

void CBkDialog::ForgetQuestion() {
    for (auto& [id, timer] : m_timers)
        timer.stop();
    for (QVariantAnimation* anim : findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly))
        anim->stop();
    for (SlotFn* slot : {&m_pfnRButtonDown, &m_pfnRButtonUp, &m_pfnLButtonDown, &m_pfnLButtonUp,
                         &m_pfnLButtonDblClk, &m_pfnMouseMove, &m_pfnHScroll, &m_pfnVScroll})
        *slot = nullptr;
    m_childPopups.clear();
    m_floatingPopups.clear();
    m_figures.clear();
    m_blinkControls.clear();
}

void CBkDialog::OnTimer(int nID) {
    if (nID == IDT_BLINK)
        BlinkTick();
}

void CBkDialog::timerEvent(QTimerEvent* e) {
    for (auto& [id, timer] : m_timers) {
        if (timer.timerId() == e->timerId()) {
            OnTimer(id);
            return;
        }
    }
    QWidget::timerEvent(e);
}

QPointer<QVariantAnimation> CBkDialog::SlideIn(int durationMs, std::function<void()> done) {
    auto* anim = new QVariantAnimation(this);
    anim->setDuration(std::max(durationMs, 0));
    // An empty mask would show the whole panel, so the reveal starts one pixel wide.
    anim->setStartValue(1);
    anim->setEndValue(std::max(width(), 1));
    // A change of the mask repaints the panel's newly revealed part, not its child windows there (the
    // hint window's text): they are drawn again with it.
    auto drawChildren = [this] {
        for (QWidget* child : findChildren<QWidget*>())
            if (child->isVisible())
                child->update();
    };
    connect(anim, &QVariantAnimation::valueChanged, this, [this, drawChildren](const QVariant& v) {
        setMask(QRegion(0, 0, v.toInt(), height()));
        drawChildren();
    });
    connect(anim, &QAbstractAnimation::stateChanged, this,
            [this, drawChildren](QAbstractAnimation::State now) {
                if (now == QAbstractAnimation::Stopped) {
                    clearMask();
                    drawChildren();
                }
            });
    if (done)
        connect(anim, &QAbstractAnimation::finished, this, std::move(done));
    setMask(QRegion(0, 0, 1, height()));
    show();
    raise();
    QPointer<QVariantAnimation> guard(anim);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    return guard;
}

void CBkDialog::paintEvent(QPaintEvent* e) {
    if (!m_strStoreBitmap.isEmpty()) {
        m_hBitmap = Globals::s_pCurKM ? Globals::s_pCurKM->KeptImage(m_strStoreBitmap) : QPixmap();
        m_strStoreBitmap.clear();
        if (!m_hBitmap.isNull())
            m_sizeBitmap = m_hBitmap.size();
    }
    QPainter dc(this);
    const QColor face = colorFromRef(COLOR_BTNFACE);
    if (m_hBitmap.isNull() || m_hBitmap.hasAlphaChannel()) {
        dc.fillRect(rect(), face);
        if (!m_hBitmap.isNull())
            dc.drawPixmap(0, 0, m_hBitmap);
    } else {
        const QRegion outside = QRegion(rect()) - QRegion(QRect(QPoint(0, 0), m_sizeBitmap));
        for (const QRect& r : outside)
            dc.fillRect(r, face);
        // One rectangle of what is to be painted at a time: through the clip of a window with panels over
        // it (many rectangles) the painter blends the picture row by row, handing the rows to other
        // threads, where within one rectangle it copies them.
        for (const QRect& r : e->region()) {
            dc.setClipRect(r);
            dc.drawPixmap(0, 0, m_hBitmap);
        }
        dc.setClipping(false);
    }
    if (m_bBlinkOn)
        DrawFigures(dc);
}

bool CBkDialog::preTranslateKey(const input::KeyPress& key) {
    relayKeyToQuestion(key.vk);
    if (key.vk != VK_RETURN && key.vk != VK_ESCAPE)
        return false;
    for (QWidget* w = this; w; w = w->parentWidget())
        if (auto* panel = qobject_cast<CBkDialog*>(w); panel && panel->m_bSwallowEnterEsc)
            return true;
    return false;
}

bool CBkDialog::focusNextPrevChild(bool next) {
    // A panel that hides with the keyboard focus inside is asked to pass it on: no control of a hidden
    // panel may keep it, or the next key would reach an item or box nobody sees.
    if (!isVisible()) {
        if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
            focus->clearFocus();
        return true;
    }
    input::focusNextWithin(this, next);
    return true;
}

void CBkDialog::keyPressEvent(QKeyEvent* e) {
    // A key that reaches the panel itself ends here, as on a dialog: it was relayed already, so the
    // windows around the panel must not see (and relay) it again.
    e->accept();
}
