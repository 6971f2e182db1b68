// SPDX-License-Identifier: GPL-3.0-or-later
// The scheduled collection as the user's systemd holds it: the timer hxl30-collect.timer
// (daily, shipped in the package), the time of day in the user's override of it, whether
// it is on, and switching it on or off through `systemctl --user`. Where no user systemd
// runs, the change says so and names the commands to run in a desktop session.
#pragma once

#include "engine/collect/user_systemd.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace collect {

inline constexpr char kCollectTimer[] = "hxl30-collect.timer";
inline constexpr char kCollectService[] = "hxl30-collect.service";

// $XDG_CONFIG_HOME/systemd/user/hxl30-collect.timer.d/override.conf
QString timerOverridePath();
// The override for one collection a day at that time (seconds dropped).
QByteArray timerOverrideText(QTime timeOfDay);
// Written atomically; false with the reason when it cannot be.
bool writeTimerOverride(QTime timeOfDay, QString* error);

// The time of an OnCalendar= value that means once a day at one time ("daily",
// "*-*-* 06:30", "06:30:00", "Mon..Sun *-*-* 6:30"); nullopt for any other calendar.
std::optional<QTime> dailyTimeOf(const QString& onCalendar);

// The folders the user's systemd loads units from, first wins.
QStringList userUnitDirs();
// The timer's OnCalendar= values as systemd reads them from the unit and its drop-ins
// (an empty assignment clears the list); nullopt when the unit is in none of the folders.
std::optional<QStringList> timerCalendars(const QStringList& unitDirs = userUnitDirs());

// The --port values on the service's command line (ExecStart= of the unit and its
// drop-ins, as `systemctl --user edit` leaves them); empty: it reads the stored connection.
QStringList servicePorts(const QStringList& unitDirs = userUnitDirs());

struct ScheduleState {
    UserManagerState manager;
    bool installed = false;             // the timer unit is there
    std::optional<bool> enabled;        // nullopt: systemctl could not tell
    std::optional<bool> active;         // only when the manager runs
    QStringList calendars;              // its OnCalendar= values
    std::optional<QTime> timeOfDay;     // when that is one time each day
};

// Blocking (systemctl runs): off the window thread.
ScheduleState readScheduleState();

// The commands that make a change take effect, for a person to run.
QStringList scheduleCommands(bool on);

struct ScheduleChange {
    bool applied = false;  // the timer now runs as asked
    QString message;       // what happened, for the user
    QStringList commands;  // when not applied: what to run by hand
};

// Writes the override with the time of day, then daemon-reload and enable/disable --now.
// Blocking: off the window thread.
ScheduleChange applySchedule(bool on, QTime timeOfDay);

// "No systemd of your own runs in this session (...)": the plain statement both the
// state and a refused change show.
QString managerMissingText(const UserManagerState& state);

// What the dialog says about the state, one or two sentences; withManager: and the
// sentence on a missing user systemd.
QString describeSchedule(const ScheduleState& state, bool withManager = true);

// The loggers the service reads: the ports on its command line, else the stored connection.
QString scheduledLoggersText();

}  // namespace collect
