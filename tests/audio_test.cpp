// The real sound layer heard on a real audio server: each test starts a PulseAudio server of its
// own with a null sink, records the sink's monitor while the table plays, and takes the
// recording apart into sounds, told apart by their dominant pitch. The sound player takes the
// server it is pointed at when it starts; ctest runs each test in a process of its own.

#include "player/sound_file.h"
#include "support/audio_server.h"
#include "support/form_fixture.h"
#include "support/sound_players.h"
#include "support/timed_sound.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <csignal>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int RecordRate = AudioServer::RecordRate;

// The strongest frequency, from the power spectrum averaged over Hann-windowed frames.
double dominantPitch(const float* samples, std::size_t count, int rate) {
    constexpr std::size_t N = 2048;
    std::vector<double> power(N / 2, 0.0);
    for (std::size_t from = 0; from < count; from += N / 2) {
        std::vector<std::complex<double>> x(N);
        for (std::size_t i = 0; i < N && from + i < count; ++i)
            x[i] = samples[from + i] * 0.5 * (1 - std::cos(2 * M_PI * i / (N - 1)));
        // In-place radix-2 FFT.
        for (std::size_t i = 1, j = 0; i < N; ++i) {
            std::size_t bit = N >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(x[i], x[j]);
        }
        for (std::size_t len = 2; len <= N; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2 * M_PI / len);
            for (std::size_t i = 0; i < N; i += len) {
                std::complex<double> w = 1;
                for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                    const auto a = x[i + k], b = x[i + k + len / 2] * w;
                    x[i + k] = a + b;
                    x[i + k + len / 2] = a - b;
                }
            }
        }
        for (std::size_t k = 0; k < N / 2; ++k)
            power[k] += std::norm(x[k]);
    }
    const std::size_t low = 100 * N / rate; // above any hum
    std::size_t best = low;
    for (std::size_t k = low; k < N / 2; ++k)
        if (power[k] > power[best])
            best = k;
    return static_cast<double>(best) * rate / N;
}

struct Heard {
    QString name;
    qint64 startMs;
};

// The five sounds as the game ships them, by dominant pitch.
std::vector<std::pair<QString, double>> signatures() {
    std::vector<std::pair<QString, double>> found;
    for (const char* name :
         {"deal.wav", "shuffle1.wav", "shuffle2.wav", "youwin.wav", "youlose.wav"}) {
        QFile file(QFile::decodeName(shippedSoundFolder() + "/" + name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const std::optional<Wave> wave = readWave(file.readAll());
        if (!wave || wave->bitsPerSample != 16 || wave->channels != 1)
            continue;
        std::vector<float> samples;
        for (qsizetype at = 0; at + 1 < wave->samples.size(); at += 2)
            samples.push_back(qFromLittleEndian<qint16>(wave->samples.constData() + at) / 32768.0f);
        found.emplace_back(name, dominantPitch(samples.data(), samples.size(), wave->sampleRate));
    }
    return found;
}

// The gap a sound may have inside it: a shuffle is many small clicks.
constexpr std::size_t Bridged = RecordRate * 60 / 1000;

// Where a recording holds sounds: runs of 5 ms frames above a quiet floor, with gaps under
// Bridged joined, leaving out lone clicks of a few samples.
std::vector<std::pair<std::size_t, std::size_t>> soundsIn(const std::vector<float>& samples) {
    constexpr int Frame = RecordRate / 200;
    constexpr float Floor = 0.005f;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t at = 0; at + Frame <= samples.size(); at += Frame) {
        double sum = 0;
        for (std::size_t i = at; i < at + Frame; ++i)
            sum += samples[i] * samples[i];
        if (std::sqrt(sum / Frame) < Floor)
            continue;
        if (!runs.empty() && at - runs.back().second < Bridged)
            runs.back().second = at + Frame;
        else
            runs.emplace_back(at, at + Frame);
    }
    std::erase_if(runs, [](const auto& run) { return run.second - run.first < RecordRate / 100; });
    return runs;
}

// Cuts a recording into sounds, each named after the shipped sound nearest in pitch.
std::vector<Heard> takeApart(const std::vector<float>& samples) {
    const auto known = signatures();
    std::vector<Heard> heard;
    for (const auto& [from, to] : soundsIn(samples)) {
        const double pitch = dominantPitch(samples.data() + from, to - from, RecordRate);
        QString name = QString("unknown sound at %1 Hz").arg(pitch);
        for (const auto& [sound, signature] : known)
            if (std::abs(std::log2(pitch / signature)) < 0.25)
                name = sound;
        heard.push_back({name, static_cast<qint64>(from * 1000 / RecordRate)});
    }
    return heard;
}

// "deal.wav, deal.wav, ...", as gtest prints it.
std::string names(const std::vector<Heard>& heard) {
    QStringList list;
    for (const Heard& h : heard)
        list.append(h.name);
    return list.join(", ").toStdString();
}

// Waits until the recording holds `count` sounds that have ended: each followed by a silence
// longer than a sound's own gaps. A busy machine loads the audio library late, and a sound asked
// for before the last has ended would be heard as one with it. A wait that runs out is left to
// the checks of what was heard.
void waitUntilEnded(const AudioServer& server, std::size_t count) {
    (void)QTest::qWaitFor(
        [&] {
            const std::vector<float> samples = server.recordedSoFar();
            const auto sounds = soundsIn(samples);
            return sounds.size() > count ||
                   (sounds.size() == count &&
                    (count == 0 || samples.size() - sounds.back().second > Bridged));
        },
        30000);
}

// A mono WAV file: 16-bit PCM unless told otherwise (tag 1 PCM, 3 float).
void writeWave(const QString& path, quint32 rate, const QByteArray& samples, quint16 tag = 1,
               quint16 bits = 16) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << tag << quint16(1) << rate << quint32(rate * bits / 8) << quint16(bits / 8)
        << bits;
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), static_cast<int>(samples.size()));
}

