// The game under a real window manager: a virtual X server and an openbox of the test's own,
// driven from outside as a player would. Openbox gets a plain theme (green title text on black,
// blue buttons) so that a title's text can be told from the rest of its title bar, and no
// animation: a window restored from its minimised state is at once where clicks find it.

#include "support/audio_server.h"
#include "support/sound_players.h"
#include "support/xcb_atom.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include <xcb/xcb.h>

namespace {

const char* const OpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <name>plain</name>
    <titleLayout>NLIMC</titleLayout>
    <font place="ActiveWindow"><name>DejaVu Sans</name><size>10</size><weight>Bold</weight></font>
    <font place="InactiveWindow"><name>DejaVu Sans</name><size>10</size><weight>Bold</weight></font>
    <animateIconify>no</animateIconify>
  </theme>
  <desktops><number>1</number></desktops>
  <applications>
    <!-- A launcher's "start minimised": the game started as -name blackjack-minimised. -->
    <application name="blackjack-minimised"><iconic>yes</iconic></application>
  </applications>
</openbox_config>
)";

const char* const OpenboxTheme = R"(border.width: 1
padding.width: 3
padding.height: 2
window.*.border.color: #808080
window.*.title.bg: flat solid
window.*.title.bg.color: #000000
window.*.label.bg: parentrelative
window.*.label.text.color: #00ff00
window.label.text.justify: center
window.*.button.*.bg: parentrelative
window.*.button.*.image.color: #0000ff
)";

bool waitFor(const std::function<bool()>& condition, int ms = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(50);
    }
    return true;
}

struct Frame {
    int x = 0, y = 0, width = 0, height = 0, titleHeight = 0;
    QPoint client; // the client area's top left corner
};

// A virtual screen with openbox on it; everything started here ends with it.
class Desktop {
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 1024;

