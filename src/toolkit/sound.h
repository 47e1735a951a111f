#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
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

// The game's end of the sound player, blackjack-sound beside the program (src/player): a process
// of its own that the game starts a frame's time after the window's first frame and hands each
// name through a packet socket. The game never waits on it: a name that finds the socket full is
// dropped, and a player that is slow, hung on its audio server or dead costs the game nothing. A
// socket that stays full for HungMs means a stopped or hung player: it is killed. A dead player
// is started again for a later sound, at most once every RestartMs, so that sound comes back after
// the audio server restarts. Without the program the game is silent, and says so once on standard
// error.
class SoundPlayer : public Sound {
public:
    // The player plays in the game's current folder, and takes the game's own sounds from beside
    // the program; `current` and `shipped` point it elsewhere.
    explicit SoundPlayer(std::optional<QDir> current = std::nullopt,
                         std::optional<QDir> shipped = std::nullopt);
    // Kills the running player; does not wait for it.
    ~SoundPlayer() override;
    void play(const QString& fileName) override;

    // Kills every running player, without waiting: for the game's last moment, whichever way it
    // ends. A player stopped or hung in the audio library would not see the game's end itself.
    static void killAll();

    // The player program beside the game's own, by the bytes of its path.
    static QByteArray program();

    // The least time between two starts of a player.
    static constexpr int RestartMs = 3000;
    // How long a socket may stay full before its player counts as stopped or hung: a player that
    // can play takes each name at once, and one whose audio library has held it this long ends
    // itself (the player's own bound, in src/player/main.cpp).
    static constexpr int HungMs = 2000;

private:
    void startAfterFirstFrame();
    bool start();
    void hand(const QString& fileName);
    void reap();

    QByteArray m_current; // empty: the game's own current folder
    QByteArray m_shipped; // empty: the "sounds" folder beside the program
    std::unique_ptr<QObject> m_afterFirstFrame;
    bool m_ready = false;       // the first frame has had its chance: the player may start
    QStringList m_waiting;      // names asked for before then
    int m_socket = -1;          // the game's end; -1 while no player runs
    pid_t m_player = 0;         // the running player, or the last one
    std::vector<pid_t> m_ended; // players that died and have not been reaped yet
    QElapsedTimer m_lastStart;
    QElapsedTimer m_fullSince; // running while the socket has been found full
    bool m_toldCannotStart = false;
};
