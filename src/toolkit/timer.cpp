/*
 * QtScheduler gives each one-shot callback its own QTimer, kept in a map under an id that counts
 * up from 1. Pausing stops the running timers and stores the time each had left, and the matching
 * resume restarts them from it; pauses nest by depth. Timer builds a repeating tick on top of any
 * Scheduler by keeping at most one callback scheduled, whose id it holds in m_pending (0 meaning
 * none), and scheduling the next one after each Tick while it stays enabled.
 */
#include "toolkit/timer.h"

#include <QTimer>

#include <algorithm>

QtScheduler::QtScheduler() = default;
QtScheduler::~QtScheduler() = default;

int QtScheduler::schedule(int ms, Callback callback) {
    const int id = m_nextId++;
    Entry& entry = m_entries[id];
    entry.timer = std::make_unique<QTimer>();
    entry.timer->setSingleShot(true);
    entry.timer->setTimerType(Qt::PreciseTimer);
    // The entry is erased before the callback runs, so the callback may schedule or cancel freely.
    // The firing QTimer cannot be destroyed inside its own signal, so it is released and deleted
    // later.
    QObject::connect(entry.timer.get(), &QTimer::timeout, [this, id, cb = std::move(callback)] {
        auto keep = std::move(m_entries[id].timer);
        m_entries.erase(id);
        keep.release()->deleteLater();
        cb();
    });
    // A callback scheduled during a pause only records its delay; resume starts it.
    if (m_pauseDepth > 0)
        entry.remaining = ms;
    else
        entry.timer->start(ms);
    return id;
}

void QtScheduler::cancel(int id) {
    auto it = m_entries.find(id);
    if (it != m_entries.end())
        m_entries.erase(it);
}

void QtScheduler::pause() {
    if (m_pauseDepth++ > 0)
        return;
    for (auto& [id, entry] : m_entries) {
        if (entry.timer->isActive()) {
            // Clamped at 0 so a timer already due restarts at once rather than with a negative
            // time.
            entry.remaining = std::max(0, entry.timer->remainingTime());
            entry.timer->stop();
        }
    }
}

void QtScheduler::resume() {
    // A resume without a matching pause is ignored; only the outermost resume restarts timers.
    if (m_pauseDepth == 0 || --m_pauseDepth > 0)
        return;
    for (auto& [id, entry] : m_entries)
        if (!entry.timer->isActive())
            entry.timer->start(entry.remaining);
}

Timer::~Timer() {
    disarm();
}

void Timer::setInterval(int ms) {
    m_interval = ms;
    // Inside a tick, fire() schedules the next tick with the new interval once Tick returns.
    if (m_enabled && !m_inTick) {
        disarm();
        arm();
    }
}

void Timer::setEnabled(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on)
        arm();
    else
        disarm();
}

void Timer::arm() {
    // A zero or negative interval never ticks, and an existing pending callback is not doubled.
    if (m_interval > 0 && m_pending == 0)
        m_pending = m_scheduler.schedule(m_interval, [this] { fire(); });
}

void Timer::disarm() {
    if (m_pending != 0) {
        m_scheduler.cancel(m_pending);
        m_pending = 0;
    }
}

void Timer::fire() {
    // The scheduler has already dropped this id, so it is cleared before Tick; a disarm or arm
    // inside Tick then sees no stale id.
    m_pending = 0;
    m_inTick = true;
    if (Tick)
        Tick();
    m_inTick = false;
    // Tick may have switched the timer off.
    if (m_enabled)
        arm();
}
