// SPDX-License-Identifier: GPL-3.0-or-later
// The view's communication state and the operations every device operation starts with:
// loading the state, the busy state, and identifying the logger on either link.
//
// The view owns one Connection for the whole run, together with the two library
// instances it refers to. Everything here runs on the UI thread, the busy flag and the
// window hooks included; identification commands run on a short-lived thread each, which
// a window's thread waits for while it handles its events (command_runner.h).
// Downloads run in the connection's session, which ends with it, before the libraries.
#pragma once

#include "engine/device/comm_state.h"
#include "engine/device/command_block.h"
#include "engine/device/download_worker.h"

#include <loggerlink/record.h>

#include <optional>
#include <string>
#include <QtGlobal>

class ZKRCom;
class ZKRUSB;

namespace device {

inline constexpr char kNotConnectedText[] = QT_TRANSLATE_NOOP("hxl", "HXL-30M is not connected.");

// What the busy state needs from the window around the view.
class UiHook {
public:
    virtual ~UiHook() = default;
    // Show or remove the wait cursor now, not at the next mouse move.
    virtual void UpdateBusyCursor(bool busy) = 0;
    // Lock or unlock the first three menus, "Close" and the window's close command.
    virtual void EnableMainMenus(bool enable) = 0;
};

class Connection {
public:
    Connection(ZKRCom& com, ZKRUSB& usb, UiHook* ui = nullptr);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setUiHook(UiHook* ui) { ui_ = ui; }
    // Target of the identification commands. The default one does what the view does on
    // 0x401: it forgets the registered download worker.
    void setCommandTarget(MessageTarget* target);

    // The view's initial update: load the state (may warn), select port and speed in the
    // serial library, clear the busy flag without touching the window.
    void InitialUpdate();

    // Reloads the state from the settings store; false when the warning was shown.
    // An override's kind and port win over the stored ones on every load.
    bool LoadCommSettings();
    // One run's link instead of the stored one (the command line's --port); the speed
    // still comes from the store. nullopt goes back to the store's choice.
    struct LinkOverride {
        int kind = kKindUsb;
        int portIndex = 0;
    };
    void overrideLink(std::optional<LinkOverride> link);
    // DllInitFunc with the loaded port number and speed.
    void InitSerialLibrary();
    // Stores the flag, updates the cursor at once; flag 0 restores the serial speed;
    // then the main menus are unlocked for 0 and locked otherwise.
    void SetBusy(int flag);

    const CommState& state() const { return state_; }
    int connectionKind() const { return state_.kind; }
    int baudRate() const { return state_.baudRate; }
    int portIndex() const { return state_.portIndex; }
    int busy() const { return busy_; }
    // The port settings page and its search change the state directly until the next load.
    void setConnectionKind(int kind) { state_.kind = kind; }
    void setBaudRate(int bitsPerSecond) { state_.baudRate = bitsPerSecond; }
    void setPortIndex(int index) { state_.portIndex = index; }

    // Serial identification. 0: the logger answers the older command set; 1: the newer
    // one; -1: no suitable logger, "HXL-30M is not connected." has been shown.
    int IdentifyModelOldFirst();
    int IdentifyModelNewFirst();
    // The order "HardWare"/"select" names (0 old first, 1 new first, any other value -1
    // without a message); a result 0 or 1 is written back to it.
    int IdentifyBySetting();

    // Older command set at 19200 bit/s: 0 when the machine code is one of the type's, and
    // the speed stays there; otherwise the loaded speed is restored and -1 returned.
    int ProbeOlderSet(int type);
    // 0 older family, 1 newer family, 2 no answer.
    int ProbeFamily();
    // Model class 0-5 from command 21; 0 when the command failed, so that an earlier
    // logger's code left in the record never counts.
    int ReadModelClass();
    // The same over USB, between SetBusy(1) and SetBusy(0): the busy flag is clear after it.
    int ReadModelClassUsb();
    bool IsNewModelOnUsb();
    // "HXL-30M is not connected."; when errState (the link's last error state) says the
    // port could not be opened, the message offers the connection report as its details.
    // A port another program holds (busy) adds a line naming it and its holders, with
    // portPath the device the library tried (GetPortPath, GetPortPath_USB).
    static void ShowNotConnected(int errState = 1, const std::string& portPath = {});

    ZKRCom& serial() { return com_; }
    ZKRUSB& usb() { return usb_; }
    // The reply records of the last model-code reads; null before the first one.
    const loggerlink::SerialReplyRecord* lastSerialModelReply() const { return serialModelReply_; }
    const loggerlink::PC_GET_DATA_ALL_USB* lastUsbModelReply() const { return usbModelReply_; }

    // Downloads through this connection's libraries (see download_worker.h). The block's
    // target gets DONE, CANCELLED or FAILED on its context's thread, unless it is gone.
    bool StartSerialDownload(const DeviceCommandBlock& block, DownloadStep step);
    bool StartUsbDownload(const DeviceCommandBlock& block, DownloadStep step);
    // "Cancel Downloading".
    void CancelDownload() { downloads_.cancel(); }
    DownloadSession& downloads() { return downloads_; }
    int CollectErrorState();

private:
    class ForgetWorkerOnDone final : public MessageTarget {
    public:
        explicit ForgetWorkerOnDone(DownloadSession& downloads) : downloads_(downloads) {}
        void onDeviceMessage(DeviceMessage message, std::uint32_t wParam, std::int32_t lParam) override;

    private:
        DownloadSession& downloads_;
    };

    void runSerial(std::uint8_t code);

    ZKRCom& com_;
    ZKRUSB& usb_;
    UiHook* ui_;
    CommState state_;
    std::optional<LinkOverride> override_;
    int busy_ = 0;
    // Its workers use the libraries only; it ends with the connection, before them.
    DownloadSession downloads_;
    ForgetWorkerOnDone defaultTarget_;
    DeviceCommandBlock block_;
    const loggerlink::SerialReplyRecord* serialModelReply_ = nullptr;
    const loggerlink::PC_GET_DATA_ALL_USB* usbModelReply_ = nullptr;
};

}  // namespace device
