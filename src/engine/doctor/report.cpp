#include "engine/doctor/report.h"

#include "engine/doctor/system_tree.h"

#include <QStringList>

#include <loggerlink/portmap.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>

namespace doctor {
namespace {

constexpr char kSettingsPage[] = "Communication Port Settings";

QString q(const std::string& s) { return QString::fromStdString(s); }

QString hex4(std::uint16_t v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')); }

QString usbId(std::uint16_t vendor, std::uint16_t product) { return hex4(vendor) + QLatin1Char(':') + hex4(product); }

QString loggerUsbId() { return usbId(loggerlink::kUsbVendorId, loggerlink::kUsbProductId); }

QString modeText(mode_t m) {
    QString s;
    s += S_ISCHR(m) ? QLatin1Char('c') : S_ISBLK(m) ? QLatin1Char('b') : S_ISDIR(m) ? QLatin1Char('d') :
         S_ISFIFO(m) ? QLatin1Char('p') : S_ISSOCK(m) ? QLatin1Char('s') : QLatin1Char('-');
    const char* const letters = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) s += (m & (0400 >> i)) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return s;
}

struct MapEntry {
    std::string name;    // "COM3", "USB"
    std::string target;  // as the link says, made absolute against the map directory
};

bool isMapName(const std::string& n) {
    if (n == "USB") return true;
    if (n.size() < 4 || n.compare(0, 3, "COM") != 0 || n[3] == '0') return false;
    return std::all_of(n.begin() + 3, n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The map lives in the user's real home, not under the root; its targets are system paths.
std::vector<MapEntry> readPortMap(const std::string& dir) {
    std::vector<MapEntry> out;
    if (dir.empty()) return out;
    SystemTree real("/");
    for (const std::string& name : real.list(dir)) {
        if (!isMapName(name)) continue;
        const auto target = real.linkTarget(dir + "/" + name);
        if (!target || target->empty()) continue;
        std::filesystem::path t(*target);
        if (t.is_relative()) t = std::filesystem::path(dir) / t;
        out.push_back({name, t.lexically_normal().string()});
    }
    return out;
}

// The POSIX access list of a file, as the kernel stores it in its extended attribute.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id;
};
constexpr std::uint16_t kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10;

std::vector<AclEntry> readAcl(const std::string& realPath) {
    std::vector<AclEntry> out;
    unsigned char buf[4096];
    const ssize_t n = ::getxattr(realPath.c_str(), "system.posix_acl_access", buf, sizeof buf);
    if (n < 4 || (n - 4) % 8 != 0) return out;
    std::uint32_t version = 0;
    std::memcpy(&version, buf, 4);
    if (version != 2) return out;
    for (ssize_t off = 4; off + 8 <= n; off += 8) {
        AclEntry e{};
        std::memcpy(&e.tag, buf + off, 2);
        std::memcpy(&e.perm, buf + off + 2, 2);
        std::memcpy(&e.id, buf + off + 4, 4);
        out.push_back(e);
    }
    return out;
}

enum class Grant { Owner, User, Group, Other, Root };

struct AccessResult {
    bool allowed = false;
    Grant by = Grant::Other;
    bool groupWouldAllow = false;  // the file's group may read and write it
};

// The kernel's decision for read and write, from the mode and the access list.
AccessResult accessFor(const Environment& env, const struct stat& st, const std::vector<AclEntry>& acl) {
    constexpr unsigned rw = 06;
    AccessResult r;
    std::optional<unsigned> mask;
    std::optional<unsigned> groupObj;
    for (const AclEntry& e : acl) {
        if (e.tag == kAclMask) mask = e.perm;
        if (e.tag == kAclGroupObj) groupObj = e.perm;
    }
    const unsigned effectiveMask = mask.value_or(07);
    const unsigned groupPerm = groupObj ? (*groupObj & effectiveMask) : ((st.st_mode >> 3) & 07);
    r.groupWouldAllow = (groupPerm & rw) == rw;

    if (env.uid == 0) return {true, Grant::Root, r.groupWouldAllow};
    if (st.st_uid == env.uid) return {((st.st_mode >> 6) & rw) == rw, Grant::Owner, r.groupWouldAllow};
    for (const AclEntry& e : acl)
        if (e.tag == kAclUser && e.id == env.uid) return {((e.perm & effectiveMask) & rw) == rw, Grant::User, r.groupWouldAllow};

    auto inGroups = [&](gid_t g) {
        return g == env.gid || std::find(env.groups.begin(), env.groups.end(), g) != env.groups.end();
    };
    bool groupMatched = false;
    bool groupGrants = false;
    if (inGroups(st.st_gid)) {
        groupMatched = true;
        groupGrants = (groupPerm & rw) == rw;
    }
    for (const AclEntry& e : acl) {
        if (e.tag != kAclGroup || !inGroups(e.id)) continue;
        groupMatched = true;
        groupGrants = groupGrants || ((e.perm & effectiveMask) & rw) == rw;
    }
    if (groupMatched) return {groupGrants, Grant::Group, r.groupWouldAllow};
    return {(st.st_mode & rw) == rw, Grant::Other, r.groupWouldAllow};
}

class Checks {
public:
    Checks(const Environment& env, Report& report) : env_(env), tree_(env.root), report_(report) {}

    void run() {
        map_ = readPortMap(env_.portMapDir);
        usbTtys_ = tree_.usbTtys();
        byId_ = tree_.list("/dev/serial/by-id");
        connection();
        if (env_.loggerAnswers) {
            const QString where = usb_ ? QStringLiteral("USB") : QString::fromStdString(mapName_);
            add(Topic::Logger, Severity::Ok,
                report_.device.empty()
                    ? QStringLiteral("The logger answers on %1: the connection works.").arg(where)
                    : QStringLiteral("The logger answers on %1 (%2): the connection works.").arg(where, q(report_.device)));
        }
        candidates();
        if (!report_.device.empty() && device()) {
            access();
            holders();
        }
        grabbers();
    }

private:
    void add(Topic t, Severity s, const QString& text, const QString& fix = {}) {
        report_.findings.push_back({t, s, text, fix});
    }

    const MapEntry* mapEntry(const std::string& name) const {
        for (const MapEntry& e : map_)
            if (e.name == name) return &e;
        return nullptr;
    }

    const SystemTree::UsbTty* loggerTty() const {
        for (const auto& t : usbTtys_)
            if (t.vendor == loggerlink::kUsbVendorId && t.product == loggerlink::kUsbProductId) return &t;
        return nullptr;
    }

    QString mapLinkCommand(const std::string& name) const {
        const std::string target = byId_.empty() ? "/dev/serial/by-id/..." : "/dev/serial/by-id/" + byId_.front();
        return QStringLiteral("ln -sfn %1 %2/%3").arg(q(target), q(env_.portMapDir), q(name));
    }

    // Falls back the way the program does when it loads the settings.
    void connection() {
        int kind = env_.connection.kind;
        int port = env_.connection.portNumber;
        if (kind != 0 && kind != 1) {
            add(Topic::Connection, Severity::Problem,
                QStringLiteral("The stored connection kind (%1) is not valid, so the program uses RS-232C on COM1.").arg(kind),
                QStringLiteral("Make the settings again on the %1 page.").arg(QLatin1String(kSettingsPage)));
            kind = 0;
            port = 1;
        } else if (port < 1 || port > 256) {
            add(Topic::Connection, Severity::Problem,
                QStringLiteral("The stored port number (%1) is not valid, so the program uses COM1.").arg(port),
                QStringLiteral("Make the settings again on the %1 page.").arg(QLatin1String(kSettingsPage)));
            port = 1;
        }
        usb_ = kind == 1;
        mapName_ = usb_ ? "USB" : "COM" + std::to_string(port);

        if (const MapEntry* e = mapEntry(mapName_)) {
            report_.device = e->target;
            mapped_ = true;
            const QString what = usb_ ? QStringLiteral("USB") : QStringLiteral("RS-232C on %1").arg(q(mapName_));
            add(Topic::Connection, Severity::Ok,
                QStringLiteral("The configured connection is %1; the port map entry %2 points at %3.")
                    .arg(what, q(mapName_), q(e->target)));
        } else if (usb_) {
            if (const auto* tty = loggerTty()) {
                report_.device = tty->devicePath();
                add(Topic::Connection, Severity::Ok,
                    QStringLiteral("The configured connection is USB; the logger (USB id %1) is %2.")
                        .arg(loggerUsbId(), q(report_.device)));
            } else {
                add(Topic::Connection, Severity::Problem,
                    QStringLiteral("The configured connection is USB, but no device with the logger's USB id %1 is attached.")
                        .arg(loggerUsbId()),
                    QStringLiteral("Connect the logger with its USB cable and check that \"lsusb\" lists %1; if it is "
                                   "on a serial cable instead, choose RS-232C on the %2 page.")
                        .arg(loggerUsbId(), QLatin1String(kSettingsPage)));
            }
        } else {
            report_.device = loggerlink::PortMap(std::string()).comPath(port);
            add(Topic::Connection, Severity::Ok,
                QStringLiteral("The configured connection is RS-232C on %1, which is %2 as it has no port map entry.")
                    .arg(q(mapName_), q(report_.device)));
        }
        if (!usb_) {
            if (const auto* tty = loggerTty())
                add(Topic::Connection, Severity::Info,
                    QStringLiteral("The logger is attached by USB as %1, but the configured connection is RS-232C.")
                        .arg(q(tty->devicePath())),
                    QStringLiteral("To use the USB connection, choose USB on the %1 page.").arg(QLatin1String(kSettingsPage)));
        }
    }

    void candidates() {
        const std::size_t before = report_.findings.size();
        for (const MapEntry& e : map_) {
            if (tree_.exists(e.target)) {
                add(Topic::Candidate, Severity::Info,
                    QStringLiteral("Port map entry %1 points at %2.").arg(q(e.name), q(e.target)));
            } else if (e.name != mapName_) {  // the chosen one is reported with the device
                add(Topic::Candidate, Severity::Info,
                    QStringLiteral("Port map entry %1 points at %2, which does not exist.").arg(q(e.name), q(e.target)),
                    QStringLiteral("Remove the entry if it is no longer used: rm %1/%2").arg(q(env_.portMapDir), q(e.name)));
            }
        }
        for (const std::string& name : byId_) {
            const std::string path = "/dev/serial/by-id/" + name;
            const auto end = tree_.followLinks(path);
            if (end && *end != path && tree_.exists(path))
                add(Topic::Candidate, Severity::Info, QStringLiteral("%1 is %2.").arg(q(path), q(*end)));
            else
                add(Topic::Candidate, Severity::Info, QStringLiteral("%1 is listed but leads nowhere.").arg(q(path)));
        }
        for (const auto& t : usbTtys_) {
            const bool logger = t.vendor == loggerlink::kUsbVendorId && t.product == loggerlink::kUsbProductId;
            const QString driver =
                t.driver.empty() ? QStringLiteral("no driver bound") : QStringLiteral("driver %1").arg(q(t.driver));
            add(Topic::Candidate, Severity::Info,
                QStringLiteral("%1 is a USB device %2, %3%4.")
                    .arg(q(t.devicePath()), usbId(t.vendor, t.product), driver,
                         logger ? QStringLiteral(" (the logger)") : QString()));
        }
        if (report_.findings.size() == before)
            add(Topic::Candidate, Severity::Info,
                QStringLiteral("No serial port was found: no port map entries, no /dev/serial/by-id names and no USB "
                               "serial devices."),
                QStringLiteral("Plug in the logger or the serial adapter."));
    }

    // False when there is nothing to open.
    bool device() {
        const std::string& dev = report_.device;
        const auto end = tree_.followLinks(dev);
        if (!end || !tree_.exists(dev)) {
            if (mapped_)
                add(Topic::Device, Severity::Problem,
                    QStringLiteral("The port map entry %1 points at %2, which does not exist.").arg(q(mapName_), q(dev)),
                    usb_ ? QStringLiteral("Plug the logger in, or remove the entry to find the logger by its USB id: "
                                          "rm %1/USB")
                               .arg(q(env_.portMapDir))
                         : QStringLiteral("Plug the adapter in, point the entry at the right device (%1), or remove it "
                                          "to use the default port.")
                               .arg(mapLinkCommand(mapName_)));
            else
                add(Topic::Device, Severity::Problem, QStringLiteral("%1 does not exist.").arg(q(dev)),
                    QStringLiteral("Plug the adapter in, or map %1 to the port the logger is on: %2")
                        .arg(q(mapName_), mapLinkCommand(mapName_)));
            return false;
        }
        resolved_ = *end;
        if (::stat(tree_.at(resolved_).c_str(), &st_) != 0) {
            add(Topic::Device, Severity::Problem, QStringLiteral("%1 cannot be examined.").arg(q(dev)));
            return false;
        }
        const QString link = resolved_ != dev ? QStringLiteral(" (a link to %1)").arg(q(resolved_)) : QString();
        add(Topic::Device, Severity::Ok,
            QStringLiteral("%1 exists%2: owner %3, group %4, mode %5.")
                .arg(q(dev), link, ownerName(st_.st_uid), groupName(st_.st_gid), modeText(st_.st_mode)));
        // The kernel makes ttyS nodes for ports that may not be there; type 0 says none is.
        const std::string name = std::filesystem::path(resolved_).filename().string();
        if (name.rfind("ttyS", 0) == 0) {
            const auto type = tree_.readFile("/sys/class/tty/" + name + "/type", 64);
            if (type && QString::fromStdString(*type).trimmed() == QLatin1String("0"))
                add(Topic::Device, Severity::Problem,
                    QStringLiteral("%1 has no serial port hardware behind it.").arg(q(resolved_)),
                    QStringLiteral("Choose the port your cable is on, or map %1 to your USB serial adapter: %2")
                        .arg(q(mapName_), mapLinkCommand(mapName_)));
        }
        return true;
    }

    QString ownerName(uid_t uid) const {
        if (uid == 0) return QStringLiteral("root");
        if (uid == env_.uid && !env_.userName.empty()) return q(env_.userName);
        return QString::number(uid);
    }

    QString groupName(gid_t gid) const {
        for (const auto& g : groupList())
            if (g.gid == gid) return q(g.name);
        return QString::number(gid);
    }

    const std::vector<SystemTree::Group>& groupList() const {
        if (!groupCache_) groupCache_ = tree_.groups();
        return *groupCache_;
    }

    // Whether the user database makes the user a member of gid, whatever the process has.
    bool listedIn(gid_t gid) const {
        for (const auto& g : groupList())
            if (g.gid == gid && std::find(g.members.begin(), g.members.end(), env_.userName) != g.members.end())
                return true;
        return tree_.primaryGroupOf(env_.userName) == gid;
    }

    void access() {
        const std::string& dev = report_.device;
        const AccessResult a = accessFor(env_, st_, readAcl(tree_.at(resolved_)));
        const QString user = q(env_.userName);
        if (a.allowed) {
            const QString how = a.by == Grant::User ? QStringLiteral(" (granted to you by its access list)") :
                                a.by == Grant::Root ? QStringLiteral(" (as root)") : QString();
            add(Topic::Access, Severity::Ok, QStringLiteral("You (%1) may open %2%3.").arg(user, q(dev), how));
            return;
        }
        const bool ruleInstalled = tree_.exists(kUdevRulePath);
        const QString udev = !usb_ ? QString()
                             : ruleInstalled
                                 ? QStringLiteral(" The udev rule %1 is installed: unplug the logger and plug it in again "
                                                  "so that it gives you access.")
                                       .arg(QLatin1String(kUdevRulePath))
                                 : QStringLiteral(" Or install the program's udev rule %1 (it gives the user at the "
                                                  "computer access) and plug the logger in again.")
                                       .arg(QLatin1String(kUdevRulePath));
        const QString group = groupName(st_.st_gid);
        if (a.groupWouldAllow && st_.st_gid != 0) {
            if (listedIn(st_.st_gid)) {
                add(Topic::Access, Severity::Problem,
                    QStringLiteral("You (%1) are in group %2, but your login session does not have it yet, so %3 "
                                   "cannot be opened.")
                        .arg(user, group, q(dev)),
                    QStringLiteral("Log out and in again (or restart the computer); \"id\" then lists %1.").arg(group) +
                        udev);
            } else {
                add(Topic::Access, Severity::Problem,
                    QStringLiteral("You (%1) may not open %2: it is for group %3, and you are not in it.")
                        .arg(user, q(dev), group),
                    QStringLiteral("Join the group with \"sudo adduser %1 %2\", then log out and in again.")
                            .arg(user, group) +
                        udev);
            }
            return;
        }
        // A mode without read and write for the owner locks out everyone but root.
        const bool ownerMay = (st_.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR);
        if (!ownerMay) {
            const bool yours = st_.st_uid == env_.uid;
            add(Topic::Access, Severity::Problem,
                QStringLiteral("You (%1) may not open %2: its mode %3 lets no one but root read and write it "
                               "(owner %4, group %5).")
                    .arg(user, q(dev), modeText(st_.st_mode), ownerName(st_.st_uid), group),
                yours ? QStringLiteral("It is yours: give yourself read and write access with \"chmod u+rw %1\".")
                            .arg(q(dev))
                      : QStringLiteral("Give it back read and write access with \"sudo chmod 660 %1\", or unplug "
                                       "the device and plug it in again so that udev sets its mode anew.")
                            .arg(q(dev)));
            return;
        }
        add(Topic::Access, Severity::Problem,
            QStringLiteral("You (%1) may not open %2: only its owner %3 may (group %4, mode %5).")
                .arg(user, q(dev), ownerName(st_.st_uid), group, modeText(st_.st_mode)),
            usb_ ? (ruleInstalled ? QStringLiteral("The udev rule %1 is installed: unplug the logger and plug it in "
                                                   "again so that it gives you access.")
                                  : QStringLiteral("Install the program's udev rule %1 (it gives the user at the "
                                                   "computer access) and plug the logger in again."))
                       .arg(QLatin1String(kUdevRulePath))
                 : QStringLiteral("Have a udev rule give the device to group dialout with mode 0660 (see the "
                                  "setup guide), and join that group."));
    }

    void holders() {
        const std::string& dev = report_.device;
        std::vector<std::string> paths{dev};
        if (resolved_ != dev) paths.push_back(resolved_);
        const SystemTree::Holders h = tree_.holdersOf(paths);
        bool other = false;
        for (const auto& p : h.holders) {
            if (env_.selfPid != 0 && p.pid == env_.selfPid) {
                add(Topic::Holder, Severity::Info,
                    QStringLiteral("This program has %1 open itself (a communication is in progress).").arg(q(dev)));
                continue;
            }
            if (env_.loggerAnswers) {
                // Whatever has the line open also serves it: the logger answered through it.
                add(Topic::Holder, Severity::Info,
                    QStringLiteral("%1 is also open in process %2 (%3); the logger answers all the same.")
                        .arg(q(dev))
                        .arg(p.pid)
                        .arg(q(p.comm)));
                continue;
            }
            other = true;
            add(Topic::Holder, Severity::Problem,
                QStringLiteral("%1 is in use by process %2 (%3).").arg(q(dev)).arg(p.pid).arg(q(p.comm)),
                QStringLiteral("Close that program, or end it with \"kill %1\".").arg(p.pid));
        }
        if (other) return;
        if (h.unreadable > 0)
            add(Topic::Holder, Severity::Info,
                QStringLiteral("No process checked has %1 open, but %2 processes of other users could not be checked.")
                    .arg(q(dev))
                    .arg(h.unreadable),
                QStringLiteral("Run the check as root (sudo) to see them too."));
        else if (h.holders.empty())
            add(Topic::Holder, Severity::Ok, QStringLiteral("No other process has %1 open.").arg(q(dev)));
    }

    void grabbers() {
        std::vector<pid_t> modemManager, brltty;
        for (const auto& p : tree_.processes()) {
            if (p.comm == "ModemManager") modemManager.push_back(p.pid);
            if (p.comm == "brltty") brltty.push_back(p.pid);
        }
        auto pids = [](const std::vector<pid_t>& v) {
            QStringList s;
            for (pid_t p : v) s << QString::number(p);
            return s.join(QStringLiteral(", "));
        };
        const bool ruleInstalled = tree_.exists(kUdevRulePath);
        if (!modemManager.empty()) {
            const QString running = QStringLiteral("ModemManager is running (process %1)").arg(pids(modemManager));
            if (usb_ && ruleInstalled)
                add(Topic::Grabber, Severity::Info,
                    running + QStringLiteral("; the installed udev rule %1 tells it to leave the logger alone.")
                                  .arg(QLatin1String(kUdevRulePath)));
            else if (usb_)
                add(Topic::Grabber, Severity::Problem,
                    running + QStringLiteral(" and may take the logger's port for a while after it is plugged in."),
                    QStringLiteral("Install the program's udev rule %1 (it tells ModemManager to ignore the logger) "
                                   "and plug the logger in again, or stop the service: "
                                   "\"sudo systemctl stop ModemManager\".")
                        .arg(QLatin1String(kUdevRulePath)));
            else
                add(Topic::Grabber, Severity::Info,
                    running + QStringLiteral(" and may probe serial adapters for a while after they are plugged in."),
                    QStringLiteral("If the port is busy just after plugging the adapter in, wait a minute or stop the "
                                   "service: \"sudo systemctl stop ModemManager\"."));
        }
        if (!brltty.empty()) {
            const QString running =
                QStringLiteral("brltty, the braille display service, is running (process %1)").arg(pids(brltty));
            if (usb_)
                add(Topic::Grabber, Severity::Info,
                    running + QStringLiteral("; it leaves the logger's USB port alone but takes some USB serial "
                                             "adapters."));
            else
                add(Topic::Grabber, Severity::Problem,
                    running + QStringLiteral(" and takes some USB serial adapters, whose port then disappears."),
                    QStringLiteral("If you use no braille display, remove it with \"sudo apt remove brltty\" and plug "
                                   "the adapter in again."));
        }
        if (modemManager.empty() && brltty.empty())
            add(Topic::Grabber, Severity::Ok, QStringLiteral("Neither ModemManager nor brltty is running."));
    }

    const Environment& env_;
    SystemTree tree_;
    Report& report_;
    std::vector<MapEntry> map_;
    std::vector<SystemTree::UsbTty> usbTtys_;
    std::vector<std::string> byId_;
    mutable std::optional<std::vector<SystemTree::Group>> groupCache_;
    bool usb_ = false;
    bool mapped_ = false;
    std::string mapName_;
    std::string resolved_;
    struct stat st_ {};
};

}  // namespace

int Report::problemCount() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.severity == Severity::Problem; }));
}

Report runChecks(const Environment& env) {
    Report report;
    Checks(env, report).run();
    // Topic order, findings of one topic in the order they were made.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.topic < b.topic; });
    return report;
}

QString formatReport(const Report& report) {
    QString out = QStringLiteral("Connection report\n\n");
    for (const Finding& f : report.findings) {
        const char* label = f.severity == Severity::Ok ? "ok      " : f.severity == Severity::Info ? "info    " : "PROBLEM ";
        out += QLatin1String(label) + f.text + QLatin1Char('\n');
        if (!f.fix.isEmpty()) out += QStringLiteral("        Fix: ") + f.fix + QLatin1Char('\n');
    }
    const int problems = report.problemCount();
    out += QLatin1Char('\n');
    out += problems == 0   ? QStringLiteral("No problem found.\n")
           : problems == 1 ? QStringLiteral("1 problem found.\n")
                           : QStringLiteral("%1 problems found.\n").arg(problems);
    return out;
}

}  // namespace doctor
