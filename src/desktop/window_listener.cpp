#include "desktop/window_listener.h"

#include "engine/platform/local_socket.h"

#include <QLockFile>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform {

namespace {

// A viewer may be handed a few files at once; more in one connection is no start of ours.
constexpr int kMaxFilesPerRequest = 256;

}  // namespace

WindowIdentity::WindowIdentity(QString className, QWidget* window, QObject* parent)
    : QObject(parent), className_(std::move(className)), window_(window),
      server_(new LocalServer(this)) {
    connect(server_, &LocalServer::newConnection, this, &WindowIdentity::acceptConnections);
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
    return server_->listen(path);  // a socket left behind by a program that ended is replaced
}

void WindowIdentity::acceptConnections() {
    while (LocalConnection* socket = server_->nextPendingConnection()) {
        connect(socket, &LocalConnection::disconnected, socket, &QObject::deleteLater);
        auto files = std::make_shared<QStringList>();
        QPointer<LocalConnection> guard(socket);
        auto serve = [this, guard, files] {
            // A receiver that runs an event loop may see the client go and the socket deleted.
            while (LocalConnection* socket = guard.data()) {
                if (!socket->canReadLine() && socket->bytesAvailable() < kMaxRequestLine) return;
                const QByteArray line = socket->readLine(kMaxRequestLine);
                const QString path = pathOfOpenRequest(line);
                if (!path.isEmpty() && files->size() < kMaxFilesPerRequest) {
                    files->append(path);
                    continue;
                }
                if (line == kRaiseRequest) {
                    if (!files->isEmpty()) emit filesRequested(*files);
                    raiseWindow();
                }
                if (guard) guard->disconnectFromServer();  // done, or a request we do not take
                return;
            }
        };
        connect(socket, &LocalConnection::readyRead, this, serve);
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
    emit raiseRequested();
}

}  // namespace platform
