// The game under a real window manager: a virtual X server and an openbox of the test's own,
// driven from outside as a player would. Openbox gets a plain theme (green title text on black,
// blue buttons) so that a title's text can be told from the rest of its title bar.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

const char* const OpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <name>plain</name>
    <titleLayout>NLIMC</titleLayout>
    <font place="ActiveWindow"><name>DejaVu Sans</name><size>10</size><weight>Bold</weight></font>
    <font place="InactiveWindow"><name>DejaVu Sans</name><size>10</size><weight>Bold</weight></font>
  </theme>
  <desktops><number>1</number></desktops>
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
};

// A virtual screen with openbox on it; everything started here ends with it.
class Desktop {
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 1024;

    bool start() {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_env.remove(QStringLiteral("XDG_DATA_HOME"));
        m_env.remove(QStringLiteral("XDG_CACHE_HOME"));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The game never reaches, nor starts, an audio server of the machine's; its audio
        // libraries load all the same.
        m_env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));

        // Xvfb picks a free display and writes its number to standard output.
        auto& server =
            spawn(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(Width).arg(Height),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!waitFor([&] { return server.canReadLine() || server.waitForReadyRead(100); }))
            return false;
        m_env.insert(QStringLiteral("DISPLAY"),
                     QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed());

        const QDir home(m_home.path());
        home.mkpath(QStringLiteral(".themes/plain/openbox-3"));
        write(home.filePath(QStringLiteral(".themes/plain/openbox-3/themerc")), OpenboxTheme);
        write(home.filePath(QStringLiteral("rc.xml")), OpenboxConfig);
        spawn(QStringLiteral("openbox"),
              {QStringLiteral("--config-file"), home.filePath(QStringLiteral("rc.xml"))});
        // Openbox names the work area once it manages windows; a window mapped before that
        // may be lost.
        return waitFor([&] {
            return run(QStringLiteral("xprop"), {"-root", "_NET_WORKAREA"}).contains(u'=');
        });
    }

    ~Desktop() {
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
        return {field("Absolute upper-left X:") - left, field("Absolute upper-left Y:") - top,
                field("Width:") + left + right, field("Height:") + top + bottom, top};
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

    void key(const QString& name) const { run(QStringLiteral("xdotool"), {"key", name}); }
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

TEST(WindowManager, WindowIsCentredWithItsFrameAndBoxesShowTheirWholeTitle) {
    if (!toolsPresent())
        return;
    Desktop desktop;
    ASSERT_TRUE(desktop.start()) << "no X server or window manager";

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

    QTemporaryDir folder;
    QFile cash(QDir(folder.path()).filePath(QStringLiteral("BlackJack.cash")));
    ASSERT_TRUE(cash.open(QIODevice::WriteOnly));
    cash.write("0\r\n0\r\n"); // a cash of 0, so the loan shark's offer can be opened
    cash.close();
    desktop.spawn(QStringLiteral(GAME_PROGRAM), {}, folder.path());

    qulonglong table = 0;
    Frame frame;
    ASSERT_TRUE(waitFor([&] {
        table = desktop.window(QStringLiteral("Black Jack"));
        frame = table ? desktop.frame(table) : Frame{};
        return frame.width > 0;
    })) << "the window never showed";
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
             desktop.click(table, 12, 182, 2); // cheat mode off again: no box
             QThread::msleep(500);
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
        QThread::msleep(300); // let the title bar be drawn
        const QImage screen = desktop.screenshot();
        const int whole = desktop.titleTextWidth(screen, desktop.frame(step.reference));
        ASSERT_GT(whole, 20);
        EXPECT_EQ(desktop.titleTextWidth(screen, boxFrame), whole);
        desktop.key(QStringLiteral("Return"));
        ASSERT_TRUE(waitFor([&] { return desktop.activeWindow() != box; })) << "box stayed";
    }
}

} // namespace
