// SPDX-License-Identifier: GPL-3.0-or-later
// ZKRCom: the serial (RS-232C) communication library for the logger.
//
// One instance owns one connection, its error state, its cancel flag and its reply
// record. Every operation sets the error state (GetLastErrState: 1 = ok, see
// loggerlink/errors.h for the rest) and never blocks longer than its time-out, which is
// computed from the line speed: bytes on the wire x 10 / bit rate + a fixed margin.
// Operations may be called from any one thread at a time; CancelTransfer may be called
// from another thread while an operation runs.
#pragma once

#include <loggerlink/record.h>

#include <cstdint>
#include <memory>
#include <string>

namespace loggerlink { class PortMap; }

class ZKRCom {
public:
    ZKRCom();  // uses the port map of the environment (loggerlink::PortMap::fromEnvironment)
    explicit ZKRCom(const loggerlink::PortMap& ports);
    ~ZKRCom();
    ZKRCom(const ZKRCom&) = delete;
    ZKRCom& operator=(const ZKRCom&) = delete;

    // Selects the port (COM number, 1-based) and the line speed for later operations;
    // the port is opened on the first exchange. Returns 1.
    int DllInitFunc(int portNumber, int bitsPerSecond);
    // Closes the port; the selected port and speed are kept. Returns 1.
    int DllEndFunc();
    // Sets the line speed in bit/s (2400, 4800, 9600, 19200). Returns 1, 0 for another value.
    int BaudRateSetA(int bitsPerSecond);
    // Sets the line speed by code: 0 = 2400, 1 = 4800, 2 = 9600, 3 = 19200.
    // Returns 1, 0 for another code.
    int BaudRateSet(int speedCode);
    // Opens the port now (queue sizes are accepted and ignored). Error state 1 when the
    // port could be opened; otherwise absent, busy or denied.
    int ZKROpenComm(int portNumber, int inQueue, int outQueue);
    int CloseComm();

    int GetLastErrState() const;
    // The device path the last operation used or tried to open ("/dev/ttyS0", the
    // emulator's pty), so that a port another program holds can be named; empty before
    // the first operation.
    std::string GetPortPath() const;
    void ClearError();
    void ClearCancellFlag();
    // Raises the cancel flag: the operation in progress ends at once with kCancelled.
    void CancelTransfer();

    // Identification. Each returns non-zero on success.
    int ZkMachineCodeGet();  // older set (command 53): u16 machine code at record offset 400
    int MachineCodeGet();    // newer set (command 37): two family bytes at offsets 400, 401
    int Common_MCodeGet();   // newer set (command 21): u16 model code at offset 410

    // Settings header into record offset 252. Non-zero on success.
    int ZkHeaderGetAll();
    // Prepares a transfer of *byteCount bytes (0 = all recorded data); the logger may
    // change the count, which is written back. Fills the header (offset 252), whose
    // offset 64 then holds the transfer's byte count. Non-zero on success.
    int ZkInitDataGet(std::uint32_t* byteCount, int reserved);
    // Fetches block blockIndex (1024 bytes each, the last may be shorter) of the prepared
    // transfer into the data area; updates offsets 60 (bytes received) and 396 (data area).
    // retry = 1 asks the logger to send the same block again. Non-zero on success.
    int ZkDataGet1(int blockBytes, int blockIndex, int retry);
    // As ZkDataGet1 for event logs: always 1024 bytes (256 entries) per block.
    int ZkDataGetEvent(int blockIndex, int retry);

    // Memo: 64 bytes at record offset 643,492.
    int ZkMemoGetAll();
    int ZkMemoSetAll(const std::uint8_t* memo64);

    // Starts a recording with the 17 values of a start command (erases the logger's data):
    // interval, names, start-time field; data kind, start method, recording mode, preheat;
    // limit codes; wireless start; start delay. The reserved bytes are sent as given.
    int ZkDataSetStart(std::uint16_t interval, const char* groupName9, const char* unitName9, const std::uint8_t* startField15,
                       std::uint8_t reserved5, std::uint8_t dataKind, std::uint8_t startMethod, std::uint8_t recMode,
                       std::uint8_t preheat, std::uint8_t reserved10, std::uint8_t reserved11, std::uint16_t upperLimit,
                       std::uint16_t lowerLimit, std::uint8_t wirelessForbidden, std::uint32_t startDelay,
                       std::uint8_t reserved16, std::uint8_t reserved17);
    int ZkRecStop();

    // The reply record; valid for the library's lifetime, holds the last replies.
    loggerlink::SerialReplyRecord* GetRecvAllData();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
