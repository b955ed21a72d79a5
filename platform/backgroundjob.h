// The one way the program runs work in the background: a job on a thread of its own, owned on the
// user-interface thread.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Work done on a thread of its own for an owner on the user-interface thread (a page building a report, the
// main window's update check). Jobs are made, destroyed and stopped on that thread only.
//
// What happens to running work, when its owner goes and at the program's exit, is one rule: a job is
// stopped by destroying it, and stopAll() stops every job still alive. Stopping asks the work to stop (its
// Control's stopping() turns true and a wait() in it returns at once), then waits until the work has
// returned; what the work handed to deliver() and has not yet run is dropped. So no work outlives its owner,
// and none runs any more once the exit path has called stopAll() and goes on to free what work may use.
// Work therefore looks at stopping() between its steps and hands stopFlag() to every wait that can be long
// (a network transfer takes it): a stop never waits long. Work that must run on the owner's thread (a
// write on the program's database connection) is handed there with deliver(); a job that paces such work,
// trying again later, waits between its deliveries with wait().
class BackgroundJob {
    struct State;

public:
    // What the work sees of its job, while the work runs.
    class Control {
    public:
        bool stopping() const;
        const std::atomic<bool>& stopFlag() const;
        // Waits `ms` milliseconds, less when the job is stopped meanwhile; false when it is stopped.
        bool wait(int ms) const;
        // Runs `fn` soon on the thread of the job's context, unless the job is stopped first.
        void deliver(std::function<void()> fn) const;

    private:
        friend class BackgroundJob;
        explicit Control(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };
    using Work = std::function<void(const Control&)>;

    // Starts `work` at once. What it delivers runs on `context`'s thread; the context must outlive the job
    // (it is usually the job's owner).
    BackgroundJob(QObject* context, Work work);
    // Stops the job, as stop() does.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Asks the work to stop and waits until it has returned; nothing it delivered runs after this.
    void stop();
    // The work has returned.
    bool finished() const;

    // Stops every job alive, for the exit path before it frees anything work may use.
    static void stopAll();

private:
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
