#include "engine/platform/window_identity.h"

#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

namespace platform {

namespace {

// Connected, or null when nobody listens.
std::unique_ptr<QLocalSocket> connectTo(const QString& className) {
    const QString path = windowIdentityPath(className);
    if (path.isEmpty()) return nullptr;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (!socket->waitForConnected(kWindowIdentityWaitMs)) return nullptr;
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
    const bool sent = socket->waitForBytesWritten(kWindowIdentityWaitMs);
    socket->disconnectFromServer();
    return sent;
}

}  // namespace platform
