// SPDX-License-Identifier: GPL-3.0-or-later
// "Download Recorded Data Detailed Settings" (template 135): what happens after a
// successful download, stored as "AfterGDState".
#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QRadioButton;

// Controls of template 135.
namespace res::getdetail {
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_HELP = 312;
inline constexpr std::array<int, 3> kActionIds{1033, 1034, 1035};  // action 0, 1, 2
}  // namespace res::getdetail

// The after-download action: 0 automatic file and show it, 1 ask for a file and show
// nothing, 2 ask for a file and show it. A stored value outside 0-2 reads as 0.
int ReadAfterDownloadAction();

class DownloadDetailDialog : public QDialog {
    Q_OBJECT
public:
    explicit DownloadDetailDialog(int action, QWidget* parent = nullptr);

    // Stores the chosen action (-1 when none is chosen) and closes with OK.
    void OnOK();

    int action() const { return action_; }
    QWidget* control(int id) const;

private:
    int action_;
    std::array<QRadioButton*, 3> radios_{};
    QButtonGroup* group_ = nullptr;
};
