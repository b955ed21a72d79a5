// Background jobs: their threads, their stop and the delivery of their results.
#include "platform/backgroundjob.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

struct BackgroundJob::State {
    QObject* context;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::mutex mutex; // for the waits
    std::condition_variable woken;
};

namespace {

// The jobs alive, for stopAll(). Never destroyed: the exit path may call stopAll() from a handler of exit(),
// after the statics made during the run are gone.
std::mutex g_jobsMutex;
std::vector<BackgroundJob*>& jobs() {
    static auto* all = new std::vector<BackgroundJob*>;
    return *all;
}

} // namespace

bool BackgroundJob::Control::stopping() const {
    return m_state->stop.load();
}

const std::atomic<bool>& BackgroundJob::Control::stopFlag() const {
    return m_state->stop;
}

bool BackgroundJob::Control::wait(int ms) const {
    std::unique_lock lock(m_state->mutex);
    return !m_state->woken.wait_for(lock, std::chrono::milliseconds(ms),
                                    [this] { return m_state->stop.load(); });
}

void BackgroundJob::Control::deliver(std::function<void()> fn) const {
    // Checked again where it runs: the job may be stopped while the call waits in the queue.
    QMetaObject::invokeMethod(
        m_state->context,
        [state = m_state, fn = std::move(fn)] {
            if (!state->stop)
                fn();
        },
        Qt::QueuedConnection);
}

BackgroundJob::BackgroundJob(QObject* context, Work work) : m_state(std::make_shared<State>()) {
    m_state->context = context;
    {
        std::lock_guard lock(g_jobsMutex);
        jobs().push_back(this);
    }
    m_thread = std::thread([state = m_state, work = std::move(work)] {
        work(Control(state));
        state->finished = true;
    });
}

BackgroundJob::~BackgroundJob() {
    stop();
    std::lock_guard lock(g_jobsMutex);
    jobs().erase(std::remove(jobs().begin(), jobs().end(), this), jobs().end());
}

void BackgroundJob::stop() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->woken.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool BackgroundJob::finished() const {
    return m_state->finished;
}

void BackgroundJob::stopAll() {
    std::vector<BackgroundJob*> alive;
    {
        std::lock_guard lock(g_jobsMutex);
        alive = jobs();
    }
    for (BackgroundJob* job : alive)
        job->stop();
}
