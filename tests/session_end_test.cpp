// The game as it runs, ended by a session's end (logout, shutdown), by the player or by the
// display going, also while the audio server hangs or dies.

#include "support/audio_server.h"
#include "support/real_game.h"
#include "support/sound_players.h"
#include "support/xcb_atom.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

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
        EXPECT_TRUE(noSoundPlayerFor(folder.path(), 2000)) << "a sound player outlived the game";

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

// The processes whose parent is `parent`.
QList<qint64> childrenOf(qint64 parent) {
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the program's name, which may hold anything, up to its last ')'.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] != "Z" && fields[1].toLongLong() == parent)
            children.append(entry.toLongLong());
    }
    return children;
}

// True once the process has ended, whether or not it has been waited for.
bool hasEnded(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    return !status.open(QIODevice::ReadOnly) || status.readAll().contains("State:\tZ");
}

// What each of the process's descriptors is: "socket:[1234]", "pipe:[99]", "/dev/null", ...
QMap<int, QString> descriptorsOf(qint64 pid) {
    QMap<int, QString> descriptors;
    const QDir folder(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd :
         folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[256];
        const ssize_t length =
            ::readlink(QFile::encodeName(folder.filePath(fd)).constData(), target, sizeof target);
        descriptors.insert(fd.toInt(), QString::fromLocal8Bit(target, qMax<ssize_t>(length, 0)));
    }
    return descriptors;
}

// True while a thread of the process waits to write to its standard error.
bool writingToStandardError(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile call(tasks.filePath(task + QStringLiteral("/syscall")));
        if (!call.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = call.readAll().split(' ');
        // write or writev, to descriptor 2
        if (fields.size() > 1 && (fields[0] == "1" || fields[0] == "20") && fields[1] == "0x2")
            return true;
    }
    return false;
}

void writeBytes(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
}

QByteArray readBytes(const QByteArray& path) {
    QByteArray bytes(4096, Qt::Uninitialized);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? 0 : ::read(fd, bytes.data(), bytes.size());
    if (fd >= 0)
        ::close(fd);
    return bytes.left(qMax<ssize_t>(got, 0));
}

// What a launcher may hand the game: a start folder whose name is no text in the system's
// encoding, standard error a pipe whose reader has gone, standard files closed. The game plays
// on, its sound player gets nothing of the game's, and the end of the session saves the cash: a
// file with LF line ends comes back with CR LF, so it was read and written.
TEST(SessionEnd, NothingALauncherHandsOverLosesTheCash) {
    enum class HandOver { FolderNameNotUtf8, StandardErrorReaderGone, StandardFilesClosed };
    const struct {
        HandOver handOver;
        const char* what;
    } cases[] = {
        {HandOver::FolderNameNotUtf8, "a folder named with a Latin-1 byte"},
        {HandOver::StandardErrorReaderGone,
         "standard error a pipe whose reader has gone, no sound player beside the game"},
        {HandOver::StandardFilesClosed, "standard input, output and error closed"},
    };
    const QString builtGame = QCoreApplication::applicationDirPath() + QStringLiteral("/blackjack");
    ASSERT_TRUE(QFile::exists(builtGame)) << builtGame.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir base;
        const QByteArray folder =
            QFile::encodeName(base.path()) +
            (c.handOver == HandOver::FolderNameNotUtf8 ? "/caf\xe9" : "/table");
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        const QByteArray cashPath = folder + "/BlackJack.cash";
        writeBytes(cashPath, "5000\n250\n");

        QString game = builtGame;
        int standardError[2] = {-1, -1};
        if (c.handOver == HandOver::StandardErrorReaderGone) {
            // A copy of the game on its own, which says on standard error that it has no sound;
            // standard error is a full pipe, so the game's first line waits there.
            game = base.filePath(QStringLiteral("blackjack"));
            ASSERT_TRUE(QFile::copy(builtGame, game));
            ASSERT_EQ(::pipe2(standardError, O_CLOEXEC | O_NONBLOCK), 0);
            const QByteArray filler(4096, 'x');
            while (::write(standardError[1], filler.constData(), filler.size()) > 0) {
            }
            ::fcntl(standardError[1], F_SETFL, 0);
        }

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // An audio server that never answers keeps the sound player waiting, and so running,
        // where none would end it at its first sound.
        HungAudioServer stalled;
        environment.insert(stalled.environment());
        process.setProcessEnvironment(environment);
        // In the child, just before the game starts: what the launcher does.
        process.setChildProcessModifier([&] {
            if (::chdir(folder.constData()) != 0)
                ::_exit(127);
            if (c.handOver == HandOver::StandardErrorReaderGone)
                ::dup2(standardError[1], STDERR_FILENO);
            if (c.handOver == HandOver::StandardFilesClosed) {
                ::close(STDIN_FILENO);
                ::close(STDOUT_FILENO);
                ::close(STDERR_FILENO);
            }
        });
        process.start(game, {});
        ASSERT_TRUE(process.waitForStarted(10000));
        const qint64 pid = process.processId();

        if (c.handOver == HandOver::StandardErrorReaderGone) {
            ::close(standardError[1]);
            EXPECT_TRUE(waitUntil([&] { return writingToStandardError(pid); }))
                << "the game wrote nothing to standard error";
            ::close(standardError[0]); // the launcher quits
        }
        EXPECT_TRUE(waitUntil([&] { return catchesSignals(pid, {SIGTERM}) || hasEnded(pid); }));
        if (c.handOver == HandOver::StandardFilesClosed) {
            qint64 player = 0;
            // A child that has not yet become the player still holds all of the game's files.
            EXPECT_TRUE(waitUntil([&] {
                for (qint64 child : childrenOf(pid))
                    if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(child))
                            .endsWith(QStringLiteral("/blackjack-sound")))
                        player = child;
                return player != 0;
            })) << "no sound player started";
            const QMap<int, QString> games = descriptorsOf(pid);
            const QMap<int, QString> players = descriptorsOf(player);
            EXPECT_TRUE(players.value(0).startsWith(QStringLiteral("socket:")))
                << players.value(0).toStdString();
            // Its own socket stays in the game for a moment after the start: the game closes
            // its copy once the player runs.
            for (auto it = players.upperBound(0); it != players.end(); ++it) {
                const bool shareable = it.value() == QStringLiteral("/dev/null") ||
                                       it.value().startsWith(QStringLiteral("anon_inode:"));
                EXPECT_TRUE(shareable || !games.values().contains(it.value()))
                    << "the player's descriptor " << it.key() << " is the game's "
                    << it.value().toStdString();
            }
        }

        ::kill(static_cast<pid_t>(pid), SIGTERM);
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << "ended by signal " << process.exitCode();
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(readBytes(cashPath), QByteArray("5000\r\n250\r\n"));
        // QTemporaryDir can't name what it can't decode.
        ::unlink(cashPath.constData());
        ::rmdir(folder.constData());
    }
}

