// The question engine core: showing frames, recording steps, status and completion, ownership and teardown.
#include "runtime/framemgr.h"

#include "app/korvelapp.h"
#include "app/records.h"
#include "app/statements.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "runtime/frame.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

int CFrameMgr::s_nFinishSlideMs = 1500;
int CFrameMgr::s_nHelpSlideMs = 500;

namespace {

KeyHookFn loadedQuestionKeyHook() {
    return Globals::s_pCurTM ? Globals::s_pCurTM->m_pfnKeyDown : nullptr;
}

void deleteLoadedQuestion() {
    delete Globals::s_pCurTM;
    Globals::s_pCurTM = nullptr;
    Globals::s_pCurFrame = nullptr;
}

std::unique_ptr<QFont> makeQuestionFont() {
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("宋体"),
                                   {QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei"),
                                    QStringLiteral("Noto Sans CJK SC")});
        return true;
    }();
    (void)substituted;
    auto font = std::make_unique<QFont>(QStringLiteral("宋体"));
    font->setPixelSize(12);
    font->setWeight(QFont::Light);
    font->setStyleHint(QFont::SansSerif);
    return font;
}

struct ClearedSlot {
    const void* key;
    std::function<void()> clear;
};

// Never destroyed: a question may still be deleted while the process exits.
std::vector<ClearedSlot>& clearedSlots() {
    static auto* const registered = new std::vector<ClearedSlot>;
    return *registered;
}

} // namespace

CFigure::CFigure() {
    RegisterOwnedObject(this);
}

void CFigure::Draw(QPainter& dc) const {
    dc.save();
    dc.setPen(QPen(colorFromRef(m_crColor), 3));
    dc.setBrush(Qt::NoBrush);
    if (m_nKind == 0)
        dc.drawRect(QRectF(m_rect));
    else
        dc.drawPolyline(m_pPoints);
    dc.restore();
}

QRect CFigure::Bounds() const {
    const QRect r = m_nKind == 0 ? m_rect : m_pPoints.boundingRect();
    return r.adjusted(-3, -3, 3, 3);
}

CHelpLine::CHelpLine() {
    RegisterOwnedObject(this);
}

CFrameInfo::CFrameInfo() {
    RegisterOwnedObject(this);
}

CFrameMgr::CFrameMgr() : m_pFont(makeQuestionFont()) {
    Globals::s_pTMFont = m_pFont.get();
    Globals::s_pfnGetKeyHook = &loadedQuestionKeyHook;
    Globals::s_pfnDeleteCurTM = &deleteLoadedQuestion;
}

CFrameMgr::~CFrameMgr() {
    EndFinishSlide(false);
    // Callbacks that run while windows go (focus moving on) find no component through the getters.
    for (const ClearedSlot& slot : clearedSlots())
        slot.clear();
    for (const CFrameInfo* info : m_arrFrame)
        if (info->m_pFrame && Globals::s_pCurFrame == info->m_pFrame.data())
            Globals::s_pCurFrame = nullptr;
    if (Globals::s_pTMFont == m_pFont.get())
        Globals::s_pTMFont = nullptr;
    m_pFont.reset();

    // Deleting a window deletes its children. From the last created to the first, children go before
    // their parents, and the guarded pointers skip whatever a parent has taken along already.
    std::vector<QPointer<QWidget>> windows = std::move(m_ownedWindows);
    m_ownedWindows.clear();
    CFrame::DeleteWindows(std::move(windows));
    std::vector<std::unique_ptr<CObject>> objects = std::move(m_ownedObjects);
    m_ownedObjects.clear();
    for (std::unique_ptr<CObject>& obj : objects)
        obj.reset();
    m_arrFrame.clear();
    FreeImages();

    if (Globals::s_pCurTM == this)
        Globals::s_pCurTM = nullptr;
}

void CFrameMgr::InitFrame(int) {}

void CFrameMgr::SpareHook() {}

void CFrameMgr::SetOwner(QWidget* pOwner) {
    m_pOwner = pOwner;
}

void CFrameMgr::FirstFrame() {
    GotoFrame(1);
}

void CFrameMgr::NextFrame() {
    if (m_nCurFrame < m_nFrameCount)
        GotoFrame(m_nCurFrame + 1);
}