// A shipped sound's 16-bit samples and rate.
Wave shippedSound(const char* name) {
    QFile file(QFile::decodeName(shippedSoundFolder() + "/" + name));
    std::optional<Wave> wave;
    if (file.open(QIODevice::ReadOnly))
        wave = readWave(file.readAll());
    return wave.value_or(Wave{});
}

// Waits until the last sound heard is `name`, heard to its end and begun after `afterMs` in the
// recording: for checks in which some sounds are lost on purpose, so that no count of them can be
// waited for.
void waitUntilLastHeard(const AudioServer& server, const QString& name, qint64 afterMs = 0) {
    (void)QTest::qWaitFor(
        [&] {
            const std::vector<float> samples = server.recordedSoFar();
            const auto sounds = soundsIn(samples);
            if (sounds.empty() || samples.size() - sounds.back().second <= Bridged)
                return false;
            const std::vector<Heard> heard = takeApart(samples);
            return !heard.empty() && heard.back().name == name && heard.back().startMs > afterMs;
        },
        30000);
}

// A tick never comes early; on a busy machine (the sanitizer build beside the rest of the suite)
// it may come late. The recorder hears a sound within its own jitter of the call.
constexpr int Early = 20;
constexpr int Late = 400;
constexpr int RecorderJitter = 150;

// The table on real timers and the real sound layer: a won round (a natural), then a lost one
// (the player stands on 12 against 19).
struct RealTable {
    QTemporaryDir folder;
    SoundPlayer real{QDir(folder.path())}; // no sounds in the current folder: the game's own play
    TimedSound sound{real};
    QtScheduler scheduler;
    ScriptedDialogs dialogs;
    QueuedRandom random;
    FixedClock clock;
    Form1 form{Services{scheduler, dialogs, sound, random, clock, folder.path()}};

    // Each round starts once every sound asked for has been heard to its end.
    void playTwoRounds(const AudioServer& server) {
        form.show();
        waitUntilEnded(server, sound.calls.size()); // the start-up shuffle
        ASSERT_NO_FATAL_FAILURE(playWonRound());
        waitUntilEnded(server, sound.calls.size());
        stackDeck(random, {"10C", "9D", "10H", "2C"});
        form.Command3->clickAsPlayer();
        ASSERT_TRUE(QTest::qWaitFor([this] { return form.Command2->isEnabled(); }, 10000));
        form.Command2->clickAsPlayer();
        ASSERT_TRUE(QTest::qWaitFor([this] { return form.Command3->isEnabled(); }, 10000));
        waitUntilEnded(server, sound.calls.size());
    }

