// Finding a running program by its window class, and asking it to come to the front. A
// program listens on a per-user local socket named after its class in $XDG_RUNTIME_DIR
// (the listening side, which owns a window, is the desktop program's); this side needs
// no window, so any front end can look for a companion program.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// What a client sends to have the window brought to the front, and how long either side
// waits for the other.
inline constexpr char kRaiseRequest[] = "raise\n";
inline constexpr int kWindowIdentityWaitMs = 500;

// The socket path of a window class; empty when there is no usable runtime directory.
QString windowIdentityPath(const QString& className);

// Whether a running program listens under className.
bool findWindow(const QString& className);
// Asks the program listening under className to bring its window to the front; false when
// none listens. Does not wait for the window to come up.
bool bringToFront(const QString& className);

}  // namespace platform
