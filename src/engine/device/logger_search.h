// SPDX-License-Identifier: GPL-3.0-or-later
// The logger search of "Auto Detect": the USB query, or the usable COM ports in ascending
// order, each asked for its machine code at the loaded speed and then at 2400 bit/s. The
// front end shows progress and asks the user; the search itself knows no window.
#pragma once

#include "engine/device/command_block.h"
#include "engine/device/comset_rules.h"

#include <QString>

#include <array>
#include <functional>
#include <QtGlobal>

class ZKRCom;

namespace device {

class Connection;

inline constexpr int kFallbackSpeed = 2400;
inline constexpr int kHxl30mSearchCode = 1094;  // bytes 400, 401 of an HXL-30M read high byte first
inline constexpr char kSearchModelName[] = "HXL-30M";
inline constexpr char kFoundUsbText[] = QT_TRANSLATE_NOOP("hxl", "Found HXL-30M Unit.");
inline constexpr char kSetUsbQuestion[] = QT_TRANSLATE_NOOP("hxl", "Set to USB Communication?");

QString SearchingText(int port);      // "Searching COM%d ..."
QString FoundAtPortText(int port);    // "Found HXL-30M Unit at COM%d Will Set System."
QString SetSerialQuestion(int port);  // the found text and "\n\nSet the Serial Port to COM%d?"

struct SerialSearchHooks {
    // Before the attempts on a port; the front end shows the text at once.
    std::function<void(int port)> searching;
    // The logger answered at port (the connection's port index already points there). The
    // search ends when this returns, whatever the user answered.
    std::function<void(int port)> found;
};

// One attempt: the machine code of port at speed, through a command thread with the
// block. Found when the query succeeded and the code is the HXL-30M's. The serial speed is
// set back to the loaded one after a fallback attempt, and after a failed first attempt.
bool TryPort(Connection& connection, const DeviceCommandBlock& block, int port, int speed, bool fallback,
             const SerialSearchHooks& hooks);

// Searches the available ports (at most availableCount of them) and returns the port the
// logger was found at, or 0. The caller holds the busy state.
int SearchSerialPorts(Connection& connection, const DeviceCommandBlock& block,
                      const std::array<bool, kComButtonCount>& available, int availableCount,
                      const SerialSearchHooks& hooks);

// Whether an HXL-30M answers over USB (the model query sets and clears the busy state).
bool UsbLoggerFound(Connection& connection);

}  // namespace device

namespace device {

struct PortAvailability {
    std::array<bool, kComButtonCount> available{};
    int count = 0;
};
// Which of COM1-COM8 the serial library can open now; each is closed again and a failed
// open's error state cleared.
PortAvailability ProbeComPorts(ZKRCom& com);

}  // namespace device
