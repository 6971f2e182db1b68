// "Auto Detect" of the Communication Port Settings page: the USB query, or a search of
// the usable COM ports at the loaded speed and then at 2400 bit/s.
#include "gui/pages/comset_page.h"

#include "engine/device/command_runner.h"
#include "engine/device/connection.h"
#include "engine/device/identification.h"
#include "gui/platform/message_box.h"

#include <zkrcom/zkrcom.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kFallbackSpeed = 2400;
constexpr int kHxl30mSearchCode = 1094;  // bytes 400, 401 of an HXL-30M read high byte first
constexpr char kModelName[] = "HXL-30M";

}  // namespace

void CComsetPRPDlg::OnAutoDetect() {
    if (connection().busy()) return;
    if (viaUsb_->isChecked())
        SearchUsb();
    else
        SearchSerial();
}

void CComsetPRPDlg::SearchSerial() {
    device::Connection& conn = connection();
    conn.SetBusy(1);
    set_->setEnabled(false);
    autoDetect_->setEnabled(false);
    help_->setEnabled(false);
    detectionText_->clear();
    exchangeIntoState();
    if (const int speed = selectedSpeed()) conn.setBaudRate(speed);

    bool found = false;
    int previous = 0;
    for (int pass = 0; pass < state_.availableCount && !found; ++pass) {
        int port = 0;
        for (int n = previous + 1; n <= device::kComButtonCount; ++n) {
            if (state_.available[n - 1]) {
                port = n;
                break;
            }
        }
        if (port == 0) break;
        previous = port;
        // No events are handled while a query runs, so the text is painted here.
        setDetectionText(QStringLiteral("Searching COM%1 ...").arg(port), true);
        found = TryPort(port, conn.baudRate(), false) || TryPort(port, kFallbackSpeed, true);
    }
    if (!found) state_.detectionText = QString::fromUtf8(device::kNotConnectedText);

    showState();
    conn.SetBusy(0);
    set_->setEnabled(true);
    autoDetect_->setEnabled(true);
    help_->setEnabled(true);
    setFocus();
}

bool CComsetPRPDlg::TryPort(int port, int speed, bool fallback) {
    device::Connection& conn = connection();
    ZKRCom& com = conn.serial();
    com.DllInitFunc(port, speed);
    block_.code = device::kCmdMachineCode;
    device::RunSerialCommand(com, block_);
    const loggerlink::SerialReplyRecord* rec = com.GetRecvAllData();
    const int code = rec->u8(loggerlink::SerialReplyRecord::kMachineCode) * 256 +
                     rec->u8(loggerlink::SerialReplyRecord::kMachineCode + 1);
    const bool ok = com.GetLastErrState() == 1;

    bool found = false;
    if (ok && code == kHxl30mSearchCode) {
        conn.setPortIndex(port - 1);
        state_.selectedPort = port - 1;
        const QString text = QStringLiteral("Found %1 Unit at COM%2 Will Set System.").arg(QString::fromUtf8(kModelName)).arg(port);
        state_.detectionText = text;
        showState();
        const QString question = text + QStringLiteral("\n\nSet the Serial Port to COM%1?").arg(port);
        if (platform::askYesNo(question)) SetCommunication(false);
        found = true;
    }
    if (fallback || !ok) com.BaudRateSetA(conn.baudRate());
    return found;
}

void CComsetPRPDlg::SearchUsb() {
    device::Connection& conn = connection();
    if (conn.ReadModelClassUsb() == device::kClassHxl30M) {
        state_.detectionText = QStringLiteral("Found HXL-30M Unit.");
        showState();
        if (platform::askYesNo(QStringLiteral("Set to USB Communication?"))) SetCommunication(false);
    } else {
        state_.detectionText = QString::fromUtf8(device::kNotConnectedText);
        showState();
    }
    showState();
}
