// SPDX-License-Identifier: GPL-3.0-or-later
// Where the logger's ports are: COM n and USB resolved to device paths.
//
// The map is a directory of symlinks, "COM<n>" and "USB", each pointing at a device
// path (a serial adapter, a pseudo-terminal of the emulator). A COM port without an
// entry falls back to COM1-COM32 = /dev/ttyS0-31, COM33.. = /dev/ttyUSB0..; USB
// without an entry is looked up in sysfs by the logger's vendor/product id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace loggerlink {

// The logger's USB id (its virtual serial port enumerates with this pair).
constexpr std::uint16_t kUsbVendorId = 0x1209;
constexpr std::uint16_t kUsbProductId = 0x0003;

class PortMap {
public:
    // $XDG_CONFIG_HOME/olvane/ports, default ~/.config/olvane/ports.
    static PortMap fromEnvironment();
    explicit PortMap(std::string dir);

    const std::string& dir() const;
    // Device path of COM n (1-based); empty for n < 1.
    std::string comPath(int n) const;
    // Device path of the USB logger, or nothing when no entry exists and no device with
    // the logger's id is attached.
    std::optional<std::string> usbPath() const;
    // Points entry name ("COM<n>" or "USB") at devicePath, replacing an existing entry
    // atomically. Creates the directory. False on a bad name or a file-system error.
    bool add(const std::string& name, const std::string& devicePath) const;
    // Removes entry name. True when no such entry remains.
    bool remove(const std::string& name) const;

private:
    std::optional<std::string> entry(const std::string& name) const;
    std::string dir_;
};

// Finds /dev/<tty> for the first tty under sysClassTty (normally /sys/class/tty) whose
// USB device has the given ids. Exposed so the lookup can be tried on a fake tree.
std::optional<std::string> findUsbTty(const std::string& sysClassTty, std::uint16_t vendor,
                                      std::uint16_t product);

}  // namespace loggerlink
