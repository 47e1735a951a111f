// The audio libraries stay out of the program until the window is up and a sound is due, then
// load from the sound module beside the program, on the sound thread.

#include "toolkit/sound.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <link.h>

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

// A tenth of a second of silence, 16-bit PCM mono.
void writeSilence(const QString& path) {
    const quint32 rate = 22050, samples = rate / 10, bytes = samples * 2;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}

} // namespace

TEST(SoundModule, LoadsWithTheFirstSoundAfterTheWindowIsUp) {
    // Never reach, nor start, an audio server of the machine's.
    qputenv("PULSE_SERVER", "unix:/nonexistent");
    QTemporaryDir folder;
    writeSilence(folder.filePath(QStringLiteral("deal.wav")));

    QtSound sound{QDir(folder.path())};
    EXPECT_FALSE(audioLibrariesLoaded());
    // As the game does: the first sound is asked for before the window shows.
    sound.play(QStringLiteral("deal.wav"));
    QWidget window;
    window.show();
    EXPECT_FALSE(audioLibrariesLoaded()); // the caller never waits for the audio device

    const QDeadlineTimer deadline(10000);
    while (!audioLibrariesLoaded() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(audioLibrariesLoaded());
}

// The program without its sound module, or beside a file of that name that is no library: one
// line on standard error names the module and the loader's reason, and the table plays on.
TEST(SoundModule, MissingOrUnloadableSaysSoOnceAndTheTablePlaysOn) {
    struct Case {
        const char* what;
        QByteArray module; // empty: none
        const char* reason;
    };
    const Case cases[] = {
        {"missing", {}, "No such file or directory"},
        {"no library", "not a library at all", "file too short"},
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
        if (!c.module.isEmpty()) {
            QFile module(folder.filePath(QStringLiteral("libblackjack_sound.so")));
            ASSERT_TRUE(module.open(QIODevice::WriteOnly));
            module.write(c.module);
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
        EXPECT_TRUE(lines[0].contains(folder.filePath(QStringLiteral("libblackjack_sound.so"))))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.reason))) << lines[0].toStdString();
    }
}
