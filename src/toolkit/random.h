#pragma once

#include <random>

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
