#pragma once

// A sound layer in the middle: notes when each sound was asked for and how long the call took,
// then hands it on to the real one.

#include "toolkit/sound.h"

#include <QElapsedTimer>

#include <vector>

class TimedSound : public Sound {
public:
    struct Call {
        QString fileName;
        qint64 atMs;
        qint64 tookMs;
    };

    explicit TimedSound(Sound& real) : m_real(real) { clock.start(); }
    void play(const QString& fileName) override {
        const qint64 at = clock.elapsed();
        m_real.play(fileName);
        calls.push_back({fileName, at, clock.elapsed() - at});
    }

    QElapsedTimer clock;
    std::vector<Call> calls;

private:
    Sound& m_real;
};
