/*
 * Claims a name for one running program by listening on a local socket, and brings its window
 * forward when a client asks. listen() makes the claim; from then on acceptConnections() takes one
 * short line from each client, and only kRaiseRequest leads to raiseWindow().
 */
#include "gui/platform/window_identity.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

namespace platform {

namespace {

// A request this long is read even without a line end, so the wait for a newline is bounded.
constexpr qint64 kMaxRequest = 64;

}  // namespace

WindowIdentity::WindowIdentity(QString className, QWidget* window, QObject* parent)
    : QObject(parent), className_(std::move(className)), window_(window),
      server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &WindowIdentity::acceptConnections);
}

WindowIdentity::~WindowIdentity() { server_->close(); }

bool WindowIdentity::isListening() const { return server_->isListening(); }

bool WindowIdentity::listen() {
    if (server_->isListening()) return true;
    const QString path = windowIdentityPath(className_);
    if (path.isEmpty()) return false;
    // Two programs starting at once must not both decide that the name is free.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(2 * kWindowIdentityWaitMs)) return false;
    if (findWindow(className_)) return false;
    // Only after findWindow has found nobody: removing the path earlier would cut off a running
    // program. The lock is held until listen() has returned.
    QLocalServer::removeServer(path);  // left behind by a program that ended
    return server_->listen(path);
}

void WindowIdentity::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto serve = [this, socket] {
            if (!socket->canReadLine() && socket->bytesAvailable() < kMaxRequest) return;
            if (socket->readLine(kMaxRequest) == kRaiseRequest) raiseWindow();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, serve);
        serve();  // the request may have come with the connection
    }
}

void WindowIdentity::raiseWindow() {
    if (QWidget* w = window_.data()) {
        if (w->isMinimized()) w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
    }
    // Emitted even when the window is already gone.
    emit raiseRequested();
}

}  // namespace platform
