#include "toolkit/sound.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cerrno>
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

SoundPlayer::SoundPlayer(QDir current, QDir shipped)
    : m_current(std::move(current)), m_shipped(std::move(shipped)) {}

SoundPlayer::~SoundPlayer() {
    if (m_socket >= 0)
        ::close(m_socket);
}

QString SoundPlayer::program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/blackjack-sound");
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
    const QByteArray name = fileName.toUtf8();
    const auto send = [this, &name] {
        return ::send(m_socket, name.constData(), name.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0;
    };
    if (m_socket >= 0) {
        // A player that has fallen behind loses the sound rather than hold up the table.
        if (send() || (errno != EPIPE && errno != ECONNRESET && errno != ENOTCONN))
            return;
        ::close(m_socket);
        m_socket = -1;
        m_ended.push_back(m_player);
    }
    if (m_lastStart.isValid() && !m_lastStart.hasExpired(RestartMs))
        return;
    if (start())
        send();
}

bool SoundPlayer::start() {
    std::erase_if(m_ended, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    m_lastStart.start();

    const QByteArray path = QFile::encodeName(program());
    const QByteArray current = QFile::encodeName(m_current.absolutePath());
    const QByteArray shipped = QFile::encodeName(m_shipped.absolutePath());
    int ends[2];
    int failed = ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0 ? 0 : errno;
    if (!failed) {
        // The player gets its end as standard input, and no other file of the game's.
        posix_spawn_file_actions_t files;
        ::posix_spawn_file_actions_init(&files);
        ::posix_spawn_file_actions_adddup2(&files, ends[1], STDIN_FILENO);
        ::posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
        char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(current.constData()),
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
