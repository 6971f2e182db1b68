// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a running program by its window class, and asking it to come to the front. A
// program listens on a per-user local socket named after its class in $XDG_RUNTIME_DIR
// (the listening side, which owns a window, is the desktop program's); this side needs
// no window, so any front end can look for a companion program.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// What a client sends to have the window brought to the front, and how long either side
// waits for the other.
inline constexpr char kRaiseRequest[] = "raise\n";
// A file for the window to open: "open " and the percent-encoded UTF-8 path, one line per
// file, sent before the raise request. A program that knows only "raise" drops the
// connection at the first such line, so a hand-over to it does nothing worse than fail.
inline constexpr char kOpenRequest[] = "open ";
// Longest request line either side accepts: a percent-encoded path of 4096 bytes and more.
inline constexpr int kMaxRequestLine = 16 * 1024;
inline constexpr int kWindowIdentityWaitMs = 500;

// The socket path of a window class; empty when there is no usable runtime directory.
QString windowIdentityPath(const QString& className);

// Whether a running program listens under className.
bool findWindow(const QString& className);
// Asks the program listening under className to bring its window to the front; false when
// none listens. Does not wait for the window to come up.
bool bringToFront(const QString& className);
// Hands files to the program listening under className and asks it to come to the front;
// false when none listens or the request could not be sent.
bool handOverFiles(const QString& className, const QStringList& filePaths);
// One open request line, and the path of one (empty when the line is no open request).
QByteArray openRequest(const QString& filePath);
QString pathOfOpenRequest(const QByteArray& line);

}  // namespace platform
