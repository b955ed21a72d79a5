// Background jobs: how running work ends when its owner goes or the program exits, and where results land.
#include "platform/backgroundjob.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

// Each case gets a fresh owner and job. The work delivers "early", then waits, and delivers "late"
// only if that wait returns true, so the expected lists show which deliveries outlive the way the
// job ended.
TEST(BackgroundJob, RunningWorkIsStoppedAndWaitedForAndWhatItDeliveredIsDropped) {
    enum class End { RunsToItsEnd, OwnerGoes, ProgramExits, StoppedAfterItsEnd };
    struct Case {
        const char* name;
        End end;
        QStringList delivered; // what reaches the owner's thread, in order
    };
    const Case cases[] = {
        {"the work runs to its end", End::RunsToItsEnd, {"early", "late"}},
        {"the owner goes while it waits", End::OwnerGoes, {}},
        {"the exit path stops every job", End::ProgramExits, {}},
        // A result not yet taken when the owner replaces the job (a newer report) is not shown.
        {"stopped after its end, before its results were taken", End::StoppedAfterItsEnd, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject owner;
        QStringList delivered;
        QList<QThread*> threads;
        // queued lets the test thread spin until "early" has been handed to deliver, so every case
        // starts with a pending delivery. sawStop records whether the work, on leaving early, saw
        // both stopping() and stopFlag() set.
        std::atomic<bool> queued{false}, sawStop{false};
        auto job = std::make_unique<BackgroundJob>(&owner, [&](const BackgroundJob::Control& control) {
            auto deliver = [&](const QString& what) {
                control.deliver([&, what] {
                    delivered << what;
                    threads << QThread::currentThread();
                });
            };
            deliver(QStringLiteral("early"));
            queued = true;
            // A 0 ms wait returns true at once when nothing has stopped the job, which gives the
            // {"early", "late"} list. The 60 s wait holds the work until the owner's destruction
            // or stopAll ends it with false.
            if (!control.wait(c.end == End::RunsToItsEnd || c.end == End::StoppedAfterItsEnd ? 0 : 60000)) {
                sawStop = control.stopping() && control.stopFlag();
                return;
            }
            deliver(QStringLiteral("late"));
        });
        while (!queued)
            QThread::yieldCurrentThread();
        switch (c.end) {
        case End::RunsToItsEnd:
            while (!job->finished())
                QThread::yieldCurrentThread();
            break;
        case End::OwnerGoes:
            job.reset();
            break;
        case End::ProgramExits:
            BackgroundJob::stopAll();
            // finished is checked straight after stopAll, so stopAll has to wait for the work to
            // return, not just signal it.
            EXPECT_TRUE(job->finished());
            break;
        case End::StoppedAfterItsEnd:
            while (!job->finished())
                QThread::yieldCurrentThread();
            // The work has already delivered both results, and they are still queued to the owner.
            // Stopping now drops them, and sawStop stays false because the work never saw the
            // stop.
            job->stop();
            break;
        }
        // Two rounds give any queued delivery the chance to run on this thread. An empty expected
        // list therefore means the deliveries were dropped, not merely late.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(delivered, c.delivered);
        // Deliveries run on the owner's thread, never on the worker that called deliver.
        for (QThread* t : threads)
            EXPECT_EQ(t, owner.thread());
        EXPECT_EQ(sawStop.load(), c.end == End::OwnerGoes || c.end == End::ProgramExits);
        // After stopAll or stop, the job is destroyed a second time round, and that must neither
        // hang nor deliver.
        job.reset(); // stopping again is harmless
    }
}
