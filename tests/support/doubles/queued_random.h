#pragma once

#include "toolkit/random.h"

#include <deque>
#include <vector>

// The tests' source: hands out queued values, then a fixed sequence of its own.
class QueuedRandom : public Random {
public:
    void reseed(float seconds) override { reseeds.push_back(seconds); }
    float next() override;
    void queue(float value) { m_values.push_back(value); }
    std::vector<float> reseeds;
    int draws = 0;

private:
    std::deque<float> m_values;
    MersenneRandom m_fallback;
};
