// Times cold starts of a program and of one or more yardsticks on the X display in $DISPLAY, in
// turn: from the spawn to the first frame the window shows on the screen. Run it through
// bench/coldstart.sh, which sets up the display, the audio server, the sounds and, if asked, a
// window manager.
//
//   coldstart_bench [-n runs] [-s settle_ms] [-v] PROGRAM YARDSTICK...
//
// A Qt window has no background of its own, so until the program paints, the window shows what
// lies beneath it: the black root, or under openbox the frame, black too. A start counts as
// painted once the window's corners and the middle of its top edge all read back non-black from
// the screen, and is checked to show the same pixels a while later. Each program then runs
// settle_ms more (so the start-up sound is loaded too) before it is asked to quit; its peak
// resident memory comes from wait4(), and that of the processes it started (the game's sound
// player) from /proc just before it is asked to quit.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double ms;
    double cpuMs;      // on-CPU time of the program's threads up to the first frame
    long framePeakKiB; // peak resident size up to the first frame
    long peakKiB;      // peak resident size over the whole run
    long childPeakKiB; // the same of the processes it started (the game's sound player), added up
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "coldstart: %s\n", what.c_str());
    std::exit(1);
}

pid_t windowPid(Display* display, Window window) {
    static const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = pid_t(*reinterpret_cast<const unsigned long*>(data));
    XFree(data);
    return pid;
}

// The window of the process pid in the tree under window (a window manager's frame holds the
// program's window), or None.
Window windowOf(Display* display, Window window, pid_t pid) {
    if (windowPid(display, window) == pid)
        return window;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
        for (unsigned int i = 0; i < count && found == None; ++i)
            found = windowOf(display, children[i], pid);
    XFree(children);
    return found;
}

// Waits for a top-level window of the process pid to be mapped; returns it, or None after
// timeoutMs.
Window waitForMap(Display* display, pid_t pid, double timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                if (const Window window = windowOf(display, event.xmap.window, pid))
                    return window;
        }
        const double left = timeoutMs - msSince(start);
        if (left <= 0)
            return None;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, std::max(1, int(left)));
    }
}

using Probe = std::array<unsigned long, 5>;

// The window's corners and the middle of its top edge as the screen shows them; empty when it
// cannot be read.
std::optional<Probe> probe(Display* display, Window window, int width, int height) {
    const int points[][2] = {
        {3, 3}, {width - 4, 3}, {3, height - 4}, {width - 4, height - 4}, {width / 2, 3}};
    Probe pixels{};
    for (size_t i = 0; i < pixels.size(); ++i) {
        XImage* image =
            XGetImage(display, window, points[i][0], points[i][1], 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return std::nullopt;
        pixels[i] = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
    }
    return pixels;
}

bool painted(const std::optional<Probe>& pixels) {
    return pixels && std::find(pixels->begin(), pixels->end(), 0) == pixels->end();
}

// The time the process's threads have run, ended ones included (a thread that is done before the
// first frame counts too), from the scheduler's own accounts: less disturbed by a busy machine
// than the wall clock.
double cpuMs(pid_t pid) {
    clockid_t clock;
    timespec time{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0)
        return 0;
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

long peakResidentKiB(pid_t pid) {
    long kib = 0;
    if (FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file))
            if (std::sscanf(line, "VmHWM: %ld", &kib) == 1)
                break;
        std::fclose(file);
    }
    return kib;
}

long childrenPeakKiB(pid_t pid) {
    long kib = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* task = readdir(dir)) {
            if (task->d_name[0] == '.')
                continue;
            if (FILE* file = std::fopen((tasks + "/" + task->d_name + "/children").c_str(), "r")) {
                for (int child; std::fscanf(file, "%d", &child) == 1;)
                    kib += peakResidentKiB(child);
                std::fclose(file);
            }
        }
        closedir(dir);
    }
    return kib;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // a window that goes away while it is read back
}

