// SPDX-License-Identifier: GPL-3.0-or-later
// "Connection Troubleshooting": the connection report in a read-only text, with Run Again
// (after plugging in, joining a group, closing another program) and Copy.
#pragma once

#include "engine/doctor/environment.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

class ConnectionDoctorDialog : public QDialog {
    Q_OBJECT
public:
    // environment is asked again on every run, so that a changed port setting shows.
    explicit ConnectionDoctorDialog(std::function<doctor::Environment()> environment = &doctor::Environment::current,
                                    QWidget* parent = nullptr);

    // Runs the checks and shows the report.
    void runChecks();
    // Puts the report on the clipboard.
    void copyReport();

    QString reportText() const;
    QPushButton* runAgainButton() const { return runAgain_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* helpButton() const { return help_; }

private:
    std::function<doctor::Environment()> environment_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* runAgain_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* help_ = nullptr;
};
