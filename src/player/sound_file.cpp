#include "player/sound_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace {

quint16 le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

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
            if ((!integer && !floating) || wave->channels < 1 || wave->channels > MaximumChannels ||
                wave->sampleRate < MinimumSampleRate || wave->sampleRate > MaximumSampleRate)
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

QString locateSound(const QDir& current, const QDir& shipped, const QString& fileName) {
    for (const QDir* folder : {&current, &shipped}) {
        const QFileInfo file(folder->filePath(fileName));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

QDir shippedSoundFolder() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/sounds"));
}