// Whatever the audio server does, the game ends at once when the player closes the window, the
// session ends it or the display goes, with the cash saved, and its sound player ends with it. A
// hung server holds the player inside the audio library for half a minute.
enum class Ending { Terminate, CloseButton, DisplayGone };

struct AudioTrouble {
    const char* name;
    bool stalled; // else a server that dies while a round plays
    Ending ending;
};

void PrintTo(const AudioTrouble& trouble, std::ostream* out) {
    *out << trouble.name;
}

class SessionEndWithAudio : public ::testing::TestWithParam<AudioTrouble> {};

TEST_P(SessionEndWithAudio, EndsWithinTwoSecondsWithTheCashSaved) {
    const AudioTrouble trouble = GetParam();
    const QString game = QCoreApplication::applicationDirPath() + QStringLiteral("/blackjack");
    ASSERT_TRUE(QFile::exists(game)) << game.toStdString();

    for (int run = 1; run <= 5 && !HasFailure(); ++run) {
        SCOPED_TRACE(QStringLiteral("run %1").arg(run).toStdString());
        VirtualDisplay display;
        const QString noDisplay = display.start();
        ASSERT_TRUE(noDisplay.isEmpty()) << noDisplay.toStdString();
        HungAudioServer stalled;
        AudioServer dying;
        if (!trouble.stalled) {
            const QString notStarted = dying.start();
            ASSERT_TRUE(notStarted.isEmpty()) << notStarted.toStdString();
        }
        QTemporaryDir folder;
        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(trouble.stalled ? stalled.environment() : dying.environment());
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.start(game, {});
        ASSERT_TRUE(process.waitForStarted(10000));

        quint32 window = 0;
        ASSERT_TRUE(waitUntil([&] {
            window = display.windowOf(process.processId());
            return window && catchesSignals(process.processId(), {SIGTERM});
        })) << "the window never showed";
        if (trouble.stalled) {
            ASSERT_TRUE(waitUntil([&] { return stalled.hasClient(); }))
                << "the game never called the audio server";
        } else {
            ASSERT_TRUE(waitUntil([&] { return dying.playing(); })) << "the game plays nothing";
            display.click(window, 468, 224); // Start
            dying.kill();
        }

        QElapsedTimer ending;
        ending.start();
        switch (trouble.ending) {
        case Ending::Terminate:
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
            break;
        case Ending::CloseButton:
            display.close(window);
            break;
        case Ending::DisplayGone:
            display.end();
            break;
        }
        const bool ended = process.waitForFinished(40000);
        const qint64 took = ending.elapsed();
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        EXPECT_LT(took, 2000);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << process.readAllStandardError().toStdString();
        EXPECT_TRUE(noSoundPlayerFor(folder.path(), 2000)) << "a sound player outlived the game";
        // The toolkit ends the process itself when the display goes, with a status of its own.
        if (trouble.ending != Ending::DisplayGone) {
            EXPECT_EQ(process.exitCode(), 0);
        }
        QFile saved(folder.filePath(QStringLiteral("BlackJack.cash")));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), QByteArray("1000\r\n0\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Audio, SessionEndWithAudio,
    ::testing::Values(AudioTrouble{"StalledTerminate", true, Ending::Terminate},
                      AudioTrouble{"StalledCloseButton", true, Ending::CloseButton},
                      AudioTrouble{"StalledDisplayGone", true, Ending::DisplayGone},
                      AudioTrouble{"GoneMidRoundTerminate", false, Ending::Terminate},
                      AudioTrouble{"GoneMidRoundCloseButton", false, Ending::CloseButton},
                      AudioTrouble{"GoneMidRoundDisplayGone", false, Ending::DisplayGone}),
    [](const auto& info) { return std::string(info.param.name); });
