/*
 * Decides whether a logger is there to download from, over USB by its model, over serial by
 * identification once the port is set up.
 */
#include "engine/download/download_link.h"

#include "engine/device/connection.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

namespace download {

bool IdentifyForDownload(device::Connection& conn, bool usb, const std::function<void()>& beforeSerialQuery) {
    if (usb) {
        if (conn.IsNewModelOnUsb()) return true;
        device::Connection::ShowNotConnected(conn.usb().GetLastErrState_USB());
        return false;
    }
    conn.LoadCommSettings();
    conn.InitSerialLibrary();
    if (beforeSerialQuery) beforeSerialQuery();
    // A result of 0 counts as found; only a negative one falls through.
    if (conn.IdentifyBySetting() >= 0) return true;
    conn.serial().GetRecvAllData()->clear();
    conn.serial().BaudRateSetA(conn.baudRate());
    return false;
}

}  // namespace download
