// SPDX-License-Identifier: GPL-3.0-or-later
// ZKRUSB: the USB communication library for the logger.
//
// The logger's USB interface is a virtual serial port carrying the same framed protocol
// as the serial line. The device is found by USB vendor/product id in sysfs, or through
// the "USB" entry of the port map. No initialisation, speed or close calls: every
// operation opens the device when needed. Time-outs are fixed per operation (see
// docs/protocol.md); error states as in loggerlink/errors.h.
#pragma once

#include <loggerlink/record.h>

#include <cstdint>
#include <memory>
#include <string>

namespace loggerlink { class PortMap; }

class ZKRUSB {
public:
    ZKRUSB();
    explicit ZKRUSB(const loggerlink::PortMap& ports);
    ~ZKRUSB();
    ZKRUSB(const ZKRUSB&) = delete;
    ZKRUSB& operator=(const ZKRUSB&) = delete;

    int GetLastErrState_USB() const;
    // The device path the last operation used or tried to open; empty before the first
    // one and when no logger was found to open.
    std::string GetPortPath_USB() const;
    void ClearError_USB();
    void ClearCancellFlag_USB();
    void CancelTransfer_USB();

    int CommonMCodeGet_USB();                   // u16 model code at record offset 440
    int ZkHeaderGetAll_USB();                   // header at offset 344
    // Prepares a transfer of count bytes (0 = all); the logger may change count. Fills
    // the header at 344. Returns 1 on success.
    int ZkDataGetReq1_USB(std::uint16_t& count);
    // Block of the prepared transfer into the data area (offset 436 holds its offset);
    // for event logs offset 444 holds the event bytes received.
    int ZkDataGet1_USB(int blockBytes, int blockIndex, int retry);
    int ZkMemoGetAll_USB();                     // 64 bytes at offset 446
    int ZkMemoSetAll_USB(const std::uint8_t* memo64);
    // The 17 values as ZKRCom::ZkDataSetStart takes them; the reserved bytes are sent as given.
    int ZkDataSetStart_USB(std::uint16_t interval, const char* groupName9, const char* unitName9,
                           const std::uint8_t* startField15, std::uint8_t reserved5, std::uint8_t dataKind,
                           std::uint8_t startMethod, std::uint8_t recMode, std::uint8_t preheat, std::uint8_t reserved10,
                           std::uint8_t reserved11, std::uint16_t upperLimit, std::uint16_t lowerLimit,
                           std::uint8_t wirelessForbidden, std::uint32_t startDelay, std::uint8_t reserved16, std::uint8_t reserved17);
    int ZkRecStop_USB();
    int DllEndFunc_USB();                       // closes the device. Returns 1.

    loggerlink::PC_GET_DATA_ALL_USB* GetRecvAllData_USB();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
