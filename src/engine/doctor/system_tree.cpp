/*
 * Reads /etc, /proc and /sys under a chosen root and turns their text into plain values. The
 * public methods take system paths and put the root in front through at() just before a system
 * call, so results keep the system's own spelling. The file helpers work on real paths that
 * already carry the root. root_ is set in the constructor and is the only state, so the methods
 * can be called in any order.
 */
#include "engine/doctor/system_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace doctor {
namespace {

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Opened non-blocking and read only when it is a regular file: a FIFO or a device in a
// tree of unknown make must not stall the report.
std::optional<std::string> readRegular(const std::string& realPath, std::size_t maxBytes) {
    const int fd = ::open(realPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // The check is made on the open descriptor, so it holds for the very file that is read even if
    // the path is replaced meanwhile. The open follows links, so a link to a regular file is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buf[4096];
    // Reads to the end of the file instead of relying on st_size, which is 0 for files under
    // /proc. The min() keeps the last read from passing maxBytes.
    while (out.size() < maxBytes) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, maxBytes - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<std::string> readLink(const std::string& realPath) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(realPath.c_str(), buf, sizeof buf);
    // readlink adds no terminator and cuts silently, so a full buffer may hold a shortened target
    // and counts as a failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return std::nullopt;
    return std::string(buf, static_cast<std::size_t>(n));
}

// Names in a directory; errno of a failed open in *err.
std::vector<std::string> listReal(const std::string& realDir, int* err = nullptr) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> d(::opendir(realDir.c_str()));
    if (!d) {
        if (err) *err = errno;
        return names;
    }
    if (err) *err = 0;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
    return s.substr(start);
}

std::optional<unsigned long> parseNumber(const std::string& s, int base, unsigned long max) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoul tells an overflow from a real ULONG_MAX only through errno, which it never clears
    // itself. It also turns "-1" into a huge value, hence the sign test; end must reach the last
    // character, so "12a" fails.
    errno = 0;
    const unsigned long v = std::strtoul(s.c_str(), &end, base);
    if (errno != 0 || end != s.c_str() + s.size() || v > max || s[0] == '-' || s[0] == '+') return std::nullopt;
    return v;
}

// Keeps empty parts, so n separators give n + 1 parts: "dialout:x:20:" splits into four with the
// last one empty, which lets groups() insist on four fields.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

std::optional<std::uint16_t> readHexId(const std::string& realPath) {
    const auto text = readRegular(realPath, 64);
    if (!text) return std::nullopt;
    const auto v = parseNumber(trimmed(*text), 16, 0xFFFF);
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

}  // namespace

namespace {
// "/" for an empty root; otherwise without trailing slashes.
std::string normalRoot(const std::string& root) {
    std::size_t end = root.find_last_not_of('/');
    if (end == std::string::npos) return std::string(1, '/');
    return root.substr(0, end + 1);
}
}  // namespace

SystemTree::SystemTree(std::string root) : root_(normalRoot(root)) {}

std::string SystemTree::at(const std::string& path) const { return root_ == "/" ? path : root_ + path; }

std::vector<std::string> SystemTree::list(const std::string& dir) const { return listReal(at(dir)); }

std::optional<std::string> SystemTree::linkTarget(const std::string& path) const { return readLink(at(path)); }

std::optional<std::string> SystemTree::followLinks(const std::string& path) const {
    namespace fs = std::filesystem;
    fs::path p = fs::path(path).lexically_normal();
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at(p.string()).c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
        const auto target = readLink(at(p.string()));
        if (!target) return p.string();
        const fs::path t(*target);
        // A relative target counts from the link's directory: /dev/serial/by-id/x pointing to
        // ../../ttyACM0 gives /dev/ttyACM0. Normalizing drops a ".." above "/", so the path cannot
        // climb out of the root.
        p = (t.is_absolute() ? t : p.parent_path() / t).lexically_normal();
    }
    return std::nullopt;
}

bool SystemTree::exists(const std::string& path) const {
    const auto end = followLinks(path);
    struct stat st {};
    return end && ::lstat(at(*end).c_str(), &st) == 0;
}

std::optional<std::string> SystemTree::readFile(const std::string& path, std::size_t maxBytes) const {
    return readRegular(at(path), maxBytes);
}