    // Starts the server and the window manager; on failure, says why.
    QString start() {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_env.remove(QStringLiteral("XDG_DATA_HOME"));
        m_env.remove(QStringLiteral("XDG_CACHE_HOME"));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The game never reaches, nor starts, an audio server of the machine's; its sound
        // player starts all the same.
        m_env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));

        // Xvfb picks a free display and writes its number to standard output. An X server
        // starts afresh whenever its last client leaves, and drops a client that connects just
        // then: a window manager still starting on a busy machine was lost that way while the
        // checks asked for the work area with one short-lived client after another. The server
        // is told never to start afresh, and the desktop holds a connection of its own.
        auto& server =
            spawn(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(Width).arg(Height),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!waitFor([&] { return server.canReadLine() || server.waitForReadyRead(100); }))
            return QStringLiteral("Xvfb names no display: ") + stateOf(server);
        m_env.insert(QStringLiteral("DISPLAY"),
                     QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed());
        m_connection = xcb_connect(display().toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return QStringLiteral("no connection to Xvfb: ") + stateOf(server);

        const QDir home(m_home.path());
        home.mkpath(QStringLiteral(".themes/plain/openbox-3"));
        write(home.filePath(QStringLiteral(".themes/plain/openbox-3/themerc")), OpenboxTheme);
        write(home.filePath(QStringLiteral("rc.xml")), OpenboxConfig);
        auto& manager = spawn(QStringLiteral("openbox"), {QStringLiteral("--config-file"),
                                                          home.filePath(QStringLiteral("rc.xml"))});
        // Openbox names the work area early in its start, and a window mapped before it manages
        // windows is lost: a probe window is mapped, again each second, until openbox manages it.
        if (!waitFor([&] { return !workArea().isEmpty(); }))
            return QStringLiteral("openbox names no work area: ") + stateOf(manager) +
                   QStringLiteral("; Xvfb ") + stateOf(server);
        if (!waitUntilManaging())
            return QStringLiteral("openbox manages no window: ") + stateOf(manager);
        return {};
    }

    bool waitUntilManaging() const {
        xcb_connection_t* connection = xcb_connect(display().toLatin1().constData(), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        QElapsedTimer sinceMapped;
        const bool managed = waitFor([&] {
            if (!sinceMapped.isValid() || sinceMapped.elapsed() > 1000) {
                xcb_unmap_window(connection, probe);
                xcb_map_window(connection, probe);
                xcb_flush(connection);
                sinceMapped.start();
            }
            return run(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST"})
                .contains(QRegularExpression(QStringLiteral("\\b0x%1\\b").arg(probe, 0, 16)));
        });
        xcb_destroy_window(connection, probe);
        xcb_disconnect(connection);
        return managed;
    }

    // QProcess learns that a process has started or ended only in an event loop or a wait; until
    // then it says "starting", whatever the process has done.
    static QString stateOf(QProcess& process) {
        process.waitForFinished(100);
        if (process.error() == QProcess::FailedToStart)
            return QStringLiteral("did not start: ") + process.errorString();
        if (process.state() != QProcess::NotRunning)
            return QStringLiteral("running");
        return process.exitStatus() == QProcess::CrashExit
                   ? QStringLiteral("killed by signal %1").arg(process.exitCode())
                   : QStringLiteral("ended with status %1").arg(process.exitCode());
    }

    ~Desktop() {
        if (m_connection)
            xcb_disconnect(m_connection);
        // The game first, the window manager next, the server last.
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000)) {
                (*it)->kill();
                (*it)->waitForFinished(3000);
            }
        }
    }

    QProcess& spawn(const QString& program, const QStringList& arguments,
                    const QString& folder = QString()) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_env);
        process->setWorkingDirectory(folder.isEmpty() ? m_home.path() : folder);
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, arguments);
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    QString run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    // The first shown top-level window of that title, 0 when none.
    qulonglong window(const QString& title) const {
        const QString found = run(QStringLiteral("xdotool"),
                                  {"search", "--onlyvisible", "--name", "^" + title + "$"});
        return found.split(u'\n', Qt::SkipEmptyParts).value(0).toULongLong();
    }
    // Whether the window manager has minimised the window (its state Iconic, or hidden).
    bool minimised(qulonglong id) const {
        const QString state =
            run(QStringLiteral("xprop"), {"-id", QString::number(id), "WM_STATE", "_NET_WM_STATE"});
        return state.contains(u"Iconic") || state.contains(u"_NET_WM_STATE_HIDDEN");
    }
    qulonglong activeWindow() const {
        return run(QStringLiteral("xdotool"), {"getactivewindow"}).trimmed().toULongLong();
    }

    // The window with its frame, in screen pixels; empty until the window manager framed it.
    Frame frame(qulonglong id) const {
        const QString extents =
            run(QStringLiteral("xprop"), {"-id", QString::number(id), "_NET_FRAME_EXTENTS"});
        const QStringList e = extents.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
        if (e.size() != 4)
            return {};
        const QString info = run(QStringLiteral("xwininfo"), {"-id", QString::number(id)});
        auto field = [&](const QString& name) {
            const int at = static_cast<int>(info.indexOf(name));
            return info.mid(at + name.size()).section(u'\n', 0, 0).trimmed().toInt();
        };
        const int left = e[0].trimmed().toInt(), right = e[1].trimmed().toInt();
        const int top = e[2].trimmed().toInt(), bottom = e[3].trimmed().toInt();
        const QPoint client(field("Absolute upper-left X:"), field("Absolute upper-left Y:"));
        Frame frame{client.x() - left,
                    client.y() - top,
                    field("Width:") + left + right,
                    field("Height:") + top + bottom,
                    top,
                    client};
        return frame;
    }

    // The part of the screen that windows may cover, as the window manager names it; empty until
    // it does.
    QRect workArea() const {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const auto cookie =
            xcb_get_property(m_connection, false, root, xcbAtom(m_connection, "_NET_WORKAREA"),
                             XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        QRect area;
        if (reply && xcb_get_property_value_length(reply) >= 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            area = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
        }
        std::free(reply);
        return area;
    }

    QImage screenshot() const {
        const QString file = QDir(m_home.path()).filePath(QStringLiteral("screen.png"));
        run(QStringLiteral("import"), {"-window", "root", file});
        return QImage(file);
    }

    // The width of the title's text in the title bar: the span of columns holding its green.
    int titleTextWidth(const QImage& screen, const Frame& f) const {
        int first = -1, last = -1;
        for (int x = f.x; x < f.x + f.width; ++x)
            for (int y = f.y + 1; y < f.y + f.titleHeight - 1; ++y) {
                const QColor c = screen.pixelColor(x, y);
                if (c.green() > 100 && c.red() < 80 && c.blue() < 80) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        return first < 0 ? 0 : last - first + 1;
    }

    QString display() const { return m_env.value(QStringLiteral("DISPLAY")); }

    // Programs started from here on play into that audio server.
    void playInto(const AudioServer& audio) {
        for (const char* name : {"PULSE_SERVER", "PULSE_CLIENTCONFIG"})
            m_env.insert(QString::fromLatin1(name), audio.environment().value(name));
    }

    QProcess& lastStarted() { return *m_processes.back(); }

    // Ends the X server, as a session's end or a crash of the server does.
    void endServer() {
        QProcess& server = *m_processes.front();
        server.terminate();
        server.waitForFinished(10000);
    }

    void key(const QString& name) const { run(QStringLiteral("xdotool"), {"key", name}); }
    void xdotool(const QStringList& arguments) const { run(QStringLiteral("xdotool"), arguments); }
    void click(qulonglong window, int x, int y, int count = 1) const {
        run(QStringLiteral("xdotool"), {"mousemove", "--window", QString::number(window),
                                        QString::number(x), QString::number(y), "click", "--repeat",
                                        QString::number(count), "--delay", "60", "1"});
    }

private:
    static void write(const QString& path, const char* text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    xcb_connection_t* m_connection = nullptr;
};

// The screen's pixels in a small square, read straight from the X server: no program in between
// whose own start would lag behind the screen.
class ScreenProbe {
public:
    explicit ScreenProbe(const QString& display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr)) {}
    ~ScreenProbe() { xcb_disconnect(m_connection); }
    bool connected() const { return !xcb_connection_has_error(m_connection); }

    QByteArray pixels(int x, int y, int size = 4) const {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const auto cookie =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, size, size, ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, nullptr);
        if (!reply)
            return {};
        const QByteArray data(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                              xcb_get_image_data_length(reply));
        std::free(reply);
        return data;
    }

private:
    xcb_connection_t* m_connection;
};

