#include "engine/platform/window_identity.h"

#include "engine/platform/local_socket.h"

#include <QStandardPaths>

namespace platform {

namespace {

// Connected, or invalid when nobody listens.
LocalSocket connectTo(const QString& className) {
    const QString path = windowIdentityPath(className);
    if (path.isEmpty()) return {};
    return LocalSocket::connectTo(path, kWindowIdentityWaitMs);
}

}  // namespace

QString windowIdentityPath(const QString& className) {
    // Qt checks the runtime directory (owner, mode 0700) and makes one when it is unset.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QString() : dir + u'/' + className;
}

bool findWindow(const QString& className) { return connectTo(className).valid(); }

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
    LocalSocket socket = connectTo(className);
    if (!socket.valid()) return false;
    QByteArray request;
    for (const QString& path : filePaths) {
        if (path.isEmpty()) continue;
        const QByteArray line = openRequest(path);
        if (line.size() > kMaxRequestLine) return false;  // the other side would drop it anyway
        request += line;
    }
    request += kRaiseRequest;
    // Several paths may take more than one write; the caller may exit right after.
    return socket.writeAll(request, kWindowIdentityWaitMs);
}

}  // namespace platform
