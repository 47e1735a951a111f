#include "support/doubles/manual_scheduler.h"

#include <algorithm>

int ManualScheduler::schedule(int ms, Callback callback) {
    const int id = m_nextId++;
    // Time frozen by a pause is added back on resume, so count from the moment of the pause.
    const std::int64_t from = m_pauseDepth > 0 ? m_pausedAt : m_now;
    m_queue.emplace(Key{from + ms, id}, std::move(callback));
    return id;
}

void ManualScheduler::cancel(int id) {
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->first.id == id) {
            m_queue.erase(it);
            return;
        }
    }
}

void ManualScheduler::pause() {
    if (m_pauseDepth++ == 0)
        m_pausedAt = m_now;
}

void ManualScheduler::resume() {
    if (m_pauseDepth == 0 || --m_pauseDepth > 0)
        return;
    const std::int64_t frozen = m_now - m_pausedAt;
    if (frozen == 0)
        return;
    std::map<Key, Callback> shifted;
    for (auto& [key, callback] : m_queue)
        shifted.emplace(Key{key.due + frozen, key.id}, std::move(callback));
    m_queue = std::move(shifted);
}

void ManualScheduler::advance(std::int64_t ms) {
    const std::int64_t target = m_now + ms;
    while (m_pauseDepth == 0 && !m_queue.empty() && m_queue.begin()->first.due <= target) {
        auto node = m_queue.extract(m_queue.begin());
        m_now = node.key().due;
        node.mapped()();
    }
    m_now = std::max(m_now, target); // a box opened inside a callback may have let time pass
}

std::int64_t ManualScheduler::nextDue() const {
    return m_queue.empty() ? -1 : m_queue.begin()->first.due - m_now;
}
