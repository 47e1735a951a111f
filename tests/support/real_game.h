#pragma once

// The game as a player runs it: the real program, a process of its own, on a virtual X server of
// the test's own (no window manager), in a folder of the test's, clicked from outside. Its sound
// player takes the audio server named in the environment the game is started with (PULSE_SERVER
// and PULSE_CLIENTCONFIG, as AudioServer::environment() gives them).

#include "support/xcb_atom.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <xcb/xcb.h>

// Waits until `ready` holds; false when it still does not after `ms`.
template <typename Ready> bool waitUntil(Ready ready, int ms = 20000) {
    QElapsedTimer waited;
    waited.start();
    while (!ready()) {
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A virtual X server of the test's own, without a window manager.
class VirtualDisplay {
public:
    ~VirtualDisplay() {
        if (m_connection)
            xcb_disconnect(m_connection);
        end();
    }

    // Starts the server; on failure, says why.
    QString start() {
        // Xvfb picks a free display and writes its number to standard output.
        m_server.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(10000))
            return QStringLiteral("Xvfb does not start: ") + m_server.errorString();
        if (!waitUntil([&] { return m_server.canReadLine() || m_server.waitForReadyRead(100); }))
            return QStringLiteral("Xvfb names no display");
        m_name = QStringLiteral(":") + QString::fromLatin1(m_server.readLine()).trimmed();
        m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return QStringLiteral("no connection to Xvfb");
        return {};
    }

    QString name() const { return m_name; }

    // The server goes, as when the player's session on it is over.
    void end() {
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    // The shown window of the process, 0 while there is none.
    quint32 windowOf(qint64 pid) const {
        return xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)})
            .split(u'\n', Qt::SkipEmptyParts)
            .value(0)
            .toUInt();
    }

    void click(quint32 window, int x, int y) const {
        xdotool({"mousemove", "--window", QString::number(window), QString::number(x),
                 QString::number(y), "click", "1"});
    }

    // Asks the window to close, as a window manager does when the player presses its close
    // button.
    void close(quint32 window) const {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = xcbAtom(m_connection, "WM_PROTOCOLS");
        message.data.data32[0] = xcbAtom(m_connection, "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, false, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

private:
    QString xdotool(const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_name);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xdotool"), arguments);
        process.waitForFinished(10000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    QProcess m_server;
    QString m_name;
    xcb_connection_t* m_connection = nullptr;
};

class RealGame {
public:
    // The button centres, in the window's pixels.
    static constexpr int StartX = 468, StartY = 224;
    static constexpr int HitX = 468, HitY = 284;

    ~RealGame() {
        if (m_game.state() != QProcess::NotRunning) {
            m_game.kill();
            m_game.waitForFinished(5000);
        }
    }

    // Starts the X server, then `program` (the game beside the test by default) in `folder`, with
    // `environment` added to the test's own, and waits for its window. On failure, says why.
    QString start(const QString& folder, const QProcessEnvironment& environment = {},
                  QString program = {}) {
        if (const QString failed = m_display.start(); !failed.isEmpty())
            return failed;

        if (program.isEmpty())
            program = QCoreApplication::applicationDirPath() + QStringLiteral("/blackjack");
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        all.insert(environment);
        all.insert(QStringLiteral("DISPLAY"), m_display.name());
        all.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!all.contains(QStringLiteral("PULSE_SERVER")))
            all.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
        m_game.setProcessEnvironment(all);
        m_game.setWorkingDirectory(folder);
        // QProcess ignores SIGPIPE in the test, and an ignored signal stays ignored across exec: a
        // desktop's launcher hands the game the default.
        m_game.setChildProcessModifier([] { ::signal(SIGPIPE, SIG_DFL); });
        m_game.start(program, {});
        if (!m_game.waitForStarted(10000))
            return QStringLiteral("the game does not start: ") + m_game.errorString();
        if (!waitUntil([&] { return (m_window = m_display.windowOf(m_game.processId())) != 0; }))
            return QStringLiteral("the game shows no window");
        return {};
    }

    QProcess& process() { return m_game; }
    pid_t pid() const { return static_cast<pid_t>(m_game.processId()); }
    // Also between event loop runs, which is when QProcess learns of the end.
    bool running() { return m_game.state() == QProcess::Running && !m_game.waitForFinished(0); }

    void click(int x, int y) const { m_display.click(m_window, x, y); }

    // Asks the window to close, as a window manager does at its close button.
    void close() const { m_display.close(m_window); }

    // The X server goes, as when the player's session on it is over.
    void endDisplay() { m_display.end(); }

private:
    VirtualDisplay m_display;
    QProcess m_game;
    quint32 m_window = 0;
};
