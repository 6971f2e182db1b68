/*
 * Holds the link state and finds out which logger answers. Settings are loaded into the state, the
 * serial library is opened from it, and small probes each send one command and read the library's
 * reply record and error state. The identification routines chain those probes in one of two
 * orders. The probes share one command block, of which they change only the code, and they leave
 * the library's speed and error state behind for the caller.
 */
#include "engine/device/connection.h"

#include "engine/platform/settings.h"
#include "engine/device/command_runner.h"
#include "engine/device/identification.h"
#include "engine/doctor/port_holder.h"
#include "engine/platform/messages.h"

#include <loggerlink/errors.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

namespace device {

// Cancelled and failed reports need nothing here, since a worker drops its own registration before
// it reports.
void Connection::ForgetWorkerOnDone::onDeviceMessage(DeviceMessage message, std::uint32_t, std::int32_t) {
    if (message == UM_SERIAL_DOWNLOAD_DONE) downloads_.forget();
}

// The default target keeps a reference to the download session, so the session has to be declared
// before it in the class. The block's target is never null from here on.
Connection::Connection(ZKRCom& com, ZKRUSB& usb, UiHook* ui)
    : com_(com), usb_(usb), ui_(ui), defaultTarget_(downloads_) {
    block_.target = &defaultTarget_;
}

void Connection::setCommandTarget(MessageTarget* target) {
    block_.target = target ? target : &defaultTarget_;
}

void Connection::InitialUpdate() {
    LoadCommSettings();
    InitSerialLibrary();
    busy_ = 0;
}

bool Connection::LoadCommSettings() {
    // The qualifier picks the free function; the bare name would find this member instead.
    const bool loaded = device::LoadCommSettings(state_);
    if (override_) {
        state_.kind = override_->kind;
        state_.portIndex = override_->portIndex;
    }
    return loaded;
}

// Loading again at once brings the stored kind and port back when the override is removed. The
// serial library keeps its old port until InitSerialLibrary runs.
void Connection::overrideLink(std::optional<LinkOverride> link) {
    override_ = link;
    LoadCommSettings();
}

void Connection::InitSerialLibrary() { com_.DllInitFunc(state_.portNumber(), state_.baudRate); }

void Connection::SetBusy(int flag) {
    busy_ = flag;
    if (ui_) ui_->UpdateBusyCursor(flag != 0);
    // A successful older-set probe leaves the library at its own speed, so the loaded one is put
    // back when the operation ends.
    if (flag == 0) com_.BaudRateSetA(state_.baudRate);
    if (ui_) ui_->EnableMainMenus(flag == 0);
}

void Connection::runSerial(std::uint8_t code) {
    block_.code = code;
    RunSerialCommand(com_, block_);
}

int Connection::ProbeOlderSet(int type) {
    com_.BaudRateSet(3);
    runSerial(kCmdMachineCode);
    const loggerlink::SerialReplyRecord* rec = com_.GetRecvAllData();
    const std::uint16_t code = rec->u16(loggerlink::SerialReplyRecord::kMachineCode);
    // The record can still hold an earlier reply, so a matching code counts only together with
    // error state 1.
    if (IsAcceptedOlderCode(type, code) && com_.GetLastErrState() == 1) return 0;
    com_.BaudRateSetA(state_.baudRate);
    return -1;
}

int Connection::ProbeFamily() {
    runSerial(kCmdFamilyBytes);
    if (com_.GetLastErrState() != 1) return kFamilyNone;
    const loggerlink::SerialReplyRecord* rec = com_.GetRecvAllData();
    return FamilyOf(rec->u8(loggerlink::SerialReplyRecord::kMachineCode),
                    rec->u8(loggerlink::SerialReplyRecord::kMachineCode + 1));
}

int Connection::ReadModelClass() {
    runSerial(kCmdModelCode);
    serialModelReply_ = com_.GetRecvAllData();
    if (com_.GetLastErrState() != 1) return 0;
    return ModelClassOf(serialModelReply_->u16(loggerlink::SerialReplyRecord::kModelCode));
}

int Connection::ReadModelClassUsb() {
    SetBusy(1);
    // Working on a copy leaves the shared block's code untouched while the target stays the same.
    DeviceCommandBlock block = block_;
    block.code = kCmdModelCode;
    RunUsbCommand(usb_, block);
    usbModelReply_ = usb_.GetRecvAllData_USB();
    const bool ok = usb_.GetLastErrState_USB() == 1;
    // Runs before the result is judged, so a failed query clears the flag too.
    SetBusy(0);
    if (!ok) return 0;
    return ModelClassOf(usbModelReply_->u16(loggerlink::PC_GET_DATA_ALL_USB::kModelCode));
}

bool Connection::IsNewModelOnUsb() { return ReadModelClassUsb() == kClassHxl30M; }

void Connection::ShowNotConnected(int errState, const std::string& portPath) {
    QString text = QString::fromLatin1(kNotConnectedText);
    if (errState == loggerlink::kPortBusy) text += u'\n' + doctor::PortHolderText(portPath);
    switch (errState) {
    case loggerlink::kPortAbsent:
    case loggerlink::kPortBusy:
    case loggerlink::kPortDenied:
        platform::messages().showWithDetails(text, platform::MsgIcon::Warning, platform::MsgDetails::ConnectionReport);
        break;
    default: platform::showMessage(text); break;
    }
}

int Connection::IdentifyModelOldFirst() {
    // A failed probe has restored the loaded speed, which the family probe below then uses.
    if (ProbeOlderSet(2) == 0) return 0;
    if (ProbeFamily() == kFamilyNone) {
        ShowNotConnected(com_.GetLastErrState(), com_.GetPortPath());
        return -1;
    }
    // Any family that answers gets this far; the model class decides. This order accepts one
    // class, while the newer-first order accepts two.
    if (ReadModelClass() == kClassHxl30M) return 1;
    ShowNotConnected(com_.GetLastErrState(), com_.GetPortPath());
    return -1;
}

int Connection::IdentifyModelNewFirst() {
    if (ProbeFamily() == kFamilyNone) {
        if (ProbeOlderSet(2) == 0) return 0;
        ShowNotConnected(com_.GetLastErrState(), com_.GetPortPath());
        return -1;
    }
    const int modelClass = ReadModelClass();
    if (modelClass == kClassHxl30M || modelClass == kClassHxl30) return 1;
    ShowNotConnected(com_.GetLastErrState(), com_.GetPortPath());
    return -1;
}

int Connection::IdentifyBySetting() {
    int result = -1;
    switch (settings::read(settings::kHardWareSelect)) {
    case 0: result = IdentifyModelOldFirst(); break;
    case 1: result = IdentifyModelNewFirst(); break;
    default: break;
    }
    // The next run starts with the set that answered. For example, with 1 stored and only the
    // older set answering, the result 0 is written and the older set is tried first next time.
    // After -1 the stored order stays.
    if (result == 0 || result == 1) settings::write(settings::kHardWareSelect, result);
    return result;
}

bool Connection::StartSerialDownload(const DeviceCommandBlock& block, DownloadStep step) {
    // The callbacks may capture this because the session is a member and joins its workers when
    // destroyed. The clear callback runs on the owner's thread at the start and on the worker at
    // the end.
    return downloads_.start(LinkKind::Serial, block, std::move(step),
                            {[this] { com_.CancelTransfer(); }, [this] { com_.ClearCancellFlag(); }});
}

bool Connection::StartUsbDownload(const DeviceCommandBlock& block, DownloadStep step) {
    return downloads_.start(LinkKind::Usb, block, std::move(step),
                            {[this] { usb_.CancelTransfer_USB(); }, [this] { usb_.ClearCancellFlag_USB(); }});
}

int Connection::CollectErrorState() { return device::CollectErrorState(com_); }

}  // namespace device
