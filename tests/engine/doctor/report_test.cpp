// SPDX-License-Identifier: GPL-3.0-or-later
// The connection report on fake /sys, /dev, /proc and /etc trees, and on a real pty that
// a second process holds open.
#include "engine/doctor/report.h"

#include "support/scoped_config.h"
#include "support/scoped_language.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace fs = std::filesystem;
using doctor::Finding;
using doctor::Report;
using doctor::Severity;
using doctor::Topic;

namespace doctor {
// Found by GoogleTest through argument-dependent lookup, so it has to live in Finding's own
// namespace. Topic and severity print as their numbers, and the fix follows the bar even when it
// is empty.
void PrintTo(const Finding& f, std::ostream* os) {
    *os << int(f.topic) << "/" << int(f.severity) << " " << f.text.toStdString() << " | " << f.fix.toStdString();
}
}  // namespace doctor

namespace {

constexpr uid_t kUser = 54321;  // nobody this test runs as
constexpr gid_t kUserGroup = 54321;

// A system tree in a temporary folder; paths are the system's own ("/dev/ttyUSB0").
class FakeTree {
public:
    // EXPECT rather than ASSERT because a constructor cannot return early: a fatal assertion needs
    // a void function.
    FakeTree() { EXPECT_TRUE(dir_.isValid()); }
    std::string root() const { return dir_.path().toStdString(); }
    // Plain concatenation, so the path handed in must start with a slash.
    std::string real(const std::string& path) const { return root() + path; }

    // Creates missing parent folders and replaces whatever the file held, which lets a test change
    // an entry between two runs. The stream is a temporary, closed at the end of the statement, so
    // the content is on disk before any check reads it.
    void file(const std::string& path, const std::string& content = {}) {
        fs::create_directories(fs::path(real(path)).parent_path());
        std::ofstream(real(path)) << content;
    }
    // The target is stored exactly as given. A bare "/dev/..." target leads out of the tree when
    // the kernel follows it, so the checks must resolve it under the root; a target passed through
    // real() can be followed directly. Linking the same path twice throws.
    void link(const std::string& path, const std::string& target) {
        fs::create_directories(fs::path(real(path)).parent_path());
        fs::create_symlink(target, real(path));
    }
    // A device node stand-in with the mode given, handed to a group other than root's
    // where the test may; returns the group it has.
    gid_t device(const std::string& path, mode_t mode) {
        // An existing node keeps its place and its sysfs links; only its content is emptied. The
        // explicit chmod is needed because the mode at creation is cut down by the umask.
        file(path);
        EXPECT_EQ(::chmod(real(path).c_str(), mode), 0);
        // Not as root it may fail, and the file keeps the test's own group.
        [[maybe_unused]] const int handed = ::chown(real(path).c_str(), static_cast<uid_t>(-1), 20);
        // Read back instead of assumed, because the chown above may have failed; callers write
        // this number into /etc/group.
        struct stat st {};
        EXPECT_EQ(::stat(real(path).c_str(), &st), 0);
        return st.st_gid;
    }
    // Descriptors are numbered from 3, after the three standard streams: for {"/dev/pts/1",
    // "/dev/ttyUSB0"} the port becomes fd/4. The targets carry no root prefix, since the kernel's
    // links name a node by its system path.
    void process(int pid, const std::string& comm, const std::vector<std::string>& fds = {}) {
        const std::string base = "/proc/" + std::to_string(pid);
        file(base + "/comm", comm + "\n");
        fs::create_directories(real(base + "/fd"));
        for (std::size_t i = 0; i < fds.size(); ++i) link(base + "/fd/" + std::to_string(i + 3), fds[i]);
    }
    // A USB serial device the way sysfs shows it: the tty's device is the USB interface,
    // the ids one level up, the driver bound to the interface.
    void usbTty(const std::string& name, const std::string& vendor, const std::string& product,
                const std::string& driver) {
        // The counter keeps devices apart: the first gets .../usb1/1-1 with interface 1-1:1.0, the
        // second .../usb1/1-2 with 1-2:1.0.
        const std::string usbDev = "/sys/devices/pci0000:00/usb1/1-" + std::to_string(++usbDevices_);
        const std::string iface = usbDev + "/" + fs::path(usbDev).filename().string() + ":1.0";
        file(usbDev + "/idVendor", vendor + "\n");
        file(usbDev + "/idProduct", product + "\n");
        fs::create_directories(real("/sys/bus/usb/drivers/" + driver));
        // The driver's name is carried by the last part of the link target, as in sysfs. This call
        // also creates the interface folder that the next links lead to.
        link(iface + "/driver", real("/sys/bus/usb/drivers/" + driver));
        // Going from the tty through "device" ends at the interface, and its parent holds idVendor
        // and idProduct. The targets go through real(), so ordinary file system calls can follow
        // them inside the temporary folder.
        link(iface + "/tty/" + name + "/device", real(iface));
        link("/sys/class/tty/" + name, real(iface + "/tty/" + name));
        // The node gets only the default mode and group here; a test that looks at access calls
        // device() on the same path afterwards.
        file("/dev/" + name);
    }

private:
    // Deletes the whole tree when the object goes, so nothing carries over to the next test.
    QTemporaryDir dir_;
    int usbDevices_ = 0;
};

// GoogleTest builds a new fixture for each test and each table row, so each starts with an empty
// tree and these defaults: a user with no extra groups, RS-232C on COM1, and no device, process or
// map entry.
class DoctorTest : public ::testing::Test {
protected:
    DoctorTest() {
        env.root = tree.root();
        env.uid = kUser;
        env.gid = kUserGroup;
        env.userName = "alice";
        // Unlike the device paths, this one already includes the temporary root, so it is used as
        // it is and appears in full in the suggested commands.
        env.portMapDir = tree.real("/home/alice/.config/olvane/ports");
        fs::create_directories(env.portMapDir);
        // First the kind, 0 for RS-232C and 1 for USB, then the port number.
        env.connection = {0, 1};  // RS-232C on COM1
    }
    // The target stays a system path such as "/dev/ttyUSB0", because that is how the report must
    // show it. An entry named COMn serves that port, and the one named USB serves the USB
    // connection.
    void mapEntry(const std::string& name, const std::string& target) {
        fs::create_symlink(target, env.portMapDir + "/" + name);
    }
    void groupFile(const std::string& lines) { tree.file("/etc/group", lines); }

