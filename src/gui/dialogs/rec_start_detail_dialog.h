// SPDX-License-Identifier: GPL-3.0-or-later
// "Detailed Settings" (template 134): the wireless start permission and the upper and
// lower limits that go with the next recording start. Opens from the recording options
// and the page's measuring mode; OK writes the options back when they pass.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Controls of template 134.
namespace res::recdetail {
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_HELP = 311;
inline constexpr int IDC_WIRELESS_FORBID = 1308;
inline constexpr int IDC_WIRELESS_PERMIT = 1031;
inline constexpr int IDC_SET_LIMITS = 1036;
inline constexpr int IDC_UPPER_LIMIT = 1032;
inline constexpr int IDC_LOWER_LIMIT = 1033;
inline constexpr int IDC_UPPER_UNIT = 1310;
inline constexpr int IDC_LOWER_UNIT = 1311;
}  // namespace res::recdetail

class RecordingDetailDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog state exchanged with the controls.
    struct State {
        int setLimits = 0;
        QString upperUnit;
        QString lowerUnit;
        int wirelessChoice = -1;  // 0 Forbid, 1 Permit, -1 none
        QString upperText;
        QString lowerText;
        int measuringMode = 0;  // 0-5, as the page had it when the dialog opened
    };

    // Created for one showing: the controls start from the recording options as they
    // are now.
    explicit RecordingDetailDialog(int measuringMode, QWidget* parent = nullptr);

    void OnSetLimits();
    // Stays open with a message when the entries are refused.
    void OnOK();

    const State& state() const { return state_; }
    QWidget* control(int id) const;

private:
    void buildControls();
    void OnInitDialog();
    void enableLimitEdits(bool on);
    void showState();          // dialog state -> controls
    void exchangeIntoState();  // controls -> dialog state

    State state_;
    QRadioButton* forbid_ = nullptr;
    QRadioButton* permit_ = nullptr;
    QButtonGroup* wirelessGroup_ = nullptr;
    QCheckBox* setLimits_ = nullptr;
    QLineEdit* upperText_ = nullptr;
    QLineEdit* lowerText_ = nullptr;
    QLineEdit* upperUnit_ = nullptr;
    QLineEdit* lowerUnit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};
