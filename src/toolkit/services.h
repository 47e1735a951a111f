#pragma once

#include "toolkit/clock.h"
#include "toolkit/dialogs.h"
#include "toolkit/random.h"
#include "toolkit/sound.h"
#include "toolkit/timer.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <utility>

// The folder that holds "BlackJack.cash". Its files are found by the bytes of its name, which
// need not be text in any encoding (old archives, disks written by other systems); the decoded
// name is only shown to the player.
struct CashFolder {
    CashFolder(const QString& path) : name(QFile::encodeName(path)), shown(path) {}
    CashFolder(QByteArray bytes, QString text) : name(std::move(bytes)), shown(std::move(text)) {}

    QByteArray name;
    QString shown;
};

// What the window needs from the world; main() passes the real ones, the tests their doubles.
struct Services {
    Scheduler& scheduler;
    Dialogs& dialogs;
    Sound& sound;
    Random& random;
    Clock& clock;
    CashFolder cashFolder; // where "BlackJack.cash" lives
};
