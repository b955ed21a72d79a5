// The video player: loading lessons, play, pause, stop, seeking, volume, auto-next and the viewing log.
#include "shell/videoplaydlg.h"

#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "app/statements.h"
#include "platform/clock.h"
#include "platform/mediaplayer.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "runtime/framemgr.h"
#include "shell/korveldlg.h"
#include "shell/videodlg.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/statictrans.h"

#include <QCheckBox>
#include <QPainter>
#include <QSlider>
#include <QTimerEvent>
#include <algorithm>
#include <utility>

namespace {

const QString kPlayFailed = QStringLiteral("播放失败，请与技术支持人员联系");
// The time text before any lesson is loaded, and whenever none is.
const QString kNoTime = QStringLiteral("正在播放");
constexpr COLORREF kPanelColour = RGB(16, 84, 157);
constexpr qint64 kUnitsPerSecond = 10000000;

// The dialog's controls were laid out in dialog units of its 9-point font: 1.5 pixels each way.
QRect dluRect(int x, int y, int w, int h) {
    return QRect(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2);
}

QString userId() {
    return CKorvelApp::s_pApp ? CKorvelApp::s_pApp->m_strUserID : QString();
}

QString sessionId() {
    return CKorvelApp::s_pApp ? CKorvelApp::s_pApp->m_strSessionID : QString();
}

} // namespace

const int CVideoPlayDlg::kVolumes[101] = {
    -10000, -6418, -6147, -6000, -5892, -4826, -4647, -4540, -4477, -4162, -3876, -3614, -3500, -3492, -3374,
    -3261,  -3100, -3153, -3048, -2947, -2849, -2755, -2700, -2663, -2575, -2520, -2489, -2406, -2325, -2280,
    -2246,  -2170, -2095, -2050, -2023, -1952, -1900, -1884, -1834, -1820, -1800, -1780, -1757, -1695, -1636,
    -1579,  -1521, -1500, -1464, -1436, -1420, -1408, -1353, -1299, -1246, -1195, -1144, -1096, -1060, -1049,
    -1020,  -1003, -957,  -912,  -868,  -800,  -774,  -784,  -760,  -744,  -705,  -667,  -630,  -610,  -594,
    -570,   -558,  -525,  -493,  -462,  -432,  -403,  -375,  -348,  -322,  -297,  -285,  -273,  -250,  -228,
    -207,   -187,  -176,  -168,  -150,  -102,  -75,   -19,   -10,   0,     0};

CVideoPlayDlg::CVideoPlayDlg(QWidget* parent) : QWidget(parent) {
    m_pGraph = new MediaPlayer(this);
    // The media stack reports on this thread; the report reaches the player as a posted message.
    connect(m_pGraph, &MediaPlayer::eventsWaiting, this, [this] { PostMessage(this, WM_GRAPHNOTIFY); });
}

CVideoPlayDlg::~CVideoPlayDlg() {
    CloseGraph();
}

CVideoPlayDlg* CVideoPlayDlg::player() {
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    return main ? main->m_pVideoPlayDlg : nullptr;
}