    // A natural, to its settlement.
    void playWonRound() {
        stackDeck(random, {"10S", "7D", "AH", "KH"});
        form.Command3->clickAsPlayer();
        ASSERT_TRUE(QTest::qWaitFor([this] { return form.Command3->isEnabled(); }, 10000));
    }

    // The cash file once the window has closed.
    QByteArray closeAndReadCashFile() {
        form.close();
        QFile file(QDir(folder.path()).filePath(QStringLiteral("BlackJack.cash")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Every test records from the start; a server that does not start fails the test.
class RealAudio : public ::testing::Test {
protected:
    void SetUp() override {
        QString failed = server.start();
        if (failed.isEmpty())
            failed = server.startRecording();
        ASSERT_TRUE(failed.isEmpty()) << qPrintable(failed);
    }
    AudioServer server;
};

// The running player for `folder`, once there is exactly one; 0 when none comes within 10 s.
pid_t playerFor(const QString& folder) {
    pid_t player = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QList<pid_t> players = soundPlayersFor(folder);
            player = players.size() == 1 ? players[0] : 0;
            return player != 0;
        },
        10000);
    return player;
}

} // namespace

TEST_F(RealAudio, ARoundIsHeardInOrderAndKeepsItsPace) {
    RealTable table;
    ASSERT_NO_FATAL_FAILURE(table.playTwoRounds(server));
    const std::vector<Heard> heard = takeApart(server.takeRecording());

    const QStringList round{"shuffle2.wav", "deal.wav", "deal.wav",
                            "deal.wav",     "deal.wav", "deal.wav"};
    const QStringList expected = QStringList{"shuffle1.wav"} + round + QStringList{"youwin.wav"} +
                                 round + QStringList{"youlose.wav"};
    ASSERT_EQ(names(heard), expected.join(", ").toStdString());

    // The pace of the table, from the moments the sounds were asked for.
    const auto& calls = table.sound.calls;
    ASSERT_EQ(calls.size(), heard.size());
    struct Gap {
        int from, to, ms;
    };
    const Gap paces[] = {{1, 2, 2000},  {2, 3, 500},   {3, 4, 500},  {4, 5, 500},
                         {5, 6, 500},   {6, 7, 300},   {8, 9, 2000}, {9, 10, 500},
                         {10, 11, 500}, {11, 12, 500}, {13, 14, 300}};
    for (const Gap& g : paces) {
        const auto gap = calls[g.to].atMs - calls[g.from].atMs;
        EXPECT_GE(gap, g.ms - Early) << "from sound " << g.from << " to " << g.to;
        EXPECT_LE(gap, g.ms + Late) << "from sound " << g.from << " to " << g.to;
    }
    for (const TimedSound::Call& call : calls)
        EXPECT_LT(call.tookMs, 20) << qPrintable(call.fileName);

    // Each sound is heard when it was asked for: the recording's gaps follow the calls'. The
    // start-up shuffle waits for the window's first frame, so timing starts at the round's.
    for (std::size_t i = 2; i < heard.size(); ++i)
        EXPECT_NEAR(heard[i].startMs - heard[i - 1].startMs, calls[i].atMs - calls[i - 1].atMs,
                    RecorderJitter)
            << "from " << qPrintable(heard[i - 1].name) << " to " << qPrintable(heard[i].name)
            << ", sound " << i;
}

TEST_F(RealAudio, WithSoundsOffOnlyTheStartUpShuffleIsHeard) {
    RealTable table;
    table.form.Check1->setChecked(false);
    ASSERT_NO_FATAL_FAILURE(table.playTwoRounds(server));
    EXPECT_EQ(names(takeApart(server.takeRecording())), "shuffle1.wav");
}

TEST_F(RealAudio, MissingOrBrokenFilesAreSilentAndShowNothing) {
    QTemporaryDir current, shipped;
    for (const QString& path : {current.filePath("deal.wav"), shipped.filePath("deal.wav"),
                                current.filePath("youwin.wav")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF\x10\0\0\0WAVEnot a sound at all");
    }
    QFile::copy(QFile::decodeName(shippedSoundFolder() + "/shuffle2.wav"),
                shipped.filePath("shuffle2.wav"));
    {
        SoundPlayer sound{QDir(current.path()), QDir(shipped.path())};
        // Broken in both folders; broken in the current one and missing from the game's own;
        // missing from both; then one that plays, so the recording is known to work. Spaced
        // apart, so that a noise made of a broken file would be heard as a sound of its own.
        for (const char* name : {"deal.wav", "youwin.wav", "youlose.wav", "shuffle2.wav"}) {
            sound.play(name);
            QTest::qWait(300);
        }
        waitUntilEnded(server, 1);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }
    EXPECT_EQ(names(takeApart(server.takeRecording())), "shuffle2.wav");
}

// A WAV file the audio library can't take (at 8 Hz it divided by a buffer of no bytes and ended the
// program) is silent like a broken one: the table plays on and saves the cash at its close.
TEST_F(RealAudio, AWaveTheOutputCannotTakeIsSilentAndTheTablePlaysOn) {
    RealTable table;
    for (const char* name : {"deal.wav", "youwin.wav"})
        writeWave(table.folder.filePath(name), 8, QByteArray(2 * 16, '\x40'));
    table.form.show();
    waitUntilEnded(server, 1);
    const pid_t player = playerFor(table.folder.path());
    ASSERT_NE(player, 0);
    ASSERT_NO_FATAL_FAILURE(table.playWonRound());
    waitUntilLastHeard(server, "shuffle2.wav");
    // The output was never handed the files: the player that played the shuffles lives on.
    table.sound.play("shuffle2.wav");
    waitUntilEnded(server, 3);
    EXPECT_EQ(soundPlayersFor(table.folder.path()), QList<pid_t>{player});

    EXPECT_EQ(table.form.Label10->caption(), "1020"); // a natural pays twice the bet of 10
    EXPECT_EQ(table.closeAndReadCashFile(), "1020\r\n0\r\n");
    EXPECT_EQ(names(takeApart(server.takeRecording())), "shuffle1.wav, shuffle2.wav, shuffle2.wav");
}

// A player killed in the player's turn: the next sound starts a new one and is heard, and the
// round plays on to its end.
TEST_F(RealAudio, AKilledPlayerIsStartedAgainForTheNextSound) {
    RealTable table;
    table.form.show();
    waitUntilEnded(server, 1);
    // A round first: the player has run long enough to be started again at once.
    ASSERT_NO_FATAL_FAILURE(table.playWonRound());
    waitUntilEnded(server, table.sound.calls.size());
    stackDeck(table.random, {"10C", "9D", "10H", "2C", "3D"});
    table.form.Command3->clickAsPlayer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.form.Command2->isEnabled(); }, 10000));
    waitUntilEnded(server, table.sound.calls.size());

    const QList<pid_t> players = soundPlayersFor(table.folder.path());
    ASSERT_EQ(players.size(), 1);
    const qint64 killedAt = server.recordedSoFar().size() * 1000 / RecordRate;
    ::kill(players[0], SIGKILL);
    ::waitpid(players[0], nullptr, 0); // all its threads gone, and with them its end of the socket

    table.form.Command1->clickAsPlayer(); // one more card: 15
    waitUntilLastHeard(server, "deal.wav", killedAt);
    table.form.Command2->clickAsPlayer(); // the dealer's 19 wins
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.form.Command3->isEnabled(); }, 10000));
    waitUntilLastHeard(server, "youlose.wav");

    std::vector<Heard> afterKill = takeApart(server.takeRecording());
    std::erase_if(afterKill, [&](const Heard& h) { return h.startMs < killedAt; });
    EXPECT_EQ(names(afterKill), "deal.wav, deal.wav, youlose.wav");
    EXPECT_EQ(table.form.Label10->caption(), "1010");
    EXPECT_EQ(table.closeAndReadCashFile(), "1010\r\n0\r\n");
}

