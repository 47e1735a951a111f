// Times cold starts of two programs on the X display in $DISPLAY, alternately: from the spawn to
// the first frame the window shows on the screen. Run it through bench/coldstart.sh, which sets
// up the display, the audio server and the sounds.
//
//   coldstart_bench [-n runs] [-s settle_ms] [-v] PROGRAM YARDSTICK
//
// A Qt window has no background of its own, so until the program paints, the window shows the
// black root beneath it. A start counts as painted once the window's corners and the middle of
// its top edge all read back non-black from the screen. Each program then runs settle_ms more
// (so the start-up sound is loaded too) before it is asked to quit; its peak resident memory
// comes from wait4().

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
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
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "coldstart: %s\n", what.c_str());
    std::exit(1);
}

// Waits for the next top-level window to be mapped; returns it, or None after timeoutMs.
Window waitForMap(Display* display, double timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return event.xmap.window;
        }
        const double left = timeoutMs - msSince(start);
        if (left <= 0)
            return None;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, std::max(1, int(left)));
    }
}

bool painted(Display* display, Window window, int width, int height) {
    const int points[][2] = {
        {3, 3}, {width - 4, 3}, {3, height - 4}, {width - 4, height - 4}, {width / 2, 3}};
    for (const auto& p : points) {
        XImage* image = XGetImage(display, window, p[0], p[1], 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return false;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        if (pixel == 0)
            return false;
    }
    return true;
}

// The time the process's threads have run, from the scheduler's own accounts: less disturbed by
// a busy machine than the wall clock.
double cpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            if (FILE* file =
                    std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
                unsigned long long ns = 0;
                if (std::fscanf(file, "%llu", &ns) == 1)
                    total += ns / 1e6;
                std::fclose(file);
            }
        }
        closedir(dir);
    }
    return total;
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

    const Window window = waitForMap(display, 20000);
    if (window == None)
        fail(std::string(program) + " showed no window");
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    while (!painted(display, window, attributes.width, attributes.height)) {
        if (msSince(start) > 20000)
            fail(std::string(program) + " painted nothing");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double ms = msSince(start);
    const double cpu = cpuMs(pid);
    const long framePeak = peakResidentKiB(pid);

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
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
    return {ms, cpu, framePeak, usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
            fail("usage: coldstart_bench [-n runs] [-s settle_ms] [-v] PROGRAM YARDSTICK");
    }
    if (argc - optind != 2)
        fail("usage: coldstart_bench [-n runs] [-s settle_ms] [-v] PROGRAM YARDSTICK");
    const char* programs[2] = {argv[optind], argv[optind + 1]};

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // One untimed start of each fills the page cache for both alike.
    for (const char* program : programs)
        startOnce(display, program, 200);

    std::vector<Run> results[2];
    for (int i = 0; i < runs; ++i) {
        // ABBA order, so neither program always follows the other.
        const int first = i % 2;
        for (int k : {first, 1 - first}) {
            const Run run = startOnce(display, programs[k], settleMs);
            results[k].push_back(run);
            if (verbose)
                std::printf("%-9s %7.1f ms  %7.1f ms cpu  %7ld KiB  %7ld KiB\n",
                            k == 0 ? "program" : "yardstick", run.ms, run.cpuMs, run.framePeakKiB,
                            run.peakKiB);
        }
    }

    auto medianOf = [&](int k, auto field) {
        std::vector<double> values;
        for (const Run& run : results[k])
            values.push_back(double(run.*field));
        return median(values);
    };
    auto line = [&](const char* what, auto field, double scale, const char* unit) {
        const double a = medianOf(0, field) * scale, b = medianOf(1, field) * scale;
        std::printf("%-30s %7.1f %-3s %7.1f %-3s  ratio %.2f\n", what, a, unit, b, unit, a / b);
    };
    std::printf("program    %s\nyardstick  %s\n", programs[0], programs[1]);
    std::printf("medians of %d cold starts each    program     yardstick\n", runs);
    line("spawn to first frame", &Run::ms, 1, "ms");
    line("CPU time to first frame", &Run::cpuMs, 1, "ms");
    line("peak resident to first frame", &Run::framePeakKiB, 1 / 1024.0, "MiB");
    line("peak resident, whole run", &Run::peakKiB, 1 / 1024.0, "MiB");
    XCloseDisplay(display);
    return 0;
}