void CVideoPlayDlg::OnInitDialog() {
    // The player lives as long as the main window: a question loaded while it is built must not take
    // its controls.
    CFrameMgr* loaded = std::exchange(Globals::s_pCurTM, nullptr);

    m_pPlayer = new QWidget(this);
    m_pPlayer->setGeometry(0, 0, 800, 600);
    m_pPlayer->setAutoFillBackground(true);
    QPalette black = m_pPlayer->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_pPlayer->setPalette(black);

    auto slider = [this](const QRect& rc) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setGeometry(rc);
        s->setRange(0, 100);
        s->setTickPosition(QSlider::NoTicks);
        s->setFocusPolicy(Qt::TabFocus);
        // Sliders are drawn on the panel colour, as the labels are.
        QPalette panel = s->palette();
        panel.setColor(QPalette::Window, QColor(16, 84, 157));
        s->setPalette(panel);
        s->setAutoFillBackground(true);
        // Only the learner's moves scroll, as with the window messages: a value the player sets does not.
        connect(s, &QAbstractSlider::actionTriggered, this, [this, s](int action) {
            if (action == QAbstractSlider::SliderMove)
                return;
            OnHScroll(SB_OTHER, s);
            OnHScroll(SB_ENDSCROLL, s);
        });
        connect(s, &QAbstractSlider::sliderMoved, this, [this, s] { OnHScroll(SB_THUMBTRACK, s); });
        connect(s, &QAbstractSlider::sliderReleased, this, [this, s] { OnHScroll(SB_ENDSCROLL, s); });
        return s;
    };
    m_sliderPos = slider(dluRect(551, 263, 102, 16));
    m_sliderPos->setTickInterval(10);
    m_sliderVolume = slider(dluRect(593, 371, 65, 15));

    const struct {
        CButtonST** button;
        int x, y;
        const char* stem;
        SlotFn click;
    } buttons[] = {
        {&m_pBtnPrev, 825, 265, "btn_prevsec", &CVideoPlayDlg::OnPrevSection},
        {&m_pBtnNext, 915, 265, "btn_nextsec", &CVideoPlayDlg::OnNextSection},
        {&m_pBtnGoto, 825, 305, "btn_turn", &CVideoPlayDlg::OnGotoSection},
        {&m_pBtnPlay, 825, 470, "btn_play", &CVideoPlayDlg::OnPlayButton},
        {&m_pBtnPause, 915, 470, "btn_pause", &CVideoPlayDlg::OnPauseButton},
        {&m_pBtnStop, 825, 510, "btn_stop", &CVideoPlayDlg::OnStopButton},
        {&m_pBtnReturn, 915, 510, "btn_return", &CVideoPlayDlg::OnReturn},
    };
    for (const auto& b : buttons) {
        auto picture = [&](const char* state) {
            m_buttonPictures.push_back(Globals::LoadBitmapFile(Globals::SkinPath(
                QStringLiteral("img/%1%2.jpg").arg(QLatin1String(b.stem), QLatin1String(state)))));
            return m_buttonPictures.back().get();
        };
        auto* button = new CButtonST();
        button->Create(QString(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, QRect(b.x, b.y, 5, 5), this, 1001);
        const QPixmap* out = picture("_out");
        const QPixmap* in = picture("_in");
        button->SetBitmaps(in, 0, out, 0);
        button->SizeToContent();
        button->SetTooltipText(QString());
        button->m_pfnClick = b.click;
        *b.button = button;
    }

    auto edit = [this](const QRect& rc, unsigned id) {
        auto* e = new CEditEx();
        e->Create(ES_AUTOHSCROLL, rc, this, id);
        e->show();
        return e;
    };
    m_editCur = edit(dluRect(573, 9, 15, 14), 1133);
    m_editCount = edit(dluRect(617, 9, 15, 14), 1129);
    m_editGoto = edit(dluRect(633, 207, 18, 14), 1135);
    m_checkAutoNext = new QCheckBox(this);
    m_checkAutoNext->setGeometry(dluRect(558, 239, 10, 10).adjusted(0, 0, 2, 2));

    auto label = [this](const QString& text, const QRect& rc, unsigned id, int height, const char16_t* face) {
        auto* s = new CStaticTrans();
        s->Create(text, 0, rc, this, id);
        QFont font(QString::fromUtf16(face));
        font.setPixelSize(height);
        font.setWeight(QFont::Light);
        s->setFont(font);
        s->setWordWrap(true);
        s->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        s->SetBkColor(kPanelColour);
        s->SetTextColor(RGB(255, 255, 255));
        s->show();
        return s;
    };
    m_staticTime = label(kNoTime, dluRect(551, 286, 103, 10), 1130, 12, u"宋体");
    m_staticDesc = label(QStringLiteral("内容"), dluRect(540, 36, 121, 114), 1131, 16, u"黑体");

    Globals::s_pCurTM = loaded;
    UpdateData(false);
}