Run startOnce(Display* display, const char* program, int settleMs) {
    // Drain what the previous run left, so its events are not taken for this one's.
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }

    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid;
    const auto start = Clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        fail(std::string("cannot start ") + program);

    const Window window = waitForMap(display, pid, 20000);
    if (window == None)
        fail(std::string(program) + " showed no window");
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    std::optional<Probe> firstFrame;
    while (!painted(firstFrame = probe(display, window, attributes.width, attributes.height))) {
        if (msSince(start) > 20000)
            fail(std::string(program) + " painted nothing");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double ms = msSince(start);
    const double cpu = cpuMs(pid);
    const long framePeak = peakResidentKiB(pid);

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    // What was taken for the first frame must be the program's, not something it covers later.
    if (settleMs > 0 && probe(display, window, attributes.width, attributes.height) != firstFrame)
        fail(std::string(program) + ": the frame timed was not the one it went on to show");
    const long childPeak = childrenPeakKiB(pid);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    for (int waited = 0; wait4(pid, &status, WNOHANG, &usage) == 0; ++waited) {
        if (waited == 300)
            kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Let the server repaint the black root where the window was.
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return {ms, cpu, framePeak, usage.ru_maxrss, childPeak};
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A range that holds the median of the differences with 95% confidence or more, from the sign
// test: it asks nothing of their distribution. Empty below six values.
std::optional<std::pair<double, double>> medianRange(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const int n = int(values.size());
    // The largest k with P(B <= k - 1) <= 2.5% for B binomial(n, 1/2).
    double p = std::pow(0.5, n), below = 0;
    int k = 0;
    while (below + p <= 0.025) {
        below += p;
        p *= double(n - k) / (k + 1);
        ++k;
    }
    if (k == 0)
        return std::nullopt;
    return std::pair{values[k - 1], values[n - k]};
}

const char* const Usage =
    "usage: coldstart_bench [-n runs] [-s settle_ms] [-v] PROGRAM YARDSTICK...";

} // namespace

int main(int argc, char* argv[]) {
    int runs = 25, settleMs = 1000;
    bool verbose = false;
    for (int opt; (opt = getopt(argc, argv, "n:s:v")) != -1;) {
        if (opt == 'n')
            runs = std::max(1, std::atoi(optarg));
        else if (opt == 's')
            settleMs = std::max(0, std::atoi(optarg));
        else if (opt == 'v')
            verbose = true;
        else
            fail(Usage);
    }
    if (argc - optind < 2)
        fail(Usage);
    // The program first, then the yardsticks.
    const std::vector<const char*> programs(argv + optind, argv + argc);
    const int count = int(programs.size());
    auto name = [](int k) {
        return k == 0 ? std::string("program") : "yardstick " + std::to_string(k);
    };

    // A line at a time: the programs write to the same terminal or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // One untimed start of each fills the page cache for all alike.
    for (const char* program : programs)
        startOnce(display, program, 200);

    std::vector<std::vector<Run>> results(count);
    for (int i = 0; i < runs; ++i) {
        // Each round starts one place further on, so that none always follows the same other.
        for (int j = 0; j < count; ++j) {
            const int k = (i + j) % count;
            const Run run = startOnce(display, programs[k], settleMs);
            results[k].push_back(run);
            if (verbose)
                std::printf(
                    "round %3d  %-11s %7.1f ms  %7.1f ms cpu  %7ld KiB  %7ld KiB  %7ld KiB\n",
                    i + 1, name(k).c_str(), run.ms, run.cpuMs, run.framePeakKiB, run.peakKiB,
                    run.childPeakKiB);
        }
    }

    auto medianOf = [&](int k, auto field) {
        std::vector<double> values;
        for (const Run& run : results[k])
            values.push_back(double(run.*field));
        return median(values);
    };
    struct Measure {
        const char* what;
        const char* unit;
        double Run::*ms;
        long Run::*kib;
    };
    const Measure measures[] = {
        {"spawn to first frame", "ms", &Run::ms, nullptr},
        {"CPU time to first frame", "ms", &Run::cpuMs, nullptr},
        {"peak resident to first frame", "MiB", nullptr, &Run::framePeakKiB},
        {"peak resident, whole run", "MiB", nullptr, &Run::peakKiB},
        {"its children's, whole run", "MiB", nullptr, &Run::childPeakKiB},
    };
    auto value = [&](int k, const Measure& m) {
        return m.ms ? medianOf(k, m.ms) : medianOf(k, m.kib) / 1024.0;
    };
    auto header = [&](const std::string& title, int from) {
        std::printf("\n%-34s", title.c_str());
        for (int k = from; k < count; ++k)
            std::printf("%14s", name(k).c_str());
        std::printf("\n");
    };

    for (int k = 0; k < count; ++k)
        std::printf("%-12s %s\n", name(k).c_str(), programs[k]);
    header("medians of " + std::to_string(runs) + " cold starts each", 0);
    for (const Measure& m : measures) {
        std::printf("%-30s%-4s", m.what, m.unit);
        for (int k = 0; k < count; ++k)
            std::printf("%14.1f", value(k, m));
        std::printf("\n");
    }
    header("ratio, program to yardstick", 1);
    for (const Measure& m : measures) {
        std::printf("%-34s", m.what);
        for (int k = 1; k < count; ++k) {
            if (value(k, m) > 0)
                std::printf("%14.3f", value(0, m) / value(k, m));
            else
                std::printf("%14s", "-");
        }
        std::printf("\n");
    }
    // The starts of one round ran close together in time: their differences leave out most of the
    // drift of a busy machine.
    std::printf("\nprogram minus yardstick in each round: the median, and the range that holds it"
                " with 95%% confidence\n");
    for (const Measure& m : {measures[0], measures[1]}) {
        std::printf("%-30s%-4s", m.what, m.unit);
        for (int k = 1; k < count; ++k) {
            std::vector<double> differences;
            for (int i = 0; i < runs; ++i)
                differences.push_back(results[0][i].*m.ms - results[k][i].*m.ms);
            char text[64];
            const auto range = medianRange(differences);
            if (range)
                std::snprintf(text, sizeof text, "%+.1f [%+.1f, %+.1f]", median(differences),
                              range->first, range->second);
            else
                std::snprintf(text, sizeof text, "%+.1f", median(differences));
            std::printf("%24s", text);
        }
        std::printf("\n");
    }
    XCloseDisplay(display);
    return 0;
}
