#pragma once

// A PulseAudio server in a folder of its own, with a null sink, reached only by name: any server
// the machine already runs is left alone, and the server runs as root too.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

class AudioServer {
public:
    static constexpr int RecordRate = 16000;

    AudioServer() {
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            m_env.remove(name);
        const QString runtime = m_dir.filePath("run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env.insert("HOME", m_dir.path());
        m_env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        m_env.insert("XDG_RUNTIME_DIR", runtime);
        m_env.insert("PULSE_RUNTIME_PATH", runtime + "/pulse");
        m_env.insert("PULSE_STATE_PATH", m_dir.filePath("state"));
        m_env.insert("PULSE_CLIENTCONFIG", m_dir.filePath("client.conf"));
        m_env.insert("PULSE_SERVER", "unix:" + m_dir.filePath("native"));
    }

    ~AudioServer() {
        resume();
        for (QProcess* process : {&m_recorder, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(1000);
        }
    }

    // Starts the server and points this process's sound at it. On failure, says why.
    QString start() {
        write("client.conf", "autospawn = no\n");
        write("server.pa", "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                               m_dir.filePath("native").toUtf8() +
                               "\n"
                               "load-module module-null-sink sink_name=table\n"
                               "set-default-sink table\n");
        m_server.setProcessEnvironment(m_env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1",
                                      "--use-pid-file=no", "--realtime=no", "--high-priority=no",
                                      "--log-target=stderr", "-F", m_dir.filePath("server.pa")});
        if (!m_server.waitForStarted(5000))
            return "pulseaudio does not start: " + m_server.errorString();
        if (!waitFor([this] { return ask({"info"}).has_value(); }))
            return "pulseaudio does not answer:\n" + QString::fromUtf8(m_server.readAll());
        use();
        return {};
    }

    // Points this process's sound, and every sound player it starts from now on, at this server.
    void use() const {
        for (const char* name : {"PULSE_SERVER", "PULSE_CLIENTCONFIG"})
            qputenv(name, m_env.value(name).toLocal8Bit());
    }

    // Everything a client needs to reach this server and no other.
    const QProcessEnvironment& environment() const { return m_env; }

    // True once some client plays into the sink.
    bool playing() {
        const std::optional<QByteArray> streams = ask({"list", "short", "sink-inputs"});
        return streams && !streams->trimmed().isEmpty();
    }

    // The server stops answering, as a stopped or starved one does, until resume().
    // True once the server has stopped.
    bool pause() {
        const pid_t server = static_cast<pid_t>(m_server.processId());
        if (server <= 0 || ::kill(server, SIGSTOP) != 0)
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 2000) {
            QFile status(QStringLiteral("/proc/%1/stat").arg(server));
            if (status.open(QIODevice::ReadOnly)) {
                const QByteArray stat = status.readAll();
                if (stat.mid(stat.lastIndexOf(')') + 2, 1) == "T")
                    return true;
            }
            QThread::msleep(5);
        }
        return false;
    }
    void resume() { ::kill(static_cast<pid_t>(m_server.processId()), SIGCONT); }

    // The server dies as a crashed one does, without a word to its clients.
    void kill() {
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    // Brings the server back on the same socket after kill(), with a fresh recording. On failure,
    // says why.
    QString restart() {
        m_recorder.kill();
        m_recorder.waitForFinished(3000);
        const QString failed = start();
        return failed.isEmpty() ? startRecording() : failed;
    }

    // Records the sink's monitor, mono at RecordRate, until takeRecording().
    QString startRecording() {
        m_recorder.setProcessEnvironment(m_env);
        m_recorder.setStandardOutputFile(recording());
        m_recorder.start("parec",
                         {"--device=table.monitor", "--rate=" + QString::number(RecordRate),
                          "--channels=1", "--format=s16le", "--latency-msec=20"});
        if (!m_recorder.waitForStarted(5000))
            return "parec does not start: " + m_recorder.errorString();
        // A fresh null sink holds its first stream for about two seconds before it settles
        // into the recorder's pace: play it a moment of silence until the recording flows.
        write("silence.raw", QByteArray(RecordRate / 10 * 2, '\0'));
        QProcess warmUp;
        warmUp.setProcessEnvironment(m_env);
        warmUp.start("pacat", {"--playback", "--raw", "--rate=" + QString::number(RecordRate),
                               "--channels=1", "--format=s16le", m_dir.filePath("silence.raw")});
        const bool flowing = waitFor([this, &warmUp] {
            return warmUp.state() == QProcess::NotRunning && QFileInfo(recording()).size() > 0;
        });
        if (!flowing)
            return "the recording does not flow: " + QString::fromUtf8(warmUp.readAll());
        return {};
    }

    // What the recorder has written so far, in [-1, 1).
    std::vector<float> recordedSoFar() const {
        QFile file(recording());
        std::vector<float> samples;
        if (!file.open(QIODevice::ReadOnly))
            return samples;
        const QByteArray bytes = file.readAll();
        for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
            samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + at) / 32768.0f);
        return samples;
    }

    std::vector<float> takeRecording() {
        m_recorder.terminate();
        m_recorder.waitForFinished(3000);
        return recordedSoFar();
    }

private:
    QString recording() const { return m_dir.filePath("recording.raw"); }

    void write(const char* name, const QByteArray& text) {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    std::optional<QByteArray> ask(const QStringList& args) {
        QProcess pactl;
        pactl.setProcessEnvironment(m_env);
        pactl.start("pactl", args);
        if (!pactl.waitForFinished(3000) || pactl.exitCode() != 0)
            return std::nullopt;
        return pactl.readAllStandardOutput();
    }

    template <typename Ready> bool waitFor(Ready ready) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            if (ready())
                return true;
            if (m_server.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(50);
        }
        return false;
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_server;
    QProcess m_recorder;
};

// An audio server that takes connections and never answers, as a hung one does: a client's audio
// library waits half a minute for it.
class HungAudioServer {
public:
    HungAudioServer() {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("native")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 16);
        QFile config(m_dir.filePath(QStringLiteral("client.conf")));
        if (config.open(QIODevice::WriteOnly))
            config.write("autospawn = no\n");
        m_env.insert(QStringLiteral("PULSE_SERVER"),
                     QStringLiteral("unix:") + QFile::decodeName(path));
        m_env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), config.fileName());
    }
    ~HungAudioServer() {
        for (int client : m_clients)
            ::close(client);
        ::close(m_listener);
    }

    // Everything a client needs to reach this server and no other.
    const QProcessEnvironment& environment() const { return m_env; }

    // Points this process's sound, and every sound player it starts from now on, at this server.
    void use() const {
        for (const QString& name : m_env.keys())
            qputenv(name.toLatin1().constData(), m_env.value(name).toLocal8Bit());
    }

    // True once a client has connected: it now waits for an answer that never comes.
    bool hasClient() {
        for (int client; (client = ::accept(m_listener, nullptr, nullptr)) >= 0;)
            m_clients.push_back(client);
        return !m_clients.empty();
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    int m_listener = -1;
    std::vector<int> m_clients;
};
