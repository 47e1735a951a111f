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
#include <unistd.h>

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

// The state of a process as /proc gives it (R, S, T, Z...), or 0 once it is gone.
inline char processState(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("State:\t");
    return at < 0 ? 0 : text.at(at + 7);
}

// Whether a process has ended: gone, or a zombie that no one has reaped yet.
inline bool hasEnded(pid_t pid) {
    const char state = processState(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

// When the process started, in ms since the machine booted (to the kernel's 10 ms), or -1.
inline qint64 startedMs(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's name, which may hold blanks, in brackets.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // starttime is field 22 of the line, the 20th after the name.
    return fields.size() > 19 ? fields[19].toLongLong() * 1000 / ::sysconf(_SC_CLK_TCK) : -1;
}
