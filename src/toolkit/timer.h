#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

class QTimer;

// Runs one-shot callbacks after a delay. While paused (a modal box is open) nothing fires, and
// on resume every callback keeps the time it had left.
class Scheduler {
public:
    using Callback = std::function<void()>;
    virtual ~Scheduler() = default;
    virtual int schedule(int ms, Callback callback) = 0;
    virtual void cancel(int id) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
};

// The real one, on QTimer.
class QtScheduler : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    int schedule(int ms, Callback callback) override;
    void cancel(int id) override;
    void pause() override;
    void resume() override;

private:
    struct Entry {
        std::unique_ptr<QTimer> timer;
        int remaining = 0;
    };
    std::unordered_map<int, Entry> m_entries;
    int m_nextId = 1;
    int m_pauseDepth = 0;
};

// A timer control: an interval in ms, switched on and off, and a tick procedure. Its first tick
// comes one interval after it is switched on; an interval written inside a tick holds from the
// next tick; writing the interval outside a tick restarts the count.
class Timer {
public:
    explicit Timer(Scheduler& scheduler) : m_scheduler(scheduler) {}
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const { return m_interval; }
    void setInterval(int ms);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

    std::function<void()> Tick;

private:
    void arm();
    void disarm();
    void fire();

    Scheduler& m_scheduler;
    int m_interval = 0;
    bool m_enabled = false;
    bool m_inTick = false;
    int m_pending = 0;
};