    // Keeps the report's order, which the tests that pick findings by index rely on.
    std::vector<Finding> about(const Report& r, Topic t) const {
        std::vector<Finding> out;
        for (const Finding& f : r.findings)
            if (f.topic == t) out.push_back(f);
        return out;
    }
    // The one finding of a topic that must be there.
    Finding only(const Report& r, Topic t) const {
        // A wrong count fails the test and prints the whole report, but the caller still gets a
        // Finding. With none found, the "(none)" placeholder makes the later text checks fail
        // readably instead of reading from an empty vector.
        const auto found = about(r, t);
        EXPECT_EQ(found.size(), 1u) << doctor::formatReport(r).toStdString();
        return found.empty() ? Finding{t, Severity::Ok, QStringLiteral("(none)"), {}} : found.front();
    }
    static bool mentions(const Finding& f, const QString& part) { return f.text.contains(part) || f.fix.contains(part); }

    FakeTree tree;
    doctor::Environment env;
};

// ---- the configured connection, the device and the candidates ----

TEST_F(DoctorTest, MissingDefaultDeviceIsReportedWithTheMapFix) {
    // Without a map entry COM3 stands for /dev/ttyS2, the port number less one.
    env.connection = {0, 3};
    // A relative target counts from the link's own folder: two levels up from /dev/serial/by-id is
    // /dev.
    tree.link("/dev/serial/by-id/usb-Example_Serial_A1-if00-port0", "../../ttyUSB0");
    tree.file("/dev/ttyUSB0");
    const Report r = doctor::runChecks(env);

    EXPECT_EQ(r.device, "/dev/ttyS2");
    EXPECT_EQ(only(r, Topic::Connection).severity, Severity::Ok);
    const Finding d = only(r, Topic::Device);
    EXPECT_EQ(d.severity, Severity::Problem);
    EXPECT_EQ(d.text, QStringLiteral("/dev/ttyS2 does not exist."));
    // The proposed command links the by-id name, not /dev/ttyUSB0, and names the entry after the
    // configured port.
    EXPECT_TRUE(d.fix.contains(QString::fromStdString("ln -sfn /dev/serial/by-id/usb-Example_Serial_A1-if00-port0 " +
                                                      env.portMapDir + "/COM3")))
        << d.fix.toStdString();
    // Nothing to open: no access or holder findings.
    EXPECT_TRUE(about(r, Topic::Access).empty());
    EXPECT_TRUE(about(r, Topic::Holder).empty());
    // The by-id link and the node behind it count as one candidate, not two.
    ASSERT_EQ(about(r, Topic::Candidate).size(), 1u);
    EXPECT_EQ(about(r, Topic::Candidate)[0].text,
              QStringLiteral("/dev/serial/by-id/usb-Example_Serial_A1-if00-port0 is /dev/ttyUSB0."));
}

TEST_F(DoctorTest, BuiltInPortWithoutHardware) {
    env.connection = {0, 2};
    tree.device("/dev/ttyS1", 0666);
    // The kernel reports type 0 for a port whose chip it could not identify, although the node in
    // /dev exists.
    tree.file("/sys/class/tty/ttyS1/type", "0\n");
    const auto found = about(doctor::runChecks(env), Topic::Device);
    // The finding that the device exists comes first and the one about the missing hardware
    // second. Once the type is 4, only the first is left.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].severity, Severity::Problem);
    EXPECT_EQ(found[1].text, QStringLiteral("/dev/ttyS1 has no serial port hardware behind it."));

    tree.file("/sys/class/tty/ttyS1/type", "4\n");  // a 16550A
    EXPECT_EQ(about(doctor::runChecks(env), Topic::Device).size(), 1u);
}

TEST_F(DoctorTest, DanglingMapLinks) {
    // COM1 is the configured port, so its dead link is the device problem. The entries below
    // belong to other ports and must show up as candidates only.
    mapEntry("COM1", "/dev/ttyUSB7");
    mapEntry("COM2", "/dev/gone");
    mapEntry("COM4", "/dev/loopA");  // a loop must end too
    tree.link("/dev/loopA", "/dev/loopB");
    tree.link("/dev/loopB", "/dev/loopA");
    const Report r = doctor::runChecks(env);

    const Finding d = only(r, Topic::Device);
    EXPECT_EQ(d.severity, Severity::Problem);
    EXPECT_EQ(d.text, QStringLiteral("The port map entry COM1 points at /dev/ttyUSB7, which does not exist."));
    // The others are listed with a way to remove them.
    const auto candidates = about(r, Topic::Candidate);
    // Two and not three: the configured entry is not listed a second time among the candidates.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].text, QStringLiteral("Port map entry COM2 points at /dev/gone, which does not exist."));
    EXPECT_EQ(candidates[0].fix, QString::fromStdString("Remove the entry if it is no longer used: rm " +
                                                        env.portMapDir + "/COM2"));
    EXPECT_TRUE(candidates[1].text.startsWith(QStringLiteral("Port map entry COM4 points at /dev/loopA")));
    // Only the configured entry counts as a problem; stale entries for other ports do not add to
    // the total.
    EXPECT_EQ(r.problemCount(), 1);
}

TEST_F(DoctorTest, MapEntryThroughAByIdLinkIsFollowedUnderTheRoot) {
    // The absolute link target must be read in the fake tree, not on this machine.
    tree.link("/dev/serial/by-id/usb-X-port0", "/dev/ttyUSB3");
    tree.device("/dev/ttyUSB3", 0666);
    mapEntry("COM1", "/dev/serial/by-id/usb-X-port0");
    // The process has the node open under its own name while the map leads to it through the by-id
    // link, so the holder is found only if both are reduced to the same node.
    tree.process(40, "minicom", {"/dev/ttyUSB3"});  // the kernel names the node itself
    const Report r = doctor::runChecks(env);

    const Finding d = only(r, Topic::Device);
    EXPECT_EQ(d.severity, Severity::Ok);
    // Only the start is compared, because details of the node may follow it.
    EXPECT_TRUE(d.text.startsWith(QStringLiteral("/dev/serial/by-id/usb-X-port0 exists (a link to /dev/ttyUSB3)")))
        << d.text.toStdString();
    EXPECT_EQ(only(r, Topic::Access).severity, Severity::Ok);
    // The report keeps to the name the map entry uses, even though the process holds the resolved
    // node.
    EXPECT_EQ(only(r, Topic::Holder).text,
              QStringLiteral("/dev/serial/by-id/usb-X-port0 is in use by process 40 (minicom)."));
}

TEST_F(DoctorTest, UsbIdFoundAndNotFound) {
    // Three runs on one growing tree: a foreign USB adapter alone, then the logger beside it, then
    // a switch to RS-232C with both attached.
    env.connection = {1, 1};
    tree.usbTty("ttyUSB0", "0403", "6001", "ftdi_sio");
    {
        const Report r = doctor::runChecks(env);
        // With no device chosen there is nothing to examine, hence no Device finding at the end of
        // this block either.
        EXPECT_TRUE(r.device.empty());
        const Finding c = only(r, Topic::Connection);
        EXPECT_EQ(c.severity, Severity::Problem);
        EXPECT_EQ(c.text, QStringLiteral("The configured connection is USB, but no device with the logger's USB id "
                                         "1209:0003 is attached."));
        EXPECT_EQ(only(r, Topic::Candidate).text,
                  QStringLiteral("/dev/ttyUSB0 is a USB device 0403:6001, driver ftdi_sio."));
        EXPECT_TRUE(about(r, Topic::Device).empty());
    }
    tree.usbTty("ttyACM0", "1209", "0003", "cdc_acm");
    // Read and write for everyone, so that access adds no problem to the count below.
    tree.device("/dev/ttyACM0", 0666);
    {
        const Report r = doctor::runChecks(env);
        EXPECT_EQ(r.device, "/dev/ttyACM0");
        const Finding c = only(r, Topic::Connection);
        EXPECT_EQ(c.severity, Severity::Ok);
        EXPECT_EQ(c.text, QStringLiteral("The configured connection is USB; the logger (USB id 1209:0003) is /dev/ttyACM0."));
        const auto candidates = about(r, Topic::Candidate);
        // The adapter is still listed, but the logger stands first although it was attached
        // second.
        ASSERT_EQ(candidates.size(), 2u);
        EXPECT_EQ(candidates[0].text,
                  QStringLiteral("/dev/ttyACM0 is a USB device 1209:0003, driver cdc_acm (the logger)."));
        EXPECT_EQ(r.problemCount(), 0) << doctor::formatReport(r).toStdString();
    }
    // Configured for RS-232C while the logger is on USB: said so, beside the serial port.
    env.connection = {0, 33};
    tree.device("/dev/ttyUSB0", 0666);
    const Report r = doctor::runChecks(env);
    EXPECT_EQ(r.device, "/dev/ttyUSB0");
    const auto c = about(r, Topic::Connection);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].severity, Severity::Info);
    EXPECT_EQ(c[1].text, QStringLiteral("The logger is attached by USB as /dev/ttyACM0, but the configured connection is RS-232C."));
}

