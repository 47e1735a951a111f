// The round timers on the real scheduler, in real time. A tick never comes early; how late it may
// come is what a loaded two-core machine keeps.

#include "toolkit/timer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr qint64 Early = 5;  // timers count whole milliseconds
constexpr qint64 Late = 400; // a busy machine

// Runs the event loop until done() holds, at most for the given time.
template <typename Done> void runUntil(Done done, int limitMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Ticks on time: at least the interval after the last, and not much later.
void expectTicksAt(const std::vector<qint64>& ticks, const std::vector<qint64>& due) {
    ASSERT_GE(ticks.size(), due.size());
    for (size_t i = 0; i < due.size(); ++i) {
        const qint64 since = i == 0 ? 0 : ticks[i - 1];
        const qint64 interval = due[i] - (i == 0 ? 0 : due[i - 1]);
        EXPECT_GE(ticks[i] - since, interval - Early) << "tick " << i;
        EXPECT_LE(ticks[i] - since, interval + Late) << "tick " << i;
    }
}

} // namespace

TEST(RealTimers, TwoSecondAndHalfSecondTimersTickOnTime) {
    QtScheduler scheduler;
    Timer slow(scheduler), fast(scheduler);
    QElapsedTimer clock;
    std::vector<qint64> slowTicks, fastTicks;
    slow.Tick = [&] { slowTicks.push_back(clock.elapsed()); };
    fast.Tick = [&] { fastTicks.push_back(clock.elapsed()); };
    slow.setInterval(2000);
    fast.setInterval(500);
    clock.start();
    slow.setEnabled(true);
    fast.setEnabled(true);
    runUntil([&] { return !slowTicks.empty() && fastTicks.size() >= 3; }, 6000);
    slow.setEnabled(false);
    fast.setEnabled(false);

    expectTicksAt(slowTicks, {2000});
    expectTicksAt(fastTicks, {500, 1000, 1500});
}

// The opening deal: 2000 ms to the first card, then 500 ms written inside the tick.
TEST(RealTimers, IntervalWrittenInsideATickHoldsFromTheNextTick) {
    QtScheduler scheduler;
    Timer timer(scheduler);
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    timer.Tick = [&] {
        ticks.push_back(clock.elapsed());
        timer.setInterval(500);
        if (ticks.size() == 3)
            timer.setEnabled(false);
    };
    timer.setInterval(2000);
    clock.start();
    timer.setEnabled(true);
    runUntil([&] { return ticks.size() >= 3; }, 6000);

    expectTicksAt(ticks, {2000, 2500, 3000});
    EXPECT_EQ(ticks.size(), 3u) << "switched off inside its tick, it ticks no more";
    EXPECT_FALSE(timer.isEnabled());
}

// A box opened mid-round: the timers wait while it is open and then keep the time they had left.
TEST(RealTimers, PauseAndResumeKeepTheTimeLeft) {
    QtScheduler scheduler;
    Timer timer(scheduler);
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    qint64 pausedAt = -1, resumedAt = -1;
    timer.Tick = [&] {
        ticks.push_back(clock.elapsed());
        timer.setEnabled(false);
    };
    timer.setInterval(2000);
    clock.start();
    timer.setEnabled(true);
    QTimer::singleShot(500, [&] {
        pausedAt = clock.elapsed();
        scheduler.pause();
    });
    QTimer::singleShot(2500, [&] {
        resumedAt = clock.elapsed();
        scheduler.resume();
    });
    runUntil([&] { return !ticks.empty(); }, 7000);

    ASSERT_EQ(ticks.size(), 1u);
    ASSERT_GE(pausedAt, 0);
    ASSERT_GE(resumedAt, 0);
    const qint64 left = 2000 - pausedAt;
    EXPECT_GE(ticks[0] - resumedAt, left - Early) << "paused at " << pausedAt;
    EXPECT_LE(ticks[0] - resumedAt, left + Late) << "paused at " << pausedAt;
}
