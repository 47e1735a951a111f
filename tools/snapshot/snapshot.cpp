// Renders the window in a few fixed scenes (the idle table, played rounds with a stacked deck) to
// PNG files, and logs every box and sound of them, so that two builds can be compared pixel for
// pixel and line for line.
//
//   snapshot DIR    writes DIR/<scene>.png and DIR/log.txt

#include "table/form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <vector>

namespace {

QTextStream* logStream = nullptr;

void logLine(const QString& line) {
    *logStream << line << '\n';
}

// Time moves only when told to, so every scene is the same on every run.
class StepScheduler : public Scheduler {
public:
    int schedule(int ms, Callback callback) override {
        m_queue[{m_now + ms, m_nextId}] = std::move(callback);
        return m_nextId++;
    }
    void cancel(int id) override {
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
            if (it->first.second == id) {
                m_queue.erase(it);
                return;
            }
    }
    // Boxes are answered at once here, so no time passes while one is open.
    void pause() override {}
    void resume() override {}

    void runToIdle() {
        for (int steps = 0; !m_queue.empty() && steps < 1000; ++steps) {
            auto first = m_queue.begin();
            m_now = first->first.first;
            Callback callback = std::move(first->second);
            m_queue.erase(first);
            callback();
        }
    }

private:
    std::map<std::pair<long long, int>, Callback> m_queue;
    long long m_now = 0;
    int m_nextId = 1;
};

class LoggedDialogs : public Dialogs {
public:
    bool show(const MessageBox& box) override {
        QString text = box.text;
        text.replace(u'\r', QStringLiteral("\\r"));
        logLine(QStringLiteral("box [%1] icon %2 buttons %3: %4")
                    .arg(box.title)
                    .arg(int(box.icon))
                    .arg(int(box.buttons))
                    .arg(text));
        return false; // No to every question
    }
};

class LoggedSound : public Sound {
public:
    void play(const QString& fileName) override { logLine(QStringLiteral("sound ") + fileName); }
};

// Deals the cards given by image index first, then the rest in reference order.
class StackedRandom : public Random {
public:
    void stack(const std::vector<int>& cards) {
        m_values.clear();
        m_next = 0;
        std::vector<bool> used(52, false);
        for (int card : cards) {
            used[card] = true;
            m_values.push_back((card + 0.5f) / 52.0f);
        }
        for (int card = 0; card < 52; ++card)
            if (!used[card])
                m_values.push_back((card + 0.5f) / 52.0f);
    }
    void reseed(float) override {}
    float next() override { return m_values.at(m_next++ % m_values.size()); }

private:
    std::vector<float> m_values;
    std::size_t m_next = 0;
};

class FixedClock : public Clock {
public:
    double secondsSinceMidnight() override { return 43200.0; }
};

int card(const char* name) {
    const QString n = QString::fromLatin1(name);
    static const QString ranks = QStringLiteral("A23456789TJQK");
    static const QString suits = QStringLiteral("HDCS");
    return 13 * suits.indexOf(n.back()) + ranks.indexOf(n.front());
}

struct Scene {
    QTemporaryDir folder;
    StepScheduler scheduler;
    LoggedDialogs dialogs;
    LoggedSound sound;
    StackedRandom random;
    FixedClock clock;
    std::unique_ptr<Form1> form;

    explicit Scene(const QByteArray& cashFile = QByteArray()) {
        if (!cashFile.isEmpty()) {
            QFile file(QDir(folder.path()).filePath(QStringLiteral("BlackJack.cash")));
            file.open(QIODevice::WriteOnly);
            file.write(cashFile);
        }
        form = std::make_unique<Form1>(
            Services{scheduler, dialogs, sound, random, clock, folder.path()});
        form->show();
        QApplication::processEvents();
    }
    ~Scene() {
        form->hide(); // no save into the temporary folder's log
    }
    void deal(const std::vector<const char*>& cards) {
        std::vector<int> indices;
        for (const char* name : cards)
            indices.push_back(card(name));
        random.stack(indices);
        form->Command3_Click();
        scheduler.runToIdle();
    }
    void save(const QString& folderPath, const QString& name) {
        QApplication::processEvents();
        logLine(QStringLiteral("--- snapshot ") + name);
        form->grab().save(QDir(folderPath).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: snapshot DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QFile logFile(QDir(out).filePath(QStringLiteral("log.txt")));
    logFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream log(&logFile);
    logStream = &log;

    {
        logLine(QStringLiteral("=== idle"));
        Scene scene;
        scene.save(out, QStringLiteral("idle"));
    }
    {
        // English: the rules box, a cheat peek, then a won round that climbs the ladder.
        logLine(QStringLiteral("=== round"));
        Scene scene("2490\r\n0\r\n");
        scene.form->Label11_Click();
        scene.form->Picture1_Click(11);
        scene.form->Label16_DblClick();
        scene.form->Picture1_Click(11);
        scene.form->Label16_DblClick();
        scene.deal({"TH", "4S", "9C", "5D", "6H", "3C"});
        scene.form->Command1_Click(); // 20
        scene.form->Command2_Click();
        scene.scheduler.runToIdle();
        scene.save(out, QStringLiteral("round"));
    }
    {
        // Danish, another back, a loss that empties the cash, then a natural at a bet of 0.
        logLine(QStringLiteral("=== danish"));
        Scene scene("20\r\n0\r\n");
        scene.form->Picture4_Click(1);
        scene.form->Label11_Click();
        scene.form->Picture4_Click(2);
        scene.form->Picture1_Click(7);
        scene.form->Picture1_Click(2);
        scene.deal({"KS", "9H", "TD", "7C"});
        scene.form->Command2_Click();
        scene.scheduler.runToIdle();
        scene.save(out, QStringLiteral("danish"));
        scene.deal({"KS", "9H", "TD", "7C"});
        scene.form->Command2_Click();
        scene.scheduler.runToIdle();
        scene.save(out, QStringLiteral("broke"));
        scene.deal({"8H", "9S", "AC", "KD"});
        scene.scheduler.runToIdle();
        scene.save(out, QStringLiteral("natural"));
    }
    {
        // A tie, and the top limit restored at start-up.
        logLine(QStringLiteral("=== rich"));
        Scene scene("60000\r\n1000\r\n");
        scene.save(out, QStringLiteral("rich"));
        scene.deal({"TH", "7S", "9C", "8D"});
        scene.form->Command2_Click();
        scene.scheduler.runToIdle();
        scene.save(out, QStringLiteral("tie"));
    }
    log.flush();
    return 0;
}