TEST_F(DoctorTest, InvalidStoredSettingsFallBackAsTheProgramDoes) {
    // The kind is out of range, and the port number 12 is not kept either: the run ends at COM1's
    // /dev/ttyS0.
    env.connection = {7, 12};
    const Report r = doctor::runChecks(env);
    EXPECT_EQ(r.device, "/dev/ttyS0");  // RS-232C on COM1
    EXPECT_EQ(about(r, Topic::Connection)[0].severity, Severity::Problem);
    // Here the kind is valid and only the port number is wrong. The message must be the very first
    // finding of the report.
    env.connection = {1, 0};
    EXPECT_EQ(doctor::runChecks(env).findings[0].text,
              QStringLiteral("The stored port number (0) is not valid, so the program uses COM1."));
}

// ---- may this user open it ----

struct AccessCase {
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits and underscores.
    const char* name;
    mode_t mode;
    // Only sets the uid in the environment to 0; the test process gains no rights from it.
    bool root;
    bool inSession;        // the process has the device's group
    const char* members;   // of the device's group in /etc/group
    bool passwdPrimary;    // /etc/passwd gives the user the device's group
    Severity severity;
    const char* text;      // part of the text
    const char* fix;       // part of the fix, "" for none
};

// Without it GoogleTest would print the raw bytes of the struct, pointers included, when a row
// fails.
void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

