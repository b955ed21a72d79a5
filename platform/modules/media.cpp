// The video player's media graph on GStreamer, loaded as a module of its own: one playbin per file, its
// pictures drawn by a widget over the video area.
//
// Every call into the pipeline is made from the window's thread. The pipeline's streaming threads never
// wait for that thread: they only leave pictures and messages in a mailbox. A pipeline is therefore torn
// down at once and completely, whatever it is doing (still reading its file, linking the outputs of a
// stream just found, or playing): the state change to NULL returns only once none of its threads runs.
#include "platform/modules/mediabackend.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// The pictures of a file, scaled into the video area with their proportions kept, black around them.
class VideoView final : public QWidget {
public:
    explicit VideoView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void show(QImage frame) {
        m_frame = std::move(frame);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_frame.isNull()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        QRect target(QPoint(), m_frame.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        painter.fillRect(rect(), Qt::black);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_frame);
    }

private:
    QImage m_frame;
};

// What the streaming threads leave for the window's thread: the newest picture and the pipeline's
// messages. One delivery is posted at a time, and whatever arrives is in the mailbox before the check
// whether one is on its way; the link is cut before tear-down.
struct Mailbox {
    std::mutex mutex;
    QObject* receiver = nullptr; // null once cut
    std::function<void()> deliver;
    QImage frame;
    std::deque<GstMessage*> messages; // each holding a reference
    bool posted = false;

    // From any thread; never waits for the window's thread.
    void post(QImage picture, GstMessage* message) {
        std::lock_guard lock(mutex);
        if (!receiver)
            return;
        if (!picture.isNull())
            frame = std::move(picture);
        if (message)
            messages.push_back(gst_message_ref(message));
        if (posted)
            return;
        posted = true;
        QMetaObject::invokeMethod(receiver, deliver, Qt::QueuedConnection);
    }

    // On the window's thread: the mail waiting; later mail is posted anew.
    std::pair<QImage, std::deque<GstMessage*>> take() {
        std::lock_guard lock(mutex);
        posted = false;
        return {std::exchange(frame, QImage()), std::exchange(messages, {})};
    }

    void cut() {
        std::lock_guard lock(mutex);
        receiver = nullptr;
        frame = QImage();
        drop(messages);
    }

    static void drop(std::deque<GstMessage*>& list) {
        for (GstMessage* m : list)
            gst_message_unref(m);
        list.clear();
    }
};

using MailboxRef = std::shared_ptr<Mailbox>;

void dropMailboxRef(gpointer p) {
    delete static_cast<MailboxRef*>(p);
}

Mailbox& mailboxOf(gpointer p) {
    return **static_cast<MailboxRef*>(p);
}

GstBusSyncReply busNote(GstBus*, GstMessage* message, gpointer data) {
    mailboxOf(data).post({}, message);
    return GST_BUS_DROP;
}

// A copy of the sample's picture: the buffer goes back to the pipeline at once.
QImage pictureOf(GstSample* sample) {
    QImage picture;
    GstVideoInfo info;
    GstVideoFrame frame;
    if (sample && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        picture = QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                         GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                         GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32)
                      .copy();
        gst_video_frame_unmap(&frame);
    }
    if (sample)
        gst_sample_unref(sample);
    return picture;
}

GstFlowReturn prerollPicture(GstAppSink* sink, gpointer data) {
    mailboxOf(data).post(pictureOf(gst_app_sink_pull_preroll(sink)), nullptr);
    return GST_FLOW_OK;
}

GstFlowReturn newPicture(GstAppSink* sink, gpointer data) {
    mailboxOf(data).post(pictureOf(gst_app_sink_pull_sample(sink)), nullptr);
    return GST_FLOW_OK;
}

// One file's pipeline, with the widget that shows its pictures.
struct Pipeline {
    GstElement* playbin = nullptr;
    GstBus* bus = nullptr;
    MailboxRef mailbox = std::make_shared<Mailbox>();
    QPointer<VideoView> view; // child of the video area, which may free it first
    quint64 load = 0;         // the file asked for, of all the backend was asked for
    bool prerolled = false;   // the first picture reached the outputs: the file is read
    bool settled = false;     // no preroll runs, neither the first one nor one after a seek
    bool failed = false;
    bool atEnd = false;
    qint64 durationMs = 0;     // as last told to the caller's side
    qint64 lastPositionMs = 0; // what a position read gives while the pipeline cannot say
    qint64 pendingSeekMs = -1; // asked for while the pipeline prerolled

    ~Pipeline() {
        mailbox->cut();
        if (playbin) {
            gst_element_set_state(playbin, GST_STATE_NULL);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_object_unref(bus);
            gst_object_unref(playbin);
        }
        delete view.data();
    }
};

class GstMediaBackend final : public MediaBackend {
    enum Want { Stopped, Paused, Playing };

public:
    GstMediaBackend() { gst_init(nullptr, nullptr); }

