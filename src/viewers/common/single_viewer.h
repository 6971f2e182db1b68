// SPDX-License-Identifier: GPL-3.0-or-later
// One running window per viewer: a start finds the running viewer by its window class,
// hands it the files of its command line and ends; otherwise it takes the class itself
// and receives the files of later starts.
#pragma once

#include "desktop/window_listener.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace viewer {

// Absolute paths, so the running viewer, with another working directory, finds them.
QStringList absolutePaths(const QStringList& paths);

struct SingleViewerStart {
    bool handedOver = false;  // a running viewer took the files: this start ends
    std::unique_ptr<platform::WindowIdentity> identity;  // ours, listening, otherwise
};

// Hands files to a running viewer under className, or listens under it for window. When
// two start at once and the other wins the name, the files go to it.
SingleViewerStart startSingleViewer(const QString& className, QWidget* window, const QStringList& files);

// startSingleViewer, then the files of later starts go to open. Queued: they open after the
// request has been served, outside the socket's handler, so a message box about a bad
// file cannot leave the connection half-handled.
SingleViewerStart startViewer(const QString& className, QWidget* window, const QStringList& files,
                              std::function<void(const QStringList&)> open);

}  // namespace viewer
