/*
 * Finds a sound file by its bare name in two folders, reads it with a size cap, and parses its
 * RIFF/WAVE bytes into a Wave. The player calls these in order: locateSound gives a path,
 * readSoundFile gives that file's bytes, and readWave checks the format and cuts out the samples.
 * Every step works on raw bytes with plain system calls, so folder and file names are never turned
 * into text.
 */
#include "player/sound_file.h"

#include "toolkit/program_folder.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// There is no bounds check here: each caller first makes sure the bytes exist, through the chunk
// loop's at + 8 test and the fmt chunk's size checks.
quint16 le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

std::optional<Wave> readWave(const QByteArray& file) {
    // The 12-byte header is "RIFF", then a 32-bit size that is not used, then "WAVE".
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<Wave> wave;
    bool haveFormat = false;
    // Each chunk is an id and a little-endian size in 8 bytes; a "data" chunk met before a usable
    // "fmt " is passed over like an unknown chunk.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = le32(file, at + 4);
        const qsizetype body = at + 8;
        // A format chunk that is too short or runs past the file's end is skipped, not refused.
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
            // The size is clamped to what the file holds, then cut to whole frames. For example,
            // 16-bit stereo has 4-byte frames, so 701 bytes left of a chunk claiming 1000 play as
            // 700.
            qsizetype bytes = std::min(size, file.size() - body);
            bytes -= bytes % frame;
            if (bytes <= 0)
                return std::nullopt;
            wave->samples = file.mid(body, bytes);
            return wave;
        }
        // Chunks are padded to an even length, so a 7-byte chunk is followed 8 bytes on; a size
        // past the file's end stops the walk.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

QByteArray locateSound(const QByteArray& current, const QByteArray& shipped,
                       const QByteArray& fileName) {
    for (const QByteArray* folder : {&current, &shipped}) {
        const QByteArray path = *folder + '/' + fileName;
        struct stat file {};
        if (::stat(path.constData(), &file) == 0 && S_ISREG(file.st_mode))
            return path;
    }
    return {};
}

std::optional<QByteArray> readSoundFile(const QByteArray& path) {
    // Opening without blocking lets a named pipe be refused at once, since fstat then finds it is
    // not a regular file.
    const int file = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat status {};
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size <= MaximumSoundFileBytes) {
        // One byte more than the file's size tells a file that has grown since from one that has
        // not: what is read never passes the limit.
        QByteArray read(status.st_size + 1, Qt::Uninitialized);
        qsizetype got = 0;
        bool failed = false;
        // The loop reads until the buffer is full, the file ends or an error comes; an interrupted
        // read is tried again.
        while (got < read.size()) {
            const ssize_t n = ::read(file, read.data() + got, read.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            failed = n < 0;
            if (n <= 0)
                break;
            got += n;
        }
        // More bytes than fstat reported means the file grew while being read, and it is refused.
        if (!failed && got <= status.st_size) {
            read.truncate(got);
            bytes = std::move(read);
        }
    }
    ::close(file);
    return bytes;
}

QByteArray shippedSoundFolder() {
    return programFolder() + "/sounds";
}