// A desktop's panel: a dock window along the left edge that keeps a strip there and one along
// the bottom for itself, as long as it lives.
class Panel {
public:
    static constexpr int Left = 200;
    static constexpr int Bottom = 100;

    explicit Panel(const QString& display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, Left,
                          Desktop::Height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0,
                          nullptr);
        const xcb_atom_t dock = xcbAtom(m_connection, "_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window,
                            xcbAtom(m_connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &dock);
        // Left, right, top and bottom widths, then where each strip starts and ends along its
        // edge.
        const uint32_t strut[12] = {Left, 0, 0, Bottom, 0, Desktop::Height - 1,
                                    0,    0, 0, 0,      0, Desktop::Width - 1};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window,
                            xcbAtom(m_connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                            12, strut);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
    }
    ~Panel() { xcb_disconnect(m_connection); }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
    bool connected() const { return !xcb_connection_has_error(m_connection); }

    // What is left of the screen beside the panel.
    static QRect workArea() { return {Left, 0, Desktop::Width - Left, Desktop::Height - Bottom}; }

private:
    xcb_connection_t* m_connection;
};

bool toolsPresent() {
    for (const char* tool :
         {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import", "xmessage"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            ADD_FAILURE() << tool << " is missing: run tools/setup.sh --tests";
            return false;
        }
    return true;
}

// Starts the game in that folder and returns its window once the window manager has framed it,
// or 0 when it never showed.
qulonglong startGame(Desktop& desktop, const QString& folder, Frame& frame) {
    desktop.spawn(QStringLiteral(GAME_PROGRAM), {}, folder);
    qulonglong table = 0;
    waitFor([&] {
        table = desktop.window(QStringLiteral("Black Jack"));
        frame = table ? desktop.frame(table) : Frame{};
        return frame.width > 0;
    });
    return frame.width > 0 ? table : 0;
}

TEST(WindowManager, WindowIsCentredWithItsFrameAndBoxesShowTheirWholeTitle) {
    if (!toolsPresent())
        return;
    Desktop desktop;
    const QString notStarted = desktop.start();
    ASSERT_TRUE(notStarted.isEmpty()) << notStarted.toStdString();

    // The same titles drawn where there is room for them; shown first, so that the game's
    // window is the newest and gets the focus.
    qulonglong shark = 0;
    for (int attempt = 0; attempt < 3 && !shark; ++attempt) {
        auto& reference = desktop.spawn(
            QStringLiteral("xmessage"),
            {"-geometry", "+0+0", "-title", "Black Jack - Loan Shark", QString(120, u'x')});
        if (!waitFor(
                [&] {
                    shark = desktop.window(QStringLiteral("Black Jack - Loan Shark"));
                    return shark && desktop.frame(shark).width > 0;
                },
                5000)) {
            shark = 0;
            reference.kill();
        }
    }
    ASSERT_TRUE(shark) << "the window manager frames no window";
    const ScreenProbe probe(desktop.display());
    ASSERT_TRUE(probe.connected());

    QTemporaryDir folder;
    QFile cash(QDir(folder.path()).filePath(QStringLiteral("BlackJack.cash")));
    ASSERT_TRUE(cash.open(QIODevice::WriteOnly));
    cash.write("0\r\n0\r\n"); // a cash of 0, so the loan shark's offer can be opened
    cash.close();
    Frame frame;
    const qulonglong table = startGame(desktop, folder.path(), frame);
    ASSERT_TRUE(table) << "the window never showed";
    ASSERT_GT(frame.titleHeight, 0);
    // Doubled, so that half pixels compare exactly.
    EXPECT_NEAR(2 * frame.x + frame.width, Desktop::Width, 1);
    EXPECT_NEAR(2 * frame.y + frame.height, Desktop::Height, 1);

    struct Step {
        const char* what;
        std::function<void()> open; // nullptr: the box follows the previous one's answer
        qulonglong reference;
    };
    const Step steps[] = {
        {"CHEAT MODE ON", [&] { desktop.click(table, 12, 182, 2); }, table},
        {"CHEATER", [&] { desktop.click(table, 300, 260); }, table},
        {"touch warning",
         [&] {
             // Cheat mode off again: no box, and its mark goes.
             const QPoint mark = frame.client + QPoint(8, 176);
             const QByteArray marked = probe.pixels(mark.x(), mark.y(), 9);
             desktop.click(table, 12, 182, 2);
             EXPECT_TRUE(waitFor([&] { return probe.pixels(mark.x(), mark.y(), 9) != marked; }))
                 << "cheat mode stayed on";
             desktop.click(table, 300, 260);
         },
         table},
        {"loan offer", [&] { desktop.click(table, 660, 334); }, shark},
        {"loan debt", nullptr, table},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.open)
            step.open();
        qulonglong box = 0;
        Frame boxFrame;
        ASSERT_TRUE(waitFor([&] {
            box = desktop.activeWindow();
            boxFrame = box && box != table && box != shark ? desktop.frame(box) : Frame{};
            return boxFrame.width > 0;
        })) << "no box";
        // The title bars are drawn a moment after the frame: wait for the whole title.
        QImage screen;
        int whole = 0;
        waitFor([&] {
            screen = desktop.screenshot();
            whole = desktop.titleTextWidth(screen, desktop.frame(step.reference));
            boxFrame = desktop.frame(box);
            return whole > 20 && desktop.titleTextWidth(screen, boxFrame) == whole;
        });
        ASSERT_GT(whole, 20);
        EXPECT_EQ(desktop.titleTextWidth(screen, boxFrame), whole);
        desktop.key(QStringLiteral("Return"));
        ASSERT_TRUE(waitFor([&] { return desktop.activeWindow() != box; })) << "box stayed";
    }
}

