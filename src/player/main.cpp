// blackjack-sound, the sound player: plays the game's sounds in a process of its own, so that
// nothing the audio library or a sound file does can hold up or end the game.
//
//   blackjack-sound CURRENT [SHIPPED]
//
// Standard input is a packet socket from the game: each packet is a sound's bare name, looked up
// in the folder CURRENT first (the game gives "."; the player starts in the game's folder), then
// in SHIPPED (the game gives the "sounds" folder beside it; by default the one beside this
// program). Names are bytes throughout.
//
// A sound plays on time or not at all: a name that can't be started soon after it arrived is
// dropped, so that after a stall no burst of old sounds follows. The player ends as soon as the
// game closes its end, whatever the audio library is doing at that moment; it also ends when the
// audio server fails it, or when the audio library holds it so long that it has stopped taking
// names: the game starts a new player for a later sound, which reaches the server afresh.

#include "player/sound_file.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A sound that can't start within this of its name's arrival no longer goes with what the table
// shows: it is dropped.
constexpr milliseconds OnTimeMs{200};
// A sound that has not begun this long after its name's arrival was held by a stalled server: it
// is cut. Later than OnTimeMs but sooner than this, its stream was slow to open on a busy
// machine, and it plays.
constexpr milliseconds LateStartMs{1000};
// A main thread that has not taken a waiting name within this is held by the audio library (a
// stalled or lost server); the player ends, and the game starts a fresh one. The game gives a
// player whose socket stays full as long (SoundPlayer::HungMs) up as stopped or hung.
constexpr milliseconds HungMs{2000};
// The same while the player first reaches its server, which a busy machine makes slow.
constexpr milliseconds ConnectingMs{5000};
// The most names kept waiting: the table never asks for this many within OnTimeMs.
constexpr std::size_t MaximumWaiting = 8;
// The most sounds playing at once (the table overlaps three at most): with MaximumSoundFileBytes
// this bounds the player's memory, whatever the start folder holds.
constexpr int MaximumPlaying = 8;

struct Arrival {
    QByteArray name;
    Clock::time_point at;
};

// The names between the thread that reads them and the main thread that plays them.
class Waiting {
public:
    // True when the list was empty: the main thread is to be woken.
    bool put(Arrival arrival) {
        const std::lock_guard lock(m_mutex);
        if (m_names.empty())
            m_since = arrival.at;
        if (m_names.size() == MaximumWaiting)
            m_names.pop_front();
        m_names.push_back(std::move(arrival));
        return m_names.size() == 1;
    }

    std::deque<Arrival> takeAll() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_names, {});
    }

    // Since when names have waited without the main thread taking any, if any wait. Names
    // dropped for newer ones count too.
    std::optional<Clock::time_point> waitingSince() {
        const std::lock_guard lock(m_mutex);
        return m_names.empty() ? std::nullopt : std::optional(m_since);
    }

    // Whether the main thread has reached the audio server and takes names.
    std::atomic<bool> taking = false;

private:
    std::mutex m_mutex;
    std::deque<Arrival> m_names;
    Clock::time_point m_since;
};

// Plays each sound on a sink of its own, so that sounds may overlap.
class Output : public QObject {
public:
    Output(Waiting& waiting, QByteArray current, QByteArray shipped)
        : m_waiting(waiting), m_current(std::move(current)), m_shipped(std::move(shipped)) {}

    // Reaches the audio server before any name is taken. Of what came meanwhile only the newest
    // name may still go with the table: it plays if the server answered soon enough for it to
    // start within LateStartMs (the start-up shuffle comes now, and a busy machine's server is
    // slow to answer; a stalled one answers too late).
    void connectToServer() {
        (void)QMediaDevices::defaultAudioOutput();
        std::deque<Arrival> names = m_waiting.takeAll();
        m_ready = true;
        m_waiting.taking = true;
        if (!names.empty())
            play(names.back().name, names.back().at);
    }

