/*
 * Works out which device the configured connection means, whether the user may open it and what
 * else may be using it, and words the result as a report. runChecks lets one Checks object fill
 * the report: it settles the device first, and the steps on existence, access and holders build on
 * that choice. A finding carries its text twice, as finished English and as phrases that can still
 * be translated. formatReport prints the phrases in the user's language. Repair commands are only
 * quoted in the text for the user to run.
 */
#include "engine/doctor/report.h"

#include "engine/doctor/system_tree.h"
#include "engine/platform/text_columns.h"
#include "engine/platform/translations.h"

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

QString q(const std::string& s) { return QString::fromStdString(s); }

// The template with its %1..%n filled in one pass, so that a value holding "%2" stays as it is.
QString filled(const QString& source, const QStringList& args) {
    QString out;
    out.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == QLatin1Char('%') && i + 1 < source.size() && source[i + 1].isDigit()) {
            // One digit is read, so a template can use %1 to %9; "%12" means the first value
            // followed by a "2".
            const qsizetype n = source[i + 1].digitValue();
            // A number without a value, such as %0 or %3 with two values, stays in the text as it
            // is written.
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1];
                ++i;
                continue;
            }
        }
        out += source[i];
    }
    return out;
}

// Padded to four lowercase digits, the form lsusb prints: 0x4d9 becomes "04d9".
QString hex4(std::uint16_t v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')); }

QString usbId(std::uint16_t vendor, std::uint16_t product) { return hex4(vendor) + QLatin1Char(':') + hex4(product); }

QString loggerUsbId() { return usbId(loggerlink::kUsbVendorId, loggerlink::kUsbProductId); }

// The notation of "ls -l": a character device with mode 0660 gives "crw-rw----". The mask 0400
// moves right one bit per letter, from the owner's read bit down to the others' execute bit.
// Set-id and sticky bits are not shown.
QString modeText(mode_t m) {
    QString s;
    s += S_ISCHR(m) ? QLatin1Char('c') : S_ISBLK(m) ? QLatin1Char('b') : S_ISDIR(m) ? QLatin1Char('d') :
         S_ISFIFO(m) ? QLatin1Char('p') : S_ISSOCK(m) ? QLatin1Char('s') : QLatin1Char('-');
    const char* const letters = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) s += (m & (0400 >> i)) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return s;
}

// The target is only a path here and may not exist; candidates() and device() look for it later.
struct MapEntry {
    std::string name;    // "COM3", "USB"
    std::string target;  // as the link says, made absolute against the map directory
};

// Takes "USB", or "COM" with a number that has no leading zero: "COM3" and "COM12" pass, "COM" and
// "COM03" do not. There is no upper bound here; connection() looks up only COM1 to COM256.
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
        // A name without a readable target is left out, so the rest of the checks treat it as not
        // mapped.
        const auto target = real.linkTarget(dir + "/" + name);
        if (!target || target->empty()) continue;
        std::filesystem::path t(*target);
        // A relative link counts from the directory it lies in: "../x" in /a/b becomes /a/x. The
        // normalizing works on the text alone and follows no further links.
        if (t.is_relative()) t = std::filesystem::path(dir) / t;
        out.push_back({name, t.lexically_normal().string()});
    }
    return out;
}

// The POSIX access list of a file, as the kernel stores it in its extended attribute.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t perm;
    // A user id with kAclUser, a group id with kAclGroup; accessFor reads it for no other tag.
    std::uint32_t id;
};
// The tags accessFor needs. Entries for the owner and for everyone else have none here because
// their permissions are taken from the file mode.
constexpr std::uint16_t kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10;

// The attribute is a 4-byte version followed by 8-byte entries: tag, permissions, id. An empty
// result covers a file without a list, a file system without support and a form not understood;
// accessFor then goes by the mode alone.
std::vector<AclEntry> readAcl(const std::string& realPath) {
    std::vector<AclEntry> out;
    // Room for 511 entries (4 + 511 * 8 = 4092 bytes). getxattr fails on a longer list, which then
    // reads as none.
    unsigned char buf[4096];
    const ssize_t n = ::getxattr(realPath.c_str(), "system.posix_acl_access", buf, sizeof buf);
    // Also catches the -1 of a failed call. A list of five entries has 44 bytes, and (44 - 4) % 8
    // is 0.
    if (n < 4 || (n - 4) % 8 != 0) return out;
    std::uint32_t version = 0;
    std::memcpy(&version, buf, 4);
    if (version != 2) return out;
    for (ssize_t off = 4; off + 8 <= n; off += 8) {
        AclEntry e{};
        // Copied bytewise because the buffer has no alignment guarantee for the wider types.
        std::memcpy(&e.tag, buf + off, 2);
        std::memcpy(&e.perm, buf + off + 2, 2);
        std::memcpy(&e.id, buf + off + 4, 4);
        out.push_back(e);
    }
    return out;
}

