#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

#include <memory>
#include <optional>

class QObject;
class QThread;

// Plays a WAV file given by its bare name. Returns at once; a missing file or a machine without
// audio is simply silent.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const QString& fileName) = 0;
};

// The samples of an uncompressed WAV file and their layout.
struct Wave {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // 8 (unsigned), 16 or 32
    bool floating = false; // 32-bit float rather than integer samples
    QByteArray samples;
};

// Reads 8, 16 or 32-bit integer or 32-bit float PCM; nothing for any other file.
std::optional<Wave> readWave(const QByteArray& file);

// Plays on a thread of its own, started by the first sound, so that neither opening the audio
// device nor a slow or stalled audio server ever holds up the window. The thread loads the sound
// module (sound_output.h) once the window's first frame has had its chance; sounds asked for
// before wait for it. Without the module the game is silent.
class QtSound : public Sound {
public:
    // A bare name is looked up in `current` first, so that a player's own file there wins,
    // then in `shipped`.
    explicit QtSound(QDir current, QDir shipped = shippedFolder());
    ~QtSound() override;
    void play(const QString& fileName) override;

    // Has `hook` run when the process calls exit(), ahead of the audio library's exit handlers:
    // those wait for a sound thread that a stalled audio server holds, or tear the library down
    // under the thread. Registered with on_exit() now, and again once the library has loaded and
    // once it has had its first sound, so it may run more than once. Set it before the first
    // sound.
    using ExitHook = void (*)(int status, void* argument);
    void runAtExit(ExitHook hook);

    // The file that plays for a bare name; empty when neither folder has it.
    QString locate(const QString& fileName) const;
    // The game's own sounds: the "sounds" folder beside the program.
    static QDir shippedFolder();

private:
    QDir m_current;
    QDir m_shipped;
    std::unique_ptr<QThread> m_thread;
    QObject* m_player = nullptr; // lives on m_thread
    std::unique_ptr<QObject> m_afterFirstFrame;
    ExitHook m_exitHook = nullptr;
};
