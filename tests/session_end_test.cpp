// The game as it runs, ended by a signal as a session's end (logout, shutdown) ends it.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// True once the process catches every given signal: the game is set to save on them.
bool catchesSignals(qint64 pid, std::initializer_list<int> wanted) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        const quint64 caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
        for (int signal : wanted)
            if ((caught & (quint64(1) << (signal - 1))) == 0)
                return false;
        return true;
    }
    return false;
}

} // namespace

// The signal saves the cash and ends the game at once: no box waits for a player who has gone,
// also when the file can't be written; standard error then names the file.
TEST(SessionEnd, SignalSavesTheCashAndEndsWithoutABox) {
    const struct {
        int signal;
        bool writable;
        const char* what;
    } cases[] = {
        {SIGTERM, true, "terminate"},
        {SIGHUP, true, "hang-up"},
        {SIGINT, true, "interrupt"},
        {SIGTERM, false, "terminate, a folder in the file's place"},
    };
    const QString game = QCoreApplication::applicationDirPath() + QStringLiteral("/blackjack");
    ASSERT_TRUE(QFile::exists(game)) << game.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString cashPath = folder.filePath(QStringLiteral("BlackJack.cash"));
        if (!c.writable) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("BlackJack.cash")));
        }

        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(game, {});
        ASSERT_TRUE(process.waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        while (!catchesSignals(process.processId(), {SIGTERM, SIGHUP, SIGINT}) &&
               waited.elapsed() < 30000 && process.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(catchesSignals(process.processId(), {SIGTERM, SIGHUP, SIGINT}));

        ::kill(static_cast<pid_t>(process.processId()), c.signal);
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        EXPECT_TRUE(ended) << "the game still runs: a box waits for an answer";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);

        QStringList complaints;
        for (const QString& line :
             QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Black Jack:")))
                complaints.append(line);
        if (c.writable) {
            QFile saved(cashPath);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), QByteArray("1000\r\n0\r\n"));
            EXPECT_TRUE(complaints.isEmpty()) << complaints.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(complaints.size(), 1);
            EXPECT_TRUE(complaints[0].contains(cashPath)) << complaints[0].toStdString();
        }
    }
}