// The rule that settled the question, whether it granted or refused. access() words its good news
// differently for User and Root.
enum class Grant { Owner, User, Group, Other, Root };

struct AccessResult {
    // True only for read and write together; either one alone counts as refused.
    bool allowed = false;
    Grant by = Grant::Other;
    bool groupWouldAllow = false;  // the file's group may read and write it
};

// The kernel's decision for read and write, from the mode and the access list.
AccessResult accessFor(const Environment& env, const struct stat& st, const std::vector<AclEntry>& acl) {
    // Read is 4 and write is 2; the execute bit plays no part in opening a port.
    constexpr unsigned rw = 06;
    AccessResult r;
    std::optional<unsigned> mask;
    std::optional<unsigned> groupObj;
    for (const AclEntry& e : acl) {
        if (e.tag == kAclMask) mask = e.perm;
        if (e.tag == kAclGroupObj) groupObj = e.perm;
    }
    // Without a mask entry nothing is held back, hence all three bits.
    const unsigned effectiveMask = mask.value_or(07);
    // On a file with an access list the group bits of the mode show the mask, not the owning
    // group's own permission, so the list's entry comes first. An entry of 6 under a mask of 4
    // leaves 4: read, but not write. Without a list, mode 0660 gives 6.
    const unsigned groupPerm = groupObj ? (*groupObj & effectiveMask) : ((st.st_mode >> 3) & 07);
    r.groupWouldAllow = (groupPerm & rw) == rw;

    // From here the first rule that fits decides, even when it refuses: root, owner, named user,
    // groups, everyone else. An owner of a file with mode 0060 is refused although its group may
    // read and write, so the order of these tests must stay.
    if (env.uid == 0) return {true, Grant::Root, r.groupWouldAllow};
    if (st.st_uid == env.uid) return {((st.st_mode >> 6) & rw) == rw, Grant::Owner, r.groupWouldAllow};
    // A named user's entry is cut by the mask as well: 6 under a mask of 4 is a refusal by
    // Grant::User, and the groups are not asked any more.
    for (const AclEntry& e : acl)
        if (e.tag == kAclUser && e.id == env.uid) return {((e.perm & effectiveMask) & rw) == rw, Grant::User, r.groupWouldAllow};

    // Asks for the groups this process has, which is what counts when a file is opened. listedIn()
    // asks the user database instead, and the two can differ.
    auto inGroups = [&](gid_t g) {
        return g == env.gid || std::find(env.groups.begin(), env.groups.end(), g) != env.groups.end();
    };
    // Kept apart because a matching group that does not grant access still rules out the
    // permissions for everyone else. One entry must give both read and write: a group with read
    // and another with write do not add up.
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

Phrase phrase(const char* source, QStringList args = {}) { return {source, std::move(args)}; }

// Puts nothing between the phrases, so one that follows another must bring its own leading space,
// as the udev sentences in access() do.
QString joined(const std::vector<Phrase>& phrases, bool translated) {
    QString s;
    for (const Phrase& p : phrases) s += translated ? p.translated() : p.english();
    return s;
}

// Meant for a single run(). The steps pass their results on through members: connection() settles
// the device, device() its resolved path and file status, and access() and holders() read them.
// The environment and the report are held by reference and must outlive the object.
class Checks {
public:
    Checks(const Environment& env, Report& report) : env_(env), tree_(env.root), report_(report) {}

    void run() {
        // These three lists come first: connection() searches the map and the USB ports, and the
        // suggested link commands use the by-id names.
        map_ = readPortMap(env_.portMapDir);
        usbTtys_ = tree_.usbTtys();
        byId_ = tree_.list("/dev/serial/by-id");
        connection();
        // Has to follow connection(), which sets the name and device quoted here. The remaining
        // checks run even when the logger answers, and holders() then judges other processes more
        // mildly.
        if (env_.loggerAnswers) {
            const QString where = usb_ ? QStringLiteral("USB") : QString::fromStdString(mapName_);
            add(Topic::Logger, Severity::Ok,
                report_.device.empty()
                    ? phrase(QT_TRANSLATE_NOOP("hxl", "The logger answers on %1: the connection works."), {where})
                    : phrase(QT_TRANSLATE_NOOP("hxl", "The logger answers on %1 (%2): the connection works."), {where, q(report_.device)}));
        }
        candidates();
        // device() must succeed before the two calls inside, since it fills resolved_ and st_.
        // With no device chosen, all three are skipped.
        if (!report_.device.empty() && device()) {
            access();
            holders();
        }
        // Outside the condition on purpose: a service that takes ports may matter just when no
        // device is found.
        grabbers();
    }

private:
    void add(Topic t, Severity s, std::vector<Phrase> text, std::vector<Phrase> fix = {}) {
        // The order inside the braces matters. A braced list is evaluated from left to right, so
        // both English texts are built before the phrases they come from are moved away.
        report_.findings.push_back({t, s, joined(text, false), joined(fix, false), std::move(text), std::move(fix)});
    }
    void add(Topic t, Severity s, Phrase text, std::vector<Phrase> fix = {}) {
        add(t, s, std::vector<Phrase>{std::move(text)}, std::move(fix));
    }
    void add(Topic t, Severity s, Phrase text, Phrase fix) {
        add(t, s, std::vector<Phrase>{std::move(text)}, std::vector<Phrase>{std::move(fix)});
    }

    // Null when the name is not mapped. The pointer goes into map_, which run() fills once, so it
    // stays good for the rest of the run.
    const MapEntry* mapEntry(const std::string& name) const {
        for (const MapEntry& e : map_)
            if (e.name == name) return &e;
        return nullptr;
    }

    // The first USB port with the logger's vendor and product id, or null. Like mapEntry(), it
    // points into a list that must not change meanwhile.
    const SystemTree::UsbTty* loggerTty() const {
        for (const auto& t : usbTtys_)
            if (t.vendor == loggerlink::kUsbVendorId && t.product == loggerlink::kUsbProductId) return &t;
        return nullptr;
    }

    // Offers the first by-id name as the target, or a literal "..." for the user to complete when
    // there is none. The options make ln replace an existing entry rather than fail on it or
    // follow it into a directory.
    QString mapLinkCommand(const std::string& name) const {
        const std::string target = byId_.empty() ? "/dev/serial/by-id/..." : "/dev/serial/by-id/" + byId_.front();
        return QStringLiteral("ln -sfn %1 %2/%3").arg(q(target), q(env_.portMapDir), q(name));
    }

    // Falls back the way the program does when it loads the settings.
    void connection() {
        int kind = env_.connection.kind;
        int port = env_.connection.portNumber;
        const Phrase settingsAgain = phrase(QT_TRANSLATE_NOOP("hxl", "Make the settings again on the Communication Port Settings page."));
        // An invalid kind discards the port number too: kind 7 with port 5 ends as RS-232C on
        // COM1, not COM5. The second test is an "else", so only one of the two problems is
        // reported.
        if (kind != 0 && kind != 1) {
            add(Topic::Connection, Severity::Problem,
                phrase(QT_TRANSLATE_NOOP("hxl", "The stored connection kind (%1) is not valid, so the program uses RS-232C on COM1."),
                       {QString::number(kind)}),
                settingsAgain);
            kind = 0;
            port = 1;
        } else if (port < 1 || port > 256) {
            add(Topic::Connection, Severity::Problem,
                phrase(QT_TRANSLATE_NOOP("hxl", "The stored port number (%1) is not valid, so the program uses COM1."), {QString::number(port)}),
                settingsAgain);
            port = 1;
        }
        // Taken after the corrections above, so the later steps see the connection the program
        // really uses, not the stored one.
        usb_ = kind == 1;
        // Serves both as the name in the messages and as the key into the port map.
        mapName_ = usb_ ? "USB" : "COM" + std::to_string(port);

        // Three sources in falling priority: a map entry, for USB the logger's USB id, for RS-232C
        // the default path of the COM number. A map entry wins even when its target is missing;
        // device() then says so.
        if (const MapEntry* e = mapEntry(mapName_)) {
            report_.device = e->target;
            mapped_ = true;
            add(Topic::Connection, Severity::Ok,
                usb_ ? phrase(QT_TRANSLATE_NOOP("hxl", "The configured connection is USB; the port map entry %1 points at %2."),
                              {q(mapName_), q(e->target)})
                     : phrase(QT_TRANSLATE_NOOP("hxl", "The configured connection is RS-232C on %1; the port map entry %2 points at %3."),
                              {q(mapName_), q(mapName_), q(e->target)}));
        } else if (usb_) {
            if (const auto* tty = loggerTty()) {
                report_.device = tty->devicePath();
                add(Topic::Connection, Severity::Ok,
                    phrase(QT_TRANSLATE_NOOP("hxl", "The configured connection is USB; the logger (USB id %1) is %2."),
                           {loggerUsbId(), q(report_.device)}));
            } else {
                // report_.device stays empty on this path, which makes run() skip the checks that
                // need a device.
                add(Topic::Connection, Severity::Problem,
                    phrase(QT_TRANSLATE_NOOP("hxl", "The configured connection is USB, but no device with the logger's USB id %1 is attached."),
                           {loggerUsbId()}),
                    phrase(QT_TRANSLATE_NOOP("hxl", "Connect the logger with its USB cable and check that \"lsusb\" lists %1; if it is "
                                 "on a serial cable instead, choose RS-232C on the Communication Port Settings page."),
                           {loggerUsbId()}));
            }
        } else {
            // mapped_ stays false here, so if this default path is missing, device() suggests
            // making a map entry instead of repairing one.
            report_.device = loggerlink::PortMap(std::string()).comPath(port);
            add(Topic::Connection, Severity::Ok,
                phrase(QT_TRANSLATE_NOOP("hxl", "The configured connection is RS-232C on %1, which is %2 as it has no port map entry."),
                       {q(mapName_), q(report_.device)}));
        }
        // Only a hint, since a cable in the USB socket does not prove that the user wants that
        // connection.
        if (!usb_) {
            if (const auto* tty = loggerTty())
                add(Topic::Connection, Severity::Info,
                    phrase(QT_TRANSLATE_NOOP("hxl", "The logger is attached by USB as %1, but the configured connection is RS-232C."),
                           {q(tty->devicePath())}),
                    phrase(QT_TRANSLATE_NOOP("hxl", "To use the USB connection, choose USB on the Communication Port Settings page.")));
        }
    }

    void candidates() {
        // Earlier steps have already added findings, so "nothing found" has to be told by the
        // count not growing, not by an empty list.
        const std::size_t before = report_.findings.size();
        for (const MapEntry& e : map_) {
            // A missing target is Info here, because an entry that is not in use does not stop the
            // configured connection.
            if (tree_.exists(e.target)) {
                add(Topic::Candidate, Severity::Info,
                    phrase(QT_TRANSLATE_NOOP("hxl", "Port map entry %1 points at %2."), {q(e.name), q(e.target)}));
            } else if (e.name != mapName_) {  // the chosen one is reported with the device
                add(Topic::Candidate, Severity::Info,
                    phrase(QT_TRANSLATE_NOOP("hxl", "Port map entry %1 points at %2, which does not exist."), {q(e.name), q(e.target)}),
                    phrase(QT_TRANSLATE_NOOP("hxl", "Remove the entry if it is no longer used: rm %1/%2"), {q(env_.portMapDir), q(e.name)}));
            }
        }
        for (const std::string& name : byId_) {
            const std::string path = "/dev/serial/by-id/" + name;
            // A name that resolves to itself is not a working link, so it goes to the "leads
            // nowhere" message together with broken ones.
            const auto end = tree_.followLinks(path);
            if (end && *end != path && tree_.exists(path))
                add(Topic::Candidate, Severity::Info, phrase(QT_TRANSLATE_NOOP("hxl", "%1 is %2."), {q(path), q(*end)}));
            else
                add(Topic::Candidate, Severity::Info, phrase(QT_TRANSLATE_NOOP("hxl", "%1 is listed but leads nowhere."), {q(path)}));
        }
        for (const auto& t : usbTtys_) {
            // Marks the logger by the same two ids loggerTty() searches for, but here every match
            // is marked, not just the first.
            const bool logger = t.vendor == loggerlink::kUsbVendorId && t.product == loggerlink::kUsbProductId;
            const QString id = usbId(t.vendor, t.product);
            add(Topic::Candidate, Severity::Info,
                t.driver.empty()
                    ? (logger ? phrase(QT_TRANSLATE_NOOP("hxl", "%1 is a USB device %2, no driver bound (the logger)."), {q(t.devicePath()), id})
                              : phrase(QT_TRANSLATE_NOOP("hxl", "%1 is a USB device %2, no driver bound."), {q(t.devicePath()), id}))
                    : (logger ? phrase(QT_TRANSLATE_NOOP("hxl", "%1 is a USB device %2, driver %3 (the logger)."),
                                       {q(t.devicePath()), id, q(t.driver)})
                              : phrase(QT_TRANSLATE_NOOP("hxl", "%1 is a USB device %2, driver %3."), {q(t.devicePath()), id, q(t.driver)})));
        }
        if (report_.findings.size() == before)
            add(Topic::Candidate, Severity::Info,
                phrase(QT_TRANSLATE_NOOP("hxl", "No serial port was found: no port map entries, no /dev/serial/by-id names and no USB "
                             "serial devices.")),
                phrase(QT_TRANSLATE_NOOP("hxl", "Plug in the logger or the serial adapter.")));
    }

    // False when there is nothing to open.
    bool device() {
        const std::string& dev = report_.device;
        const auto end = tree_.followLinks(dev);
        // Both tests are needed: the first gives the end of the links, the second says whether
        // something is there.
        if (!end || !tree_.exists(dev)) {
            // The cure depends on where the path came from: a map entry can be removed or pointed
            // elsewhere, while a default path needs a new entry or the adapter plugged in.
            if (mapped_)
                add(Topic::Device, Severity::Problem,
                    phrase(QT_TRANSLATE_NOOP("hxl", "The port map entry %1 points at %2, which does not exist."), {q(mapName_), q(dev)}),
                    usb_ ? phrase(QT_TRANSLATE_NOOP("hxl", "Plug the logger in, or remove the entry to find the logger by its USB id: "
                                        "rm %1/USB"),
                                  {q(env_.portMapDir)})
                         : phrase(QT_TRANSLATE_NOOP("hxl", "Plug the adapter in, point the entry at the right device (%1), or remove it "
                                        "to use the default port."),
                                  {mapLinkCommand(mapName_)}));
            else
                add(Topic::Device, Severity::Problem, phrase(QT_TRANSLATE_NOOP("hxl", "%1 does not exist."), {q(dev)}),
                    phrase(QT_TRANSLATE_NOOP("hxl", "Plug the adapter in, or map %1 to the port the logger is on: %2"),
                           {q(mapName_), mapLinkCommand(mapName_)}));
            return false;
        }
        // The path as the tree sees it. tree_.at() turns it into a path that system calls can use,
        // which matters when the root is not "/".
        resolved_ = *end;
        // The result stays in st_, and access() takes owner, group and mode from there.
        if (::stat(tree_.at(resolved_).c_str(), &st_) != 0) {
            add(Topic::Device, Severity::Problem, phrase(QT_TRANSLATE_NOOP("hxl", "%1 cannot be examined."), {q(dev)}));
            return false;
        }
        const QString owner = ownerName(st_.st_uid), group = groupName(st_.st_gid), mode = modeText(st_.st_mode);
        add(Topic::Device, Severity::Ok,
            resolved_ != dev ? phrase(QT_TRANSLATE_NOOP("hxl", "%1 exists (a link to %2): owner %3, group %4, mode %5."),
                                      {q(dev), q(resolved_), owner, group, mode})
                             : phrase(QT_TRANSLATE_NOOP("hxl", "%1 exists: owner %2, group %3, mode %4."), {q(dev), owner, group, mode}));
        // The kernel makes ttyS nodes for ports that may not be there; type 0 says none is.
        const std::string name = std::filesystem::path(resolved_).filename().string();
        // Tests the resolved name, since a link's own name would not be found under
        // /sys/class/tty. Names such as ttyUSB0 or ttyACM0 do not begin with "ttyS" and skip this
        // check.
        if (name.rfind("ttyS", 0) == 0) {
            const auto type = tree_.readFile("/sys/class/tty/" + name + "/type", 64);
            // An unreadable type file proves nothing and is passed over; the text is trimmed
            // because such files end in a newline.
            if (type && QString::fromStdString(*type).trimmed() == QLatin1String("0"))
                add(Topic::Device, Severity::Problem,
                    phrase(QT_TRANSLATE_NOOP("hxl", "%1 has no serial port hardware behind it."), {q(resolved_)}),
                    phrase(QT_TRANSLATE_NOOP("hxl", "Choose the port your cable is on, or map %1 to your USB serial adapter: %2"),
                           {q(mapName_), mapLinkCommand(mapName_)}));
        }
        // Also true after the missing-hardware problem: the node itself exists, so its permissions
        // and holders are still worth reporting.
        return true;
    }

    // Gives a name only to root and to the user being checked; another owner appears as a number,
    // such as "1005".
    QString ownerName(uid_t uid) const {
        if (uid == 0) return QStringLiteral("root");
        if (uid == env_.uid && !env_.userName.empty()) return q(env_.userName);
        return QString::number(uid);
    }

    // Falls back to the number when the group list has no such id.
    QString groupName(gid_t gid) const {
        for (const auto& g : groupList())
            if (g.gid == gid) return q(g.name);
        return QString::number(gid);
    }

    // Read on first use and then kept, as several messages need it in one run. The cache is not
    // reset, so the returned reference stays valid.
    const std::vector<SystemTree::Group>& groupList() const {
        if (!groupCache_) groupCache_ = tree_.groups();
        return *groupCache_;
    }

    // Whether the user database makes the user a member of gid, whatever the process has.
    bool listedIn(gid_t gid) const {
        // The member list of a group usually leaves out the users who have it as their primary
        // group, hence the second lookup after the loop.
        for (const auto& g : groupList())
            if (g.gid == gid && std::find(g.members.begin(), g.members.end(), env_.userName) != g.members.end())
                return true;
        return tree_.primaryGroupOf(env_.userName) == gid;
    }

    void access() {
        const std::string& dev = report_.device;
        // Worked out from ids, mode and access list without opening the port, so the check cannot
        // disturb a line in use.
        const AccessResult a = accessFor(env_, st_, readAcl(tree_.at(resolved_)));
        const QString user = q(env_.userName);
        if (a.allowed) {
            add(Topic::Access, Severity::Ok,
                a.by == Grant::User   ? phrase(QT_TRANSLATE_NOOP("hxl", "You (%1) may open %2 (granted to you by its access list)."), {user, q(dev)})
                : a.by == Grant::Root ? phrase(QT_TRANSLATE_NOOP("hxl", "You (%1) may open %2 (as root)."), {user, q(dev)})
                                      : phrase(QT_TRANSLATE_NOOP("hxl", "You (%1) may open %2."), {user, q(dev)}));
            return;
        }
        // Looks only at whether the rule file is there. With it in place, plugging the logger in
        // again is the advice; without it, installing it is.
        const bool ruleInstalled = tree_.exists(kUdevRulePath);
        const QString rule = QLatin1String(kUdevRulePath);
        // A second sentence after the fix, for the USB logger only.
        std::vector<Phrase> udev;
        // Left empty for RS-232C, where withUdev() then returns the main advice alone.
        if (usb_)
            udev.push_back(ruleInstalled
                               ? phrase(QT_TRANSLATE_NOOP("hxl", " The udev rule %1 is installed: unplug the logger and plug it in again "
                                              "so that it gives you access."),
                                        {rule})
                               : phrase(QT_TRANSLATE_NOOP("hxl", " Or install the program's udev rule %1 (it gives the user at the "
                                              "computer access) and plug the logger in again."),
                                        {rule}));
        // Captures udev by reference, so it has to come after the vector is filled.
        auto withUdev = [&udev](Phrase fix) {
            std::vector<Phrase> all{std::move(fix)};
            all.insert(all.end(), udev.begin(), udev.end());
            return all;
        };
        const QString group = groupName(st_.st_gid);
        // Group advice makes sense only when membership would be enough. A device root:dialout
        // with mode 0660 comes in here; root:root with 0660 does not, as nobody should be told to
        // join group 0.
        if (a.groupWouldAllow && st_.st_gid != 0) {
            // The database already lists the user, yet access was refused with the groups the
            // process holds. A session gets its groups at login, so a new login is the cure and
            // joining again would change nothing.
            if (listedIn(st_.st_gid)) {
                add(Topic::Access, Severity::Problem,
                    phrase(QT_TRANSLATE_NOOP("hxl", "You (%1) are in group %2, but your login session does not have it yet, so %3 "
                                 "cannot be opened."),
                           {user, group, q(dev)}),
                    withUdev(phrase(QT_TRANSLATE_NOOP("hxl", "Log out and in again (or restart the computer); \"id\" then lists %1."), {group})));
            } else {
                add(Topic::Access, Severity::Problem,
                    phrase(QT_TRANSLATE_NOOP("hxl", "You (%1) may not open %2: it is for group %3, and you are not in it."),
                           {user, q(dev), group}),
                    withUdev(phrase(QT_TRANSLATE_NOOP("hxl", "Join the group with \"sudo adduser %1 %2\", then log out and in again."),
                                    {user, group})));
            }
            return;
        }
        // A mode without read and write for the owner locks out everyone but root.
        const bool ownerMay = (st_.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR);
        if (!ownerMay) {
            // An owner can change the mode without sudo, so the two cases get different commands.
            const bool yours = st_.st_uid == env_.uid;
            add(Topic::Access, Severity::Problem,
                phrase(QT_TRANSLATE_NOOP("hxl", "You (%1) may not open %2: its mode %3 lets no one but root read and write it "
                             "(owner %4, group %5)."),
                       {user, q(dev), modeText(st_.st_mode), ownerName(st_.st_uid), group}),
                yours ? phrase(QT_TRANSLATE_NOOP("hxl", "It is yours: give yourself read and write access with \"chmod u+rw %1\"."), {q(dev)})
                      : phrase(QT_TRANSLATE_NOOP("hxl", "Give it back read and write access with \"sudo chmod 660 %1\", or unplug "
                                     "the device and plug it in again so that udev sets its mode anew."),
                               {q(dev)}));
            return;
        }
        // What is left is a device its owner may open but the group may not, or whose group is
        // root, such as root:root with mode 0600. Joining a group cannot help yet, so the advice
        // is a udev rule that changes the device's ownership or access.
        add(Topic::Access, Severity::Problem,
            phrase(QT_TRANSLATE_NOOP("hxl", "You (%1) may not open %2: only its owner %3 may (group %4, mode %5)."),
                   {user, q(dev), ownerName(st_.st_uid), group, modeText(st_.st_mode)}),
            !usb_ ? phrase(QT_TRANSLATE_NOOP("hxl", "Have a udev rule give the device to group dialout with mode 0660 (see the "
                                 "setup guide), and join that group."))
            : ruleInstalled ? phrase(QT_TRANSLATE_NOOP("hxl", "The udev rule %1 is installed: unplug the logger and plug it in "
                                           "again so that it gives you access."),
                                     {rule})
                            : phrase(QT_TRANSLATE_NOOP("hxl", "Install the program's udev rule %1 (it gives the user at the "
                                           "computer access) and plug the logger in again."),
                                     {rule}));
    }

    void holders() {
        const std::string& dev = report_.device;
        // Asks for the configured name and for the end of its links, so that a holder is found
        // under either; the second is added only when it differs.
        std::vector<std::string> paths{dev};
        if (resolved_ != dev) paths.push_back(resolved_);
        const SystemTree::Holders h = tree_.holdersOf(paths);
        bool other = false;
        for (const auto& p : h.holders) {
            const QString pid = QString::number(p.pid);
            // A selfPid of 0 stands for a tree from elsewhere, whose process numbers say nothing
            // about this program, so no holder is excused then.
            if (env_.selfPid != 0 && p.pid == env_.selfPid) {
                add(Topic::Holder, Severity::Info,
                    phrase(QT_TRANSLATE_NOOP("hxl", "This program has %1 open itself (a communication is in progress)."), {q(dev)}));
                continue;
            }
            if (env_.loggerAnswers) {
                // Whatever has the line open also serves it: the logger answered through it.
                add(Topic::Holder, Severity::Info,
                    phrase(QT_TRANSLATE_NOOP("hxl", "%1 is also open in process %2 (%3); the logger answers all the same."),
                           {q(dev), pid, q(p.comm)}));
                continue;
            }
            // Set only for a holder that counts as a problem; this program itself and a process
            // serving an answering logger do not set it.
            other = true;
            add(Topic::Holder, Severity::Problem, phrase(QT_TRANSLATE_NOOP("hxl", "%1 is in use by process %2 (%3)."), {q(dev), pid, q(p.comm)}),
                phrase(QT_TRANSLATE_NOOP("hxl", "Close that program, or end it with \"kill %1\"."), {pid}));
        }
        // With a culprit named, a closing sentence on what could not be seen would add nothing.
        if (other) return;
        // The "no other process" verdict needs two things: no holder found and no process left
        // unchecked. With unreadable ones, finding nothing is not proof, so that case is worded as
        // Info with a way to see more.
        if (h.unreadable > 0)
            add(Topic::Holder, Severity::Info,
                phrase(QT_TRANSLATE_NOOP("hxl", "No process checked has %1 open, but %2 processes of other users could not be checked."),
                       {q(dev), QString::number(h.unreadable)}),
                phrase(QT_TRANSLATE_NOOP("hxl", "Run the check as root (sudo) to see them too.")));
        else if (h.holders.empty())
            add(Topic::Holder, Severity::Ok, phrase(QT_TRANSLATE_NOOP("hxl", "No other process has %1 open."), {q(dev)}));
    }

    // Looks for two services known to take serial ports. How serious each is depends on the
    // connection: ModemManager is a problem for USB without the udev rule and Info otherwise,
    // while brltty is a problem for RS-232C, where an adapter may be taken, and Info for USB.
    void grabbers() {
        std::vector<pid_t> modemManager, brltty;
        for (const auto& p : tree_.processes()) {
            // An exact match on the command name. Linux cuts these names at 15 characters, and
            // both fit.
            if (p.comm == "ModemManager") modemManager.push_back(p.pid);
            if (p.comm == "brltty") brltty.push_back(p.pid);
        }
        // Several instances share one finding, with the numbers listed as "812, 1034".
        auto pids = [](const std::vector<pid_t>& v) {
            QStringList s;
            for (pid_t p : v) s << QString::number(p);
            return s.join(QStringLiteral(", "));
        };
        const bool ruleInstalled = tree_.exists(kUdevRulePath);
        const QString rule = QLatin1String(kUdevRulePath);
        if (!modemManager.empty()) {
            const QString running = pids(modemManager);
            if (usb_ && ruleInstalled)
                add(Topic::Grabber, Severity::Info,
                    phrase(QT_TRANSLATE_NOOP("hxl", "ModemManager is running (process %1); the installed udev rule %2 tells it to leave "
                                 "the logger alone."),
                           {running, rule}));
            else if (usb_)
                add(Topic::Grabber, Severity::Problem,
                    phrase(QT_TRANSLATE_NOOP("hxl", "ModemManager is running (process %1) and may take the logger's port for a while "
                                 "after it is plugged in."),
                           {running}),
                    phrase(QT_TRANSLATE_NOOP("hxl", "Install the program's udev rule %1 (it tells ModemManager to ignore the logger) "
                                 "and plug the logger in again, or stop the service: "
                                 "\"sudo systemctl stop ModemManager\"."),
                           {rule}));
            else
                add(Topic::Grabber, Severity::Info,
                    phrase(QT_TRANSLATE_NOOP("hxl", "ModemManager is running (process %1) and may probe serial adapters for a while "
                                 "after they are plugged in."),
                           {running}),
                    phrase(QT_TRANSLATE_NOOP("hxl", "If the port is busy just after plugging the adapter in, wait a minute or stop the "
                                 "service: \"sudo systemctl stop ModemManager\".")));
        }
        if (!brltty.empty()) {
            const QString running = pids(brltty);
            if (usb_)
                add(Topic::Grabber, Severity::Info,
                    phrase(QT_TRANSLATE_NOOP("hxl", "brltty, the braille display service, is running (process %1); it leaves the "
                                 "logger's USB port alone but takes some USB serial adapters."),
                           {running}));
            else
                add(Topic::Grabber, Severity::Problem,
                    phrase(QT_TRANSLATE_NOOP("hxl", "brltty, the braille display service, is running (process %1) and takes some USB "
                                 "serial adapters, whose port then disappears."),
                           {running}),
                    phrase(QT_TRANSLATE_NOOP("hxl", "If you use no braille display, remove it with \"sudo apt remove brltty\" and plug "
                                 "the adapter in again.")));
        }
        // Reported explicitly, so that the reader sees the check was made.
        if (modemManager.empty() && brltty.empty())
            add(Topic::Grabber, Severity::Ok, phrase(QT_TRANSLATE_NOOP("hxl", "Neither ModemManager nor brltty is running.")));
    }

    const Environment& env_;
    // Reads under the environment's root, unlike the tree in readPortMap(), which starts at "/".
    SystemTree tree_;
    Report& report_;
    std::vector<MapEntry> map_;
    std::vector<SystemTree::UsbTty> usbTtys_;
    std::vector<std::string> byId_;
    // Empty until groupList() first runs; mutable because the const name lookups fill it.
    mutable std::optional<std::vector<SystemTree::Group>> groupCache_;
    bool usb_ = false;
    // True when report_.device came from a port map entry; device() picks its advice by it.
    bool mapped_ = false;
    std::string mapName_;
    // Where the links from report_.device end. Empty until device() has succeeded in following
    // them.
    std::string resolved_;
    struct stat st_ {};
};

}  // namespace

