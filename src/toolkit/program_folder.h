#pragma once

#include <QByteArray>

#include <climits>
#include <unistd.h>

// The folder of the running program, as the bytes the kernel names it by, so that a folder whose
// name is not valid text works too. Empty when the kernel does not say.
inline QByteArray programFolder() {
    QByteArray path(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || length >= path.size())
        return {};
    path.truncate(length);
    return path.left(path.lastIndexOf('/'));
}
