#include "toolkit/sound.h"

#include "toolkit/sound_output.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

quint16 le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QString findSound(const QDir& current, const QDir& shipped, const QString& fileName) {
    for (const QDir* folder : {&current, &shipped}) {
        const QFileInfo file(folder->filePath(fileName));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

// Reads the sounds and hands them to the sound module, which it loads when told to; until then
// it keeps them, in order. Lives on the sound thread.
class Player : public QObject {
public:
    Player(QString module, QtSound::ExitHook exitHook)
        : m_module(std::move(module)), m_exitHook(exitHook) {}

    void play(const QString& path) {
        if (path.isEmpty() || (m_loaded && !m_output))
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        std::optional<Wave> wave = readWave(file.readAll());
        if (!wave)
            return;
        if (m_output)
            hand(*wave);
        else
            m_held.push_back(std::move(*wave));
    }

    void load() {
        if (m_loaded)
            return;
        m_loaded = true;
        // Never unloaded: Qt Multimedia keeps threads and handlers of its own.
        QLibrary module(m_module);
        auto make = reinterpret_cast<MakeSoundOutput*>(module.resolve("makeSoundOutput"));
        if (!make) {
            std::fprintf(stderr, "Black Jack: no sound, the sound module could not be loaded: %s\n",
                         qPrintable(module.errorString()));
            m_held.clear();
            return;
        }
        registerExitHook(); // after the handlers the library registered as it loaded
        m_output.reset(make());
        for (const Wave& wave : std::exchange(m_held, {}))
            hand(wave);
    }

private:
    void hand(const Wave& wave) {
        m_output->play(wave);
        // The first sound reaches the audio server, and the library registers more exit handlers.
        if (!std::exchange(m_handedOne, true))
            registerExitHook();
    }

    // The exit handlers run last registered first: this one runs before the library's so far.
    void registerExitHook() {
        if (m_exitHook)
            on_exit(m_exitHook, nullptr);
    }

    QString m_module;
    QtSound::ExitHook m_exitHook;
    bool m_loaded = false;
    bool m_handedOne = false;
    std::vector<Wave> m_held;
    std::unique_ptr<SoundOutput> m_output;
};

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

std::optional<Wave> readWave(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<Wave> wave;
    bool haveFormat = false;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = le32(file, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16 && body + size <= file.size()) {
            quint16 tag = le16(file, body);
            if (tag == 0xFFFE && size >= 26) // extensible: the real tag opens the sub-format
                tag = le16(file, body + 24);
            wave.emplace();
            wave->channels = le16(file, body + 2);
            wave->sampleRate = static_cast<int>(le32(file, body + 4));
            wave->bitsPerSample = le16(file, body + 14);
            wave->floating = tag == 3;
            const bool integer =
                tag == 1 && (wave->bitsPerSample == 8 || wave->bitsPerSample == 16 ||
                             wave->bitsPerSample == 32);
            const bool floating = tag == 3 && wave->bitsPerSample == 32;
            if ((!integer && !floating) || wave->channels < 1 || wave->sampleRate < 1)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            // A file cut short plays what it holds, in whole frames.
            const int frame = wave->channels * wave->bitsPerSample / 8;
            qsizetype bytes = std::min(size, file.size() - body);
            bytes -= bytes % frame;
            if (bytes <= 0)
                return std::nullopt;
            wave->samples = file.mid(body, bytes);
            return wave;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

QtSound::QtSound(QDir current, QDir shipped)
    : m_current(std::move(current)), m_shipped(std::move(shipped)) {}

QtSound::~QtSound() {
    if (!m_thread)
        return;
    m_afterFirstFrame.reset();
    m_player->deleteLater(); // runs on the sound thread as it ends
    m_thread->quit();
    // A stalled audio server can hold the thread for half a minute: leave it running.
    if (!m_thread->wait(1000))
        (void)m_thread.release();
}

void QtSound::runAtExit(ExitHook hook) {
    m_exitHook = hook;
    on_exit(hook, nullptr);
}

QDir QtSound::shippedFolder() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/sounds"));
}

QString QtSound::locate(const QString& fileName) const {
    return findSound(m_current, m_shipped, fileName);
}

void QtSound::play(const QString& fileName) {
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("sound"));
        auto* player =
            new Player(QCoreApplication::applicationDirPath() + QStringLiteral("/blackjack_sound"),
                       m_exitHook);
        player->moveToThread(m_thread.get());
        m_player = player;
        m_thread->start();
        m_afterFirstFrame = std::make_unique<AfterFirstFrame>([player] {
            QMetaObject::invokeMethod(
                player, [player] { player->load(); }, Qt::QueuedConnection);
        });
    }
    // Even the lookup runs on the sound thread: the caller only posts the name.
    QMetaObject::invokeMethod(
        m_player,
        [player = static_cast<Player*>(m_player), current = m_current, shipped = m_shipped,
         fileName] { player->play(findSound(current, shipped, fileName)); },
        Qt::QueuedConnection);
}
