#include "toolkit/sound.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QtEndian>

namespace {

quint16 le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QString findSound(const QDir& current, const QDir& shipped, const QString& fileName) {
    for (const QDir* folder : {&current, &shipped}) {
        const QFileInfo file(folder->filePath(fileName));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

// Owns the sounds that are playing; lives on the sound thread.
class Player : public QObject {
public:
    void play(const QString& path) {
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
        // One sink per sound: sounds may overlap, and a sink is cheap once the device is open.
        auto* sink = new QAudioSink(format, this);
        auto* buffer = new QBuffer(sink);
        buffer->setData(wave->samples);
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

std::optional<Wave> readWave(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<Wave> wave;
    bool haveFormat = false;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = le32(file, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16 && body + size <= file.size()) {
            quint16 tag = le16(file, body);
            if (tag == 0xFFFE && size >= 26) // extensible: the real tag opens the sub-format
                tag = le16(file, body + 24);
            wave.emplace();
            wave->channels = le16(file, body + 2);
            wave->sampleRate = static_cast<int>(le32(file, body + 4));
            wave->bitsPerSample = le16(file, body + 14);
            wave->floating = tag == 3;
            const bool integer =
                tag == 1 && (wave->bitsPerSample == 8 || wave->bitsPerSample == 16 ||
                             wave->bitsPerSample == 32);
            const bool floating = tag == 3 && wave->bitsPerSample == 32;
            if ((!integer && !floating) || wave->channels < 1 || wave->sampleRate < 1)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            // A file cut short plays what it holds, in whole frames.
            const int frame = wave->channels * wave->bitsPerSample / 8;
            qsizetype bytes = std::min(size, file.size() - body);
            bytes -= bytes % frame;
            if (bytes <= 0)
                return std::nullopt;
            wave->samples = file.mid(body, bytes);
            return wave;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

QtSound::QtSound(QDir current, QDir shipped)
    : m_current(std::move(current)), m_shipped(std::move(shipped)) {}

QtSound::~QtSound() {
    if (!m_thread)
        return;
    m_player->deleteLater(); // runs on the sound thread as it ends
    m_thread->quit();
    // A stalled audio server can hold the thread for half a minute; the game does not wait
    // for it to close.
    if (!m_thread->wait(1000))
        (void)m_thread.release();
}

QDir QtSound::shippedFolder() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/sounds"));
}

QString QtSound::locate(const QString& fileName) const {
    return findSound(m_current, m_shipped, fileName);
}

void QtSound::play(const QString& fileName) {
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("sound"));
        m_player = new Player;
        m_player->moveToThread(m_thread.get());
        m_thread->start();
    }
    // Even the lookup runs on the sound thread: the caller only posts the name.
    QMetaObject::invokeMethod(
        m_player,
        [player = static_cast<Player*>(m_player), current = m_current, shipped = m_shipped,
         fileName] { player->play(findSound(current, shipped, fileName)); },
        Qt::QueuedConnection);
}
