#pragma once

#include "toolkit/timer.h"

#include <cstdint>
#include <map>

// The tests' clock: advance(ms) fires the due callbacks in time order, so a whole round runs in
// microseconds and its pacing can be checked to the millisecond.
class ManualScheduler : public Scheduler {
public:
    int schedule(int ms, Callback callback) override;
    void cancel(int id) override;
    void pause() override;
    void resume() override;

    void advance(std::int64_t ms);
    std::int64_t now() const { return m_now; }
    // Time until the next callback fires; -1 when nothing is scheduled.
    std::int64_t nextDue() const;
    bool idle() const { return m_queue.empty(); }

private:
    struct Key {
        std::int64_t due;
        int id;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : id < o.id; }
    };
    std::map<Key, Callback> m_queue;
    std::int64_t m_now = 0;
    int m_nextId = 1;
    int m_pauseDepth = 0;
    std::int64_t m_pausedAt = 0;
};
