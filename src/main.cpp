// Wires the real services to the window and runs the game.

#include "table/form1.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

// The window still open when the process exits without closing it: the display went away
// (the toolkit then ends the process from inside its event loop).
Form1* openWindow = nullptr;

void saveOnExit() {
    if (openWindow)
        openWindow->Form_Unload();
}

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[0], &byte, 1);
}

// A session that ends by signal (logout, shutdown) saves the cash and closes the window. Saving
// first tells the close that no player is there to read a box about a failed save.
void closeOnTerminate(Form1& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte;
        [[maybe_unused]] auto got = ::read(signalPipe[1], &byte, 1);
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Black Jack"));

    QtScheduler scheduler;
    QtDialogs dialogs;
    QtSound sound(QDir::current());
    MersenneRandom random;
    SystemClock clock;

    Form1 form({scheduler, dialogs, sound, random, clock, QDir::currentPath()});
    dialogs.setParent(&form);
    closeOnTerminate(form);
    // Whatever ends the session, the cash is saved once.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] { form.Form_Unload(); });
    openWindow = &form;
    std::atexit(saveOnExit);
    form.show();
    const int status = QApplication::exec();
    openWindow = nullptr;
    return status;
}
