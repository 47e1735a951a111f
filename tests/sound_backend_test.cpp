// The audio libraries stay out of the program until the window is up and a sound is due, then
// load from the sound module beside the program, on the sound thread.

#include "toolkit/sound.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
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
