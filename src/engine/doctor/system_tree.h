// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the parts of a system tree the connection checks need, under a root directory.
// Paths given in and out are the system's own ("/dev/ttyACM0"); only the file access
// puts the root in front. Whatever cannot be read, or is not what it should be, is
// skipped: nothing here throws, and nothing opens a file that could block.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace doctor {

class SystemTree {
public:
    explicit SystemTree(std::string root);

    // The file-system path of a system path.
    std::string at(const std::string& path) const;

    // Names in a directory, sorted, without "." and ".."; empty when unreadable.
    std::vector<std::string> list(const std::string& dir) const;
    // The target of a symbolic link as written.
    std::optional<std::string> linkTarget(const std::string& path) const;
    // Follows links in the last component (absolute targets stay under the root), up to
    // 40 of them. The path reached, whether or not it exists; nothing for a loop.
    std::optional<std::string> followLinks(const std::string& path) const;
    bool exists(const std::string& path) const;  // after links
    // Up to maxBytes of a regular file; nothing for anything else.
    std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes = 65536) const;

    struct Group {
        std::string name;
        gid_t gid = 0;
        std::vector<std::string> members;
    };
    // /etc/group; malformed lines are left out.
    std::vector<Group> groups() const;
    // The primary group /etc/passwd gives the user.
    std::optional<gid_t> primaryGroupOf(const std::string& userName) const;

    struct Process {
        pid_t pid = 0;
        std::string comm;  // "?" when unreadable
    };
    // Every numeric entry of /proc, in pid order.
    std::vector<Process> processes() const;
    // The processes with an open descriptor on one of the paths; unreadable counts those
    // whose descriptors could not be listed (other users' processes).
    struct Holders {
        std::vector<Process> holders;
        int unreadable = 0;
    };
    Holders holdersOf(const std::vector<std::string>& paths) const;

    // A tty in /sys/class/tty that sits on a USB device.
    struct UsbTty {
        std::string name;  // "ttyACM0"
        std::uint16_t vendor = 0;
        std::uint16_t product = 0;
        std::string driver;  // of the tty's device, "" when none is bound
        std::string devicePath() const { return "/dev/" + name; }
    };
    // In name order. The ids come from the device, its parent or grandparent, the first
    // that has both (the rule the serial library uses to find the logger).
    std::vector<UsbTty> usbTtys() const;

private:
    std::string root_;
};

}  // namespace doctor
