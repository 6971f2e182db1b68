// SPDX-License-Identifier: GPL-3.0-or-later
// "Auto Detect" of the Communication Port Settings page: the page's side of the logger
// search (texts, buttons, the question); the search itself is the engine's.
#include "engine/platform/translations.h"
#include "gui/pages/comset_page.h"

#include "engine/device/connection.h"
#include "engine/device/device_operation.h"
#include "engine/device/logger_search.h"
#include "engine/platform/messages.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

void PortSettingsPage::OnAutoDetect() {
    if (connection().busy()) return;
    if (viaUsb_->isChecked())
        SearchUsb();
    else
        SearchSerial();
}

void PortSettingsPage::SearchSerial() {
    device::Connection& conn = connection();
    device::DeviceOperation op(conn, device::BusyRule::Hold, [this](bool busy) {
        set_->setEnabled(!busy);
        autoDetect_->setEnabled(!busy);
        help_->setEnabled(!busy);
    });
    if (!op.started()) return;
    detectionText_->clear();
    exchangeIntoState();
    reprobeIfNoneUsable();
    if (const int speed = selectedSpeed()) conn.setBaudRate(speed);

    device::SerialSearchHooks hooks;
    // Painted at once, before the port is asked.
    hooks.searching = [this](int port) { setDetectionText(device::SearchingText(port), true); };
    hooks.found = [this](int port) {
        state_.selectedPort = port - 1;
        state_.detectionText = device::FoundAtPortText(port);
        showState();
        if (platform::askYesNo(device::SetSerialQuestion(port))) SetCommunication(false);
    };
    const int found = device::SearchSerialPorts(conn, block_, state_.available, state_.availableCount, hooks);
    if (!found) state_.detectionText = platform::ui(device::kNotConnectedText);
    showState();
    setFocus();
}

void PortSettingsPage::SearchUsb() {
    device::Connection& conn = connection();
    // Only to release the port at the end: the model query sets and clears the busy state.
    device::DeviceOperation op(conn, device::BusyRule::Leave);
    if (device::UsbLoggerFound(conn)) {
        state_.detectionText = platform::ui(device::kFoundUsbText);
        showState();
        if (platform::askYesNo(platform::ui(device::kSetUsbQuestion))) SetCommunication(false);
    } else {
        state_.detectionText = platform::ui(device::kNotConnectedText);
        showState();
    }
    showState();
}