void CVideoPlayDlg::paintEvent(QPaintEvent*) {
    // The background is read when the player is first drawn: the player starts hidden, and decoding a
    // picture of the whole window would delay the first page of every start.
    if (!m_bBackRead) {
        m_bBackRead = true;
        m_bmpBack = Globals::LoadBitmapFile(Globals::SkinPath(QStringLiteral("img/bk_videoplay.jpg")));
    }
    // The video area covers its part of the background.
    if (m_bmpBack) {
        QPainter p(this);
        p.drawPixmap(0, 0, *m_bmpBack);
    }
}

bool CVideoPlayDlg::UpdateData(bool bSave) {
    if (!m_editCur)
        return true;
    if (!bSave) {
        m_editCur->SetWindowText(QString::number(m_nCur));
        m_editCount->SetWindowText(QString::number(m_nCount));
        m_editGoto->SetWindowText(QString::number(m_nGoto));
        m_checkAutoNext->setChecked(m_bAutoNext);
        return true;
    }
    int values[3];
    CEditEx* edits[3] = {m_editCur, m_editCount, m_editGoto};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = edits[i]->GetWindowText().trimmed().toInt(&ok);
        if (!ok) {
            messageBox(this, QStringLiteral("请输入一个整数。"));
            edits[i]->editor()->setFocus();
            return false;
        }
    }
    m_nCur = values[0];
    m_nCount = values[1];
    m_nGoto = values[2];
    m_bAutoNext = m_checkAutoNext->isChecked();
    return true;
}

void CVideoPlayDlg::ClearVideoList() {
    m_arrVideo.clear();
}

void CVideoPlayDlg::AddVideo(CVideo* pVideo) {
    m_arrVideo.push_back(pVideo);
}

void CVideoPlayDlg::LogViewing() {
    CVideo* v = m_pVideo;
    if (!v || v->m_tStart <= 0 || v->m_tEnd <= 0)
        return;
    // A viewing closed before any position was read has no end of its own.
    const qint64 end = std::max(v->m_tEnd, v->m_tStart);
    v->m_nTimeUsed += int(end - v->m_tStart);
    v->m_tLastChange = end;
    v->m_bDirty = true;
    const QString start = clockservice::dateTimeText(v->m_tStart);
    Globals::ExecuteSQL(statements::kLessonViewing,
                        {userId(), sessionId(), QStringLiteral("video") + start, v->m_nKMID, v->m_nZJID,
                         v->m_nZSDID, v->m_strFileName, v->m_nStartPos, v->m_nEndPos, start,
                         clockservice::dateTimeText(end), v->m_nStatus});
    v->m_tStart = 0;
    v->m_tEnd = 0;
}

void CVideoPlayDlg::PlayVideo(int n) {
    if (n < 1 || n > int(m_arrVideo.size()))
        return;
    // The viewing of the lesson being left is logged first, so its time reaches the saved status.
    LogViewing();
    Globals::saveVideoStatus();
    UpdateData(true);
    m_nCur = n;
    m_nCount = int(m_arrVideo.size());
    UpdateData(false);
    m_pVideo = m_arrVideo[n - 1];
    if (m_staticDesc)
        m_staticDesc->SetWindowText(m_pVideo->m_strDesc);
    if (PlayFile(m_pVideo->m_strFileName) == 1) {
        messageBox(this, kPlayFailed);
        StopPlayback();
    }
}

