// blackjack-sound, the sound player: plays the game's sounds in a process of its own, so that
// nothing the audio library or a sound file does can hold up or end the game.
//
//   blackjack-sound CURRENT SHIPPED
//
// Standard input is a packet socket from the game: each packet is a sound's bare name, looked up
// in the folder CURRENT first, then in SHIPPED. The player ends as soon as the game closes its
// end, whatever the audio library is doing at that moment, and also when the audio server fails
// it: the game starts a new player for a later sound, which reaches the server afresh.

#include "player/sound_file.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Plays each sound on a sink of its own, so that sounds may overlap.
class Output : public QObject {
public:
    Output(QDir current, QDir shipped)
        : m_current(std::move(current)), m_shipped(std::move(shipped)) {}

    void play(const QString& fileName) {
        const QString path = locateSound(m_current, m_shipped, fileName);
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const std::optional<Wave> wave = readWave(file.readAll());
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
        auto* buffer = new QBuffer(sink);
        buffer->setData(wave->samples);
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
        }
    }

private:
    // The audio library reaches its server once: after the server has failed or gone, no later
    // sound plays in this process. Ending it lets the game start a player that connects again.
    static void giveUpOnError(const QAudioSink* sink) {
        if (sink->error() == QAudio::OpenError || sink->error() == QAudio::FatalError ||
            sink->error() == QAudio::IOError) {
            std::fflush(nullptr);
            ::_exit(1);
        }
    }

    QDir m_current;
    QDir m_shipped;
};

// Reads the names on a thread of its own, so that the end of the game is seen at once even while
// the audio library holds the main thread (a stalled server holds it for half a minute).
void readNames(Output* output) {
    char packet[4096];
    for (;;) {
        const ssize_t got = ::recv(STDIN_FILENO, packet, sizeof packet, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            ::_exit(0); // the game has ended, or closed its end
        const QString name = QString::fromUtf8(packet, got);
        QMetaObject::invokeMethod(
            output, [output, name] { output->play(name); }, Qt::QueuedConnection);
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: blackjack-sound CURRENT SHIPPED (started by the game)\n");
        return 2;
    }
    Output output{QDir(QFile::decodeName(argv[1])), QDir(QFile::decodeName(argv[2]))};
    std::thread(readNames, &output).detach();
    return QCoreApplication::exec();
}
