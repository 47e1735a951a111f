#pragma once

#include <QMargins>

class QWidget;

// The frame and title bar that the window manager will put around a top-level window that is
// created but not shown yet, in the window's pixels. Empty where no window manager draws
// frames (no X11 display, no window manager, or one that cannot tell before the window shows).
QMargins windowManagerFrame(QWidget* window);

// Returns once the X11 display server has handled everything the program has sent it so far,
// such as the frame just painted. Returns at once where there is no X11 display.
void waitForDisplayServer();
