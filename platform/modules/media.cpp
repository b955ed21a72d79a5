// The video player's media graph on Qt Multimedia, loaded as a module of its own.
#include "platform/modules/mediabackend.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Whether the media stack has finished building the player's pipeline for its file (or given up on it).
// While it builds, its streaming threads link the outputs under locks of their own: the player must then
// be neither stopped, nor given another output, nor freed, and no other file handed to the stack, or the
// window's thread and a streaming thread can end up each waiting for a lock the other holds.
bool settled(const QMediaPlayer& player) {
    switch (player.mediaStatus()) {
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        return player.error() != QMediaPlayer::NoError;
    default:
        return true;
    }
}

class QtMediaBackend final : public MediaBackend {
public:
    ~QtMediaBackend() override {
        close();
        while (!m_retired.empty())
            release(m_retired.front().get());
    }

    bool render(const QString& path, QWidget* videoArea, int timeoutMs, std::function<void()> onEnd,
                std::function<void()> onLength) override {
        close();
        const quint64 load = ++m_loads;
        // A file let go of while it was still read is left to settle first; the new file waits for it
        // without holding the window: the wait runs the event loop, and a lesson chosen meanwhile takes
        // its place.
        if (!m_retired.empty() && timeoutMs > 0) {
            QEventLoop loop;
            QTimer timeout;
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
            QEventLoop* outer = std::exchange(m_loading, &loop);
            m_retiredGone = &loop;
            timeout.start(timeoutMs);
            loop.exec();
            m_retiredGone = nullptr;
            m_loading = outer;
            if (m_loads != load)
                return false;
        }
        // The stack is handed the opened file, not its name: its data then reaches the pipeline only through
        // reads the window's thread makes from its event loop. Given a name, the stack's streaming threads
        // read the file on their own and can link the outputs of a newly found stream while the stack's own
        // setSource still holds the pipeline for its closing seek, and the window and a streaming thread
        // then each wait for a lock the other holds.
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            return false;
        m_file = std::move(file);
        m_stopped = false;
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
        auto read = [player] {
            const auto s = player->mediaStatus();
            return player->error() != QMediaPlayer::NoError || s == QMediaPlayer::InvalidMedia ||
                   (s == QMediaPlayer::LoadedMedia && player->duration() > 0);
        };
        auto check = [&] {
            if (read())
                loop.quit();
        };
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &loop, check);
        QObject::connect(player, &QMediaPlayer::durationChanged, &loop, check);
        QObject::connect(player, &QMediaPlayer::errorOccurred, &loop, check);
        player->setSourceDevice(m_file.get(), QUrl::fromLocalFile(path));
        if (!read() && timeoutMs > 0) {
            // The wait runs the event loop: a lesson chosen meanwhile closes this file and loads its own,
            // which ends this wait and leaves that one playing.
            QEventLoop* outer = std::exchange(m_loading, &loop);
            timeout.start(timeoutMs);
            loop.exec();
            m_loading = outer;
            // Closed meanwhile, or another file asked for.
            if (m_loads != load || m_player.get() != player)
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
        m_stopped = false;
        if (!m_player) {
            m_audio.reset();
            m_file.reset();
            delete m_video.data();
            return;
        }
        m_player->disconnect();
        auto retired = std::make_unique<Retired>();
        retired->player = std::move(m_player);
        retired->audio = std::move(m_audio);
        retired->file = std::move(m_file);
        retired->video = m_video;
        m_video = nullptr;
        if (settled(*retired->player)) {
            release(retired.get());
            return;
        }
        // Still built by the stack: hidden now, stopped and freed once it has settled.
        if (retired->video)
            retired->video->hide();
        Retired* const r = retired.get();
        const auto check = [this, r] {
            // Freed from the event loop, not inside the player's own report; not at all when the backend
            // has freed it meanwhile.
            if (settled(*r->player))
                QTimer::singleShot(0, [this, r, alive = QPointer<QMediaPlayer>(r->player.get())] {
                    if (alive)
                        release(r);
                });
        };
        QObject::connect(r->player.get(), &QMediaPlayer::mediaStatusChanged, r->player.get(), check);
        QObject::connect(r->player.get(), &QMediaPlayer::errorOccurred, r->player.get(), check);
        m_retired.push_back(std::move(retired));
    }

    bool isOpen() const override { return m_player != nullptr; }

    bool run() override {
        if (!m_player)
            return false;
        m_stopped = false;
        m_player->play();
        return m_player->error() == QMediaPlayer::NoError;
    }

    bool pause() override {
        if (!m_player)
            return false;
        m_stopped = false;
        m_player->pause();
        return true;
    }

    bool stop() override {
        if (!m_player)
            return false;
        // A stopped graph keeps its place (a position dragged to while stopped, the end of a file), and
        // whoever wants the start seeks there. The media stack's own stop rewinds, and for a file it reads
        // through the window's thread it also stops asking for data, so a run after it ends at once: a stop
        // here holds the pipeline as a pause does and is told apart by the graph.
        if (m_player->playbackState() == QMediaPlayer::StoppedState)
            return true;
        m_player->pause();
        m_stopped = true;
        return true;
    }

    bool isPlaying() const override {
        return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    }
    bool isPaused() const override {
        return m_player && !m_stopped && m_player->playbackState() == QMediaPlayer::PausedState;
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
    // A player let go of, with its outputs (the video widget, a child of the video area, may be gone).
    struct Retired {
        std::unique_ptr<QMediaPlayer> player;
        std::unique_ptr<QAudioOutput> audio;
        std::unique_ptr<QFile> file; // read by the player until it is freed
        QPointer<QVideoWidget> video;
    };

    // Stops and frees a player that has settled; a retired one leaves the list, which may end the wait of
    // the file that comes next.
    void release(Retired* r) {
        r->player->disconnect();
        r->player->stop();
        r->player->setVideoOutput(static_cast<QObject*>(nullptr));
        r->player.reset();
        r->audio.reset();
        r->file.reset();
        delete r->video.data();
        std::erase_if(m_retired, [r](const std::unique_ptr<Retired>& x) { return x.get() == r; });
        if (m_retired.empty() && m_retiredGone)
            m_retiredGone->quit();
    }

    std::vector<std::unique_ptr<Retired>> m_retired; // let go of while still built, oldest first
    QEventLoop* m_retiredGone = nullptr;             // the wait for them to go, while it runs
    quint64 m_loads = 0;                             // files asked for so far
    std::unique_ptr<QFile> m_file; // the file m_player reads, freed after it
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_audio;
    bool m_stopped = false; // paused by a stop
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
