// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one identification command of a DeviceCommandBlock off the calling thread: on a
// window's thread, which handles its events meanwhile (platform::runOffThread); anywhere
// else the call simply blocks. Then the block's target gets the done message (serial
// 0x401, USB 0x40B) on the caller's thread. The reply is left in the library's reply record.
#pragma once

#include "engine/device/command_block.h"

class ZKRCom;
class ZKRUSB;

namespace device {

// Codes 53, 37 and 21; any other code calls nothing.
void RunSerialCommand(ZKRCom& com, const DeviceCommandBlock& block);
// Code 21 only.
void RunUsbCommand(ZKRUSB& usb, const DeviceCommandBlock& block);

}  // namespace device