bool CFrameMgr::LeaveFrame() {
    if (m_nCurFrame < 1 || m_nCurFrame > m_nFrameCount)
        return false;
    CFrame* frame = m_arrFrame[size_t(m_nCurFrame - 1)]->m_pFrame;
    if (!frame)
        return false;
    // The finish slide of this frame is over as soon as the frame is left: the host hears of it now.
    if (m_pSlidingFrame == frame)
        EndFinishSlide(true);
    frame->HideHelp();
    // A hidden window passes the keyboard focus on along the main window's chain, to whatever page lies
    // under the player; the player keeps it instead until the next frame takes it.
    QWidget* focus = QApplication::focusWidget();
    const bool keysHere = focus && (focus == frame || frame->isAncestorOf(focus));
    if (keysHere && m_pOwner)
        m_pOwner->setFocus(Qt::OtherFocusReason);
    else if (keysHere)
        focus->clearFocus();
    frame->hide();
    return keysHere;
}

void CFrameMgr::GotoFrame(int n) {
    const bool passFocus = LeaveFrame();
    m_nCurFrame = n;
    if (n < 1 || n > m_nFrameCount)
        return;
    CFrameInfo* info = m_arrFrame[size_t(n - 1)];
    CFrame* frame = info->m_pFrame;
    if (!frame)
        return;
    // Backgrounds are decoded when their frame is first shown, not when the question is loaded.
    if (frame->m_hBitmap.isNull())
        frame->SetBitmap(GetImage(info->m_strBackground), false);
    frame->show();
    frame->raise();
    if (passFocus)
        frame->setFocus(Qt::OtherFocusReason);
    Globals::s_pCurFrame = frame;
    if (!info->m_bVisited) {
        info->m_bVisited = true;
        InitFrame(n);
        // A set-up that moved on to another frame has shown that one completely.
        if (m_nCurFrame != n)
            return;
    }
    // Also when the frame is shown again: raising it just now put it over its own floating popups.
    frame->RepositionPopups();

    const bool last = n == m_nFrameCount;
    if (m_pTM && !m_bArchiveFailed) {
        if (last) {
            bool mastered = true;
            for (size_t k = 0; k + 1 < m_arrFrame.size(); ++k)
                for (const CHelpLine* line : m_arrFrame[k]->m_helpInfo.m_arrLines)
                    mastered = mastered && line->m_bDone;
            m_pTM->m_nStatus = mastered ? TMSTATUS_MASTERED : TMSTATUS_FINISHED;
            m_pTM->m_bDirty = true;
        } else if (n == 1) {
            m_pTM->m_nStatus = TMSTATUS_UNFINISHED;
            m_pTM->m_bDirty = true;
        }
    }
    if (last) {
        Complete(frame);
        return;
    }
    if (m_bAutoHelp)
        frame->ShowHelp();
}

void CFrameMgr::Complete(CFrame* pFrame) {
    if (m_pTM && !m_bArchiveFailed) {
        if (m_bTestMode) {
            m_pTM->m_nResult = 1;
            if (m_pTestTM)
                m_pTestTM->m_nResult = 1;
        } else
            ++m_pTM->m_nDone;
    }
    if (m_bTestMode || !pFrame->m_pFinishDlg) {
        PostMessage(m_pOwner, WM_TMFINISH, 0, 0);
        return;
    }
    // A completion of the same frame while its slide still runs: the first one ends now.
    EndFinishSlide(true);
    m_pSlidingFrame = pFrame;
    QPointer<QVariantAnimation> slide =
        pFrame->m_pFinishDlg->SlideIn(s_nFinishSlideMs, [this] { EndFinishSlide(true); });
    if (m_pSlidingFrame)
        m_pFinishSlide = slide;
}

void CFrameMgr::EndFinishSlide(bool bPost) {
    if (!m_pSlidingFrame)
        return;
    QPointer<CFrame> frame = m_pSlidingFrame;
    m_pSlidingFrame = nullptr;
    if (QVariantAnimation* slide = m_pFinishSlide) {
        m_pFinishSlide = nullptr;
        slide->stop();
    }
    if (frame && frame->m_pFinishDlg)
        frame->m_pFinishDlg->hide();
    if (bPost)
        PostMessage(m_pOwner, WM_TMFINISH, 0, 0);
}

bool CFrameMgr::IsFinishSliding() const {
    return !m_pSlidingFrame.isNull();
}

