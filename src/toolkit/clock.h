/*
 * Reads the time of day as seconds since midnight; SystemClock takes it from the local wall clock,
 * to the millisecond.
 */
#pragma once

#include <QTime>

// Seconds since midnight, with their fraction.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() = 0;
};

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() override {
        return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    }
};
