#include "engine/device/command_runner.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <thread>

namespace device {

void RunSerialCommand(ZKRCom& com, const DeviceCommandBlock& block) {
    const std::uint8_t code = block.code;
    // The results are ignored: the probes read the library's error state afterwards.
    std::thread worker([&com, code] {
        switch (code) {
        case kCmdMachineCode: com.ZkMachineCodeGet(); break;
        case kCmdFamilyBytes: com.MachineCodeGet(); break;
        case kCmdModelCode: com.Common_MCodeGet(); break;
        default: break;
        }
    });
    worker.join();
    SendDeviceMessage(block.target, UM_SERIAL_DOWNLOAD_DONE, code, 0);
}

void RunUsbCommand(ZKRUSB& usb, const DeviceCommandBlock& block) {
    const std::uint8_t code = block.code;
    std::thread worker([&usb, code] {
        if (code == kCmdModelCode) usb.CommonMCodeGet_USB();
    });
    worker.join();
    SendDeviceMessage(block.target, UM_USB_DOWNLOAD_DONE, code, 0);
}

}  // namespace device
