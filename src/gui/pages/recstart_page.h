// SPDX-License-Identifier: GPL-3.0-or-later
// The Start Recording page: reads the logger's recording settings ("Get Settings"),
// prepares new ones (start method and time, recording mode and interval, measuring mode,
// preheat) and starts or stops a recording. Remembers what it last sent in the settings
// store. The device work and every computation live in the engine (recording/); the page
// keeps the widgets, the exchange between them and its state, and the wiring.
#pragma once

#include "gui/app/property_page.h"
#include "engine/recording/last_used_settings.h"
#include "engine/recording/logger_control.h"
#include "engine/recording/start_date_time.h"
#include "engine/recording/start_page_setup.h"

#include <array>
#include <ctime>
#include <optional>
#include <QtGlobal>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace device {
class Connection;
}
namespace platform {
class Clock;
}

// Controls of template 137.
namespace res::recstart {
inline constexpr int IDC_REGISTRATION_GROUP = 1027;
inline constexpr int IDC_GROUP_LABEL = 1003;
inline constexpr int IDC_UNIT_LABEL = 1004;
inline constexpr int IDC_REGISTRATION_NOTE = 1005;
inline constexpr int IDC_GROUP_NAME = 1299;
inline constexpr int IDC_UNIT_NAME = 1300;
inline constexpr int IDC_START_RECORDING = 249;
inline constexpr int IDC_GET_SETTINGS = 191;
inline constexpr int IDC_STOP_RECORDING = 1037;
inline constexpr int IDC_DETAILED_SETTINGS = 250;
inline constexpr int IDC_HELP = 1307;
inline constexpr int IDC_START_GROUP = 1006;
inline constexpr int IDC_PROGRAMMED_START = 1301;
inline constexpr int IDC_IMMEDIATE_START = 1302;
inline constexpr int IDC_DATE_SEP1 = 242;
inline constexpr int IDC_DATE_SEP2 = 243;
inline constexpr int IDC_TIME_SEP1 = 244;
inline constexpr int IDC_TIME_SEP2 = 245;
inline constexpr int IDC_DATE_HINT = 1101;
inline constexpr int IDC_MODE_GROUP = 234;
inline constexpr int IDC_ONE_TIME = 1303;
inline constexpr int IDC_ENDLESS = 1304;
inline constexpr int IDC_INTERVAL_GROUP = 1007;
inline constexpr int IDC_INTERVAL_LIST = 176;
inline constexpr int IDC_PRESENT_GROUP = 1008;
inline constexpr int IDC_PRESENT_DATE = 177;
inline constexpr int IDC_PRESENT_TIME = 178;
inline constexpr int IDC_FINISH_GROUP = 1009;
inline constexpr int IDC_FINISH_DATE = 179;
inline constexpr int IDC_FINISH_TIME = 180;
inline constexpr int IDC_MEASURING_GROUP = 1031;
inline constexpr int IDC_CHANGE = 1048;
inline constexpr int IDC_VOLTAGE_GROUP = 1051;
inline constexpr int IDC_PULSE_GROUP = 1043;
// The measuring-mode radio buttons in mode order 0-5.
inline constexpr std::array<int, 6> kModeIds{1032, 1052, 1085, 1033, 1044, 1054};
inline constexpr int IDC_MOISTURE = 1085;
inline constexpr int IDC_PREHEAT_GROUP = 1086;
inline constexpr int IDC_PREHEAT_LIST = 1078;
inline constexpr int IDC_BATTERY_GROUP = 1045;
inline constexpr int IDC_BATTERY = 1034;
}  // namespace res::recstart

inline constexpr char kMoistureTip[] =
    QT_TRANSLATE_NOOP("hxl", "Before carrying out a moisture recording session,\r\n set up [Moisture Probe Settings] in the [Settings] Menu.");
inline constexpr int kMoistureTipWidth = 350;