// Joins the tree and environment of DoctorTest with one table row, which the test reads through
// GetParam().
class AccessTable : public DoctorTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessTable, Decides) {
    const AccessCase& c = GetParam();
    env.connection = {1, 1};
    // The map entry settles the device for the USB connection, so no sysfs entry with the logger's
    // id is needed.
    mapEntry("USB", "/dev/ttyACM0");
    const gid_t group = tree.device("/dev/ttyACM0", c.mode);
    // Group 0 is already listed as root in the file below. Giving it the name dialout as well
    // would leave the expected group name ambiguous.
    if (group == 0) GTEST_SKIP() << "the device stand-in could not be given a group";
    // The comment and the malformed line stand before dialout, so the reader must get past both to
    // find the group.
    groupFile("root:x:0:\n# a comment\nbroken line\ndialout:x:" + std::to_string(group) + ":" + c.members + "\n");
    // The primary group comes from here and not from the member list: a user may belong to dialout
    // without being named in its /etc/group line.
    tree.file("/etc/passwd", "alice:x:" + std::to_string(kUser) + ":" +
                                 std::to_string(c.passwdPrimary ? group : kUserGroup) + "::/home/alice:/bin/sh\n");
    if (c.root) env.uid = 0;
    // What the session may do is decided by these ids, not by /etc/group. If alice is listed there
    // but this stays empty, the answer must be to log in again, not to join the group. The 100 is
    // an unrelated group beside the right one.
    if (c.inSession) env.groups = {100, group};

    const Report r = doctor::runChecks(env);
    const Finding a = only(r, Topic::Access);
    EXPECT_EQ(a.severity, c.severity) << a.text.toStdString();
    EXPECT_TRUE(a.text.contains(QString::fromUtf8(c.text))) << a.text.toStdString();
    // A row with an empty fix demands that the finding offers none at all.
    if (*c.fix) EXPECT_TRUE(a.fix.contains(QString::fromUtf8(c.fix))) << a.fix.toStdString();
    else EXPECT_TRUE(a.fix.isEmpty());
    // The device line names the group from /etc/group.
    EXPECT_TRUE(only(r, Topic::Device).text.contains(QStringLiteral("group dialout")));
}

