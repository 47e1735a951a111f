#include "toolkit/sound.h"

#include "toolkit/program_folder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

// Calls `open` once the window's first frame has had its chance on the screen: a frame's time
// after the window painted it and handed it to the display server, at once when no window is
// waiting for one, and after a second at the latest (a window that starts minimised is exposed
// only when restored). Lives on the GUI thread.
class AfterFirstFrame : public QObject {
public:
    explicit AfterFirstFrame(std::function<void()> open) : m_open(std::move(open)) {
        // The first sound is asked for before the window shows: look once the event loop runs.
        QTimer::singleShot(0, this, [this] { watch(); });
        QTimer::singleShot(1000, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window paints and hands the frame to the display server while it handles its first
        // expose. Loading the audio libraries takes the machine's attention for a while, and the
        // server, or a compositor, still has to put the frame on the screen: give them a frame's
        // time at 60 Hz. Waiting longer only makes the start-up sound late.
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            QTimer::singleShot(20, this, [this] { fire(); });
        }
        return false;
    }

private:
    void watch() {
        QWindow* waiting = nullptr;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            for (QWindow* window : QGuiApplication::topLevelWindows())
                if (window->isVisible() && !window->isExposed())
                    waiting = window;
        }
        if (waiting)
            waiting->installEventFilter(this);
        else
            fire();
    }

    void fire() {
        if (m_open)
            std::exchange(m_open, {})();
    }

    std::function<void()> m_open;
};

} // namespace

namespace {
// The players of every SoundPlayer, for killAll().
std::vector<SoundPlayer*> soundPlayers;
} // namespace

SoundPlayer::SoundPlayer(std::optional<QDir> current, std::optional<QDir> shipped) {
    if (current)
        m_current = QFile::encodeName(current->absolutePath());
    if (shipped)
        m_shipped = QFile::encodeName(shipped->absolutePath());
    soundPlayers.push_back(this);
}

SoundPlayer::~SoundPlayer() {
    std::erase(soundPlayers, this);
    if (m_socket >= 0) {
        ::kill(m_player, SIGKILL);
        ::close(m_socket);
    }
}

void SoundPlayer::killAll() {
    for (const SoundPlayer* sound : soundPlayers)
        if (sound->m_socket >= 0)
            ::kill(sound->m_player, SIGKILL);
}

QByteArray SoundPlayer::program() {
    return programFolder() + "/blackjack-sound";
}

void SoundPlayer::play(const QString& fileName) {
    if (m_ready) {
        hand(fileName);
        return;
    }
    m_waiting.append(fileName);
    if (!m_afterFirstFrame)
        startAfterFirstFrame();
}

void SoundPlayer::startAfterFirstFrame() {
    m_afterFirstFrame = std::make_unique<AfterFirstFrame>([this] {
        m_ready = true;
        for (const QString& fileName : std::exchange(m_waiting, {}))
            hand(fileName);
    });
}

void SoundPlayer::hand(const QString& fileName) {
    reap();
    const QByteArray name = fileName.toUtf8();
    const auto send = [this, &name] {
        return ::send(m_socket, name.constData(), name.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0;
    };
    if (m_socket >= 0) {
        if (send()) {
            m_fullSince.invalidate();
            return;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A player that has fallen behind loses the sound rather than hold up the table, but
            // one that has read nothing for this long is stopped or hung for good.
            if (!m_fullSince.isValid())
                m_fullSince.start();
            if (!m_fullSince.hasExpired(HungMs))
                return;
            ::kill(m_player, SIGKILL);
        } else if (errno != EPIPE && errno != ECONNRESET && errno != ENOTCONN) {
            return;
        }
        ::close(m_socket);
        m_socket = -1;
        m_fullSince.invalidate();
        m_ended.push_back(m_player);
        reap();
    }
    if (m_lastStart.isValid() && !m_lastStart.hasExpired(RestartMs))
        return;
    if (start())
        send();
}

void SoundPlayer::reap() {
    std::erase_if(m_ended, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SoundPlayer::start() {
    m_lastStart.start();

    const QByteArray path = program();
    int ends[2];
    int failed = ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0 ? 0 : errno;
    if (!failed) {
        // The player gets its end as standard input, and no other file of the game's. It plays
        // in the game's current folder, named "." so that any folder name works.
        posix_spawn_file_actions_t files;
        ::posix_spawn_file_actions_init(&files);
        ::posix_spawn_file_actions_adddup2(&files, ends[1], STDIN_FILENO);
        ::posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
        if (!m_current.isEmpty())
            ::posix_spawn_file_actions_addchdir_np(&files, m_current.constData());
        char current[] = ".";
        const QByteArray shipped = m_shipped.isEmpty() ? programFolder() + "/sounds" : m_shipped;
        char* argv[] = {const_cast<char*>(path.constData()), current,
                        const_cast<char*>(shipped.constData()), nullptr};
        failed = ::posix_spawn(&m_player, path.constData(), &files, nullptr, argv, environ);
        ::posix_spawn_file_actions_destroy(&files);
        ::close(ends[1]);
        if (failed)
            ::close(ends[0]);
        else
            m_socket = ends[0];
    }
    if (failed && !std::exchange(m_toldCannotStart, true))
        std::fprintf(stderr,
                     "Black Jack: no sound, the sound player could not be started: %s: %s\n",
                     path.constData(), std::strerror(failed));
    return !failed;
}
