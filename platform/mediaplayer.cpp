// The video player's media graph on Qt Multimedia.
#include "platform/mediaplayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <cmath>

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() {
    close();
}

bool MediaPlayer::render(const QString& path, QWidget* videoArea, int timeoutMs) {
    close();
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_audio->setVolume(1.0f);
    m_player->setAudioOutput(m_audio);
    if (videoArea) {
        m_video = new QVideoWidget(videoArea);
        m_video->setGeometry(videoArea->rect());
        m_video->show();
        m_player->setVideoOutput(m_video.data());
    }
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s != QMediaPlayer::EndOfMedia)
            return;
        m_events.push_back(EC_COMPLETE);
        emit eventsWaiting();
    });

    // Reading the file finishes on the media stack's own schedule; the caller goes on only once the
    // length is known, as with a graph that is rendered before it runs.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto settled = [this] {
        const auto s = m_player->mediaStatus();
        return m_player->error() != QMediaPlayer::NoError || s == QMediaPlayer::InvalidMedia ||
               (s == QMediaPlayer::LoadedMedia && m_player->duration() > 0);
    };
    auto check = [&] {
        if (settled())
            loop.quit();
    };
    connect(m_player, &QMediaPlayer::mediaStatusChanged, &loop, check);
    connect(m_player, &QMediaPlayer::durationChanged, &loop, check);
    connect(m_player, &QMediaPlayer::errorOccurred, &loop, check);
    m_player->setSource(QUrl::fromLocalFile(path));
    if (!settled()) {
        timeout.start(timeoutMs);
        loop.exec();
    }
    return m_player->error() == QMediaPlayer::NoError &&
           m_player->mediaStatus() != QMediaPlayer::InvalidMedia &&
           m_player->mediaStatus() != QMediaPlayer::NoMedia;
}

void MediaPlayer::close() {
    m_events.clear();
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player->setVideoOutput(static_cast<QObject*>(nullptr));
        delete m_player;
        m_player = nullptr;
    }
    delete m_audio;
    m_audio = nullptr;
    delete m_video.data();
}

bool MediaPlayer::run() {
    if (!m_player)
        return false;
    m_player->play();
    return m_player->error() == QMediaPlayer::NoError;
}

bool MediaPlayer::pause() {
    if (!m_player)
        return false;
    m_player->pause();
    return true;
}

bool MediaPlayer::stop() {
    if (!m_player)
        return false;
    // The media stack's stop also rewinds; a stopped graph keeps its place (a position dragged to while
    // stopped, the end of a file), and whoever wants the start seeks there.
    if (m_player->playbackState() == QMediaPlayer::StoppedState)
        return true;
    const qint64 at = m_player->position();
    m_player->stop();
    if (at > 0)
        m_player->setPosition(at);
    return true;
}

MediaPlayer::State MediaPlayer::state() const {
    if (!m_player)
        return Stopped;
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return Running;
    case QMediaPlayer::PausedState:
        return Paused;
    default:
        return Stopped;
    }
}

bool MediaPlayer::duration(qint64& t) const {
    if (!m_player)
        return false;
    t = m_player->duration() * 10000;
    return true;
}

bool MediaPlayer::currentPosition(qint64& t) const {
    if (!m_player)
        return false;
    t = m_player->position() * 10000;
    return true;
}

bool MediaPlayer::setPosition(qint64 t) {
    if (!m_player)
        return false;
    m_player->setPosition(t / 10000);
    return true;
}

double MediaPlayer::linearVolume(int hundredthsDb) {
    if (hundredthsDb <= -10000)
        return 0.0;
    if (hundredthsDb >= 0)
        return 1.0;
    return std::pow(10.0, hundredthsDb / 2000.0);
}

int MediaPlayer::hundredthsDb(double linear) {
    if (linear <= 0.0)
        return -10000;
    if (linear >= 1.0)
        return 0;
    return std::max(-10000, int(std::lround(2000.0 * std::log10(linear))));
}

bool MediaPlayer::volume(int& v) const {
    if (!m_audio)
        return false;
    v = hundredthsDb(m_audio->volume());
    return true;
}

bool MediaPlayer::putVolume(int v) {
    if (!m_audio)
        return false;
    m_audio->setVolume(float(linearVolume(v)));
    return true;
}

bool MediaPlayer::getEvent(int& code) {
    if (m_events.empty())
        return false;
    code = m_events.front();
    m_events.pop_front();
    return true;
}