// The audio server dies and comes back ten seconds later, long after the audio library's own
// retry: a later sound is heard again.
TEST_F(RealAudio, SoundComesBackAfterTheAudioServerRestarts) {
    RealTable table;
    table.form.show();
    waitUntilEnded(server, 1);
    server.kill();
    QTest::qWait(10000);
    const QString failed = server.restart();
    ASSERT_TRUE(failed.isEmpty()) << qPrintable(failed);

    ASSERT_NO_FATAL_FAILURE(table.playWonRound());
    waitUntilLastHeard(server, "youwin.wav");
    const std::vector<Heard> heard = takeApart(server.takeRecording());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().name, "youwin.wav") << names(heard);
}

// Two names sent at once (here: while the player is stopped, so that it reads them together) are
// two sounds. The second begins late of its own, so that the two are heard apart.
TEST_F(RealAudio, TwoNamesSentTogetherAreBothHeard) {
    QTemporaryDir folder;
    const Wave win = shippedSound("youwin.wav");
    ASSERT_GT(win.sampleRate, 0);
    writeWave(folder.filePath("youwin.wav"), win.sampleRate,
              QByteArray(win.sampleRate * 2 * 3 / 10, '\0') + win.samples);
    SoundPlayer sound{QDir(folder.path())};
    sound.play("shuffle1.wav");
    waitUntilEnded(server, 1);
    const pid_t player = playerFor(folder.path());
    ASSERT_NE(player, 0);

    ::kill(player, SIGSTOP);
    sound.play("deal.wav");
    sound.play("youwin.wav");
    ::kill(player, SIGCONT);
    waitUntilEnded(server, 3);
    EXPECT_EQ(names(takeApart(server.takeRecording())), "shuffle1.wav, deal.wav, youwin.wav");
}