    ~GstMediaBackend() override { close(); }

    bool render(const QString& path, QWidget* videoArea, int timeoutMs, std::function<void()> onEnd,
                std::function<void()> onLength) override {
        close();
        auto pipe = std::make_unique<Pipeline>();
        pipe->load = ++m_loads;
        pipe->playbin = gst_element_factory_make("playbin", nullptr);
        if (!pipe->playbin)
            return false;
        gst_object_ref_sink(pipe->playbin);
        pipe->bus = gst_element_get_bus(pipe->playbin);
        pipe->mailbox->receiver = &m_receiver;
        pipe->mailbox->deliver = [this, load = pipe->load] { deliver(load); };
        gst_bus_set_sync_handler(pipe->bus, busNote, new MailboxRef(pipe->mailbox), dropMailboxRef);

        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        if (!sink)
            return false;
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
        g_object_set(sink, "caps", caps, "max-buffers", 1u, "drop", TRUE, nullptr);
        gst_caps_unref(caps);
        GstAppSinkCallbacks callbacks = {};
        callbacks.new_preroll = prerollPicture;
        callbacks.new_sample = newPicture;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new MailboxRef(pipe->mailbox),
                                   dropMailboxRef);
        gchar* uri =
            gst_filename_to_uri(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(), nullptr);
        g_object_set(pipe->playbin, "video-sink", sink, "uri", uri, "volume", 1.0, nullptr);
        g_free(uri);

