/*
 * Names the processes that have a device open: it searches a tree's processes for the given path
 * and for the path its links end at, then joins what it finds into one sentence.
 */
#include "engine/doctor/port_holder.h"

#include <QStringList>

#include <unistd.h>

namespace doctor {

QString PortHolderText(const SystemTree& tree, const std::string& devicePath, pid_t self) {
    if (devicePath.empty()) return QStringLiteral("The port is in use by another program.");
    const QString port = QString::fromStdString(devicePath);
    // A holder's descriptor names the device itself, not a port map entry or a
    // /dev/serial/by-id link to it.
    std::vector<std::string> paths{devicePath};
    if (const auto real = tree.followLinks(devicePath); real && *real != devicePath) paths.push_back(*real);
    QStringList holders;
    for (const SystemTree::Process& p : tree.holdersOf(paths).holders) {
        if (p.pid == self) continue;
        holders << QStringLiteral("%1 (process %2)").arg(QString::fromStdString(p.comm)).arg(p.pid);
    }
    if (holders.isEmpty()) return QStringLiteral("The port %1 is in use by another program.").arg(port);
    // takeLast() shortens the list, so an empty list afterwards means there was one holder. Three
    // holders A, B and C read "A, B and C".
    const QString last = holders.takeLast();
    const QString who = holders.isEmpty() ? last : holders.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("The port %1 is in use by %2.").arg(port, who);
}

QString PortHolderText(const std::string& devicePath) { return PortHolderText(SystemTree("/"), devicePath, ::getpid()); }

}  // namespace doctor