int CFrameMgr::SaveMethod(int nFrame, int nMethod) {
    if (m_bArchiveFailed)
        return 1;
    if (nFrame < 1 || nFrame > m_nFrameCount || nMethod < 1) {
        Globals::WriteLog(QStringLiteral("SaveMethod ignored: question %1 frame %2 method %3")
                              .arg(m_nTMID)
                              .arg(nFrame)
                              .arg(nMethod));
        return 1;
    }
    const QString opId = QStringLiteral("op") + clockservice::dateTimeText(m_tStart);
    Globals::ExecuteSQL(statements::kStep, {CKorvelApp::currentUserID(), CKorvelApp::currentSessionID(), opId,
                                            m_nTMID, nFrame, nMethod});

    const std::vector<CHelpLine*>& lines = m_arrFrame[size_t(nFrame - 1)]->m_helpInfo.m_arrLines;
    if (size_t(nMethod) > lines.size()) {
        Globals::WriteLog(QStringLiteral("SaveMethod 方法越界: question %1 frame %2 method %3")
                              .arg(m_nTMID)
                              .arg(nFrame)
                              .arg(nMethod));
        messageBox(m_pOwner, QStringLiteral("SaveMethod 方法越界"));
        return 1;
    }
    CHelpLine* line = lines[size_t(nMethod - 1)];
    line->m_bDone = true;
    if (!line->m_bSaved) {
        const int kmid = m_pTM ? m_pTM->m_nKMID : 0;
        Globals::ExecuteSQL(statements::kMethod,
                            {CKorvelApp::currentUserID(), kmid, m_nTMID, nFrame, nMethod});
        line->m_bSaved = true;
        textfile::append(Globals::SkinPath(QStringLiteral("tm%1method.dat").arg(m_nTMID)),
                         QStringLiteral("<kmid:%1><tmid:%2><fmindex:%3><method:%4>\n")
                             .arg(kmid)
                             .arg(m_nTMID)
                             .arg(nFrame)
                             .arg(nMethod));
    }
    return 1;
}

QPixmap* CFrameMgr::GetImage(const QString& name) {
    CDBImage* image = m_mapImage.value(codepage::asciiLower(name));
    if (!image)
        return nullptr;
    if (!image->m_hBitmap) {
        // A picture cut short is refused here, when first shown, rather than drawn with a grey remainder.
        auto pixmap = decodePicture(image->m_hData);
        if (!pixmap)
            return nullptr;
        image->m_hBitmap = std::move(pixmap);
        image->m_hData.clear();
    }
    return image->m_hBitmap.get();
}

void CFrameMgr::OnMove() {
    if (m_nCurFrame < 1 || m_nCurFrame > m_nFrameCount)
        return;
    if (CFrame* frame = m_arrFrame[size_t(m_nCurFrame - 1)]->m_pFrame)
        frame->RepositionPopups();
}

void CFrameMgr::FreeImages() {
    m_mapImage.clear();
    m_arrImage.clear();
    // Pictures handed out while this question was loaded came from the current subject's store.
    if (Globals::s_pCurKM)
        Globals::s_pCurKM->ReleaseImages();
}

void CFrameMgr::AddOwnedWindow(QWidget* pWnd) {
    m_ownedWindows.emplace_back(pWnd);
}

void CFrameMgr::AddOwnedObject(CObject* pObj) {
    m_ownedObjects.emplace_back(pObj);
}

int AdvanceCurTM(int) {
    if (Globals::s_pCurTM)
        Globals::s_pCurTM->NextFrame();
    return 0;
}

bool RegisterOwnedWindow(QWidget* pWnd) {
    if (!Globals::s_pCurTM || !pWnd)
        return false;
    Globals::s_pCurTM->AddOwnedWindow(pWnd);
    return true;
}

bool RegisterOwnedObject(CObject* pObj) {
    if (!Globals::s_pCurTM || !pObj)
        return false;
    Globals::s_pCurTM->AddOwnedObject(pObj);
    return true;
}

void ClearOnQuestionDelete(const void* key, std::function<void()> clear) {
    std::vector<ClearedSlot>& registered = clearedSlots();
    if (std::none_of(registered.begin(), registered.end(),
                     [key](const ClearedSlot& s) { return s.key == key; }))
        registered.push_back({key, std::move(clear)});
}
