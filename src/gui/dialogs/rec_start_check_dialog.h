// SPDX-License-Identifier: GPL-3.0-or-later
// "Check Recording Start" (template 136): the warning before a start that the recorded
// data will be erased, with the choice not to be warned again ("ConfirmRecStart").
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// Controls of template 136.
namespace res::reccheck {
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_DO_NOT_SHOW = 1003;
}  // namespace res::reccheck

class StartCheckDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog state exchanged with the controls.
    struct State {
        int doNotShow = 0;
    };

    explicit StartCheckDialog(QWidget* parent = nullptr);

    // Whether a start may go on: at once when the warning has been switched off,
    // otherwise when the user ends the warning with OK.
    static bool ConfirmStart(QWidget* parent);

    // Stores the check box in "ConfirmRecStart" and closes with OK.
    void OnOK();

    const State& state() const { return state_; }
    QWidget* control(int id) const;

private:
    void exchangeIntoState();

    State state_;
    QCheckBox* doNotShow_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
