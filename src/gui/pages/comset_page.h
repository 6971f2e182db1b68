// SPDX-License-Identifier: GPL-3.0-or-later
// The Communication Port Settings page: USB or a COM port (and, through a hidden box,
// the speed), stored by "Set", optionally for the sibling products too; hosts the
// logger search of "Auto Detect".
#pragma once

#include "gui/app/property_page.h"
#include "engine/device/command_block.h"
#include "engine/device/comset_rules.h"

#include <array>
#include <QtGlobal>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace device {
class Connection;
}

// Controls of template 138.
namespace res::comset {
inline constexpr int IDC_DETECTION_LABEL = 1038;
inline constexpr int IDC_DETECTION_TEXT = 3010;
inline constexpr int IDC_AUTO_DETECT = 3001;
inline constexpr int IDC_VIA_USB = 1070;
inline constexpr int IDC_VIA_RS232C = 1069;
inline constexpr int IDC_USB_ALL_TYPES = 1073;
inline constexpr int IDC_CURRENT_METHOD = 1071;
inline constexpr int IDC_PORT_GROUP = 1036;
inline constexpr int IDC_COM1 = 3002;  // COM1-COM8: 3002-3009
inline constexpr int IDC_USE_9PLUS = 1067;
inline constexpr int IDC_PORT_LIST_LABEL = 1072;
inline constexpr int IDC_PORT_LIST = 1068;
inline constexpr int IDC_COM_ALL_TYPES = 1053;
inline constexpr int IDC_SET = 310;
inline constexpr int IDC_HELP = 313;
inline constexpr int IDC_BAUD_GROUP = 1297;
inline constexpr int IDC_BAUD_19200 = 1285;
inline constexpr int IDC_BAUD_9600 = 1286;
inline constexpr int IDC_BAUD_4800 = 1287;
}  // namespace res::comset

inline constexpr char kViaUsbText[] = QT_TRANSLATE_NOOP("hxl", "Communicate via USB");
inline constexpr char kViaRs232cText[] = QT_TRANSLATE_NOOP("hxl", "Communicate via RS-232C");

class PortSettingsPage : public PropertyPage, private device::MessageTarget {
    Q_OBJECT
public:
    // The page state exchanged with the controls.
    struct State {
        std::array<bool, device::kComButtonCount> available{};
        int availableCount = device::kComButtonCount;
        int selectedPort = -1;  // -1 none, 0 = COM1
        bool allTypesCom = true;
        bool allTypesUsb = true;
        QString detectionText;
        QString sectionName = QStringLiteral("Settings");
        QString portValueName = QStringLiteral("ComportNumber");
    };

    explicit PortSettingsPage(QWidget* parent = nullptr);
    ~PortSettingsPage() override;

    void InitPortList();
    void ProbeComPorts();
    void SetCommunication(bool fromSetButton);

    // "Auto Detect": the USB detection or the serial search.
    void OnAutoDetect();
    void SearchSerial();
    void SearchUsb();

    // The hidden speed box's gesture on a right-button double-click of the page.
    void OnRightDoubleClick(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

    const State& state() const { return state_; }
    QWidget* control(int id) const;
    bool speedBoxVisible() const;

    // The fixed gestures of the hidden speed box (right button double-click plus these).
    static constexpr Qt::KeyboardModifiers kShowSpeedBox = Qt::ControlModifier | Qt::ShiftModifier;
    static constexpr Qt::KeyboardModifiers kHideSpeedBox = Qt::ControlModifier;

protected:
    // Builds the controls and runs the page initialisation (InitPortList and the kind).
    void OnCreatePage() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildControls();
    // Set and Auto Detect probe the ports again when none was usable, so that a logger
    // plugged in since is found without opening the page anew.
    void reprobeIfNoneUsable();
    void applyEnablingRules(bool serialChosen, bool portsOnly);
    void showState();          // page state -> controls
    void exchangeIntoState();  // controls -> page state
    void setSpeedBoxVisible(bool visible);
    void setSelectedPortButton(int index);
    int selectedSpeed() const;
    void setDetectionText(const QString& text, bool repaintNow);
    void onDeviceMessage(device::DeviceMessage, std::uint32_t, std::int32_t) override {}
    device::Connection& connection() const;

    State state_;
    device::DeviceCommandBlock block_;

    QLabel* detectionLabel_ = nullptr;
    QPlainTextEdit* detectionText_ = nullptr;
    QPushButton* autoDetect_ = nullptr;
    QRadioButton* viaUsb_ = nullptr;
    QRadioButton* viaRs232c_ = nullptr;
    QCheckBox* usbAllTypes_ = nullptr;
    QGroupBox* currentGroup_ = nullptr;
    QLabel* currentMethod_ = nullptr;
    QGroupBox* portGroup_ = nullptr;
    std::array<QRadioButton*, device::kComButtonCount> portButtons_{};
    QButtonGroup* portButtonGroup_ = nullptr;
    QCheckBox* use9Plus_ = nullptr;
    QLabel* portListLabel_ = nullptr;
    QComboBox* portList_ = nullptr;
    QCheckBox* comAllTypes_ = nullptr;
    QPushButton* set_ = nullptr;
    QPushButton* help_ = nullptr;
    QGroupBox* baudGroup_ = nullptr;
    std::array<QRadioButton*, 3> baudButtons_{};
    QButtonGroup* baudButtonGroup_ = nullptr;
};
