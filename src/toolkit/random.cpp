#include "toolkit/random.h"

#include <bit>
#include <cstdint>

void MersenneRandom::reseed(float seconds) {
    m_engine.seed(std::bit_cast<std::uint32_t>(seconds));
}

float MersenneRandom::next() {
    // 24 random bits scaled by 2^-24: exact in a float and at most 1 - 2^-24, never 1.0.
    return static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
}