    void takeWaiting() {
        if (!m_ready)
            return;
        for (const Arrival& arrival : m_waiting.takeAll())
            if (Clock::now() - arrival.at <= OnTimeMs)
                play(arrival.name, arrival.at);
    }

private:
    void play(const QByteArray& name, Clock::time_point arrived) {
        if (m_playing >= MaximumPlaying || Clock::now() - arrived > LateStartMs)
            return;
        const QByteArray path = locateSound(m_current, m_shipped, name);
        if (path.isEmpty())
            return;
        const std::optional<QByteArray> file = readSoundFile(path);
        if (!file)
            return;
        std::optional<Wave> wave = readWave(*file);
        if (!wave)
            return;
        QAudioFormat format;
        format.setSampleRate(wave->sampleRate);
        format.setChannelCount(wave->channels);
        format.setSampleFormat(wave->floating              ? QAudioFormat::Float
                               : wave->bitsPerSample == 8  ? QAudioFormat::UInt8
                               : wave->bitsPerSample == 16 ? QAudioFormat::Int16
                                                           : QAudioFormat::Int32);
        auto* sink = new QAudioSink(format, this);
        ++m_playing;
        connect(sink, &QObject::destroyed, this, [this] { --m_playing; });
        auto* buffer = new QBuffer(sink);
        buffer->setData(std::move(wave->samples));
        buffer->open(QIODevice::ReadOnly);
        connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
            if (state == QAudio::StoppedState) {
                giveUpOnError(sink);
                sink->deleteLater();
            } else if (state == QAudio::IdleState) {
                // Every sample has been handed over, but the device may still hold a buffer
                // full: stopping now would cut the end off.
                const int heldMs = static_cast<int>(
                    sink->format().durationForBytes(static_cast<qint32>(sink->bufferSize())) /
                    1000);
                QTimer::singleShot(heldMs + 100, sink, [sink] { sink->stop(); });
            }
        });
        sink->start(buffer);
        if (sink->state() == QAudio::StoppedState) {
            giveUpOnError(sink);
            sink->deleteLater();
        } else if (Clock::now() - arrived > LateStartMs) {
            // The server held the stream's opening: the sound would come late.
            sink->reset();
        } else {
            // A stopped server lets the stream open and plays it when it comes back: a sound
            // that has not begun by then is cut.
            const auto left = std::chrono::ceil<milliseconds>(arrived + LateStartMs - Clock::now());
            QTimer::singleShot(static_cast<int>(left.count()), sink, [sink] {
                if (sink->processedUSecs() == 0)
                    sink->reset();
            });
        }
    }

    // The audio library reaches its server once: after the server has failed or gone, no later
    // sound plays in this process. Ending it lets the game start a player that connects again.
    static void giveUpOnError(const QAudioSink* sink) {
        if (sink->error() == QAudio::OpenError || sink->error() == QAudio::FatalError ||
            sink->error() == QAudio::IOError) {
            std::fflush(nullptr);
            ::_exit(1);
        }
    }

    Waiting& m_waiting;
    QByteArray m_current;
    QByteArray m_shipped;
    bool m_ready = false;
    int m_playing = 0;
};

// Reads the names on a thread of its own, so that the end of the game is seen at once even while
// the audio library holds the main thread (a stalled server holds it for half a minute), and
// ends the player when the main thread has stopped taking them.
[[noreturn]] void readNames(Waiting* waiting, Output* output) {
    for (;;) {
        int timeoutMs = -1;
        if (const std::optional<Clock::time_point> since = waiting->waitingSince()) {
            const auto left = *since + (waiting->taking ? HungMs : ConnectingMs) - Clock::now();
            if (left <= Clock::duration::zero())
                ::_exit(3);
            timeoutMs = static_cast<int>(std::chrono::ceil<milliseconds>(left).count());
        }
        pollfd game{STDIN_FILENO, POLLIN, 0};
        if (::poll(&game, 1, timeoutMs) <= 0)
            continue; // interrupted, or time to look at the waiting names again
        char packet[4096];
        const ssize_t got = ::recv(STDIN_FILENO, packet, sizeof packet, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            ::_exit(0); // the game has ended, or closed its end
        if (waiting->put({QByteArray(packet, got), Clock::now()}))
            QMetaObject::invokeMethod(
                output, [output] { output->takeWaiting(); }, Qt::QueuedConnection);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The game's standard error is the player's: the audio library's complaints about a missing
    // or lost server would come again with every new player. Sounds fail silently.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "blackjack-sound: %s\n", qPrintable(message));
    });
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: blackjack-sound CURRENT [SHIPPED] (started by the game)\n");
        return 2;
    }
    Waiting waiting;
    Output output{waiting, argv[1], argc == 3 ? QByteArray(argv[2]) : shippedSoundFolder()};
    std::thread(readNames, &waiting, &output).detach();
    output.connectToServer();
    return QCoreApplication::exec();
}