class RecordingPage : public PropertyPage {
    Q_OBJECT
public:
    // The page state exchanged with the controls (lists keep their selection themselves).
    struct State {
        int changeFlag = 0;
        int measuringMode = -1;    // 0-5 once set up
        int startMethod = -1;      // 0 Programmed Start, 1 Immediate Start
        int recordingMode = -1;    // 0 One Time, 1 Endless
        QString groupName, unitName;
        recording::StartFields fields;
        QString dateHint;
        QString presentDate, presentTime, finishDate, finishTime;
        QString battery;
    };
    enum class PageState { Idle, Busy };

    explicit RecordingPage(QWidget* parent = nullptr);
    ~RecordingPage() override;

    // The clock the page reads "now" from; the system's unless a test sets another.
    void setClock(const platform::Clock* clock);

    void InitStartPage();
    void GetSettings();   // "Get Settings" over the connection's link
    void RunStart();      // "Start Recording"
    void RunStop();       // "Stop Recording"
    void OpenDetailedSettings();
    void ClockTick();
    void ShowDeviceSettings(const recording::LoggerSettings& settings);

    // The warning reset gesture: exactly the right button with Shift.
    void OnRightButtonDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    const State& state() const { return state_; }
    PageState pageState() const { return pageState_; }
    const recording::LastUsedSettings& lastUsed() const { return lastUsed_; }
    bool preheatCapable() const { return preheatCapable_; }
    std::optional<std::time_t> programmedStartTime() const { return programmedStartTime_; }
    int intervalIndex() const { return intervalIndex_; }
    // The header of the last settings read or start refresh, per link.
    const std::optional<recording::LoggerHeader>& lastHeader(bool usb) const {
        return usb ? lastUsbHeader_ : lastSerialHeader_;
    }
    QWidget* control(int id) const;
    bool timerRunning() const;

protected:
    void OnCreatePage() override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void exchangeIntoState();  // controls -> state
    void showState();          // state -> controls

    void SetPageBusy(bool busy);
    void EnablePageButtons(bool on);
    void EnableDateFields(bool on);
    void EnableIntervalList(bool on);
    void EnablePreheatList(bool on);
    void EnableModeRadios(bool on);
    void SetPreheatForMode(recording::PreheatGroup group);
    void onModeChosen(int mode);
    void ShowPresentTime();
    void applyStartResult(const recording::StartResult& result);

    bool usbLink() const;
    device::Connection& connection() const;
    const platform::Clock& clock() const;
    int dateFormat() const { return dateFormat_; }

    State state_;
    PageState pageState_ = PageState::Idle;
    recording::LastUsedSettings lastUsed_;
    bool preheatCapable_ = false;
    std::optional<recording::LoggerHeader> lastSerialHeader_, lastUsbHeader_;
    int intervalIndex_ = 0;
    std::optional<std::time_t> programmedStartTime_;
    std::uint16_t memoryCapacity_ = recording::kMemoryCapacity;
    int dateFormat_ = 0;
    const platform::Clock* clock_ = nullptr;

    QTimer* timer_ = nullptr;
    QLineEdit* groupName_ = nullptr;
    QLineEdit* unitName_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* getSettings_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* detailed_ = nullptr;
    QPushButton* help_ = nullptr;
    QRadioButton* programmed_ = nullptr;
    QRadioButton* immediate_ = nullptr;
    std::array<QLineEdit*, 6> fields_{};  // in the order of recording::kStartFieldIds
    QLineEdit* dateHint_ = nullptr;
    QRadioButton* oneTime_ = nullptr;
    QRadioButton* endless_ = nullptr;
    QComboBox* intervalList_ = nullptr;
    QLabel* presentDate_ = nullptr;
    QLabel* presentTime_ = nullptr;
    QLabel* finishDate_ = nullptr;
    QLabel* finishTime_ = nullptr;
    QCheckBox* change_ = nullptr;
    std::array<QRadioButton*, 6> modes_{};
    QButtonGroup* modeGroup_ = nullptr;
    QGroupBox* preheatGroup_ = nullptr;
    QComboBox* preheatList_ = nullptr;
    QLineEdit* battery_ = nullptr;
};