int CVideoPlayDlg::PlayFile(const QString& name) {
    if (name.isEmpty())
        return 1;
    m_strFileName = name;
    // The lesson name comes from the course: one that would leave the video folder names no lesson.
    const std::optional<QString> path =
        paths::resolve(Globals::s_strAppPath, QStringLiteral("dat\\video\\") + name);
    if (!path || !paths::fileExists(*path)) {
        // The lesson shown is now this one: the last lesson's file must not play on under its name.
        CloseGraph();
        messageBox(this, (path ? *path : Globals::s_strAppPath + QStringLiteral("/dat/video/") + name) +
                             QStringLiteral(" 不存在，无法播放！"));
        return 1;
    }
    if (m_pVideo)
        m_pVideo->m_tStart = clockservice::now();
    CloseGraph();

    // A file the media stack cannot play shows nothing, without a message. The read runs the event loop:
    // a pause or stop clicked meanwhile is held until the lesson is loaded.
    m_heldAction = HeldAction::None;
    m_bReading = true;
    const bool rendered = m_pGraph->render(*path, m_pPlayer);
    m_bReading = false;
    if (!rendered)
        return 0;
    if (m_pPlayer) {
        m_pPlayer->show();
        m_pPlayer->setFocus();
    }
    if (RunGraph() == 0)
        return 0;
    update();

    TakeLength();

    int volume = 0;
    m_pGraph->volume(volume);
    if (m_sliderVolume)
        m_sliderVolume->setValue(VolumeSliderPos(volume));

    UpdatePosition();

    m_nGraphState = 2;
    m_bLoaded = true;
    m_bPlaying = true;
    if (m_nTimer)
        killTimer(m_nTimer);
    m_nTimer = startTimer(100);
    const HeldAction held = std::exchange(m_heldAction, HeldAction::None);
    if (held == HeldAction::Stop)
        StopPlayback();
    else if (held == HeldAction::Pause)
        PausePlayback();
    return 0;
}

int CVideoPlayDlg::VolumeSliderPos(int volume) {
    for (int i = 0; i <= 100; ++i)
        if (kVolumes[i] >= volume)
            return i;
    return 100;
}

int CVideoPlayDlg::StatusAt(int position, int length) {
    return position >= length - 3 ? 1 : -1;
}

QString CVideoPlayDlg::PlayTimeText(qint64 s, qint64 t) {
    return QString::asprintf("正在播放 %02d:%02d/%02d:%02d", int(s / 60), int(s % 60), int(t / 60),
                             int(t % 60));
}

void CVideoPlayDlg::CloseGraph() {
    StopGraph();
    if (m_pGraph)
        m_pGraph->close();
    m_bLoaded = false;
    m_llDuration = 0;
    ShowNothingLoaded();
}

int CVideoPlayDlg::RunGraph() {
    if (!m_pGraph || !m_pGraph->isOpen())
        return 0;
    if (!m_pGraph->run())
        return 0;
    m_nGraphState = 2;
    return 1;
}

void CVideoPlayDlg::PauseGraph() {
    if (m_nGraphState == 2 && m_pGraph && m_pGraph->pause())
        m_nGraphState = 1;
}

void CVideoPlayDlg::StopGraph() {
    if (m_nGraphState != 0 && m_pGraph && m_pGraph->stop())
        m_nGraphState = 0;
}

void CVideoPlayDlg::UpdatePosition() {
    qint64 p = 0;
    if (!m_pGraph || !m_pGraph->currentPosition(p))
        return;
    if (m_pVideo) {
        m_pVideo->m_nEndPos = int(p / kUnitsPerSecond);
        // Until its length is known nobody can tell how much of the lesson is left: it is not watched yet.
        m_pVideo->m_nStatus = m_llDuration > 0 ? StatusAt(m_pVideo->m_nEndPos, m_pVideo->m_nLength) : -1;
        m_pVideo->m_bDirty = true;
    }
    ShowPosition(p);
    if (m_pVideo) {
        m_pVideo->m_tEnd = clockservice::now();
        m_pVideo->m_tLastChange = m_pVideo->m_tEnd;
    }
}

void CVideoPlayDlg::TakeLength() {
    qint64 length = 0;
    if (!m_pGraph || !m_pGraph->duration(length) || length <= 0 || length == m_llDuration)
        return;
    m_llDuration = length;
    if (m_pVideo)
        m_pVideo->m_nLength = int(length / kUnitsPerSecond);
    // A length that arrives while the lesson plays: the position, status and time text follow at once.
    if (m_bLoaded && m_bPlaying) {
        UpdatePosition();
    } else if (m_bLoaded) {
        qint64 p = 0;
        if (m_pGraph->currentPosition(p))
            ShowPosition(p);
    }
}

void CVideoPlayDlg::ShowPlayTime(qint64 p) {
    if (p == 0 && (!m_pGraph || !m_pGraph->currentPosition(p)))
        return;
    SetTimeText(PlayTimeText(p / kUnitsPerSecond, m_llDuration / kUnitsPerSecond));
}

