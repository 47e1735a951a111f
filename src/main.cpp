// Wires the real services to the window and runs the game.
//
// The cash is saved once (Form_Unload runs at most once), whichever way the game ends:
// - the player closes the window (close button, Alt+F4): closeEvent saves, and a box tells the
//   player when the file couldn't be written;
// - the application quits: aboutToQuit saves;
// - the session ends by a signal (SIGTERM, SIGHUP, SIGINT at logout or shutdown): the signal is
//   handed to the event loop, which saves and then closes the window, so no box is shown to a
//   player who is gone;
// - the display goes away: the toolkit calls exit() from inside its event loop, and the exit
//   hook saves.
// Once the cash is saved the process ends at once: there is nothing else to keep. On the way out
// the sound player, a process of its own, is killed, never waited for.

#include "table/form1.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A launcher may start the game with standard input, output or error closed. The next files
// opened would take their numbers, and whatever is written to standard error (the toolkit's
// warnings, the sound player, which inherits all three) would go into them: each closed one is
// given the null device, before anything else is opened.
void fillStandardFiles() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", O_RDWR); // the lowest free number: this one
}

// A signal handler may do little more than write a byte: it writes into one end of a socket pair
// and the event loop reads the other end.
int signalWriteEnd = -1;
int signalReadEnd = -1;

// The window whose cash the exit hook saves.
Form1* openWindow = nullptr;

[[noreturn]] void leave(int status) {
    // Every way out passes here. A sound player stopped or hung in the audio library would not
    // see the game's end: it goes with the game, without being waited for.
    SoundPlayer::killAll();
    std::fflush(nullptr);
    std::_Exit(status);
}

void saveOnExit(int status, void*) {
    if (!openWindow)
        return;
    openWindow->Form_Unload();
    leave(status);
}

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalWriteEnd, &byte, 1);
}

void closeOnTerminate(Form1& window) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    signalWriteEnd = ends[0];
    signalReadEnd = ends[1];
    auto* notifier = new QSocketNotifier(signalReadEnd, QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte;
        [[maybe_unused]] auto got = ::read(signalReadEnd, &byte, 1);
        // Saving first tells the close that no player is there to read a box.
        window.Form_Unload();
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
} // namespace

int main(int argc, char* argv[]) {
    fillStandardFiles();
    // A launcher that has quit leaves standard error a pipe no one reads: a line written there
    // fails, and loses no more than the line.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Black Jack"));

    QtScheduler scheduler;
    QtDialogs dialogs;
    SoundPlayer sound;
    MersenneRandom random;
    SystemClock clock;

    // The current folder by the name that needs no decoding; its decoded name is only shown.
    Form1 form({scheduler, dialogs, sound, random, clock, CashFolder(".", QDir::currentPath())});
    dialogs.setParent(&form);
    closeOnTerminate(form);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] { form.Form_Unload(); });
    form.show();
    // Exit handlers run newest first. Registered here, the save runs after every handler the
    // toolkit adds while the event loop runs (about twenty: font caches, FreeType faces, logging
    // categories), which at display loss have all run by then, and before those registered at
    // start-up, which then never run. The save reads a label's text and makes plain system calls:
    // it must stay clear of anything those later handlers tear down.
    openWindow = &form;
    on_exit(saveOnExit, nullptr);
    leave(QApplication::exec());
}
