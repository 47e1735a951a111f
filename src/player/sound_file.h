#pragma once

// Sound files: finding one by its bare name and reading its samples, for the sound player. Folder
// and file names are bytes, as the kernel gives them: never turned into text and back.

#include <QByteArray>

#include <optional>

// The samples of an uncompressed WAV file and their layout.
struct Wave {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // 8 (unsigned), 16 or 32
    bool floating = false; // 32-bit float rather than integer samples
    QByteArray samples;
};

// What the sound output takes: an audio server plays rates from telephone quality up, and mono to
// 7.1. Far slower rates make the audio library's buffers round to nothing.
constexpr int MinimumSampleRate = 1000;
constexpr int MaximumSampleRate = 384000;
constexpr int MaximumChannels = 8;

// The largest sound file that is read. The game's own sounds are under 100 KB and a player's own
// are short too; a bigger file is unplayable, so that no file in the start folder can fill the
// machine's memory.
constexpr qint64 MaximumSoundFileBytes = 4 * 1024 * 1024;

// Reads 8, 16 or 32-bit integer or 32-bit float PCM within the limits above; nothing for any
// other file.
std::optional<Wave> readWave(const QByteArray& file);

// The file that plays for a bare name: from `current` first, so that a player's own file there
// wins, then from `shipped`; empty when neither folder has a file of that name.
QByteArray locateSound(const QByteArray& current, const QByteArray& shipped,
                       const QByteArray& fileName);

// The contents of a regular file of at most MaximumSoundFileBytes, read without reading more;
// nothing for anything else. Never waits for a writer (a named pipe is refused at once).
std::optional<QByteArray> readSoundFile(const QByteArray& path);

// The game's own sounds: the "sounds" folder beside the running program.
QByteArray shippedSoundFolder();
