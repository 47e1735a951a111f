#pragma once

// The sound players (blackjack-sound) that a game started for the folder it plays in: each runs
// in that folder (its working folder), and each test plays in a folder of its own.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QThread>

#include <sys/types.h>

// The players for `folder` that are still running: neither gone nor a zombie.
inline QList<pid_t> soundPlayersFor(const QString& folder) {
    QList<pid_t> players;
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&isPid));
        if (!isPid)
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!commandLine.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        if (!arguments[0].endsWith("/blackjack-sound") ||
            QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).canonicalFilePath() != wanted)
            continue;
        if (!status.readAll().contains("State:\tZ"))
            players.append(pid);
    }
    return players;
}

// Waits until no player for `folder` runs; false when one still does after `ms`.
inline bool noSoundPlayerFor(const QString& folder, int ms = 5000) {
    QElapsedTimer waited;
    waited.start();
    while (!soundPlayersFor(folder).isEmpty()) {
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}
