#pragma once

// Sound files: finding one by its bare name and reading its samples. The sound player program
// plays them; the game only names them.

#include <QByteArray>
#include <QDir>
#include <QString>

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

// Reads 8, 16 or 32-bit integer or 32-bit float PCM within the limits above; nothing for any
// other file.
std::optional<Wave> readWave(const QByteArray& file);

// The file that plays for a bare name: from `current` first, so that a player's own file there
// wins, then from `shipped`; empty when neither folder has it.
QString locateSound(const QDir& current, const QDir& shipped, const QString& fileName);

// The game's own sounds: the "sounds" folder beside the program.
QDir shippedSoundFolder();
