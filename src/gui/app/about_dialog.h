// SPDX-License-Identifier: GPL-3.0-or-later
// "HXL-30M Version Info" (template 100).
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
