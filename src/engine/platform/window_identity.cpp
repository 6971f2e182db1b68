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

bool bringToFront(const QString& className) { return handOverFiles(className, {}); }

QByteArray openRequest(const QString& filePath) {
    return kOpenRequest + filePath.toUtf8().toPercentEncoding("/") + '\n';
}

QString pathOfOpenRequest(const QByteArray& line) {
    if (!line.startsWith(kOpenRequest) || !line.endsWith('\n')) return {};
    const QByteArray encoded = line.mid(int(sizeof kOpenRequest) - 1).chopped(1);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

bool handOverFiles(const QString& className, const QStringList& filePaths) {
    auto socket = connectTo(className);
    if (!socket) return false;
    for (const QString& path : filePaths) {
        if (path.isEmpty()) continue;
        const QByteArray line = openRequest(path);
        if (line.size() > kMaxRequestLine) return false;  // the other side would drop it anyway
        socket->write(line);
    }
    socket->write(kRaiseRequest);
    // Several paths may take more than one write; the caller may exit right after.
    bool sent = true;
    while (sent && socket->bytesToWrite() > 0) sent = socket->waitForBytesWritten(kWindowIdentityWaitMs);
    socket->disconnectFromServer();
    return sent;
}

}  // namespace platform