// Each kind of sample the player takes is heard at its pitch and for its own length: a format
// mistaken for another plays as noise, or faster or slower.
TEST_F(RealAudio, EachSampleFormatIsHeardForItsOwnLength) {
    constexpr int Rate = 22050, Ms = 400;
    constexpr double Pitch = 600;
    struct Case {
        const char* name;
        quint16 tag, bits;
    };
    const Case cases[] = {
        {"8-bit.wav", 1, 8}, {"16-bit.wav", 1, 16}, {"32-bit.wav", 1, 32}, {"float.wav", 3, 32}};
    QTemporaryDir folder;
    for (const Case& c : cases) {
        QByteArray samples;
        for (int i = 0; i < Rate * Ms / 1000; ++i) {
            const double v = 0.5 * std::sin(2 * M_PI * Pitch * i / Rate);
            QByteArray sample(c.bits / 8, '\0');
            if (c.tag == 3)
                qToLittleEndian<float>(static_cast<float>(v), sample.data());
            else if (c.bits == 8)
                sample[0] = static_cast<char>(static_cast<quint8>(std::lround(128 + 127 * v)));
            else if (c.bits == 16)
                qToLittleEndian<qint16>(static_cast<qint16>(std::lround(32767 * v)), sample.data());
            else
                qToLittleEndian<qint32>(static_cast<qint32>(std::lround(2147483647.0 * v)),
                                        sample.data());
            samples += sample;
        }
        writeWave(folder.filePath(c.name), Rate, samples, c.tag, c.bits);
    }
    SoundPlayer sound{QDir(folder.path())};
    std::size_t count = 0;
    for (const Case& c : cases) {
        sound.play(c.name);
        waitUntilEnded(server, ++count);
    }
    const std::vector<float> recording = server.takeRecording();
    const auto heard = soundsIn(recording);
    ASSERT_EQ(heard.size(), std::size(cases));
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto [from, to] = heard[i];
        EXPECT_NEAR(static_cast<double>(to - from) * 1000 / RecordRate, Ms, 40);
        const double pitch = dominantPitch(recording.data() + from, to - from, RecordRate);
        EXPECT_LT(std::abs(std::log2(pitch / Pitch)), 0.1) << pitch << " Hz";
    }
}

// The loudest 5 ms of a recording from `from` to `to`, as a root mean square.
float loudest(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    constexpr std::size_t Frame = RecordRate / 200;
    float loudest = 0;
    for (std::size_t at = from; at + Frame <= to; at += Frame) {
        double sum = 0;
        for (std::size_t i = at; i < at + Frame; ++i)
            sum += samples[i] * samples[i];
        loudest = std::max(loudest, static_cast<float>(std::sqrt(sum / Frame)));
    }
    return loudest;
}

