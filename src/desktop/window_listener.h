// SPDX-License-Identifier: GPL-3.0-or-later
// A program's window identity: a per-user local socket named after its window class in
// $XDG_RUNTIME_DIR, reachable only by the same user. Another program finds the window by
// connecting to it and brings it to the front by a request over it (findWindow and
// bringToFront, which need no window and so live in the engine). A request may carry
// files to open first (handOverFiles).
#pragma once

#include "engine/platform/window_identity.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

class LocalServer;

class WindowIdentity : public QObject {
    Q_OBJECT
public:
    // window is raised and activated on request; it may be null (the signal still comes).
    WindowIdentity(QString className, QWidget* window, QObject* parent = nullptr);
    ~WindowIdentity() override;

    // Starts listening; false when another running program already holds the name. A
    // socket left behind by a program that ended is replaced.
    bool listen();
    bool isListening() const;

signals:
    // Files handed over by another start, in the order sent; comes before raiseRequested.
    void filesRequested(const QStringList& filePaths);
    void raiseRequested();

private:
    void acceptConnections();
    void raiseWindow();

    QString className_;
    QPointer<QWidget> window_;
    LocalServer* server_;
};

}  // namespace platform
