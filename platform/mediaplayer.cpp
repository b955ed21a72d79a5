// The video player's media graph: units and events here, the media stack in its module.
#include "platform/mediaplayer.h"

#include "platform/modules/mediabackend.h"

#include <cmath>

// Ten seconds unless tests change it.
int MediaPlayer::s_nLoadWaitMs = 10000;

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() {
    close();
}

bool MediaPlayer::render(const QString& path, QWidget* videoArea) {
    // Closing first drops the previous file and any of its events still waiting.
    close();
    // One backend is created and then reused for every later file. If creating it fails, the next
    // render tries again.
    if (!m_graph)
        m_graph.reset(createMediaBackend());
    if (!m_graph)
        return false;
    // Builds one callback per event code. Each callback queues its code and emits eventsWaiting;
    // getEvent later hands the codes out oldest first.
    auto report = [this](int code) {
        return [this, code] {
            m_events.push_back(code);
            emit eventsWaiting();
        };
    };
    return m_graph->render(path, videoArea, s_nLoadWaitMs, report(EC_COMPLETE), report(EC_LENGTH_CHANGED));
}

void MediaPlayer::close() {
    m_events.clear();
    if (m_graph)
        m_graph->close();
}

bool MediaPlayer::isOpen() const {
    return m_graph && m_graph->isOpen();
}

bool MediaPlayer::run() {
    return m_graph && m_graph->run();
}

bool MediaPlayer::pause() {
    return m_graph && m_graph->pause();
}

bool MediaPlayer::stop() {
    return m_graph && m_graph->stop();
}

MediaPlayer::State MediaPlayer::state() const {
    if (!m_graph)
        return Stopped;
    // Playing takes precedence over paused; neither of them means stopped.
    return m_graph->isPlaying() ? Running : m_graph->isPaused() ? Paused : Stopped;
}

// The media stack counts milliseconds; the graph's callers count 100-nanosecond units.
bool MediaPlayer::duration(qint64& t) const {
    qint64 ms = 0;
    if (!m_graph || !m_graph->duration(ms))
        return false;
    // 2500 ms becomes 25,000,000 units.
    t = ms * 10000;
    return true;
}

bool MediaPlayer::currentPosition(qint64& t) const {
    qint64 ms = 0;
    if (!m_graph || !m_graph->position(ms))
        return false;
    t = ms * 10000;
    return true;
}

bool MediaPlayer::setPosition(qint64 t) {
    // Dividing by 10000 drops the part below a millisecond: 15,999 units seek to 1 ms.
    return m_graph && m_graph->setPosition(t / 10000);
}

double MediaPlayer::linearVolume(int hundredthsDb) {
    if (hundredthsDb <= -10000)
        return 0.0;
    if (hundredthsDb >= 0)
        return 1.0;
    // 2000 hundredths of a decibel make one factor of ten: -2000 gives 0.1 and -6000 gives 0.001.
    return std::pow(10.0, hundredthsDb / 2000.0);
}

int MediaPlayer::hundredthsDb(double linear) {
    if (linear <= 0.0)
        return -10000;
    if (linear >= 1.0)
        return 0;
    // This is the inverse of linearVolume: 0.5 gives 2000 × log10(0.5), about -602.06, which
    // rounds to -602. The result is kept at -10000 or above.
    return std::max(-10000, int(std::lround(2000.0 * std::log10(linear))));
}

bool MediaPlayer::volume(int& v) const {
    double linear = 0;
    if (!m_graph || !m_graph->volume(linear))
        return false;
    // Because volume() passes through the linear value, it can differ from the value given to
    // putVolume by rounding.
    v = hundredthsDb(linear);
    return true;
}

bool MediaPlayer::putVolume(int v) {
    return m_graph && m_graph->setVolume(linearVolume(v));
}

bool MediaPlayer::getEvent(int& code) {
    if (m_events.empty())
        return false;
    code = m_events.front();
    m_events.pop_front();
    return true;
}

void MediaPlayer::discardEnds() {
    // Removes every waiting end and keeps the other codes in their order.
    std::erase(m_events, EC_COMPLETE);
}
