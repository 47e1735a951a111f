// The sound player as a process of the game's: started once the window is up, never waited on,
// started again when it dies, and gone with the game. Qt Multimedia never enters the game itself.

#include "support/real_game.h"
#include "support/sound_players.h"
#include "toolkit/sound.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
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

// The processes this one started, from /proc: a process shows there as soon as it is made,
// before its command line can be read.
QList<pid_t> children(bool zombies) {
    QList<pid_t> found;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs)) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : list.readAll().split(' ')) {
            const char state = child.toInt() > 0 ? processState(child.toInt()) : 0;
            if (state != 0 && (state == 'Z') == zombies)
                found.append(child.toInt());
        }
    }
    return found;
}

// The processes this one started that still run.
QList<pid_t> runningChildren() {
    return children(false);
}

// The processes this one started that have died and have not been reaped.
QList<pid_t> zombieChildren() {
    return children(true);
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

// A stopped player (or one hung where it reads) fills its socket. The table never waits on it:
// each call returns at once and what finds the socket full is dropped. Once the socket has stayed
// full past the bound, the player is killed and one new player takes its place, never two beside
// each other.
TEST(SoundPlayer, AStoppedPlayerIsReplacedByOneNewPlayerAndNeverHoldsUpTheGame) {
    IdlePlayer game;
    const pid_t first = game.waitForPlayer();
    ASSERT_NE(first, 0);
    ::kill(first, SIGSTOP);
    ASSERT_TRUE(waitUntil([&] { return processState(first) == 'T'; }, 5000));
    qint64 slowest = 0;
    pid_t second = 0;
    QElapsedTimer waited;
    waited.start();
    bool resumed = false;
    while (second == 0 && waited.elapsed() < 30000) {
        // Nothing here resumes it, but another program may: the player stays stopped all the
        // same, as the fault this stands for would keep it.
        if (!hasEnded(first) && processState(first) != 'T') {
            resumed = true;
            ::kill(first, SIGSTOP);
        }
        // Sounds come in bursts, so that the socket fills at once however slowly a busy machine
        // looks through its processes below.
        for (int i = 0; i < 50; ++i) {
            QElapsedTimer call;
            call.start();
            game.sound->play(QStringLiteral("deal.wav"));
            // Until the bound each call only finds the socket full; the one that starts a new
            // player waits for the kernel to make it, as every start does.
            if (waited.elapsed() < SoundPlayer::HungMs)
                slowest = std::max(slowest, call.elapsed());
        }
        const QList<pid_t> players = soundPlayersFor(game.folder.path());
        for (pid_t player : players)
            if (player != first)
                second = player;
        if (players.size() > 1) { // the stopped one may be on its way out
            EXPECT_TRUE(waitUntil([&] { return hasEnded(first); }, 2000))
                << "a second player beside the stopped one";
        }
        QTest::qWait(10);
    }
    EXPECT_LT(slowest, 20);
    EXPECT_NE(second, 0) << "the stopped player was never replaced"
                         << (resumed ? "; something else resumed it meanwhile" : "");
    EXPECT_TRUE(hasEnded(first));
    ::kill(first, SIGKILL);
    ::kill(first, SIGCONT);
}

// A player that dies (a crash, a kill, an audio server gone) is started again for a later sound,
// never sooner than three seconds after the last start, and the game reaps it: ten deaths leave no
// zombie behind. The test reaps nothing itself.
TEST(SoundPlayer, ADeadPlayerIsStartedAgainAtMostEveryThreeSecondsAndReaped) {
    IdlePlayer game;
    QList<pid_t> players{game.waitForPlayer()};
    ASSERT_NE(players[0], 0);
    QList<qint64> starts{startedMs(players[0])};
    for (int death = 1; death <= 10; ++death) {
        SCOPED_TRACE(death);
        const pid_t dead = players.back();
        ::kill(dead, SIGKILL);
        ASSERT_TRUE(waitUntil([&] { return hasEnded(dead); }, 5000));
        // Sounds asked for as often as a round asks: the first that may start a player does.
        pid_t next = 0;
        const bool started = QTest::qWaitFor(
            [&] {
                game.sound->play(QStringLiteral("deal.wav"));
                const QList<pid_t> running = soundPlayersFor(game.folder.path());
                next = running.size() == 1 && running[0] != dead ? running[0] : 0;
                return next != 0;
            },
            20000);
        ASSERT_TRUE(started) << "no player started again";
        players.append(next);
        starts.append(startedMs(next));
    }
    // Three seconds, as the README says: a player that can't reach its server costs the game
    // little. The kernel counts start times in 10 ms ticks.
    for (qsizetype i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 3000 - 10)
            << "player " << i << " started too soon after the one before";
    EXPECT_EQ(zombieChildren(), QList<pid_t>{}) << "dead players left unreaped";
}

// The player holds its socket as standard input, the game's standard output and error, and
// nothing else of the game's: here a file the game left open across programs it starts.
TEST(SoundPlayer, ThePlayerHoldsItsSocketAndTheGamesOutputsAndNothingElseOfTheGames) {
    QTemporaryFile open;
    ASSERT_TRUE(open.open());
    const int inherited = ::open(QFile::encodeName(open.fileName()).constData(), O_RDONLY);
    ASSERT_GE(inherited, 0);
    IdlePlayer game;
    const pid_t player = game.waitForPlayer();
    ASSERT_NE(player, 0);

    // What each descriptor of a process is: a file's path, "socket:[inode]", "pipe:[inode]"...
    const auto descriptors = [](const QString& process) {
        QMap<QString, QByteArray> found;
        const QString folder = QStringLiteral("/proc/%1/fd").arg(process);
        for (const QString& fd : QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            char target[4096];
            const ssize_t length = ::readlink(QFile::encodeName(folder + u'/' + fd).constData(),
                                              target, sizeof target);
            if (length > 0)
                found.insert(fd, QByteArray(target, length));
        }
        return found;
    };
    const QMap<QString, QByteArray> games = descriptors(QStringLiteral("self"));
    const QMap<QString, QByteArray> players = descriptors(QString::number(player));
    ASSERT_TRUE(players.contains(QStringLiteral("0")));
    EXPECT_TRUE(players[QStringLiteral("0")].startsWith("socket:"));
    for (const QString& fd : {QStringLiteral("1"), QStringLiteral("2")})
        EXPECT_EQ(players.value(fd), games.value(fd))
            << "standard output or error " << fd.toStdString();
    for (auto it = players.begin(); it != players.end(); ++it) {
        // The kernel gives every eventfd and the like the same name.
        if (it.key().toInt() <= 2 || it.value().startsWith("anon_inode:"))
            continue;
        EXPECT_FALSE(games.values().contains(it.value()))
            << "the player's descriptor " << it.key().toStdString() << " is the game's "
            << it.value().toStdString();
    }
    ::close(inherited);
}

namespace {

// A copy of the game in a folder of its own: `player` as its sound player (the real one, or
// those bytes; none when null), without the game's own sounds, so that a real player stays,
// idle, and touches no audio server.
void installGame(const QDir& folder, const QByteArray* player = nullptr,
                 QFile::Permissions permissions = {}) {
    const QDir build(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(QFile::copy(build.filePath(QStringLiteral("blackjack")),
                            folder.filePath(QStringLiteral("blackjack"))));
    const QString playerPath = folder.filePath(QStringLiteral("blackjack-sound"));
    if (!player) {
        ASSERT_TRUE(QFile::copy(build.filePath(QStringLiteral("blackjack-sound")), playerPath));
    } else if (!player->isEmpty()) {
        QFile file(playerPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*player);
        file.close();
        file.setPermissions(permissions);
    }
}

} // namespace

// The program without its sound player, or beside a file of that name that is no program: one
// line on standard error names the player and the reason, however often the game tries again,
// and the table plays on.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir away;
        const QDir folder(away.path());
        ASSERT_NO_FATAL_FAILURE(installGame(folder, &c.player, c.permissions));
        const QString playerPath = folder.filePath(QStringLiteral("blackjack-sound"));

        RealGame game;
        const QString failed = game.start(folder.path(), {}, folder.filePath("blackjack"));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        // A round and more, clicked as a player clicks: sounds asked for over more than two
        // restart intervals, so that the player is looked for three times at least.
        QElapsedTimer playing;
        playing.start();
        while (playing.elapsed() < 2 * SoundPlayer::RestartMs + 1500 && game.running()) {
            game.click(RealGame::StartX, RealGame::StartY);
            QThread::msleep(150);
            game.click(RealGame::HitX, RealGame::HitY);
            QThread::msleep(150);
        }
        // Still running: the end saves the cash as ever.
        ASSERT_TRUE(game.running());
        game.process().terminate();
        EXPECT_TRUE(game.process().waitForFinished(10000));
        EXPECT_EQ(game.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.process().exitCode(), 0);
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("BlackJack.cash"))));

        const QByteArray said = game.process().readAllStandardError();
        QStringList lines;
        for (const QString& line : QString::fromLocal8Bit(said).split(u'\n'))
            if (line.startsWith(QStringLiteral("Black Jack:")))
                lines.append(line);
        ASSERT_EQ(lines.size(), 1) << said.toStdString();
        EXPECT_TRUE(lines[0].contains(playerPath)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.reason))) << lines[0].toStdString();
    }
}

