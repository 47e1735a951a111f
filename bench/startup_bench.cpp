// Times constructing and showing the game's window against a bare Qt window, in one process.
// Prints the median of each and their ratio.

#include "support/doubles/manual_scheduler.h"
#include "support/doubles/recorded_sound.h"
#include "support/doubles/scripted_dialogs.h"
#include "table/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename Make> double timeShow(Make make) {
    QElapsedTimer timer;
    timer.start();
    auto window = make();
    window->show();
    QApplication::processEvents(); // the first paint
    const double ms = timer.nsecsElapsed() / 1e6;
    window->close();
    QApplication::processEvents();
    return ms;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 41;

    QTemporaryDir folder;
    ManualScheduler scheduler;
    ScriptedDialogs dialogs;
    RecordedSound sound;
    MersenneRandom random;
    SystemClock clock;

    std::vector<double> bare, table;
    // One of each first, untimed: fonts and the platform warm up for both alike.
    timeShow([] { return std::make_unique<QWidget>(); });
    timeShow([&] {
        return std::make_unique<Form1>(
            Services{scheduler, dialogs, sound, random, clock, folder.path()});
    });
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(timeShow([] {
            auto w = std::make_unique<QWidget>();
            w->resize(695, 565);
            return w;
        }));
        table.push_back(timeShow([&] {
            return std::make_unique<Form1>(
                Services{scheduler, dialogs, sound, random, clock, folder.path()});
        }));
    }
    const double b = median(bare), t = median(table);
    std::printf("bare window  %.2f ms\nForm1        %.2f ms\nratio        %.2f\n", b, t, t / b);
    return 0;
}
