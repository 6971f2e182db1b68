// SPDX-License-Identifier: GPL-3.0-or-later
// "Voltage Adjustment" (template 142): the user's 1-point or 2-point correction of the
// logger's voltage readings, sent into the adjustment the logger keeps in its memo, and
// "Initialize" back to no adjustment. Modal, opened from the main window's menu with the
// view's connection. The transfers run under a wait cursor with the three action buttons
// locked, the window painting meanwhile; the engine reads, computes and writes.
#pragma once

#include <QDialog>

namespace device {
class Connection;
}

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Controls of template 142.
namespace res::voltadjust {
inline constexpr int IDOK = 1;  // "Close"
inline constexpr int IDC_FRAME = 1112;
inline constexpr int IDC_ONE_POINT = 1015;
inline constexpr int IDC_TWO_POINT = 1026;
inline constexpr int IDC_CURRENT_HEADING = 1114;
inline constexpr int IDC_ADJUSTED_HEADING = 1116;
inline constexpr int IDC_X1 = 1016;
inline constexpr int IDC_Y1 = 1018;
inline constexpr int IDC_X2 = 1019;
inline constexpr int IDC_Y2 = 1020;
inline constexpr int IDC_UNIT_X1 = 1118;
inline constexpr int IDC_UNIT_Y1 = 1119;
inline constexpr int IDC_UNIT_X2 = 1120;
inline constexpr int IDC_UNIT_Y2 = 1121;
inline constexpr int IDC_ARROW_1 = 1126;
inline constexpr int IDC_ARROW_2 = 1127;
inline constexpr int IDC_INITIALIZE = 1088;
inline constexpr int IDC_SEND = 1130;
inline constexpr int IDC_HELP = 1013;
}  // namespace res::voltadjust

class VoltageAdjustDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog state exchanged with the controls.
    struct State {
        int mode = 0;  // 0 1-point, 1 2-point
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // volts
    };

    explicit VoltageAdjustDialog(device::Connection& connection, QWidget* parent = nullptr);

    void OnModeClicked();
    void OnSend();
    void OnInitialize();
    // Closes only when every reading field holds a number.
    void OnClose();

    const State& state() const { return state_; }
    QWidget* control(int id) const;

    // Esc and the window's close box do nothing while a transfer runs, as "Close" is locked.
    void reject() override;

private:
    void buildControls();
    void applyFieldRule();
    void lockButtons(bool locked);
    void showState();  // dialog state -> controls
    // Controls -> dialog state: the mode always; the readings only when all four are
    // numbers, else "Please enter a number." and the focus on the first that is not.
    bool exchangeIntoState();

    device::Connection& connection_;
    State state_;
    QRadioButton* onePoint_ = nullptr;
    QRadioButton* twoPoint_ = nullptr;
    QButtonGroup* modeGroup_ = nullptr;
    QLineEdit* x1_ = nullptr;
    QLineEdit* y1_ = nullptr;
    QLineEdit* x2_ = nullptr;
    QLineEdit* y2_ = nullptr;
    QPushButton* initialize_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* help_ = nullptr;
    bool transferring_ = false;
};
