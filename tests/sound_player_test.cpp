// The sound player as a process of the game's: started once the window is up, never waited on,
// started again when it dies, and gone with the game. Qt Multimedia never enters the game itself.

#include "support/sound_players.h"
#include "toolkit/sound.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <link.h>
#include <optional>
#include <sys/wait.h>

namespace {

bool audioLibrariesLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (std::strstr(info->dlpi_name, "libQt6Multimedia"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// A sound player started for `folder`, which holds no sounds: it stays, idle, and touches no
// audio server. The window is shown, as the game shows its own, so the player may start.
class IdlePlayer {
public:
    IdlePlayer() {
        sound.emplace(QDir(folder.path()), QDir(folder.path()));
        sound->play(QStringLiteral("deal.wav"));
        window.show();
    }

    // The one player running for the folder, once it runs; 0 when none comes within 10 s.
    pid_t waitForPlayer() {
        pid_t player = 0;
        (void)QTest::qWaitFor(
            [&] {
                const QList<pid_t> players = soundPlayersFor(folder.path());
                player = players.size() == 1 ? players[0] : 0;
                return player != 0;
            },
            10000);
        return player;
    }

    QTemporaryDir folder;
    std::optional<SoundPlayer> sound;
    QWidget window;
};

// The processes this one started that still run. A process shows here as soon as it is made,
// before its command line can be read.
QList<pid_t> runningChildren() {
    QList<pid_t> children;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs)) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : list.readAll().split(' ')) {
            QFile status(QStringLiteral("/proc/%1/status").arg(child.toInt()));
            if (child.toInt() > 0 && status.open(QIODevice::ReadOnly) &&
                !status.readAll().contains("State:\tZ"))
                children.append(child.toInt());
        }
    }
    return children;
}

} // namespace

TEST(SoundPlayer, StartsOnceTheWindowIsUpEndsWithItsGameAndKeepsTheAudioLibraryOut) {
    const QList<pid_t> before = runningChildren();
    IdlePlayer game;
    // The first sound is asked for before the window's first frame, as the game asks for it.
    EXPECT_EQ(runningChildren(), before);
    EXPECT_NE(game.waitForPlayer(), 0);
    EXPECT_FALSE(audioLibrariesLoaded());

    game.sound.reset();
    EXPECT_TRUE(noSoundPlayerFor(game.folder.path(), 2000));
}

// A player that has stopped reading (here: stopped outright) costs the table nothing: each call
// returns at once, and what finds the socket full is dropped.
TEST(SoundPlayer, AHungPlayerNeverHoldsUpTheGame) {
    IdlePlayer game;
    const pid_t player = game.waitForPlayer();
    ASSERT_NE(player, 0);
    ::kill(player, SIGSTOP);
    qint64 slowest = 0;
    for (int i = 0; i < 1000; ++i) {
        QElapsedTimer call;
        call.start();
        game.sound->play(QStringLiteral("deal.wav"));
        slowest = std::max(slowest, call.elapsed());
    }
    EXPECT_LT(slowest, 20);
    EXPECT_EQ(soundPlayersFor(game.folder.path()), QList<pid_t>{player}) << "no second player";
    ::kill(player, SIGCONT);
}

// A player that dies (a crash, a kill, an audio server gone) is started again for a later sound,
// but not more often than once every few seconds.
TEST(SoundPlayer, ADeadPlayerIsStartedAgainAtMostOnceEveryFewSeconds) {
    IdlePlayer game;
    const pid_t first = game.waitForPlayer();
    ASSERT_NE(first, 0);
    QElapsedTimer sinceStart; // started a little after the player was
    sinceStart.start();
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0); // all its threads gone, and with them its end of the socket

    const QList<pid_t> before = runningChildren();
    game.sound->play(QStringLiteral("deal.wav"));
    if (sinceStart.elapsed() < SoundPlayer::RestartMs) {
        for (pid_t child : runningChildren())
            EXPECT_TRUE(before.contains(child)) << "started again too soon";
    }

    QTest::qWait(
        static_cast<int>(std::max<qint64>(0, SoundPlayer::RestartMs + 100 - sinceStart.elapsed())));
    game.sound->play(QStringLiteral("deal.wav"));
    const pid_t second = game.waitForPlayer();
    EXPECT_NE(second, 0) << "no player started for the later sound";
    EXPECT_NE(second, first);
}

// The program without its sound player, or beside a file of that name that is no program: one
// line on standard error names the player and the reason, and the table plays on.
TEST(SoundPlayer, MissingOrNotAProgramSaysSoOnceAndTheTablePlaysOn) {
    struct Case {
        const char* what;
        QByteArray player; // empty: none
        QFile::Permissions permissions;
        const char* reason;
    };
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const Case cases[] = {
        {"missing", {}, {}, "No such file or directory"},
        {"no program", "not a program at all", executable, "Exec format error"},
        {"not executable", "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner,
         "Permission denied"},
    };
    const QDir build(QCoreApplication::applicationDirPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir away;
        const QDir folder(away.path());
        ASSERT_TRUE(QFile::copy(build.filePath(QStringLiteral("blackjack")),
                                folder.filePath(QStringLiteral("blackjack"))));
        const QDir sounds(build.filePath(QStringLiteral("sounds")));
        folder.mkdir(QStringLiteral("sounds"));
        for (const QString& sound : sounds.entryList({QStringLiteral("*.wav")}))
            QFile::copy(sounds.filePath(sound), folder.filePath(QStringLiteral("sounds/") + sound));
        const QString playerPath = folder.filePath(QStringLiteral("blackjack-sound"));
        if (!c.player.isEmpty()) {
            QFile player(playerPath);
            ASSERT_TRUE(player.open(QIODevice::WriteOnly));
            player.write(c.player);
            player.close();
            player.setPermissions(c.permissions);
        }

        QProcess game;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
        game.setProcessEnvironment(environment);
        game.setWorkingDirectory(folder.path());
        game.start(folder.filePath(QStringLiteral("blackjack")), {});
        ASSERT_TRUE(game.waitForStarted(10000));
        QByteArray said;
        const QDeadlineTimer deadline(30000);
        while (!said.contains("Black Jack:") && !deadline.hasExpired() &&
               game.state() == QProcess::Running) {
            game.waitForReadyRead(100);
            said += game.readAllStandardError();
        }
        // Still running: the end saves the cash as ever.
        EXPECT_EQ(game.state(), QProcess::Running);
        game.terminate();
        EXPECT_TRUE(game.waitForFinished(10000));
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("BlackJack.cash"))));

        said += game.readAllStandardError();
        QStringList lines;
        for (const QString& line : QString::fromLocal8Bit(said).split(u'\n'))
            if (line.startsWith(QStringLiteral("Black Jack:")))
                lines.append(line);
        ASSERT_EQ(lines.size(), 1) << said.toStdString();
        EXPECT_TRUE(lines[0].contains(playerPath)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.reason))) << lines[0].toStdString();
    }
}
