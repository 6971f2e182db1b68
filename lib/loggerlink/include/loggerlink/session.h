// SPDX-License-Identifier: GPL-3.0-or-later
// The operations of both communication libraries, once: a Session owns the line to one
// logger, finds its port, times each command and fills the library's reply record. The
// libraries are thin adapters that keep their own names and record layouts.
#pragma once

#include "loggerlink/channel.h"
#include "loggerlink/portmap.h"
#include "loggerlink/protocol.h"
#include "loggerlink/record.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace loggerlink {

// Where a library's reply record keeps what the operations fill (byte offsets).
struct RecordLayout {
    std::size_t header;
    std::size_t dataRef;       // u32 offset of the data area, 0 = none
    std::size_t dataArea;
    std::size_t dataAreaSize;  // cleared when a transfer is prepared
    std::size_t received;      // bytes received so far
    std::size_t receivedWidth; // 4 (u32) or 2 (u16)
    bool dataBlockCountsEvents;  // a data block of an event transfer counts event bytes
    std::size_t machineCode;   // 2 bytes: machine code or family bytes
    std::size_t modelCode;     // u16
    std::size_t memo;
};

// A recording start as the libraries take it: names (up to 8 characters) and the
// start-time field as the caller's pointers, read only while the call runs.
struct StartValues {
    std::uint16_t interval;
    const char* groupName9;
    const char* unitName9;
    const std::uint8_t* startField15;
    std::uint8_t reserved5, dataKind, startMethod, recMode, preheat, reserved10, reserved11;
    std::uint16_t upperLimit, lowerLimit;
    std::uint8_t wirelessForbidden;
    std::uint32_t startDelay;
    std::uint8_t reserved16, reserved17;
};
// Nothing for a null pointer.
std::optional<StartCommand> toStartCommand(const StartValues& v);

// Time the logger may spend working on a command before it replies, on top of the line
// time: a start erases the memory, a memo write programs non-volatile memory.
std::chrono::milliseconds processingAllowance(Cmd cmd);

// Whether block `index` of `size` bytes fits a transfer (at most 64 blocks of 1024).
bool validBlock(int size, int index);

class Session {
public:
    // Serial: a COM port of the map at the chosen speed, time-outs from the bit rate.
    // Usb: the map's USB entry or the device found by its id, fixed time-outs.
    enum class Line { Serial, Usb };

    Session(Line line, PortMap ports, std::span<std::uint8_t> record, const RecordLayout& layout,
            std::unique_ptr<Transport> transport = makeSerialTransport());

    int state() const { return channel_.state(); }
    // The device path the last operation used or tried to open (see Channel::lastPath).
    const std::string& portPath() const { return channel_.lastPath(); }
    void setState(int s) { channel_.setState(s); }
    void cancel() { channel_.raiseCancel(); }
    void clearCancel() { channel_.clearCancel(); }
    // Sets the state and returns 0, for an operation that failed before the line.
    int fail(int state);

    // Serial only. Another port closes the one open.
    void selectPort(int comNumber);
    // 2400, 4800, 9600 or 19200 bit/s; false (nothing changed) for another value.
    bool setSpeed(int bitsPerSecond);
    // Opens the selected port now. Sets and returns the state.
    int open();
    void close();

    // Each operation sets the state and returns 1 on success, 0 otherwise. A failed
    // identification clears its field, so no earlier logger's code is left behind.
    int machineCode() { return fetch(Cmd::MachineCode, layout_.machineCode, 2, true); }
    int familyBytes() { return fetch(Cmd::FamilyBytes, layout_.machineCode, 2, true); }
    int modelCode() { return fetch(Cmd::ModelCode, layout_.modelCode, 2, true); }
    int header() { return fetch(Cmd::HeaderGet, layout_.header, hdr::kSize, false); }
    int memo() { return fetch(Cmd::MemoGet, layout_.memo, kMemoSize, false); }
    // Prepares a transfer of `count` bytes (0 = all) and writes back what the logger grants.
    int prepareTransfer(std::uint32_t& count);
    int dataBlock(int size, int index, int retry);
    int eventBlock(int index, int retry);
    int setMemo(const std::uint8_t* memo64);
    int start(const StartValues& values);
    int stop();

private:
    std::optional<std::string> path();
    int run(Cmd cmd, std::span<const std::uint8_t> payload, ReplyLength length, Frame* reply);
    int fetch(Cmd cmd, std::size_t at, std::size_t size, bool clearFirst);
    int send(Cmd cmd, std::span<const std::uint8_t> payload);
    // Stores a block at its place in the data area; `received` goes to the count field.
    void storeBlock(std::size_t index, std::span<const std::uint8_t> block, std::uint32_t received);
    std::uint8_t* at(std::size_t offset) { return record_.data() + offset; }

    Line line_;
    PortMap ports_;
    std::span<std::uint8_t> record_;
    RecordLayout layout_;
    Channel channel_;
    int port_ = 0;       // serial: COM number, 0 = none chosen
    int speed_ = 19200;  // serial
    std::optional<std::string> usbPath_;  // USB: where the open device was found
    std::optional<std::uint32_t> granted_;  // bytes of the prepared transfer
    std::uint32_t eventBytes_ = 0;
};

}  // namespace loggerlink