// Membership helps only where the group bits allow both reading and writing: with 0660 a member
// gets in, with 0600 the same member does not. With 0666 no group is needed, with 0000 only root
// is left, and uid 0 passes even at 0600. The lambda turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessTable,
    ::testing::Values(
        AccessCase{"GroupMember", 0660, false, true, "alice", false, Severity::Ok, "You (alice) may open /dev/ttyACM0.", ""},
        AccessCase{"NotInGroup", 0660, false, false, "bob", false, Severity::Problem,
                   "it is for group dialout, and you are not in it", "sudo adduser alice dialout"},
        AccessCase{"NotInGroupUdevAlternative", 0660, false, false, "", false, Severity::Problem, "you are not in it",
                   "/lib/udev/rules.d/60-hxl30.rules"},
        AccessCase{"JoinedButNotLoggedInAgain", 0660, false, false, "bob,alice", false, Severity::Problem,
                   "You (alice) are in group dialout, but your login session does not have it yet", "Log out and in again"},
        AccessCase{"PrimaryGroupNotInSession", 0660, false, false, "", true, Severity::Problem,
                   "does not have it yet", "Log out and in again"},
        AccessCase{"OwnerOnly", 0600, false, true, "alice", false, Severity::Problem, "only its owner",
                   "/lib/udev/rules.d/60-hxl30.rules"},
        AccessCase{"NoOneButRoot", 0000, false, true, "alice", false, Severity::Problem,
                   "lets no one but root read and write it", "sudo chmod 660 /dev/ttyACM0"},
        AccessCase{"OthersMay", 0666, false, false, "", false, Severity::Ok, "may open", ""},
        AccessCase{"Root", 0600, true, false, "", false, Severity::Ok, "(as root)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the udev rule's seat access gives: an access-list entry for the user, which the
// mask can still take away.
TEST_F(DoctorTest, AccessListEntryForTheUser) {
    env.connection = {1, 1};
    mapEntry("USB", "/dev/ttyACM0");
    const gid_t group = tree.device("/dev/ttyACM0", 0660);
    // The group has no members and the environment lists no groups, so the access list alone can
    // let the user in.
    groupFile("dialout:x:" + std::to_string(group) + ":\n");
    // Builds the attribute as the kernel stores it: a 4-byte version, then 8 bytes per entry for
    // tag, permissions and id. Five entries make 4 + 5 * 8 = 44 bytes.
    auto setAcl = [&](std::uint16_t mask) {
        struct Entry {
            std::uint16_t tag, perm;
            std::uint32_t id;
        };
        // In order: owner, the named user, owning group, mask, others. The kernel wants the tags
        // in this order and a mask whenever a user is named. Permission 6 is read (4) plus write
        // (2). Only the named user carries a real id; the others hold the value for "no id".
        const Entry entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, kUser}, {0x04, 6, 0xFFFFFFFF},
                                 {0x10, mask, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
        std::string value(4, '\0');
        const std::uint32_t version = 2;
        std::memcpy(value.data(), &version, 4);
        // Each field is copied to a fixed offset, so the layout does not depend on how the
        // compiler lays out the struct.
        for (const Entry& e : entries) {
            char raw[8];
            std::memcpy(raw, &e.tag, 2);
            std::memcpy(raw + 2, &e.perm, 2);
            std::memcpy(raw + 4, &e.id, 4);
            value.append(raw, 8);
        }
        // Flag 0 creates the attribute or replaces it, which lets the second call change just the
        // mask.
        return ::setxattr(tree.real("/dev/ttyACM0").c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0;
    };
    // Once a list is set, the group bits that stat shows are the mask, not the owning group's own
    // rights, so the mode alone cannot tell who gets in.
    if (!setAcl(6)) GTEST_SKIP() << "no access lists on this file system";
    const Finding a = only(doctor::runChecks(env), Topic::Access);
    EXPECT_EQ(a.severity, Severity::Ok);
    EXPECT_EQ(a.text, QStringLiteral("You (alice) may open /dev/ttyACM0 (granted to you by its access list)."));

    // The mask limits the named user's entry: 6 & 4 = 4 leaves reading without writing, and the
    // port needs both.
    ASSERT_TRUE(setAcl(4));
    EXPECT_EQ(only(doctor::runChecks(env), Topic::Access).severity, Severity::Problem);
}

TEST_F(DoctorTest, InstalledUdevRuleTurnsTheFixIntoReplugging) {
    env.connection = {1, 1};
    mapEntry("USB", "/dev/ttyACM0");
    const gid_t group = tree.device("/dev/ttyACM0", 0660);
    groupFile("dialout:x:" + std::to_string(group) + ":\n");
    // The content is a mere comment line, so the file's presence is enough to change the advice.
    // Access itself is still denied, because an installed rule takes effect when the device is
    // plugged in.
    tree.file(doctor::kUdevRulePath, "# rule\n");
    const Finding a = only(doctor::runChecks(env), Topic::Access);
    EXPECT_TRUE(a.fix.contains(QStringLiteral("is installed: unplug the logger and plug it in again"))) << a.fix.toStdString();
}

// ---- who holds it, who may grab it ----

TEST_F(DoctorTest, PortHeldByAnotherProcess) {
    mapEntry("COM1", "/dev/ttyUSB0");
    tree.device("/dev/ttyUSB0", 0666);
    // Has files open, but not the port. The single holder finding below shows that it is left out.
    tree.process(12, "bash", {"/dev/pts/0", "/dev/null"});
    tree.process(123, "minicom", {"/dev/pts/1", "/dev/ttyUSB0"});
    const Report r = doctor::runChecks(env);
    const Finding h = only(r, Topic::Holder);
    EXPECT_EQ(h.severity, Severity::Problem);
    EXPECT_EQ(h.text, QStringLiteral("/dev/ttyUSB0 is in use by process 123 (minicom)."));
    EXPECT_EQ(h.fix, QStringLiteral("Close that program, or end it with \"kill 123\"."));

    // Held by this very process: no blame.
    env.selfPid = 123;
    const Finding self = only(doctor::runChecks(env), Topic::Holder);
    EXPECT_EQ(self.severity, Severity::Info);
    EXPECT_TRUE(self.text.startsWith(QStringLiteral("This program has /dev/ttyUSB0 open itself")));

    // Process 123 is a stranger again, so what clears the finding is the removed link and not the
    // process being our own.
    env.selfPid = 0;
    // The second descriptor listed above: process() starts at 3, so the port is fd/4.
    fs::remove(tree.real("/proc/123/fd/4"));
    EXPECT_EQ(only(doctor::runChecks(env), Topic::Holder).text, QStringLiteral("No other process has /dev/ttyUSB0 open."));
}

// A logger that answers: said first, and whatever serves its line is not blamed.
TEST_F(DoctorTest, AnsweringLoggerComesFirstAndItsLineIsNoProblem) {
    mapEntry("COM1", "/dev/ttyUSB0");
    tree.device("/dev/ttyUSB0", 0666);
    tree.process(123, "hxl30-emulator", {"/dev/ttyUSB0"});
    // The answer is an input here, set by whoever fills the environment; the fake tree holds
    // nothing that could reply.
    env.loggerAnswers = true;
    const Report r = doctor::runChecks(env);
    ASSERT_FALSE(r.findings.empty());
    EXPECT_EQ(r.findings.front().topic, Topic::Logger);
    EXPECT_EQ(r.findings.front().text,
              QStringLiteral("The logger answers on COM1 (/dev/ttyUSB0): the connection works."));
    const Finding h = only(r, Topic::Holder);
    // The holder is still named, but as information and without advice to end it, since that could
    // cut a working connection.
    EXPECT_EQ(h.severity, Severity::Info);
    EXPECT_TRUE(h.fix.isEmpty());
    EXPECT_EQ(r.problemCount(), 0) << doctor::formatReport(r).toStdString();

    env.loggerAnswers = false;  // the same line, no answer: the holder is the suspect again
    const Report silent = doctor::runChecks(env);
    EXPECT_TRUE(about(silent, Topic::Logger).empty());
    EXPECT_EQ(only(silent, Topic::Holder).severity, Severity::Problem);
}

// One row for a program that may take the port from the logger: the connection, the process
// running and whether the udev rule is there, then what the report must say.
struct GrabberCase {
    const char* name;
    int kind;  // 0 RS-232C, 1 USB
    const char* comm;
    bool ruleInstalled;
    Severity severity;
    const char* text;
    const char* fix;
};

// Overload for this table, found the same way as the one for AccessCase.
void PrintTo(const GrabberCase& c, std::ostream* os) { *os << c.name; }

class GrabberTable : public DoctorTest, public ::testing::WithParamInterface<GrabberCase> {};

TEST_P(GrabberTable, Reports) {
    const GrabberCase& c = GetParam();
    env.connection = {c.kind, 1};
    // A harmless process in each row, so /proc is never empty and "not running" is concluded from
    // looking at a real entry.
    tree.process(1, "systemd");
    // A row with an empty name adds no second process.
    if (*c.comm) tree.process(77, c.comm);
    if (c.ruleInstalled) tree.file(doctor::kUdevRulePath, "# rule\n");
    // The tree has no port device at all; the finding about such programs must appear all the
    // same.
    const Finding g = only(doctor::runChecks(env), Topic::Grabber);
    EXPECT_EQ(g.severity, c.severity);
    EXPECT_TRUE(g.text.contains(QString::fromUtf8(c.text))) << g.text.toStdString();
    EXPECT_TRUE(g.fix.contains(QString::fromUtf8(c.fix))) << g.fix.toStdString();
}

// The two programs mirror each other. The first is a problem on USB until the rule is installed
// and only information on RS-232C; the second is a problem on RS-232C and only information on USB.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrabberTable,
    ::testing::Values(
        GrabberCase{"NoneRunning", 1, "", false, Severity::Ok, "Neither ModemManager nor brltty is running.", ""},
        GrabberCase{"ModemManagerUsbNoRule", 1, "ModemManager", false, Severity::Problem,
                    "ModemManager is running (process 77)", "/lib/udev/rules.d/60-hxl30.rules"},
        GrabberCase{"ModemManagerUsbRuleInstalled", 1, "ModemManager", true, Severity::Info,
                    "tells it to leave the logger alone", ""},
        GrabberCase{"ModemManagerSerial", 0, "ModemManager", false, Severity::Info, "may probe serial adapters",
                    "sudo systemctl stop ModemManager"},
        GrabberCase{"BrlttySerial", 0, "brltty", false, Severity::Problem, "brltty", "sudo apt remove brltty"},
        GrabberCase{"BrlttyUsb", 1, "brltty", false, Severity::Info, "leaves the logger's USB port alone", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a tree of unknown make ----

TEST_F(DoctorTest, GarbageEntriesAreSkipped) {
    // One valid port and one valid holder among the rubbish, so the test also shows that good
    // entries survive next to bad ones.
    mapEntry("COM1", "/dev/ttyUSB0");
    mapEntry("COMX", "/dev/ttyUSB0");  // not a map name
    tree.device("/dev/ttyUSB0", 0666);
    // A FIFO where a file is read must not block the report.
    for (const char* path : {"/proc/5/comm", "/etc/group", "/sys/devices/fifo/idVendor"}) {
        fs::create_directories(fs::path(tree.real(path)).parent_path());
        // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
        // does here, so a plain read would hang the test.
        ASSERT_EQ(::mkfifo(tree.real(path).c_str(), 0600), 0) << path;
    }
    // The product id is readable, but its vendor id is the FIFO, so the pair stays incomplete.
    tree.file("/sys/devices/fifo/idProduct", "0003\n");
    tree.link("/sys/class/tty/ttyF/device", tree.real("/sys/devices/fifo"));
    // "zzzz" is not hexadecimal, and "10000" has one digit more than a 16-bit USB id can hold.
    tree.file("/sys/devices/bad/idVendor", "zzzz\n");
    tree.file("/sys/devices/bad/idProduct", "10000\n");
    tree.link("/sys/class/tty/ttyBad/device", tree.real("/sys/devices/bad"));
    tree.link("/sys/class/tty/ttyGone", tree.real("/sys/nowhere"));
    tree.file("/proc/abc/comm", "ModemManager\n");  // not a process
    // Neither 0 nor the number below, which exceeds a 32-bit pid, is a process. All three bogus
    // folders carry the name of a program the report warns about, so accepting any one of them
    // would spoil the Grabber check further down.
    tree.file("/proc/0/comm", "ModemManager\n");
    tree.file("/proc/99999999999/comm", "ModemManager\n");
    // A file where the descriptor folder belongs: listing it fails, and the search has to go on to
    // process 7.
    tree.file("/proc/6/fd", "not a directory");
    tree.process(7, "", {"/dev/ttyUSB0"});  // empty comm
    tree.link("/dev/serial/by-id/usb-dangling", "../../ttyUSB9");

    const Report r = doctor::runChecks(env);
    // An empty name is shown as a question mark, and the pid is still given.
    EXPECT_EQ(only(r, Topic::Holder).text, QStringLiteral("/dev/ttyUSB0 is in use by process 7 (?)."));
    EXPECT_EQ(only(r, Topic::Grabber).severity, Severity::Ok);
    // Neither tty with unusable ids may be presented as a USB device.
    for (const Finding& f : about(r, Topic::Candidate)) EXPECT_FALSE(f.text.contains(QStringLiteral("USB device")));
    // The dangling by-id link is the last candidate, and it is mentioned rather than dropped.
    EXPECT_TRUE(mentions(about(r, Topic::Candidate).back(), QStringLiteral("usb-dangling is listed but leads nowhere")));
}

// ---- the text ----

TEST(DoctorFormat, OneLinePerFindingFixIndentedAndACount) {
    Report r;
    // One finding of each severity, the first without a fix, so the expected text also shows that
    // an empty fix leaves no line behind.
    r.findings = {{Topic::Connection, Severity::Ok, QStringLiteral("Configured."), {}},
                  {Topic::Candidate, Severity::Info, QStringLiteral("A candidate."), QStringLiteral("Maybe this.")},
                  {Topic::Access, Severity::Problem, QStringLiteral("Denied."), QStringLiteral("Join.")}};
    // Labels are padded to eight columns and fixes indented by eight, so all texts line up. Only
    // the PROBLEM finding enters the count, although the info line has a fix too.
    EXPECT_EQ(doctor::formatReport(r), QStringLiteral("Connection report\n\n"
                                                      "ok      Configured.\n"
                                                      "info    A candidate.\n"
                                                      "        Fix: Maybe this.\n"
                                                      "PROBLEM Denied.\n"
                                                      "        Fix: Join.\n"
                                                      "\n"
                                                      "1 problem found.\n"));
    // Repeats the PROBLEM finding: equal findings are counted separately, and the closing line
    // switches to the plural.
    r.findings.push_back(r.findings.back());
    EXPECT_TRUE(doctor::formatReport(r).endsWith(QStringLiteral("\n2 problems found.\n")));
    r.findings.clear();
    EXPECT_TRUE(doctor::formatReport(r).endsWith(QStringLiteral("\nNo problem found.\n")));
}

// ---- this machine: a pty held by a child process ----

TEST(DoctorOnThisMachine, FindsThePtyHolderByPid) {
    ScopedConfig config;  // the settings store the environment reads
    // O_NOCTTY keeps the terminal from becoming the controlling one of the process that opens it.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // ptsname returns a pointer to a static buffer, so the name is copied at once. It is valid to
    // open only after the grant and unlock above.
    const std::string slave = ::ptsname(master);

    // Two pipes set the order: over the first the child reports that it has the slave open, over
    // the second the parent tells it to end. Without the first, the report could run before there
    // is a holder to find.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(master);
        ::close(ready[0]);
        ::close(release[1]);
        // Opened in the child only, so the holder's pid differs from the test's own.
        const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
        // The outcome goes to the parent as one byte, because an assertion failing in the child
        // would not be seen by the parent's test run.
        const char ok = fd >= 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        // Nothing is ever written to this pipe; the read ends at end of file. That needs all write
        // ends closed, which is why the child has closed its own copy first.
        char c;
        (void)!::read(release[0], &c, 1);  // until the parent closes its end
        // Leaves without running destructors or exit handlers, which belong to the parent's copy
        // of the test.
        _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char ok = 0;
    // Waits until the child has tried the slave. As the parent has closed its own write end, a
    // child that dies early gives 0 bytes and a failed test instead of an endless wait.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    // The real system this time: actual /proc, actual /dev and the test's own pid.
    doctor::Environment env = doctor::Environment::current();
    EXPECT_EQ(env.root, "/");
    EXPECT_EQ(env.selfPid, ::getpid());
    QTemporaryDir ports;
    // An empty folder replaces the configured map, so entries of the user running the test have no
    // influence.
    env.portMapDir = ports.path().toStdString();
    fs::create_symlink(slave, env.portMapDir + "/COM5");
    env.connection = {0, 5};
    // Must run while the child still holds the slave, hence before the release pipe is closed.
    const Report r = doctor::runChecks(env);

    ::close(release[1]);
    // The child is collected before the results are checked, so a failed assertion below leaves no
    // process behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(master);

    EXPECT_EQ(r.device, slave);
    std::vector<Finding> held;
    // Filtered by severity as well as topic, since only a foreign holder counts as a problem.
    for (const Finding& f : r.findings)
        if (f.topic == Topic::Holder && f.severity == Severity::Problem) held.push_back(f);
    ASSERT_EQ(held.size(), 1u) << doctor::formatReport(r).toStdString();
    // Stops at the bracket: the process name after it is that of the test binary.
    EXPECT_TRUE(held[0].text.startsWith(QString::fromStdString(slave + " is in use by process " + std::to_string(child) +
                                                               " (")))
        << held[0].text.toStdString();
    // The test's own descriptor is on the master side, so it is not blamed.
    for (const Finding& f : r.findings) EXPECT_FALSE(f.text.contains(QStringLiteral("This program has")));
}

}  // namespace

// ---- the report in the user's language ----

// Shown under a translation every sentence is translated, a fix's second sentence joined
// the way the language joins them; without one it is the findings' English, byte for byte.
TEST_F(DoctorTest, ReportIsShownInTheInstalledLanguage) {
    // Set up to give exactly three problems: the user is not in the device's group, process 123
    // has the port open, and process 77 may grab it with no udev rule installed.
    env.connection = {1, 1};
    tree.usbTty("ttyACM0", "1209", "0003", "cdc_acm");
    const gid_t gid = tree.device("/dev/ttyACM0", 0660);
    groupFile("dialout:x:" + std::to_string(gid) + ":\n");
    tree.process(123, "minicom", {"/dev/ttyACM0"});
    tree.process(77, "ModemManager");
    const Report r = doctor::runChecks(env);
    ASSERT_EQ(r.problemCount(), 3) << doctor::formatReport(r).toStdString();

    // The expected text is rebuilt from the findings themselves, which pins the untranslated
    // report to their exact wording.
    QString english = QStringLiteral("Connection report\n\n");
    for (const Finding& f : r.findings) {
        english += QLatin1String(f.severity == Severity::Ok ? "ok      " : f.severity == Severity::Info ? "info    " : "PROBLEM ") +
                   f.text + QLatin1Char('\n');
        if (!f.fix.isEmpty()) english += QStringLiteral("        Fix: ") + f.fix + QLatin1Char('\n');
    }
    english += QStringLiteral("\n3 problems found.\n");
    EXPECT_EQ(doctor::formatReport(r).toStdString(), english.toStdString());

    // The access fix is the interesting one: it has two sentences, and they are joined with a
    // space in German but without one in Japanese.
    const struct {
        const char* language;
        const char* heading;
        const char* access;  // the finding and its fix of two sentences
        const char* closing;
    } cases[] = {
        {"de", "Verbindungsbericht\n\n",
         "PROBLEM Sie (alice) dürfen /dev/ttyACM0 nicht öffnen: es ist für die Gruppe dialout, und Sie gehören nicht zu ihr.\n"
         "        Abhilfe: Treten Sie der Gruppe mit »sudo adduser alice dialout« bei und melden Sie sich dann ab und wieder "
         "an. Oder installieren Sie die udev-Regel /lib/udev/rules.d/60-hxl30.rules des Programms (sie gibt der Person "
         "am Computer Zugriff) und stecken Sie den Logger erneut ein.\n",
         "\n3 Probleme gefunden.\n"},
        {"ja", "接続レポート\n\n",
         "問題    あなた (alice) は /dev/ttyACM0 を開けません。これはグループ dialout 用で、あなたはそのグループに属していません。\n"
         "        対処: 「sudo adduser alice dialout」でグループに参加し、ログアウトしてもう一度ログインしてください。または、"
         "プログラムの udev ルール /lib/udev/rules.d/60-hxl30.rules (コンピューターの前にいるユーザーにアクセスを与えます) "
         "をインストールし、ロガーを差し込み直してください。\n",
         "\n問題が 3 件見つかりました。\n"},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each language is gone before the next is installed.
        ScopedLanguage language(QString::fromLatin1(c.language));
        ASSERT_TRUE(language.loaded()) << c.language;
        // The same Report object is formatted again: the translation happens when the text is
        // made, not when the checks run.
        const QString shown = doctor::formatReport(r);
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.heading))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.access))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.closing))) << shown.toStdString();
        // Equal line counts show that the translation neither drops a finding or fix nor splits
        // one over several lines.
        EXPECT_EQ(shown.count(QLatin1Char('\n')), english.count(QLatin1Char('\n'))) << shown.toStdString();
        for (const Finding& f : r.findings) {
            // Catches any sentence the translation lacks, which would appear in its English form.
            EXPECT_FALSE(shown.contains(f.text)) << c.language << ": " << f.text.toStdString();
            if (!f.fix.isEmpty()) {
                EXPECT_FALSE(shown.contains(f.fix)) << c.language << ": " << f.fix.toStdString();
            }
        }
        // The findings themselves stay English.
        EXPECT_EQ(doctor::runChecks(env).findings.front().text, r.findings.front().text);
    }
}

// A value that holds a place marker of its own is taken as it is.
TEST_F(DoctorTest, ValuesAreNotFilledAgain) {
    // Looks like the place marker %2 followed by an x. If the values were filled in one after
    // another, the marker inside the name would be replaced by a later value.
    env.userName = "%2x";
    // Owner-only, so the report uses a sentence that holds both the user's name and the device
    // path.
    tree.device("/dev/ttyS0", 0600);
    const Report r = doctor::runChecks(env);
    const Finding a = only(r, Topic::Access);
    EXPECT_TRUE(a.text.startsWith(QStringLiteral("You (%2x) may not open /dev/ttyS0: only its owner"))) << a.text.toStdString();
}