// The audio server stops for five seconds while a card is dealt every 150 ms: once it is
// back, no burst of old sounds (twenty cards at once sound as one, but far louder), and the next
// sound is heard. What else is heard right after is no measure on a busy machine: there the
// sink's monitor gives back pieces of what it played before the stop.
TEST_F(RealAudio, NoBurstOfOldSoundsAfterAStalledServer) {
    constexpr int stallMs = 5000;
    QTemporaryDir folder;
    SoundPlayer sound{QDir(folder.path())};
    sound.play("deal.wav");
    waitUntilEnded(server, 1);
    ASSERT_NE(playerFor(folder.path()), 0);
    const std::vector<float> before = server.recordedSoFar();
    // One card as loud as the file makes it (the recording of a fresh sink's first sound is not).
    const Wave card = shippedSound("deal.wav");
    std::vector<float> cardSamples;
    for (qsizetype at = 0; at + 1 < card.samples.size(); at += 2)
        cardSamples.push_back(qFromLittleEndian<qint16>(card.samples.constData() + at) / 32768.0f);
    const float oneCard = loudest(cardSamples, 0, cardSamples.size());

    const qint64 stoppedAt = before.size() * 1000 / RecordRate;
    QElapsedTimer stopped;
    stopped.start();
    ASSERT_TRUE(server.pause()) << "the audio server did not stop";
    for (int card = 0; card < (stallMs - 400) / 150 + 1; ++card) {
        sound.play("deal.wav");
        QTest::qWait(150);
    }
    QTest::qWait(static_cast<int>(std::max<qint64>(0, stallMs - stopped.elapsed())));
    server.resume();
    // A moment for anything held to come out, then the table's next sound, asked for again
    // until it is heard (a replaced player may wait for its restart).
    QTest::qWait(1000);
    QElapsedTimer asked;
    const bool heard = QTest::qWaitFor(
        [&] {
            if (!asked.isValid() || asked.hasExpired(1000)) {
                sound.play("youwin.wav");
                asked.start();
            }
            const std::vector<Heard> so = takeApart(server.recordedSoFar());
            return !so.empty() && so.back().name == "youwin.wav" && so.back().startMs > stoppedAt;
        },
        30000);
    ASSERT_TRUE(heard);
    waitUntilLastHeard(server, "youwin.wav", stoppedAt);
    const std::vector<float> recording = server.takeRecording();
    std::vector<Heard> after = takeApart(recording);
    std::erase_if(after, [&](const Heard& h) { return h.startMs < stoppedAt; });
    std::erase_if(after, [](const Heard& h) { return h.name == "youwin.wav"; });
    const auto runs = soundsIn(recording);
    for (const auto& [from, to] : runs) {
        const qint64 ms = static_cast<qint64>(from * 1000 / RecordRate);
        const auto it = std::find_if(after.begin(), after.end(),
                                     [&](const Heard& h) { return h.startMs == ms; });
        if (it != after.end()) {
            EXPECT_LT(loudest(recording, from, to), 2 * oneCard) << "a burst at " << ms << " ms";
        }
    }
}

// A player whose main thread the audio library holds (a hung server: half a minute) takes no
// more names: it ends itself, and a later sound is heard from a new player once the server works.
TEST_F(RealAudio, AHungPlayerIsReplacedAndALaterSoundIsHeard) {
    QTemporaryDir folder;
    HungAudioServer hung;
    hung.use();
    SoundPlayer sound{QDir(folder.path())};
    sound.play("deal.wav");
    const pid_t first = playerFor(folder.path());
    ASSERT_NE(first, 0);
    QElapsedTimer since;
    since.start();
    server.use();
    // Sounds as a round asks for them: each may start a player that reaches the working server.
    QElapsedTimer asked;
    const bool heard = QTest::qWaitFor(
        [&] {
            if (!asked.isValid() || asked.hasExpired(500)) {
                sound.play("youwin.wav");
                asked.start();
            }
            const std::vector<Heard> so = takeApart(server.recordedSoFar());
            return !so.empty() && so.back().name == "youwin.wav";
        },
        20000);
    EXPECT_TRUE(heard) << "no sound within 20 s";
    // The player's bound, a restart interval, a start and the sound itself.
    EXPECT_LT(since.elapsed(), 12000);
    EXPECT_TRUE(hasEnded(first));
}

