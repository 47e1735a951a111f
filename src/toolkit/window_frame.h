#pragma once

#include <QMargins>

class QWidget;

// Asks the window manager what frame and title bar it will put around a top-level window that is
// not shown yet, and goes on without waiting: the window manager works it out while the program
// builds the window. Creates the native window, so ask once its flags are set.
void askWindowManagerFrame(QWidget* window);

// The window manager's answer, in the window's pixels; asks now if nobody asked earlier. Empty
// where no window manager draws frames (no X11 display, no window manager, or one that cannot
// tell before the window shows).
QMargins windowManagerFrame(QWidget* window);
