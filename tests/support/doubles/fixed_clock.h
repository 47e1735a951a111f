#pragma once

#include "toolkit/clock.h"

// The tests' clock of the day: it stands still at the time it is given (noon unless told).
class FixedClock : public Clock {
public:
    explicit FixedClock(double seconds = 43200.0) : seconds(seconds) {}
    double secondsSinceMidnight() override { return seconds; }
    double seconds;
};
