// SPDX-License-Identifier: GPL-3.0-or-later
// The byte pipe under the libraries: a serial line (or the logger's USB virtual serial
// port), behind an interface so the exchange logic can run over something else.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace loggerlink {

using Clock = std::chrono::steady_clock;

class Transport {
public:
    virtual ~Transport() = default;

    // Takes the port exclusively. Returns an ErrState: kOk, kPortAbsent, kPortBusy or
    // kPortDenied. An open transport is closed first.
    virtual int open(const std::string& path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // True when an open line has already gone away (device unplugged, pty closed): the
    // handle is stale and the port has to be looked up and opened again.
    virtual bool hungUp() const { return false; }
    // Line speed in bit/s; kept for later opens and applied at once when open.
    // kBadArgument for a speed the line cannot take, kLineDead when applying it fails.
    virtual int setSpeed(int bitsPerSecond) = 0;
    // Writes every byte before the deadline: kOk, kTimeout or kLineDead.
    virtual int write(std::span<const std::uint8_t> bytes, Clock::time_point deadline) = 0;
    // Waits until bytes arrive or `until` passes and appends what arrived (possibly
    // nothing) to out: kOk, or kLineDead when the line went away.
    virtual int read(std::vector<std::uint8_t>& out, Clock::time_point until) = 0;
    // Drops bytes received but not yet read.
    virtual void flushInput() = 0;
};

// termios + poll over a device path (serial adapter, USB ACM port, pseudo-terminal).
std::unique_ptr<Transport> makeSerialTransport();

}  // namespace loggerlink