// The game, a process of its own, sends the next sound to a player that has just died: the send
// fails, and the game plays on and starts a new player.
TEST(SoundPlayer, TheGamePlaysOnWhenASoundIsSentJustAfterItsPlayerDied) {
    QTemporaryDir install, folder;
    ASSERT_NO_FATAL_FAILURE(installGame(QDir(install.path())));
    RealGame game;
    const QString failed = game.start(folder.path(), {}, install.filePath("blackjack"));
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    QList<pid_t> players;
    ASSERT_TRUE(waitUntil([&] { return (players = soundPlayersFor(folder.path())).size() == 1; }));
    const pid_t first = players[0];
    // Killed once it may be started again at once; the game does not see it die.
    const qint64 started = startedMs(first);
    const auto uptimeMs = [] {
        QFile uptime(QStringLiteral("/proc/uptime"));
        return uptime.open(QIODevice::ReadOnly)
                   ? static_cast<qint64>(uptime.readAll().split(' ')[0].toDouble() * 1000)
                   : 0;
    };
    ASSERT_TRUE(waitUntil([&] { return uptimeMs() - started > SoundPlayer::RestartMs; }, 10000));
    ::kill(first, SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return hasEnded(first); }, 5000));

    game.click(RealGame::StartX, RealGame::StartY); // the shuffle goes to the dead player
    pid_t second = 0;
    EXPECT_TRUE(waitUntil([&] {
        players = soundPlayersFor(folder.path());
        second = players.size() == 1 && players[0] != first ? players[0] : 0;
        return second != 0 || !game.running();
    }));
    EXPECT_TRUE(game.running()) << (game.process().exitStatus() == QProcess::CrashExit
                                        ? "the game was killed by signal "
                                        : "the game ended with status ")
                                << game.process().exitCode();
    EXPECT_NE(second, 0) << "no new player";
}

