// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/collect/desktop_notice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace collect {

namespace {
constexpr int kCallTimeoutMs = 5000;
}

bool notifyDesktop(const QString& summary, const QString& body, bool critical) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"),
                                                       service, QStringLiteral("Notify"));
    QVariantMap hints;
    // The urgency hint is a byte on the bus, hence uchar; a plain int would be sent as another
    // type.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(critical ? 2 : 1));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("hxl30"));
    // Order and types must match the Notify signature: 0 replaces no earlier notice, and -1 leaves
    // the expiry to the service.
    call << QStringLiteral("HXL-30") << uint(0) << QStringLiteral("dialog-warning") << summary << body
         << QStringList() << hints << int(-1);
    // Blocks the caller for up to 5 seconds. A timeout or a missing service comes back as an error
    // message, which gives false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace collect
