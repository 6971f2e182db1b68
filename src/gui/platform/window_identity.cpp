#include "gui/platform/window_identity.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <memory>

namespace platform {

namespace {

constexpr int kConnectWaitMs = 500;
constexpr qint64 kMaxRequest = 64;
const QByteArray kRaiseRequest = "raise\n";

// Connected, or null when nobody listens.
std::unique_ptr<QLocalSocket> connectTo(const QString& className) {
    if (windowIdentityPath(className).isEmpty()) return nullptr;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(windowIdentityPath(className));
    if (!socket->waitForConnected(kConnectWaitMs)) return nullptr;
    return socket;
}

}  // namespace

QString windowIdentityPath(const QString& className) {
    // Qt checks the runtime directory (owner, mode 0700) and makes one when it is unset.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QString() : dir + u'/' + className;
}

bool findWindow(const QString& className) { return connectTo(className) != nullptr; }


bool bringToFront(const QString& className) {
    auto socket = connectTo(className);
    if (!socket) return false;
    socket->write(kRaiseRequest);
    const bool sent = socket->waitForBytesWritten(kConnectWaitMs);
    socket->disconnectFromServer();
    return sent;
}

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
    if (!lock.tryLock(2 * kConnectWaitMs)) return false;
    if (findWindow(className_)) return false;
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
    emit raiseRequested();
}

}  // namespace platform