std::vector<SystemTree::Group> SystemTree::groups() const {
    std::vector<Group> out;
    const auto text = readFile("/etc/group", 1 << 20);
    if (!text) return out;
    for (const std::string& line : split(*text, '\n')) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = split(trimmed(line), ':');
        if (f.size() != 4 || f[0].empty()) continue;
        // The limit leaves out 0xFFFFFFFF, which as a gid_t is -1, the value system calls such as
        // chown take as no group.
        const auto gid = parseNumber(f[2], 10, 0xFFFFFFFEul);
        if (!gid) continue;
        Group g{f[0], static_cast<gid_t>(*gid), {}};
        if (!f[3].empty())
            for (const std::string& m : split(f[3], ','))
                if (!m.empty()) g.members.push_back(m);
        out.push_back(std::move(g));
    }
    return out;
}

std::optional<gid_t> SystemTree::primaryGroupOf(const std::string& userName) const {
    const auto text = readFile("/etc/passwd", 1 << 20);
    if (!text || userName.empty()) return std::nullopt;
    for (const std::string& line : split(*text, '\n')) {
        const std::vector<std::string> f = split(line, ':');
        if (f.size() < 4 || f[0] != userName) continue;
        // A matching line with an unreadable number does not end the search; a later line of the
        // same name can still answer.
        if (const auto gid = parseNumber(f[3], 10, 0xFFFFFFFEul)) return static_cast<gid_t>(*gid);
    }
    return std::nullopt;
}

std::vector<SystemTree::Process> SystemTree::processes() const {
    std::vector<Process> out;
    for (const std::string& name : list("/proc")) {
        const auto pid = parseNumber(name, 10, 0x7FFFFFFF);
        if (!pid || *pid == 0) continue;
        Process p{static_cast<pid_t>(*pid), "?"};
        if (const auto comm = readFile("/proc/" + name + "/comm", 256)) {
            const std::string c = trimmed(*comm);
            if (!c.empty()) p.comm = c;
        }
        out.push_back(std::move(p));
    }
    // list() sorts as text, which puts "10" before "9".
    std::sort(out.begin(), out.end(), [](const Process& a, const Process& b) { return a.pid < b.pid; });
    return out;
}

SystemTree::Holders SystemTree::holdersOf(const std::vector<std::string>& paths) const {
    Holders out;
    for (const Process& p : processes()) {
        const std::string fdDir = "/proc/" + std::to_string(p.pid) + "/fd";
        int err = 0;
        const std::vector<std::string> fds = listReal(at(fdDir), &err);
        // Another error, such as that of a process that has ended, leaves fds empty, so the
        // process counts neither as a holder nor as unreadable.
        if (err == EACCES || err == EPERM) {
            ++out.unreadable;
            continue;
        }
        for (const std::string& fd : fds) {
            const auto target = readLink(at(fdDir + "/" + fd));
            // The link text is compared as it stands, so paths must be spelled as the kernel names
            // the open file; a /dev/serial link in paths would not match.
            if (target && std::find(paths.begin(), paths.end(), *target) != paths.end()) {
                out.holders.push_back(p);
                break;
            }
        }
    }
    return out;
}

std::vector<SystemTree::UsbTty> SystemTree::usbTtys() const {
    std::vector<UsbTty> out;
    for (const std::string& name : list("/sys/class/tty")) {
        const std::string device = at("/sys/class/tty/" + name + "/device");
        // Resolving the sysfs links first makes the parent steps below climb the real device tree.
        // It fails for ttys without a device, such as virtual consoles. The buffer comes from
        // malloc, hence free.
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(device.c_str(), nullptr), &std::free);
        if (!real) continue;
        std::filesystem::path dev(real.get());
        // A ttyACM's device is usually the USB interface, with the ids one level up; a ttyUSB's
        // lies one deeper, with the ids two levels up.
        for (int up = 0; up < 3 && !dev.empty() && dev != dev.root_path(); ++up) {
            const auto v = readHexId((dev / "idVendor").string());
            const auto p = readHexId((dev / "idProduct").string());
            if (v && p) {
                UsbTty tty{name, *v, *p, {}};
                // Read from the tty's own device, not from the level where the ids were found,
                // which can have another driver. The last part of the target is the driver's name.
                if (const auto driver = readLink(device + "/driver"))
                    tty.driver = std::filesystem::path(*driver).filename().string();
                out.push_back(std::move(tty));
                break;
            }
            dev = dev.parent_path();
        }
    }
    return out;
}

}  // namespace doctor