void CVideoPlayDlg::SetTimeText(const QString& text) {
    if (m_staticTime && m_staticTime->GetWindowText() != text)
        m_staticTime->SetWindowText(text);
}

void CVideoPlayDlg::ShowPosition(qint64 p) {
    // Setting the value of a held slider would move the handle under the learner's pointer and report
    // it as the learner's move, which seeks.
    if (!m_sliderPos || m_sliderPos->isSliderDown())
        return;
    m_sliderPos->setValue(m_llDuration ? int(p * 100 / m_llDuration) : 0);
    SetTimeText(PlayTimeText(p / kUnitsPerSecond, m_llDuration / kUnitsPerSecond));
}

void CVideoPlayDlg::ShowNothingLoaded() {
    if (!m_sliderPos || m_sliderPos->isSliderDown())
        return;
    m_sliderPos->setValue(0);
    SetTimeText(kNoTime);
}

bool CVideoPlayDlg::event(QEvent* e) {
    if (e->type() == CWndMessage::eventType() && static_cast<CWndMessage*>(e)->m_nMsg == WM_GRAPHNOTIFY) {
        OnGraphNotify();
        return true;
    }
    return QWidget::event(e);
}

void CVideoPlayDlg::OnGraphNotify() {
    if (!m_pGraph || !m_pGraph->isOpen())
        return;
    int code = 0;
    while (m_pGraph->isOpen() && m_pGraph->getEvent(code)) {
        if (code == MediaPlayer::EC_LENGTH_CHANGED)
            TakeLength();
        if (code != MediaPlayer::EC_COMPLETE)
            continue;
        // A length still on its way is known at the end at the latest.
        TakeLength();
        StopGraph();
        m_bPlaying = false;
        UpdateData(true);
        if (m_pVideo) {
            // The end of the file is the end of the lesson, whatever the last position read was.
            m_pVideo->m_nEndPos = m_pVideo->m_nLength;
            m_pVideo->m_nStatus = 1;
            m_pVideo->m_bDirty = true;
            m_pVideo->m_tEnd = clockservice::now();
        }
        ShowPosition(m_llDuration);
        if (m_bAutoNext) {
            OnNextSection();
        } else {
            messageBox(
                this,
                QStringLiteral("文件%1播放完毕！").arg(m_pVideo ? m_pVideo->m_strFileName : m_strFileName));
            StopPlayback();
        }
    }
}

void CVideoPlayDlg::StartPlayback() {
    // Nothing loaded (a missing lesson): nothing plays, so no viewing opens.
    if (!m_pGraph || !m_pGraph->isOpen())
        return;
    if (m_nTimer)
        killTimer(m_nTimer);
    m_nTimer = startTimer(100);
    if (m_pVideo) {
        // A viewing still open is closed first, so its time is neither lost nor counted twice.
        EndViewingNow();
        LogViewing();
        m_pVideo->m_tStart = clockservice::now();
    }
    RunGraph();
    m_bPlaying = true;
}

void CVideoPlayDlg::PausePlayback() {
    if (m_bReading) {
        if (m_heldAction == HeldAction::None)
            m_heldAction = HeldAction::Pause;
        return;
    }
    if (m_pVideo && m_pVideo->m_tStart > 0)
        m_pVideo->m_tEnd = clockservice::now();
    PauseGraph();
    m_bPlaying = false;
}

void CVideoPlayDlg::StopPlayback() {
    if (m_bReading) {
        m_heldAction = HeldAction::Stop;
        return;
    }
    if (m_nTimer) {
        killTimer(m_nTimer);
        m_nTimer = 0;
    }
    StopGraph();
    // An end of the file reported before the stop and not yet handled is over with it: it must not
    // start the next lesson or report the end of a lesson rewound to its start.
    if (m_pGraph)
        m_pGraph->discardEnds();
    if (m_pGraph && m_pGraph->isOpen()) {
        m_pGraph->setPosition(0);
        ShowPosition(0);
    }
    EndViewingNow();
    m_bPlaying = false;
    LogViewing();
}

