// The sound module: plays samples through Qt Multimedia (see sound_output.h).

#include "toolkit/sound_output.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QObject>
#include <QTimer>

namespace {

// Owns the sounds that are playing.
class MultimediaOutput : public QObject, public SoundOutput {
public:
    void play(const Wave& wave) override {
        QAudioFormat format;
        format.setSampleRate(wave.sampleRate);
        format.setChannelCount(wave.channels);
        format.setSampleFormat(wave.floating              ? QAudioFormat::Float
                               : wave.bitsPerSample == 8  ? QAudioFormat::UInt8
                               : wave.bitsPerSample == 16 ? QAudioFormat::Int16
                                                          : QAudioFormat::Int32);
        // One sink per sound: sounds may overlap, and a sink is cheap once the device is open.
        auto* sink = new QAudioSink(format, this);
        auto* buffer = new QBuffer(sink);
        buffer->setData(wave.samples);
        buffer->open(QIODevice::ReadOnly);
        connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
            if (state == QAudio::StoppedState) {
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
        if (sink->state() == QAudio::StoppedState)
            sink->deleteLater();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT SoundOutput* makeSoundOutput() {
    return new MultimediaOutput;
}
