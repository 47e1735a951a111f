// The real sound layer without an audio server: reading WAV files, finding them, and never
// holding up the window. Each test runs in a process of its own (ctest), and the sound player
// started for it takes the audio server it names.

#include "player/sound_file.h"
#include "support/form_fixture.h"
#include "support/timed_sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Checks the sound layer against WAV bytes built by hand and against real files. Little-endian
// helpers assemble chunks and a RIFF header so that readWave can be checked one format at a time.
// locateSound and readSoundFile run against temporary folders that hold regular files, sparse
// files, a pipe, a folder and a symlink. A parameterised test then points the audio library at a
// missing or stalled server through environment variables, builds the real SoundPlayer, and times
// the window's first paint and first tick. The helpers keep no state, and each test makes its own
// folders.
QByteArray le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(v), b.data());
    return b;
}
// The cast to quint32 keeps only the low 32 bits, so a negative or too-large value wraps rather
// than failing.
QByteArray le32(qint64 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(v), b.data());
    return b;
}
// A negative declared size means the body's own length; any other value writes a size that can
// disagree with the bytes that follow. An odd body gets one zero pad byte that the size does not
// count. For example, "odd" gives the id, a size of 3, the three bytes and a zero: 12 bytes in
// all.
QByteArray chunk(const QByteArray& id, const QByteArray& body, qint64 declared = -1) {
    QByteArray c = id + le32(declared < 0 ? body.size() : declared) + body;
    return body.size() % 2 ? c + '\0' : c;
}
// Block align is channels times bits over 8, rounded down, and byte rate is the rate times that.
// For 2 channels of 16 bits at 44100 Hz these are 4 and 176400, and a 12-bit mono frame rounds
// down to 1 byte.
QByteArray format(int tag, int channels, int rate, int bits) {
    const int frame = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * frame) +
                             le16(frame) + le16(bits));
}
QByteArray riff(const QByteArray& chunks) {
    // The RIFF size counts the "WAVE" tag as well as every chunk, hence the 4 added to the chunks'
    // length.
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test carries on
    // without the file. The QFile closes the file when it goes out of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ReadWave, TakesUncompressedPcmAndRefusesAnythingElse) {
    // The format chunk has tag 0xFFFE and a 22-byte extension: the 16 and the 4, then a subformat
    // whose first two bytes are the PCM tag 1, with 14 filler bytes after them. The reader must
    // take the base fields from it: one channel, 22050 Hz, 16 bits.
    const QByteArray extensible =
        chunk("fmt ", le16(0xFFFE) + le16(1) + le32(22050) + le32(44100) + le16(2) + le16(16) +
                          le16(22) + le16(16) + le32(4) + le16(1) + QByteArray(14, 'x'));
    // Rate, channels, bits, floating and bytes are compared only for cases that play; cases that
    // are refused leave them at their defaults.
    struct Case {
        const char* name;
        QByteArray file;
        bool plays;
        int rate = 0, channels = 0, bits = 0;
        bool floating = false;
        qsizetype bytes = 0;
    };
    // In the cut-short case the data chunk declares 64 bytes but only 6 follow. A stereo 16-bit
    // frame is 4 bytes, so 4 bytes are kept and the half frame is dropped. The rate edges are
    // exact: 1000 and 384000 play, while 999 and 384001 do not.
    const Case cases[] = {
        {"16-bit mono", riff(format(1, 1, 44100, 16) + chunk("data", "abcd")), true, 44100, 1, 16,
         false, 4},
        {"8-bit stereo", riff(format(1, 2, 8000, 8) + chunk("data", "abcd")), true, 8000, 2, 8,
         false, 4},
        {"32-bit float", riff(format(3, 1, 48000, 32) + chunk("data", "abcdefgh")), true, 48000, 1,
         32, true, 8},
        {"extensible", riff(extensible + chunk("data", "ab")), true, 22050, 1, 16, false, 2},
        {"an odd-sized chunk first",
         riff(chunk("LIST", "odd") + format(1, 1, 44100, 16) + chunk("data", "abcd")), true, 44100,
         1, 16, false, 4},
        {"cut short: whole frames only",
         riff(format(1, 2, 44100, 16) + "data" + le32(64) + "abcdef"), true, 44100, 2, 16, false,
         4},
        {"1000 Hz, the slowest the output takes",
         riff(format(1, 1, 1000, 16) + chunk("data", "abcd")), true, 1000, 1, 16, false, 4},
        {"384000 Hz, the fastest", riff(format(1, 1, 384000, 16) + chunk("data", "abcd")), true,
         384000, 1, 16, false, 4},
        {"8 channels", riff(format(1, 8, 44100, 8) + chunk("data", "abcdefgh")), true, 44100, 8, 8,
         false, 8},
        // Rates the audio library can't take: below 50 Hz it divides by a buffer of no bytes.
        {"8 Hz", riff(format(1, 1, 8, 16) + chunk("data", "abcd")), false},
        {"999 Hz", riff(format(1, 1, 999, 16) + chunk("data", "abcd")), false},
        {"384001 Hz", riff(format(1, 1, 384001, 16) + chunk("data", "abcd")), false},
        {"no rate", riff(format(1, 1, 0, 16) + chunk("data", "abcd")), false},
        {"9 channels", riff(format(1, 9, 44100, 8) + chunk("data", "abcdefghi")), false},
        {"compressed", riff(format(2, 1, 44100, 4) + chunk("data", "abcd")), false},
        {"24-bit", riff(format(1, 1, 44100, 24) + chunk("data", "abcdef")), false},
        {"64-bit float", riff(format(3, 1, 44100, 64) + chunk("data", "abcdefgh")), false},
        {"16-bit float", riff(format(3, 1, 44100, 16) + chunk("data", "abcd")), false},
        {"12-bit", riff(format(1, 1, 44100, 12) + chunk("data", "abcd")), false},
        {"no channels", riff(format(1, 0, 44100, 16) + chunk("data", "abcd")), false},
        {"no data", riff(format(1, 1, 44100, 16)), false},
        {"empty data", riff(format(1, 1, 44100, 16) + chunk("data", "")), false},
        {"not a WAV file", "just some text that is no sound at all", false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Wave> wave = readWave(c.file);
        // ASSERT_EQ ends the whole test at the first case whose acceptance is wrong, and
        // SCOPED_TRACE names that case.
        ASSERT_EQ(wave.has_value(), c.plays);
        if (!wave)
            continue;
        EXPECT_EQ(wave->sampleRate, c.rate);
        EXPECT_EQ(wave->channels, c.channels);
        EXPECT_EQ(wave->bitsPerSample, c.bits);
        EXPECT_EQ(wave->floating, c.floating);
        EXPECT_EQ(wave->samples.size(), c.bytes);
    }
}

TEST(ShippedSounds, AreShort16BitPcmBesideTheProgram) {
    struct Case {
        const char* name;
        int maxMs;
    };
    // Four cards are dealt 500 ms apart: each deal sound must have ended before the next.
    const Case cases[] = {{"deal.wav", 150},
                          {"shuffle1.wav", 1000},
                          {"shuffle2.wav", 1000},
                          {"youwin.wav", 1000},
                          {"youlose.wav", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files are read from shippedSoundFolder, so this test checks the sounds actually
        // installed beside the program.
        QFile file(QFile::decodeName(shippedSoundFolder() + "/" + c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<Wave> wave = readWave(file.readAll());
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->bitsPerSample, 16);
        EXPECT_FALSE(wave->floating);
        // Each 16-bit sample is 2 bytes, so 8820 bytes of mono sound at 44100 Hz come to 8820000 /
        // 88200 = 100 ms. The integer division truncates, so a sound under 1 ms gives 0 and fails
        // the next check.
        const qint64 ms = wave->samples.size() * 1000 / (wave->sampleRate * wave->channels * 2);
        EXPECT_GT(ms, 0);
        EXPECT_LT(ms, c.maxMs);
    }
}

TEST(SoundFiles, AreLookedForInTheCurrentFolderFirstThenAmongTheGamesOwnSounds) {
    struct Case {
        const char* name;
        bool inCurrent, inShipped;
        const char* expected; // "current", "shipped" or "" for none
    };
    const Case cases[] = {
        {"in both", true, true, "current"},
        {"in the current folder only", true, false, "current"},
        {"among the game's own only", false, true, "shipped"},
        {"in neither", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh folders. The file's content is only "x", so locateSound must pick
        // the file by its presence and not by reading it.
        QTemporaryDir current, shipped;
        if (c.inCurrent)
            writeFile(current.filePath("deal.wav"), "x");
        if (c.inShipped)
            writeFile(shipped.filePath("deal.wav"), "x");
        // An empty expected name maps to an empty QString, whose encoded form is the empty result
        // locateSound gives when neither folder holds the file.
        const QString expected = QString(c.expected) == "current"   ? current.filePath("deal.wav")
                                 : QString(c.expected) == "shipped" ? shipped.filePath("deal.wav")
                                                                    : QString();
        EXPECT_EQ(locateSound(QFile::encodeName(current.path()), QFile::encodeName(shipped.path()),
                              "deal.wav"),
                  QFile::encodeName(expected));
    }
}

// A sound file is read only when it is a regular file of at most the limit, and never waits:
// whatever the folder holds, the player reads a few megabytes at most.
TEST(SoundFiles, AreReadOnlyWhenSmallRegularFiles) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // Names are encoded to local 8-bit bytes, the form readSoundFile and the POSIX calls below
    // take.
    const auto path = [&](const char* name) { return QFile::encodeName(dir.filePath(name)); };
    // This content is exactly 22 bytes, the size expected for it and for its link.
    writeFile(dir.filePath("small.wav"), "RIFF and a little more");
    QFile atLimit(dir.filePath("at-limit.wav")), overLimit(dir.filePath("over-limit.wav")),
        huge(dir.filePath("huge.wav"));
    // The sizes are the limit, one byte over it, and 4 GiB, which is one past what an unsigned
    // 32-bit size holds.
    for (auto [file, size] :
         {std::pair{&atLimit, MaximumSoundFileBytes},
          std::pair{&overLimit, MaximumSoundFileBytes + 1}, std::pair{&huge, qint64(4) << 30}}) {
        ASSERT_TRUE(file->open(QIODevice::WriteOnly));
        ASSERT_TRUE(file->resize(size)); // sparse: no room taken
        file->close();
    }
    // The named pipe has no writer, so any open or read that blocked would hang the test.
    ASSERT_EQ(::mkfifo(path("pipe.wav").constData(), 0600), 0);
    dir.mkdir("folder.wav");
    // The link's target is relative, so it resolves next to the link to small.wav. Expecting 22
    // bytes means the link is followed rather than refused.
    ASSERT_EQ(::symlink("small.wav", path("link.wav").constData()), 0);

    struct Case {
        const char* name;
        qint64 bytes; // -1: not read
    };
    const Case cases[] = {
        {"small.wav", 22},  {"at-limit.wav", MaximumSoundFileBytes},
        {"link.wav", 22},   {"over-limit.wav", -1},
        {"huge.wav", -1},   {"pipe.wav", -1}, // nobody writes: reading it would wait for ever
        {"folder.wav", -1}, {"missing.wav", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> read = readSoundFile(path(c.name));
        // A result must exist exactly when the case expects a byte count of zero or more.
        ASSERT_EQ(read.has_value(), c.bytes >= 0);
        if (read) {
            EXPECT_EQ(read->size(), c.bytes);
        }
    }
}

// No audio server at all, or one that takes connections and never answers (a stalled server:
// the audio library waits half a minute for it).
class WithoutAWorkingAudioServer : public ::testing::TestWithParam<bool> {};

TEST_P(WithoutAWorkingAudioServer, NeitherTheFirstPaintNorATickWaits) {
    const bool stalled = GetParam();
    QTemporaryDir folder;
    const QByteArray socketPath = folder.filePath("native").toLocal8Bit();
    // The socket exists in both cases but is bound and listening only when the server is stalled.
    // Connections then wait in the backlog of 16 and are never answered. In the missing case
    // nothing is at the path.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (stalled) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and the path must be strictly shorter than sun_path, so a
        // terminating zero remains after the copy.
        ASSERT_LT(socketPath.size(), qsizetype(sizeof address.sun_path));
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listener, 16), 0);
    }
    // The client config turns off autospawn so the library cannot start a server of its own, and
    // PULSE_SERVER sends it to the socket path.
    writeFile(folder.filePath("client.conf"), "autospawn = no\n");
    qputenv("PULSE_SERVER", "unix:" + socketPath);
    qputenv("PULSE_CLIENTCONFIG", folder.filePath("client.conf").toLocal8Bit());

    // The player is built only after the environment is set. TimedSound wraps it and records each
    // call with the time it took.
    SoundPlayer real{QDir(folder.path())};
    TimedSound sound(real);
    QtScheduler scheduler;
    ScriptedDialogs dialogs;
    QueuedRandom random;
    FixedClock clock;

    // The filter records the elapsed milliseconds of the first paint only, and returns false so
    // the paint still reaches the form.
    struct FirstPaint : QObject {
        qint64 at = -1;
        QElapsedTimer* since = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && at < 0)
                at = since->elapsed();
            return false;
        }
    } firstPaint;
    QElapsedTimer since;
    firstPaint.since = &since;
    // The clock starts before Form1 is built, so the first-paint time includes construction and
    // any sound played during it.
    since.start();

    Form1 form(Services{scheduler, dialogs, sound, random, clock, folder.path()});
    form.installEventFilter(&firstPaint);
    form.show();
    // The wait allows up to 10 s so a hang shows as a failure with a time, but the paint must come
    // within 3 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstPaint.at >= 0; }, 10000));
    EXPECT_LT(firstPaint.at, 3000);

    form.Command3->clickAsPlayer();
    const qint64 pressed = since.elapsed();
    // "Dealing" appears when the 2000 ms stage timer fires after Start. A sound call that blocked
    // would push it past the 2400 ms bound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Label5->caption() == "Dealing"; }, 10000));
    // Not early, and late only as much as a busy machine makes any timer late.
    EXPECT_GE(since.elapsed() - pressed, 1980);
    EXPECT_LE(since.elapsed() - pressed, 2400);

    // Only three calls happen before dealing begins, and each must return within 20 ms whether the
    // server is missing or stalled.
    ASSERT_EQ(sound.calls.size(), 3u); // start-up shuffle, start shuffle, first card
    for (const TimedSound::Call& call : sound.calls)
        EXPECT_LT(call.tookMs, 20) << qPrintable(call.fileName);
    ::close(listener);
}

// The parameter false runs as "Missing" and true as "Stalled".
INSTANTIATE_TEST_SUITE_P(Server, WithoutAWorkingAudioServer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Stalled" : "Missing"; });