void CVideoPlayDlg::EndViewingNow() {
    if (m_pVideo && m_pVideo->m_tStart > 0 && (m_bPlaying || m_pVideo->m_tEnd <= 0))
        m_pVideo->m_tEnd = clockservice::now();
}

void CVideoPlayDlg::CloseViewingAtExit() {
    EndViewingNow();
    LogViewing();
}

void CVideoPlayDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_nTimer)
        OnTimer(IDT_VIDEOPOS);
    QWidget::timerEvent(e);
}

void CVideoPlayDlg::OnTimer(int nIDEvent) {
    if (nIDEvent != IDT_VIDEOPOS)
        return;
    if (m_bLoaded && m_bPlaying) {
        UpdatePosition();
        return;
    }
    // Paused, or stopped at the end of the last lesson: nothing moves until play starts the timer again,
    // and a timer left running would wake the program ten times a second for nothing.
    if (m_nTimer) {
        killTimer(m_nTimer);
        m_nTimer = 0;
    }
}

void CVideoPlayDlg::OnHScroll(int nSBCode, QSlider* pSlider) {
    if (!m_pGraph || !m_pGraph->isOpen())
        return;
    if (pSlider == m_sliderPos) {
        const int pos = pSlider->sliderPosition();
        if (m_bFirstScroll) {
            m_nSavedState = m_pGraph->state();
            m_bFirstScroll = false;
            m_pGraph->pause();
        }
        const qint64 target = m_llDuration * pos / 100;
        m_pGraph->setPosition(target);
        if (nSBCode == SB_ENDSCROLL) {
            if (m_nSavedState == MediaPlayer::Stopped)
                m_pGraph->stop();
            else if (m_nSavedState == MediaPlayer::Running)
                m_pGraph->run();
            m_bFirstScroll = true;
        }
        ShowPlayTime(target);
    } else if (pSlider == m_sliderVolume) {
        const int pos = std::clamp(pSlider->sliderPosition(), 0, 99);
        m_pGraph->putVolume(kVolumes[pos]);
    }
}

int CVideoPlayDlg::OnPrevSection() {
    CVideoPlayDlg* p = player();
    if (!p)
        return 0;
    if (p->m_nCur > 1)
        p->PlayVideo(p->m_nCur - 1);
    else
        messageBox(p, QStringLiteral("已到第一节!"), QStringLiteral("重要提示"), MB_OK | MB_ICONINFORMATION);
    return 0;
}

int CVideoPlayDlg::OnNextSection() {
    CVideoPlayDlg* p = player();
    if (!p)
        return 0;
    if (p->m_nCur < int(p->m_arrVideo.size()))
        p->PlayVideo(p->m_nCur + 1);
    else
        messageBox(p, QStringLiteral("已到最后一节!"), QStringLiteral("重要提示"),
                   MB_OK | MB_ICONINFORMATION);
    return 0;
}

int CVideoPlayDlg::OnGotoSection() {
    CVideoPlayDlg* p = player();
    if (!p || !p->UpdateData(true))
        return 0;
    if (p->m_nGoto >= 1 && p->m_nGoto <= int(p->m_arrVideo.size())) {
        p->PlayVideo(p->m_nGoto);
        p->UpdateData(false);
    }
    return 0;
}

int CVideoPlayDlg::OnReturn() {
    CVideoPlayDlg* p = player();
    if (!p)
        return 0;
    p->LogViewing();
    Globals::saveVideoStatus();
    p->StopPlayback();
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    if (main->m_pVideoDlg)
        main->m_pVideoDlg->MakeVideoPage(main->m_pVideoDlg->m_nZJID);
    main->OnButtonVideo();
    p->update();
    return 0;
}

int CVideoPlayDlg::OnPlayButton() {
    if (CVideoPlayDlg* p = player())
        p->StartPlayback();
    return 0;
}

int CVideoPlayDlg::OnPauseButton() {
    if (CVideoPlayDlg* p = player())
        p->PausePlayback();
    return 0;
}

int CVideoPlayDlg::OnStopButton() {
    if (CVideoPlayDlg* p = player())
        p->StopPlayback();
    return 0;
}
