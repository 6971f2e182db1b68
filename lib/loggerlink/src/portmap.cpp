/*
 * Turns COM numbers and the USB logger into device paths. Symbolic links in one directory per user
 * come first; without a link, a COM number gets a built-in /dev name and the USB logger is
 * searched for in sysfs by its ids. Nothing is cached, so a changed link counts from the next
 * lookup.
 */
#include "loggerlink/portmap.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace loggerlink {
namespace {

// No leading zero is allowed, so a port has one spelling, the one comPath builds: "COM7" passes,
// "COM07" and "COM0" do not. Slashes fail too, which keeps add and remove inside dir_.
bool validName(const std::string& name) {
    if (name == "USB") return true;
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0) return false;
    if (name[3] == '0') return false;
    return std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string homeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// The first word must be hexadecimal to its end and fit 16 bits; a missing file gives nothing.
std::optional<unsigned> readHexFile(const fs::path& p) {
    std::ifstream in(p);
    std::string s;
    if (!(in >> s)) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    if (errno != 0 || end == s.c_str() || *end != '\0' || v > 0xFFFF) return std::nullopt;
    return static_cast<unsigned>(v);
}

}  // namespace

PortMap PortMap::fromEnvironment() {
    std::string base;
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') base = x;
    else base = homeDir() + "/.config";
    return PortMap(base + "/olvane/ports");
}

PortMap::PortMap(std::string dir) : dir_(std::move(dir)) {}

const std::string& PortMap::dir() const { return dir_; }

std::optional<std::string> PortMap::entry(const std::string& name) const {
    std::error_code ec;
    const fs::path link = fs::path(dir_) / name;
    // symlink_status does not follow the link, so an entry whose device is unplugged still counts,
    // while an ordinary file is ignored.
    if (!fs::is_symlink(fs::symlink_status(link, ec))) return std::nullopt;
    fs::path target = fs::read_symlink(link, ec);
    if (ec) return std::nullopt;
    if (target.is_relative()) target = fs::path(dir_) / target;
    return target.string();
}

// COM1 to COM32 become ttyS0 to ttyS31, and COM33 starts again at ttyUSB0. The path may name a
// device that does not exist; a number below 1 gives an empty string.
std::string PortMap::comPath(int n) const {
    if (n < 1) return {};
    if (auto e = entry("COM" + std::to_string(n))) return *e;
    if (n <= 32) return "/dev/ttyS" + std::to_string(n - 1);
    return "/dev/ttyUSB" + std::to_string(n - 33);
}

std::optional<std::string> PortMap::usbPath() const {
    if (auto e = entry("USB")) return e;
    return findUsbTty("/sys/class/tty", kUsbVendorId, kUsbProductId);
}

bool PortMap::add(const std::string& name, const std::string& devicePath) const {
    if (!validName(name) || devicePath.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return false;
    // Build the link beside the final name, then rename over it: readers never see a
    // missing entry while it is being replaced.
    const fs::path final = fs::path(dir_) / name;
    const fs::path tmp = fs::path(dir_) / ("." + name + ".new." + std::to_string(getpid()));
    // Creating a link fails if the name is taken, so a leftover with the same process id has to go
    // first.
    fs::remove(tmp, ec);
    fs::create_symlink(devicePath, tmp, ec);
    if (ec) return false;
    fs::rename(tmp, final, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool PortMap::remove(const std::string& name) const {
    if (!validName(name)) return false;
    std::error_code ec;
    const fs::path link = fs::path(dir_) / name;
    fs::remove(link, ec);
    // Removing an absent entry is no error, so it also returns true.
    return !ec && !fs::exists(fs::symlink_status(link, ec));
}

std::optional<std::string> findUsbTty(const std::string& sysClassTty, std::uint16_t vendor,
                                      std::uint16_t product) {
    std::error_code ec;
    std::vector<fs::path> ttys;
    for (const auto& e : fs::directory_iterator(sysClassTty, ec)) ttys.push_back(e.path());
    // Directory order is unspecified; sorting makes the choice repeatable when several devices
    // match.
    std::sort(ttys.begin(), ttys.end());
    for (const fs::path& tty : ttys) {
        fs::path dev = fs::canonical(tty / "device", ec);
        if (ec) continue;
        // ACM: device is the interface, ids one level up; usb-serial: two levels up.
        for (int up = 0; up < 3 && !dev.empty() && dev != dev.root_path(); ++up) {
            const auto v = readHexFile(dev / "idVendor");
            const auto p = readHexFile(dev / "idProduct");
            if (v && p) {
                if (*v == vendor && *p == product) return "/dev/" + tty.filename().string();
                // The first level with both ids is the USB device itself. Climbing further would
                // compare the hub above it.
                break;
            }
            dev = dev.parent_path();
        }
    }
    return std::nullopt;
}

}  // namespace loggerlink
