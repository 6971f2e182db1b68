// SPDX-License-Identifier: GPL-3.0-or-later
// "Moisture Probe Settings" (template 141): reads the HXL-30M's moisture equation from its
// memo, loads a probe's defaults, adjusts the equation against known moisture values and
// sends it back. Opens from the Settings menu, one use per opening.
#pragma once

#include "engine/calibration/moisture_probe.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace device {
class Connection;
}

// Controls of template 141.
namespace res::moisture {
inline constexpr int IDCANCEL = 2;  // "Close"
inline constexpr int IDC_HELP = 1013;
inline constexpr int IDC_ONE_POINT = 1015;
inline constexpr int IDC_X1 = 1016;
inline constexpr int IDC_Y1 = 1018;
inline constexpr int IDC_X2 = 1019;
inline constexpr int IDC_Y2 = 1020;
inline constexpr int IDC_TWO_POINT = 1026;
inline constexpr int IDC_SEND_SETTINGS = 1087;
inline constexpr int IDC_EC10 = 1092;
inline constexpr int IDC_EC20 = 1093;
inline constexpr int IDC_GET_SETTINGS = 1094;
inline constexpr int IDC_MAKE_ADJUSTMENTS = 1095;
inline constexpr int IDC_USE_ADJUSTMENT = 1096;
inline constexpr int IDC_UNIT_X2 = 1097;
inline constexpr int IDC_UNIT_Y2 = 1098;
inline constexpr int IDC_UNIT_X1 = 1099;
inline constexpr int IDC_UNIT_Y1 = 1100;
inline constexpr int IDC_EQUATION = 1102;
inline constexpr int IDC_EQUATION_BOX = 1112;
inline constexpr int IDC_CURRENT_HEADING = 1114;
inline constexpr int IDC_ADJUSTED_HEADING = 1116;
inline constexpr int IDC_ARROW_1 = 1126;
inline constexpr int IDC_ARROW_2 = 1127;
}  // namespace res::moisture

class MoistureProbeDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog state exchanged with the controls.
    struct State {
        calibration::Equation equation;  // a, b
        calibration::AdjustmentPoints points;  // X1, Y1, X2, Y2
        int mode = 0;  // 0 1-point, 1 2-point
        QString equationText;
        bool settingsRead = false;  // a Get Settings succeeded since the dialog opened
    };

    // The transfers go over the connection's link as it is when they run; the dialog is
    // modal, so nothing changes it meanwhile.
    explicit MoistureProbeDialog(device::Connection& connection, QWidget* parent = nullptr);

    void ToggleAdjustments();
    void LoadProbeDefaults(calibration::Probe probe);
    void GetEquation();
    void ApplyAdjustment();
    void SendEquation();

    const State& state() const { return state_; }
    // The image of the last Get Settings (or Send Settings); what a send writes over.
    const std::optional<calibration::MemoImage>& lastImage() const { return lastImage_; }
    QWidget* control(int id) const;

    // Esc and the window's close box do nothing while a transfer runs, as "Close" is locked.
    void reject() override;

private:
    void buildControls();
    void OnInitDialog();
    void OnOnePoint();
    void OnTwoPoint();
    void enableGroup(const QList<QWidget*>& group, bool on);
    void enableTransfers(bool on);
    void refreshEquationText();
    void showState();          // dialog state -> controls
    bool exchangeIntoState();  // controls -> dialog state; false after "Please enter a number."

    device::Connection& connection_;
    State state_;
    std::optional<calibration::MemoImage> lastImage_;
    QPointer<QWidget> transferFocus_;  // where the focus was when a transfer began
    bool transferring_ = false;

    QPushButton* ec10_ = nullptr;
    QPushButton* ec20_ = nullptr;
    QLineEdit* equation_ = nullptr;
    QPushButton* getSettings_ = nullptr;
    QPushButton* sendSettings_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* help_ = nullptr;
    QCheckBox* makeAdjustments_ = nullptr;
    QRadioButton* onePoint_ = nullptr;
    QRadioButton* twoPoint_ = nullptr;
    QLineEdit* x1_ = nullptr;
    QLineEdit* y1_ = nullptr;
    QLineEdit* x2_ = nullptr;
    QLineEdit* y2_ = nullptr;
    QPushButton* useAdjustment_ = nullptr;
    QList<QWidget*> modeGroup_;
    QList<QWidget*> point1Group_;
    QList<QWidget*> point2Group_;
};
