// SPDX-License-Identifier: GPL-3.0-or-later
// "HXL-30M Version Info" (template 100).
#pragma once

#include <QDialog>

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