TEST(WindowManager, WindowIsCentredOnTheWorkAreaBesideAPanel) {
    if (!toolsPresent())
        return;
    Desktop desktop;
    const QString notStarted = desktop.start();
    ASSERT_TRUE(notStarted.isEmpty()) << notStarted.toStdString();
    const Panel panel(desktop.display());
    ASSERT_TRUE(panel.connected());
    ASSERT_TRUE(waitFor([&] { return desktop.workArea() == Panel::workArea(); }))
        << "the panel's room was never kept";

    QTemporaryDir folder;
    Frame frame;
    ASSERT_TRUE(startGame(desktop, folder.path(), frame)) << "the window never showed";
    const QRect area = Panel::workArea();
    // Doubled, so that half pixels compare exactly.
    EXPECT_NEAR(2 * frame.x + frame.width, 2 * area.x() + area.width(), 1);
    EXPECT_NEAR(2 * frame.y + frame.height, 2 * area.y() + area.height(), 1);
}

TEST(WindowManager, WindowStaysWhereThePlayerMovedItAcrossMinimiseAndRestore) {
    if (!toolsPresent())
        return;
    Desktop desktop;
    const QString notStarted = desktop.start();
    ASSERT_TRUE(notStarted.isEmpty()) << notStarted.toStdString();
    QTemporaryDir folder;
    Frame centred;
    const qulonglong table = startGame(desktop, folder.path(), centred);
    ASSERT_TRUE(table) << "the window never showed";
    const QString id = QString::number(table);

    desktop.xdotool({"windowmove", id, "40", "30"});
    Frame moved;
    ASSERT_TRUE(waitFor([&] {
        moved = desktop.frame(table);
        return moved.width > 0 && moved.x != centred.x && moved.y != centred.y;
    })) << "the window didn't move";

    desktop.xdotool({"windowminimize", id});
    ASSERT_TRUE(waitFor([&] {
        return desktop.minimised(table) && !desktop.window(QStringLiteral("Black Jack"));
    })) << "the window wasn't minimised";
    desktop.xdotool({"windowactivate", id});
    ASSERT_TRUE(waitFor([&] {
        return !desktop.minimised(table) && desktop.window(QStringLiteral("Black Jack")) == table;
    })) << "the window wasn't restored";

    // The table handles its restore before the click that opens a box: once the box is up, the
    // table has had its chance to move.
    desktop.click(table, 12, 182, 2); // cheat mode: "CHEAT MODE ON"
    Frame restored;
    EXPECT_TRUE(waitFor([&] {
        restored = desktop.frame(table);
        const qulonglong box = desktop.activeWindow();
        return (box && box != table && desktop.frame(box).width > 0) || restored.x != moved.x ||
               restored.y != moved.y;
    })) << "no box";
    EXPECT_EQ(restored.x, moved.x);
    EXPECT_EQ(restored.y, moved.y);
}

