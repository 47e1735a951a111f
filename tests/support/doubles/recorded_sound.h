#pragma once

#include "toolkit/sound.h"

#include <QStringList>

// The tests' sound: remembers the names played.
class RecordedSound : public Sound {
public:
    void play(const QString& fileName) override { played.append(fileName); }
    QStringList played;
};