// A 4 GiB WAV file (sparse: it takes no room) with a valid header is silent, and the player
// reads none of it: its peak memory stays where the game's own sounds leave it.
TEST_F(RealAudio, AHugeWaveIsSilentAndThePlayersMemoryStaysBounded) {
    QTemporaryDir folder;
    {
        QFile huge(folder.filePath("deal.wav"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        QDataStream out(&huge);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        out << quint32(0xFFFFFFF0);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << quint32(44100) << quint32(88200)
            << quint16(2) << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(0xFFFFFFC8);
        huge.close();
        ASSERT_TRUE(huge.resize(qint64(4) << 30));
    }
    const auto peakKiB = [](pid_t pid) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ')[0].toLongLong();
        return qint64(-1);
    };
    SoundPlayer sound{QDir(folder.path())};
    sound.play("shuffle1.wav");
    waitUntilEnded(server, 1);
    const pid_t player = playerFor(folder.path());
    ASSERT_NE(player, 0);
    const qint64 normal = peakKiB(player);

    sound.play("deal.wav");
    sound.play("youwin.wav");
    waitUntilLastHeard(server, "youwin.wav");
    const qint64 peak = peakKiB(player);
    std::cout << "player's peak: " << normal << " KiB after the game's own shuffle, " << peak
              << " KiB after a 4 GiB deal.wav" << std::endl;
    EXPECT_EQ(soundPlayersFor(folder.path()), QList<pid_t>{player}) << "the player died";
    // The ceiling: at most one file of the largest size read and copied on top of the normal.
    EXPECT_LT(peak, normal + 2 * MaximumSoundFileBytes / 1024);
    EXPECT_EQ(names(takeApart(server.takeRecording())), "shuffle1.wav, youwin.wav");
}

// Folder names that are not valid text: the game started in a folder named with a Latin-1 byte
// plays the player's own sound there (here the win sound, saved as the start-up shuffle), and the
// game installed in such a folder finds its player and its own sounds.
TEST_F(RealAudio, AnyFolderNameWorks) {
    struct Case {
        const char* what;
        QByteArray start;   // the folder the game starts in
        QByteArray install; // the folder the game is installed in; empty: the build's
        const char* heard;
    };
    const Case cases[] = {
        {"a start folder named caf\\xe9", "caf\xe9", {}, "youwin.wav"},
        {"the game in a folder named app\\xff", "start", "app\xff", "shuffle1.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made by their bytes; the test reaches them through links of plain names.
        QTemporaryDir temporary;
        const QByteArray root = QFile::encodeName(temporary.path()) + '/';
        ASSERT_EQ(::mkdir(root + c.start, 0700), 0);
        ASSERT_EQ(::symlink(c.start.constData(), root + "start-link"), 0);
        const QDir start(temporary.filePath("start-link"));
        QFile::copy(QFile::decodeName(shippedSoundFolder() + "/youwin.wav"),
                    start.filePath("shuffle1.wav"));
        QString program = QCoreApplication::applicationDirPath() + "/blackjack";
        if (!c.install.isEmpty()) {
            ASSERT_EQ(::mkdir(root + c.install, 0700), 0);
            ASSERT_EQ(::symlink(c.install.constData(), root + "install-link"), 0);
            const QDir install(temporary.filePath("install-link"));
            const QDir build(QCoreApplication::applicationDirPath());
            for (const char* file : {"blackjack", "blackjack-sound"})
                ASSERT_TRUE(QFile::copy(build.filePath(file), install.filePath(file)));
            install.mkdir("sounds");
            for (const QString& wav : QDir(build.filePath("sounds")).entryList({"*.wav"}))
                QFile::copy(build.filePath("sounds/" + wav), install.filePath("sounds/" + wav));
            QFile::remove(start.filePath("shuffle1.wav"));
            program = install.filePath("blackjack");
        }

        const std::size_t before = soundsIn(server.recordedSoFar()).size();
        QProcess game;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(server.environment());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        game.setProcessEnvironment(environment);
        game.setWorkingDirectory(start.path());
        game.start(program, {});
        ASSERT_TRUE(game.waitForStarted(10000));
        waitUntilEnded(server, before + 1);
        game.terminate();
        EXPECT_TRUE(game.waitForFinished(10000));
        const std::vector<Heard> heard = takeApart(server.recordedSoFar());
        ASSERT_EQ(heard.size(), before + 1) << game.readAllStandardError().toStdString();
        EXPECT_EQ(heard.back().name.toStdString(), c.heard);
        // QTemporaryDir removes by text, which misses such names: rm goes by bytes.
        QProcess::execute("rm", {"-rf", temporary.path()});
    }
}
