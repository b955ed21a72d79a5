// The video player's media graph on Qt Multimedia, loaded as a module of its own.
#include "platform/modules/mediabackend.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <memory>
#include <utility>

namespace {

class QtMediaBackend final : public MediaBackend {
public:
    ~QtMediaBackend() override { close(); }

    bool render(const QString& path, QWidget* videoArea, int timeoutMs, std::function<void()> onEnd,
                std::function<void()> onLength) override {
        close();
        m_player = std::make_unique<QMediaPlayer>();
        m_audio = std::make_unique<QAudioOutput>();
        m_audio->setVolume(1.0f);
        m_player->setAudioOutput(m_audio.get());
        if (videoArea) {
            m_video = new QVideoWidget(videoArea);
            m_video->setGeometry(videoArea->rect());
            m_video->show();
            m_player->setVideoOutput(m_video.data());
        }
        QMediaPlayer* player = m_player.get();
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [onEnd = std::move(onEnd)](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::EndOfMedia && onEnd)
                                 onEnd();
                         });
        // Reading the file finishes on the media stack's own schedule; the caller goes on only once the
        // length is known, as with a graph that is rendered before it runs.
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        auto settled = [player] {
            const auto s = player->mediaStatus();
            return player->error() != QMediaPlayer::NoError || s == QMediaPlayer::InvalidMedia ||
                   (s == QMediaPlayer::LoadedMedia && player->duration() > 0);
        };
        auto check = [&] {
            if (settled())
                loop.quit();
        };
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &loop, check);
        QObject::connect(player, &QMediaPlayer::durationChanged, &loop, check);
        QObject::connect(player, &QMediaPlayer::errorOccurred, &loop, check);
        player->setSource(QUrl::fromLocalFile(path));
        if (!settled() && timeoutMs > 0) {
            // The wait runs the event loop: a lesson chosen meanwhile closes this file and loads its own,
            // which ends this wait and leaves that one playing.
            QPointer<QMediaPlayer> waitedFor(player);
            QEventLoop* outer = std::exchange(m_loading, &loop);
            timeout.start(timeoutMs);
            loop.exec();
            m_loading = outer;
            if (!waitedFor)
                return false;
        }
        // A length the caller reads now is no change; one the stack finds later (after the wait ran out, or
        // a better one) is reported as a change.
        QObject::connect(player, &QMediaPlayer::durationChanged, player,
                         [onLength = std::move(onLength)](qint64) {
                             if (onLength)
                                 onLength();
                         });
        return player->error() == QMediaPlayer::NoError &&
               player->mediaStatus() != QMediaPlayer::InvalidMedia &&
               player->mediaStatus() != QMediaPlayer::NoMedia;
    }

    void close() override {
        if (m_loading)
            m_loading->quit();
        if (m_player) {
            m_player->disconnect();
            m_player->stop();
            m_player->setVideoOutput(static_cast<QObject*>(nullptr));
            m_player.reset();
        }
        m_audio.reset();
        delete m_video.data();
    }

    bool isOpen() const override { return m_player != nullptr; }

    bool run() override {
        if (!m_player)
            return false;
        m_player->play();
        return m_player->error() == QMediaPlayer::NoError;
    }

    bool pause() override {
        if (!m_player)
            return false;
        m_player->pause();
        return true;
    }

    bool stop() override {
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

    bool isPlaying() const override {
        return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    }
    bool isPaused() const override {
        return m_player && m_player->playbackState() == QMediaPlayer::PausedState;
    }

    bool duration(qint64& ms) const override {
        if (!m_player)
            return false;
        ms = m_player->duration();
        return true;
    }

    bool position(qint64& ms) const override {
        if (!m_player)
            return false;
        ms = m_player->position();
        return true;
    }

    bool setPosition(qint64 ms) override {
        if (!m_player)
            return false;
        m_player->setPosition(ms);
        return true;
    }

    bool volume(double& v) const override {
        if (!m_audio)
            return false;
        v = m_audio->volume();
        return true;
    }

    bool setVolume(double v) override {
        if (!m_audio)
            return false;
        m_audio->setVolume(float(v));
        return true;
    }

private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_audio;
    QPointer<QVideoWidget> m_video;  // child of the video area
    QEventLoop* m_loading = nullptr; // the wait for the file being read, while it runs
};

} // namespace

extern "C" Q_DECL_EXPORT const char* velmora_module_interface() {
    return VELMORA_MODULE_INTERFACE;
}

extern "C" Q_DECL_EXPORT MediaBackend* velmora_media_backend() {
    return new QtMediaBackend;
}
