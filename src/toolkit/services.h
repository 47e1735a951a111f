#pragma once

#include "toolkit/clock.h"
#include "toolkit/dialogs.h"
#include "toolkit/random.h"
#include "toolkit/sound.h"
#include "toolkit/timer.h"

#include <QString>

// What the window needs from the world; main() passes the real ones, the tests their doubles.
struct Services {
    Scheduler& scheduler;
    Dialogs& dialogs;
    Sound& sound;
    Random& random;
    Clock& clock;
    QString cashFolder; // where "BlackJack.cash" lives
};
