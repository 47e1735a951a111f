#pragma once

#include <thread>

// Reads the system's font configuration and font list on a thread of its own. Started as soon as
// the application object exists, it reads them while the window is being built (which takes
// about as long), so the window's first text finds them ready instead of reading them on the GUI
// thread. Qt's font database is shared by all threads behind a lock: text drawn sooner simply
// waits for the list. Waits for the thread when destroyed.
class FontListLoader {
public:
    FontListLoader();
    ~FontListLoader();
    FontListLoader(const FontListLoader&) = delete;
    FontListLoader& operator=(const FontListLoader&) = delete;

private:
    std::thread m_thread;
};
