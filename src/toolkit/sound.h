#pragma once

#include "player/sound_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <sys/types.h>
#include <vector>

class QObject;

// Plays a WAV file given by its bare name. Returns at once; a missing file or a machine without
// audio is simply silent.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const QString& fileName) = 0;
};

// The game's end of the sound player, blackjack-sound beside the program (src/player):
// a process of its own that the game starts a frame's time after the window's first frame and
// hands each name through a socket. The game never waits on it: a name that finds the socket
// full is dropped, and a player that is slow, hung on its audio server or dead costs the game
// nothing. A dead player is started again for a later sound, at most once every few seconds, so
// that sound comes back after the audio server restarts. Without the program the game is silent,
// and says so once on standard error.
class SoundPlayer : public Sound {
public:
    explicit SoundPlayer(QDir current, QDir shipped = shippedSoundFolder());
    // Closes the socket, which ends the player; does not wait for it.
    ~SoundPlayer() override;
    void play(const QString& fileName) override;

    // The player program beside the game.
    static QString program();

    // The least time between two starts of a player.
    static constexpr int RestartMs = 3000;

private:
    void startAfterFirstFrame();
    bool start();
    void hand(const QString& fileName);

    QDir m_current;
    QDir m_shipped;
    std::unique_ptr<QObject> m_afterFirstFrame;
    bool m_ready = false;       // the first frame has had its chance: the player may start
    QStringList m_waiting;      // names asked for before then
    int m_socket = -1;          // the game's end; -1 while no player runs
    pid_t m_player = 0;         // the running player, or the last one
    std::vector<pid_t> m_ended; // players that died and have not been reaped yet
    QElapsedTimer m_lastStart;
    bool m_toldCannotStart = false;
};