// A player stopped outright (SIGSTOP) would never see the game's end: whichever way the game
// ends, the player is gone within two seconds.
TEST(SoundPlayer, AStoppedPlayerIsGoneWithinTwoSecondsOfTheGamesEnd) {
    enum class Ending { Terminate, Interrupt, CloseButton, DisplayGone };
    const struct {
        Ending ending;
        const char* what;
    } cases[] = {{Ending::Terminate, "SIGTERM"},
                 {Ending::Interrupt, "SIGINT"},
                 {Ending::CloseButton, "close button"},
                 {Ending::DisplayGone, "display gone"}};
    QTemporaryDir install;
    ASSERT_NO_FATAL_FAILURE(installGame(QDir(install.path())));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        RealGame game;
        const QString failed = game.start(folder.path(), {}, install.filePath("blackjack"));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        QList<pid_t> players;
        ASSERT_TRUE(
            waitUntil([&] { return (players = soundPlayersFor(folder.path())).size() == 1; }));
        const pid_t player = players[0];
        ::kill(player, SIGSTOP);
        ASSERT_TRUE(waitUntil([&] { return processState(player) == 'T'; }, 5000));

        switch (c.ending) {
        case Ending::Terminate:
            ::kill(game.pid(), SIGTERM);
            break;
        case Ending::Interrupt:
            ::kill(game.pid(), SIGINT);
            break;
        case Ending::CloseButton:
            game.close();
            break;
        case Ending::DisplayGone:
            game.endDisplay();
            break;
        }
        EXPECT_TRUE(game.process().waitForFinished(10000));
        EXPECT_TRUE(waitUntil([&] { return hasEnded(player); }, 2000))
            << "the stopped player outlived the game, in state " << processState(player);
        ::kill(player, SIGKILL);
        ::kill(player, SIGCONT);
    }
}
