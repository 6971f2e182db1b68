#include "engine/device/command_runner.h"

#include "engine/platform/off_thread.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

namespace device {

// The command runs on a short-lived thread of its own while a window's thread goes on
// painting; the done message then reaches the target on the calling thread, as before.
void RunSerialCommand(ZKRCom& com, const DeviceCommandBlock& block) {
    const std::uint8_t code = block.code;
    // The results are ignored: the probes read the library's error state afterwards.
    platform::runOffThread([&com, code] {
        switch (code) {
        case kCmdMachineCode: com.ZkMachineCodeGet(); break;
        case kCmdFamilyBytes: com.MachineCodeGet(); break;
        case kCmdModelCode: com.Common_MCodeGet(); break;
        default: break;
        }
    });
    SendDeviceMessage(block.target, UM_SERIAL_DOWNLOAD_DONE, code, 0);
}

void RunUsbCommand(ZKRUSB& usb, const DeviceCommandBlock& block) {
    const std::uint8_t code = block.code;
    platform::runOffThread([&usb, code] {
        if (code == kCmdModelCode) usb.CommonMCodeGet_USB();
    });
    SendDeviceMessage(block.target, UM_USB_DOWNLOAD_DONE, code, 0);
}

}  // namespace device
