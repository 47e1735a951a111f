#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

// The shuffle's random source: reseeded from the clock at every shuffle; next() is a
// single-precision value in [0, 1), never 1.0.
class Random {
public:
    virtual ~Random() = default;
    virtual void reseed(float seconds) = 0;
    virtual float next() = 0;
};

class MersenneRandom : public Random {
public:
    void reseed(float seconds) override;
    float next() override;

private:
    std::mt19937 m_engine;
};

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
