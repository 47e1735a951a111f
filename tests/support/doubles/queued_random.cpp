/*
 * Counts every draw, hands out queued values first, then falls back.
 */
#include "support/doubles/queued_random.h"

float QueuedRandom::next() {
    ++draws;
    if (m_values.empty())
        return m_fallback.next();
    const float value = m_values.front();
    m_values.pop_front();
    return value;
}