        m_onEnd = std::move(onEnd);
        m_onLength = std::move(onLength);
        m_lengthTold = false;
        m_want = Stopped;
        Pipeline* const p = pipe.get();
        m_pipe = std::move(pipe);
        if (videoArea) {
            p->view = new VideoView(videoArea);
            p->view->setGeometry(videoArea->rect());
            p->view->QWidget::show();
        }
        if (gst_element_set_state(p->playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            p->failed = true;

        // Reading the file finishes on the pipeline's own schedule; the caller goes on only once the
        // length is known, as with a graph that is rendered before it runs. The wait runs the event loop:
        // a lesson chosen meanwhile closes this file and loads its own, which ends this wait and leaves
        // that one playing.
        const quint64 load = p->load;
        if (!isLoaded(*p) && timeoutMs > 0) {
            QEventLoop loop;
            QTimer timeout;
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
            QEventLoop* outer = std::exchange(m_loadWait, &loop);
            timeout.start(timeoutMs);
            loop.exec();
            m_loadWait = outer;
            if (!m_pipe || m_pipe->load != load)
                return false;
        }
        // A length the caller reads now is no change; one found later (after the wait ran out, or a
        // better one) is reported as a change.
        m_lengthTold = true;
        return !p->failed;
    }

    void close() override {
        if (m_loadWait)
            m_loadWait->quit();
        m_want = Stopped;
        m_pipe.reset();
    }

    bool isOpen() const override { return m_pipe != nullptr; }

    bool run() override {
        if (!m_pipe)
            return false;
        if (m_pipe->atEnd)
            seek(0);
        m_want = Playing;
        return !m_pipe->failed && applyState();
    }

    bool pause() override {
        if (!m_pipe)
            return false;
        hold(Paused);
        return true;
    }

    // A stopped graph keeps its place (a position dragged to while stopped, the end of a file), and
    // whoever wants the start seeks there.
    bool stop() override {
        if (!m_pipe)
            return false;
        if (m_want != Stopped)
            hold(Stopped);
        return true;
    }

    bool isPlaying() const override { return m_pipe && m_want == Playing; }
    bool isPaused() const override { return m_pipe && m_want == Paused; }

    bool duration(qint64& ms) const override {
        if (!m_pipe)
            return false;
        ms = m_pipe->durationMs;
        return true;
    }

    // A pipeline told to pause goes on for a moment on its own threads: what it shows while it is not
    // told to play is the place it was at when told to hold (or sought to), not where it came to rest.
    bool position(qint64& ms) const override {
        if (!m_pipe)
            return false;
        gint64 ns = 0;
        if (m_want == Playing && m_pipe->prerolled && m_pipe->pendingSeekMs < 0 &&
            gst_element_query_position(m_pipe->playbin, GST_FORMAT_TIME, &ns) && ns >= 0)
            m_pipe->lastPositionMs = ns / GST_MSECOND;
        ms = m_pipe->lastPositionMs;
        return true;
    }

    bool setPosition(qint64 ms) override {
        if (!m_pipe)
            return false;
        seek(std::max<qint64>(0, ms));
        return true;
    }

    bool volume(double& v) const override {
        if (!m_pipe)
            return false;
        gdouble linear = 0;
        g_object_get(m_pipe->playbin, "volume", &linear, nullptr);
        v = linear;
        return true;
    }

    bool setVolume(double v) override {
        if (!m_pipe)
            return false;
        g_object_set(m_pipe->playbin, "volume", std::clamp(v, 0.0, 1.0), nullptr);
        return true;
    }

private:
    // The file is read: its first picture reached the outputs and its length is known, or it cannot be
    // played.
    static bool isLoaded(const Pipeline& p) { return p.failed || (p.prerolled && p.durationMs > 0); }

    // While the pipeline prerolls (the file still read, or after a seek) a state or a place asked for
    // waits, and is taken once it has: each change starts from a state the pipeline has reached.
    bool applyState() {
        if (!m_pipe->settled)
            return true;
        return gst_element_set_state(m_pipe->playbin,
                                     m_want == Playing ? GST_STATE_PLAYING : GST_STATE_PAUSED) !=
               GST_STATE_CHANGE_FAILURE;
    }

    void hold(Want how) {
        qint64 at = 0;
        position(at);
        m_want = how;
        applyState();
    }

    void seek(qint64 ms) {
        m_pipe->atEnd = false;
        m_pipe->lastPositionMs = ms;
        if (!m_pipe->settled) {
            m_pipe->pendingSeekMs = ms;
            return;
        }
        m_pipe->pendingSeekMs = -1;
        // A seek that is refused starts no preroll.
        m_pipe->settled = !gst_element_seek_simple(m_pipe->playbin, GST_FORMAT_TIME,
                                                   GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                                   ms * GST_MSECOND);
    }

    // The mail of the pipeline of file `load`, on the window's thread. The caller's callbacks may close
    // the file, which ends the delivery.
    void deliver(quint64 load) {
        if (!m_pipe || m_pipe->load != load)
            return;
        Pipeline* const p = m_pipe.get();
        auto [picture, messages] = p->mailbox->take();
        if (!picture.isNull() && p->view)
            p->view->show(std::move(picture));
        while (!messages.empty()) {
            GstMessage* msg = messages.front();
            messages.pop_front();
            const bool more = handle(*p, msg);
            gst_message_unref(msg);
            if (!more || !m_pipe || m_pipe->load != load) {
                Mailbox::drop(messages);
                return;
            }
        }
    }

    // False once the pipeline's file is closed.
    bool handle(Pipeline& p, GstMessage* msg) {
        switch (GST_MESSAGE_TYPE(msg)) {
        case GST_MESSAGE_ERROR:
            p.failed = true;
            endLoadWait(p);
            return true;
        case GST_MESSAGE_ASYNC_DONE:
            p.prerolled = true;
            p.settled = true;
            if (p.pendingSeekMs >= 0)
                seek(p.pendingSeekMs);
            applyState();
            return takeLength(p);
        case GST_MESSAGE_DURATION_CHANGED:
            return takeLength(p);
        case GST_MESSAGE_EOS: {
            p.atEnd = true;
            hold(Stopped);
            gint64 ns = 0;
            if (gst_element_query_position(p.playbin, GST_FORMAT_TIME, &ns) && ns >= 0)
                p.lastPositionMs = ns / GST_MSECOND;
            if (m_onEnd) {
                const quint64 load = p.load;
                m_onEnd();
                return m_pipe && m_pipe->load == load;
            }
            return true;
        }
        default:
            return true;
        }
    }

    bool takeLength(Pipeline& p) {
        gint64 ns = 0;
        if (p.prerolled && gst_element_query_duration(p.playbin, GST_FORMAT_TIME, &ns) && ns > 0 &&
            ns / GST_MSECOND != p.durationMs) {
            p.durationMs = ns / GST_MSECOND;
            if (m_lengthTold && m_onLength) {
                const quint64 load = p.load;
                m_onLength();
                if (!m_pipe || m_pipe->load != load)
                    return false;
            }
        }
        endLoadWait(p);
        return true;
    }

    void endLoadWait(const Pipeline& p) {
        if (m_loadWait && isLoaded(p))
            m_loadWait->quit();
    }

    QObject m_receiver; // where the streaming threads' mail is delivered
    std::unique_ptr<Pipeline> m_pipe;
    quint64 m_loads = 0; // files asked for so far
    std::function<void()> m_onEnd, m_onLength;
    bool m_lengthTold = false; // the caller has read the length the load found
    // As the caller last set it. The pipeline holds still in both Stopped and Paused; a stopped one (by a
    // stop, or at the end of its file) keeps its place as a paused one does.
    Want m_want = Stopped;
    QEventLoop* m_loadWait = nullptr; // the event loop of the wait for the file being read, while it runs
};

} // namespace

extern "C" Q_DECL_EXPORT const char* velmora_module_interface() {
    return VELMORA_MODULE_INTERFACE;
}

extern "C" Q_DECL_EXPORT MediaBackend* velmora_media_backend() {
    return new GstMediaBackend;
}