// English whatever the user's language; the text fields of a finding are made from it.
QString Phrase::english() const { return filled(QString::fromUtf8(source), args); }

// The template is translated before the values go in, so a translation may put %2 ahead of %1, and
// paths or names are never run through the translator.
QString Phrase::translated() const { return filled(platform::ui(source), args); }

// Info findings do not count, so a report with hints alone still ends in "No problem found."
int Report::problemCount() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.severity == Severity::Problem; }));
}

// The checks add findings in the order they run, which is not the order of reading, so they are
// sorted by Topic, whose enumerators' order decides the layout. The sort must be stable: within a
// topic, later findings may refer to what earlier ones said.
Report runChecks(const Environment& env) {
    Report report;
    Checks(env, report).run();
    // Topic order, findings of one topic in the order they were made.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.topic < b.topic; });
    return report;
}

QString formatReport(const Report& report) {
    // Translated up front because the column width below depends on the longest of them.
    const QString ok = platform::ui(QT_TRANSLATE_NOOP("hxl", "ok")), info = platform::ui(QT_TRANSLATE_NOOP("hxl", "info")),
                  problem = platform::ui(QT_TRANSLATE_NOOP("hxl", "PROBLEM")), fixLabel = platform::ui(QT_TRANSLATE_NOOP("hxl", "Fix:"));
    // The findings start in one column, eight in English, wider for longer labels.
    const int column = std::max({8, platform::textColumns(ok) + 1, platform::textColumns(info) + 1, platform::textColumns(problem) + 1});
    // Fills by display columns rather than characters, as some scripts use two columns per
    // character. In English "ok" gets six spaces and "PROBLEM", seven wide, gets one. The column
    // is at least one wider than each label, so the count stays positive.
    auto padded = [column](const QString& label) { return label + QString(column - platform::textColumns(label), QLatin1Char(' ')); };
    // Indented by the same column, so a fix stands under the text it belongs to.
    const QString fixStart = QString(column, QLatin1Char(' ')) + fixLabel + QLatin1Char(' ');
    QString out = platform::ui(QT_TRANSLATE_NOOP("hxl", "Connection report")) + QStringLiteral("\n\n");
    for (const Finding& f : report.findings) {
        out += padded(f.severity == Severity::Ok ? ok : f.severity == Severity::Info ? info : problem);
        // A finding without phrases is printed with its stored text, untranslated; the same holds
        // for the fix below.
        out += (f.textPhrases.empty() ? f.text : joined(f.textPhrases, true)) + QLatin1Char('\n');
        const QString fix = f.fixPhrases.empty() ? f.fix : joined(f.fixPhrases, true);
        if (!fix.isEmpty()) out += fixStart + fix + QLatin1Char('\n');
    }
    const int problems = report.problemCount();
    out += QLatin1Char('\n');
    // One problem has its own sentence because the plural form cannot simply take the number 1.
    out += problems == 0   ? platform::ui(QT_TRANSLATE_NOOP("hxl", "No problem found.")) + QLatin1Char('\n')
           : problems == 1 ? platform::ui(QT_TRANSLATE_NOOP("hxl", "1 problem found.")) + QLatin1Char('\n')
                           : platform::ui(QT_TRANSLATE_NOOP("hxl", "%1 problems found.")).arg(problems) + QLatin1Char('\n');
    return out;
}

}  // namespace doctor
