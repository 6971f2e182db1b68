// SPDX-License-Identifier: GPL-3.0-or-later
// "Scheduled Downloads": whether the user's systemd timer collects the loggers every day
// and when, which loggers it reads, and how the last collections ended (the collection
// log). Apply writes the time into the timer's override and switches the timer through
// systemctl --user; without a user systemd it says so and shows the commands to run.
#pragma once

#include "engine/collect/timer_schedule.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTreeWidget;

class ScheduledDownloadsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScheduledDownloadsDialog(QWidget* parent = nullptr);

    // Reads the timer's state off the window thread and shows it with the collection log.
    void refresh();
    // Writes and switches the schedule as the controls say, off the window thread.
    void apply();

    QCheckBox* enabledBox() const { return enabled_; }
    QTimeEdit* timeEdit() const { return time_; }
    QPushButton* applyButton() const { return apply_; }
    QTreeWidget* collections() const { return collections_; }
    QString stateText() const;
    QString resultText() const;
    QString commandsText() const;
    QString loggersText() const;

private:
    void showCommands();

    collect::ScheduleState state_;
    QStringList failedCommands_;  // of the last Apply that did not take effect
    QLabel* stateLabel_ = nullptr;
    QCheckBox* enabled_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QLabel* loggers_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* commandsLead_ = nullptr;
    QLabel* commands_ = nullptr;
    QTreeWidget* collections_ = nullptr;
    QLabel* noCollections_ = nullptr;
    QPushButton* apply_ = nullptr;
};