// The display going away ends the toolkit's event loop from inside; the cash is saved all the
// same.
TEST(WindowManager, CashIsSavedWhenTheDisplayGoesAway) {
    if (!toolsPresent())
        return;
    Desktop desktop;
    const QString notStarted = desktop.start();
    ASSERT_TRUE(notStarted.isEmpty()) << notStarted.toStdString();
    QTemporaryDir folder;
    QFile cash(QDir(folder.path()).filePath(QStringLiteral("BlackJack.cash")));
    ASSERT_TRUE(cash.open(QIODevice::WriteOnly));
    cash.write("700\n250\n"); // saved with CR LF line ends
    cash.close();
    Frame frame;
    ASSERT_TRUE(startGame(desktop, folder.path(), frame)) << "the window never showed";
    QProcess& game = desktop.lastStarted();

    desktop.endServer();
    ASSERT_TRUE(game.waitForFinished(20000)) << "the game outlived its display";
    ASSERT_TRUE(cash.open(QIODevice::ReadOnly));
    EXPECT_EQ(cash.readAll(), QByteArray("700\r\n250\r\n"));
    EXPECT_TRUE(noSoundPlayerFor(folder.path(), 2000)) << "a sound player outlived the game";
}

// A game that starts minimised (some launchers and session restores start it so) gets no first
// frame until it is restored: its sound player starts a second after the start-up shuffle is
// asked for all the same, and the shuffle is heard while the window is still minimised.
TEST(WindowManager, AGameStartedMinimisedPlaysItsStartUpShuffle) {
    if (!toolsPresent())
        return;
    AudioServer audio;
    QString failed = audio.start();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    failed = audio.startRecording();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    Desktop desktop;
    const QString notStarted = desktop.start();
    ASSERT_TRUE(notStarted.isEmpty()) << notStarted.toStdString();
    desktop.playInto(audio);

    QTemporaryDir folder;
    QProcess& game = desktop.spawn(QStringLiteral(GAME_PROGRAM),
                                   {QStringLiteral("-name"), QStringLiteral("blackjack-minimised")},
                                   folder.path());
    ASSERT_TRUE(game.waitForStarted(10000));
    qulonglong table = 0;
    ASSERT_TRUE(waitFor([&] {
        table =
            desktop
                .run(QStringLiteral("xdotool"), {"search", "--classname", "^blackjack-minimised$"})
                .split(u'\n', Qt::SkipEmptyParts)
                .value(0)
                .toULongLong();
        return table && desktop.minimised(table);
    })) << "the window manager didn't start the game minimised";
    QElapsedTimer sinceMinimised;
    sinceMinimised.start();

    ASSERT_TRUE(waitFor([&] { return !soundPlayersFor(folder.path()).isEmpty(); }))
        << "no sound player started while the window was minimised";
    // Counted from the window being there, as the game's own start is slow on a busy machine; a
    // second after the shuffle was asked for, with room for a busy machine's late timer.
    EXPECT_LT(sinceMinimised.elapsed(), 2000) << "the sound player started late";

    EXPECT_TRUE(waitFor([&] {
        const std::vector<float> heard = audio.recordedSoFar();
        return std::any_of(heard.begin(), heard.end(), [](float s) { return std::abs(s) > 0.05f; });
    })) << "the start-up shuffle was never heard";
    EXPECT_TRUE(desktop.minimised(table)) << "the window came up by itself";
}

} // namespace
