// The video player: the lessons of a play list in an 800 x 600 video area, with position, volume, the
// lesson's progress and a log row for every viewing.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class CButtonST;
class CEditEx;
class CStaticTrans;
class CVideo;
class MediaPlayer;
class QCheckBox;
class QSlider;

class CVideoPlayDlg : public QWidget {
    Q_OBJECT
public:
    // The volumes of the slider positions 0 to 100, in hundredths of a decibel.
    static const int kVolumes[101];
    // Scroll codes of the sliders, as the window messages carry them.
    enum { SB_THUMBTRACK = 5, SB_ENDSCROLL = 8, SB_OTHER = 0 };

    explicit CVideoPlayDlg(QWidget* parent = nullptr);
    ~CVideoPlayDlg() override;

    // Builds the video area, the sliders, the buttons and the labels.
    void OnInitDialog();

    void ClearVideoList();
    void AddVideo(CVideo* pVideo);
    // Makes lesson n of the play list (1 to its size) the current one and starts it.
    void PlayVideo(int n);
    // Loads and starts dat/video/<name>; 1 when the name is empty, the file is missing or the video cannot
    // be shown, 0 otherwise (also when the file could not be played: nothing is shown then).
    int PlayFile(const QString& name);

    void StartPlayback();
    void PausePlayback();
    void StopPlayback();

    int RunGraph();
    void PauseGraph();
    void StopGraph();
    void CloseGraph();
    void UpdatePosition();
    // Takes the loaded file's length when the media stack knows it and it is new: at load, or later for a
    // file read slowly. Until then the length is 0 and the lesson keeps the length it had.
    void TakeLength();
    void ShowPlayTime(qint64 p);
    void OnGraphNotify();
    void OnTimer(int nIDEvent);
    // A scroll of one of the two sliders: the position is the slider's.
    void OnHScroll(int nSBCode, QSlider* pSlider);

    // The buttons' callbacks: they reach the player through the main window.
    static int OnPrevSection();
    static int OnNextSection();
    static int OnGotoSection();
    static int OnReturn();
    static int OnPlayButton();
    static int OnPauseButton();
    static int OnStopButton();

    // Logs the open viewing of the current lesson, as the program ends, before the statuses are saved.
    void CloseViewingAtExit();

    // Controls -> members (bSave) or members -> controls; false when an edit box holds no integer.
    bool UpdateData(bool bSave = true);

    // The position the volume slider takes for a graph volume: the first entry not below it.
    static int VolumeSliderPos(int volume);
    // The status of a lesson at a position: watched (1) from three seconds before its end, else partly
    // watched (-1).
    static int StatusAt(int position, int length);
    // "正在播放 mm:ss/mm:ss" for a position and a length in seconds.
    static QString PlayTimeText(qint64 seconds, qint64 length);

    QSlider* m_sliderVolume = nullptr; // children
    QSlider* m_sliderPos = nullptr;
    CStaticTrans* m_staticTime = nullptr;
    CStaticTrans* m_staticDesc = nullptr;
    int m_nCur = 1;
    int m_nCount = 0;
    int m_nGoto = 1;
    CButtonST* m_pBtnPrev = nullptr; // children
    CButtonST* m_pBtnNext = nullptr;
    CButtonST* m_pBtnGoto = nullptr;
    CButtonST* m_pBtnReturn = nullptr;
    CButtonST* m_pBtnPlay = nullptr;
    CButtonST* m_pBtnPause = nullptr;
    CButtonST* m_pBtnStop = nullptr;
    QString m_strFileName;
    bool m_bPlaying = false;
    bool m_bLoaded = false;
    // While a lesson's file is read, a pause or stop the learner asks for waits until it is loaded, then
    // acts on it, as it would on a file loaded at once.
    enum class HeldAction { None, Pause, Stop };
    bool m_bReading = false;
    HeldAction m_heldAction = HeldAction::None;
    bool m_bAutoNext = false;
    int m_nTimer = 0;
    bool m_bResume = false;
    CVideo* m_pVideo = nullptr;
    std::vector<CVideo*> m_arrVideo; // borrowed from the subject
    QWidget* m_pPlayer = nullptr;    // the video area, child
    MediaPlayer* m_pGraph = nullptr; // child; open while a file is loaded
    qint64 m_llDuration = 0;         // 100-nanosecond units
    std::unique_ptr<QPixmap> m_bmpBack;
    bool m_bBackRead = false; // m_bmpBack has been read (it stays null when the picture cannot be)
    int m_nGraphState = 0;    // 0 stopped, 1 paused, 2 running

    CEditEx* m_editCur = nullptr; // children
    CEditEx* m_editCount = nullptr;
    CEditEx* m_editGoto = nullptr;
    QCheckBox* m_checkAutoNext = nullptr;

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Closes the open viewing of the current lesson: its time is added to the lesson's time used and one
    // row goes to tb_op_video. Nothing when no viewing is open.
    void LogViewing();
    // Ends the open viewing now when the lesson is playing, or when nothing has ended it yet; a pause or
    // the end of the file has already set where the watching stopped.
    void EndViewingNow();
    // The slider and the time text at position p of the loaded file. A handle the learner holds is left
    // to the drag, which shows its own position.
    void ShowPosition(qint64 p);
    // The slider and the time text with no file loaded.
    void ShowNothingLoaded();
    void SetTimeText(const QString& text);
    static CVideoPlayDlg* player();

    std::vector<std::unique_ptr<QPixmap>> m_buttonPictures;
    bool m_bFirstScroll = true; // the next position scroll starts a drag
    int m_nSavedState = 0;      // graph state before the drag
};
