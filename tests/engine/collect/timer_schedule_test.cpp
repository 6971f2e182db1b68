// SPDX-License-Identifier: GPL-3.0-or-later
// The scheduled collection's timer: the override it writes passes the real systemd-analyze
// verify on the shipped units, calendars are read as systemd reads them, and changing the
// schedule without a user systemd (the real systemctl) or with one (a stand-in) says what
// happened and what to run.
#include "engine/collect/timer_schedule.h"

#include "support/scoped_config.h"
#include "support/systemd_stand_ins.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

using collect::dailyTimeOf;

// Exercises the schedule from three sides: the unit files on disk, the systemctl calls that make
// systemd take them up, and the sentences shown to the user. Most tests install the shipped units
// into a temporary configuration, change an override there and read the schedule back through the
// same functions the program uses. This helper writes the hand-made units, drop-ins and scripts,
// creating the folder and replacing an earlier file. Its ASSERT leaves only the helper, so a test
// whose file could not be written goes on and fails at its next check.
void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

TEST(TimerScheduleTest, TheOverrideItWritesPassesVerifyAndSetsTheTime) {
    ScopedConfig config;
    const QString units = installShippedUnits(QStringLiteral(HXL_UNITS_DIR));
    const QString timer = units + QStringLiteral("/hxl30-collect.timer");
    // The shipped timer is verified first as a baseline, so that a later complaint can only come
    // from the override. The output must be empty too, since a warning need not change the exit
    // status.
    VerifyResult shipped = verifyUserUnit(timer);
    EXPECT_EQ(shipped.status, 0) << shipped.output.toStdString();
    EXPECT_EQ(shipped.output, QString());
    EXPECT_EQ(collect::timerCalendars({units}), QStringList{QStringLiteral("daily")});

    // The last time has seconds to show that they are dropped: 23:59:40 is read back as 23:59.
    // Each pass also overwrites the override of the one before.
    for (const QTime t : {QTime(0, 0), QTime(6, 30), QTime(23, 59, 40)}) {
        SCOPED_TRACE(t.toString().toStdString());
        QString error;
        ASSERT_TRUE(collect::writeTimerOverride(t, &error)) << error.toStdString();
        EXPECT_EQ(collect::timerOverridePath(), units + QStringLiteral("/hxl30-collect.timer.d/override.conf"));
        const VerifyResult v = verifyUserUnit(timer);
        EXPECT_EQ(v.status, 0) << v.output.toStdString();
        EXPECT_EQ(v.output, QString());
        // The override replaces the unit's calendar instead of adding a second run.
        const auto calendars = collect::timerCalendars({units});
        ASSERT_TRUE(calendars);
        // The shipped unit already says daily. A second entry here would mean the override had
        // added its time without clearing the list first.
        ASSERT_EQ(calendars->size(), 1);
        EXPECT_EQ(dailyTimeOf(calendars->front()), QTime(t.hour(), t.minute()));
    }
    // The check itself has teeth: a calendar systemd cannot read fails it.
    writeFile(collect::timerOverridePath(), "[Timer]\nOnCalendar=\nOnCalendar=*-*-* 25:00:00\n");
    EXPECT_NE(verifyUserUnit(timer).status, 0);
}

// A time comes back only if the calendar means exactly one run on each day. Mon..Sun restricts
// nothing and is accepted, while an hourly pattern, two hours in a list, a single weekday or a
// fixed date is not. An hour of 24 and an empty text give no time either.
TEST(TimerScheduleTest, DailyTimeOfKnowsOnlyOneTimeEachDay) {
    const std::pair<const char*, std::optional<QTime>> cases[] = {
        {"daily", QTime(0, 0)},
        {"*-*-* 06:30", QTime(6, 30)},
        {"06:30:15", QTime(6, 30, 15)},
        {"  Mon..Sun   *-*-*  6:30 ", QTime(6, 30)},
        {"weekly", std::nullopt},
        {"*-*-* *:00", std::nullopt},
        {"*-*-* 06,18:00", std::nullopt},
        {"Mon *-*-* 06:00", std::nullopt},
        {"2027-01-01 06:00", std::nullopt},
        {"*-*-* 24:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(dailyTimeOf(QString::fromUtf8(text)), want) << text;
}

TEST(TimerScheduleTest, CalendarsFollowTheUnitFoldersAndDropIns) {
    QTemporaryDir root;
    const QString user = root.filePath(QStringLiteral("config")), vendor = root.filePath(QStringLiteral("lib"));
    // No timer in any folder is no answer at all, which is different from the empty list further
    // down, where the timer exists but its calendars were cleared.
    EXPECT_FALSE(collect::timerCalendars({user, vendor}));
    writeFile(vendor + QStringLiteral("/hxl30-collect.timer"),
              "[Unit]\nOnCalendar=not-a-timer-key\n[Timer]\nOnCalendar=daily\nPersistent=true\n");
    // Only the key in the [Timer] section counts; the same key under [Unit] is passed over.
    EXPECT_EQ(collect::timerCalendars({user, vendor}), QStringList{QStringLiteral("daily")});
    // Drop-ins by name over all folders: 10-* before override.conf, and the user's
    // override.conf hides the vendor's.
    writeFile(vendor + QStringLiteral("/hxl30-collect.timer.d/10-more.conf"), "[Timer]\nOnCalendar=Mon 12:00\n");
    writeFile(vendor + QStringLiteral("/hxl30-collect.timer.d/override.conf"), "[Timer]\nOnCalendar=\n");
    // The empty assignment in override.conf is read after 10-more.conf, so it clears both daily
    // and Mon 12:00.
    EXPECT_EQ(collect::timerCalendars({user, vendor}), QStringList{});
    writeFile(user + QStringLiteral("/hxl30-collect.timer.d/override.conf"), "# mine\n[Timer]\nOnCalendar=07:00\n");
    // The user's override.conf takes the place of the vendor's file of the same name, and the
    // clearing goes with it. Having no empty assignment of its own, it adds 07:00 to the two
    // earlier calendars.
    EXPECT_EQ(collect::timerCalendars({user, vendor}),
              (QStringList{QStringLiteral("daily"), QStringLiteral("Mon 12:00"), QStringLiteral("07:00")}));
}

TEST(TimerScheduleTest, TheLoggersReadAreTheServicesPortsElseTheStoredConnection) {
    ScopedConfig config;
    const QString units = installShippedUnits(QStringLiteral(HXL_UNITS_DIR));
    EXPECT_EQ(collect::servicePorts(), QStringList{});
    EXPECT_EQ(collect::scheduledLoggersText(), QStringLiteral("The USB logger (the stored connection)."));
    // As `systemctl --user edit hxl30-collect.service` leaves it.
    writeFile(units + QStringLiteral("/hxl30-collect.service.d/override.conf"),
              "[Service]\nExecStart=\nExecStart=/usr/bin/hxl30-cli collect --every 24h --port COM1 --port=COM2\n");
    // Both spellings of the option are read, in the order given, and the value of --every is not
    // taken for a port. The empty ExecStart= drops the shipped command line before the new one is
    // set.
    EXPECT_EQ(collect::servicePorts(), (QStringList{QStringLiteral("COM1"), QStringLiteral("COM2")}));
    EXPECT_EQ(collect::scheduledLoggersText(),
              QStringLiteral("COM1, COM2 (named on the command line of hxl30-collect.service)."));
}

// systemctl missing, or hanging: an answer either way, within the time-out.
TEST(TimerScheduleTest, NoSystemctlOrAHungOneIsAnAnswerToo) {
    QTemporaryDir bin;
    {
        // The folder is still empty, so a search of this PATH finds no systemctl.
        EnvVar path("PATH", bin.path());
        const collect::SystemctlRun missing = collect::runUserSystemctl({QStringLiteral("is-system-running")});
        EXPECT_FALSE(missing.started);
        EXPECT_EQ(collect::describeFailure(missing), QStringLiteral("systemctl is not installed"));
        EXPECT_EQ(collect::queryUserManager().manager, collect::UserManager::NoSystemctl);
    }
    // The arguments are printed before the wait, so there is output to keep when the time runs
    // out. With exec the sleep replaces the shell, so ending the process leaves no child behind
    // that holds the output open.
    writeFile(bin.filePath(QStringLiteral("systemctl")), "#!/bin/sh\necho \"$@\"\nexec sleep 30\n");
    QFile::setPermissions(bin.filePath(QStringLiteral("systemctl")), QFile::ReadOwner | QFile::ExeOwner);
    EnvVar path("PATH", bin.path() + QStringLiteral(":") + qEnvironmentVariable("PATH"));
    QElapsedTimer clock;
    clock.start();
    const collect::SystemctlRun hung = collect::runUserSystemctl({QStringLiteral("daemon-reload")}, 500);
    // The limit lies well above the 500 ms time-out, to allow for a slow machine, and well below
    // the script's 30 s.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(hung.started);
    EXPECT_TRUE(hung.timedOut);
    EXPECT_FALSE(hung.ok());
    // The caller passed only daemon-reload; runUserSystemctl puts --user in front itself.
    EXPECT_EQ(hung.output, QStringLiteral("--user daemon-reload"));
}

// The real systemctl with no manager to reach, as in every container of ours.
TEST(TimerScheduleTest, WithoutAUserSystemdItSaysSoAndNamesTheCommands) {
    ScopedConfig config;
    NoUserManager none;
    installShippedUnits(QStringLiteral(HXL_UNITS_DIR));
    const collect::UserManagerState manager = collect::queryUserManager();
    // Everything below depends on the manager being offline, so the test stops here if one
    // answers.
    ASSERT_EQ(manager.manager, collect::UserManager::Offline) << manager.detail.toStdString();
    EXPECT_TRUE(manager.detail.startsWith(QStringLiteral("offline"))) << manager.detail.toStdString();

    const collect::ScheduleChange change = collect::applySchedule(true, QTime(7, 15));
    EXPECT_FALSE(change.applied);
    EXPECT_TRUE(change.message.startsWith(QStringLiteral("No systemd of your own runs in this session (systemctl "
                                                         "--user says: offline")))
        << change.message.toStdString();
    EXPECT_TRUE(change.message.contains(collect::timerOverridePath())) << change.message.toStdString();
    // The reload has to come first, or systemd would start the timer with the calendar it read
    // earlier.
    EXPECT_EQ(change.commands, (QStringList{QStringLiteral("systemctl --user daemon-reload"),
                                            QStringLiteral("systemctl --user enable --now hxl30-collect.timer")}));
    EXPECT_EQ(collect::applySchedule(false, QTime(7, 15)).commands.last(),
              QStringLiteral("systemctl --user disable --now hxl30-collect.timer"));

    // The time is kept for the day the session has its systemd; is-enabled reads files.
    const collect::ScheduleState state = collect::readScheduleState();
    // Nothing was enabled, as both calls of applySchedule only wrote the override and listed
    // commands. The time is therefore read from the file, while enabled and active stay false.
    EXPECT_TRUE(state.installed);
    EXPECT_EQ(state.enabled, false);
    EXPECT_FALSE(state.active);
    EXPECT_EQ(state.timeOfDay, QTime(7, 15));
    const QString text = collect::describeSchedule(state);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The scheduled download is off; it is set to run every day at 07:15. "
                                               "No systemd of your own runs")))
        << text.toStdString();
}

// A running manager, which no container here has: the stand-in answers in its place.
TEST(TimerScheduleTest, WithAUserSystemdItReloadsAndSwitchesTheTimer) {
    struct Case {
        const char* name;
        bool on;
        QString failing;
        bool applied;
        QStringList calls;
        QString message;
    } cases[] = {
        {"on", true, {}, true,
         {"--user is-system-running", "--user daemon-reload", "--user enable --now hxl30-collect.timer"},
         "The scheduled download is on: every day at 05:45."},
        {"off", false, {}, true,
         {"--user is-system-running", "--user daemon-reload", "--user disable --now hxl30-collect.timer"},
         "The scheduled download is off."},
        {"reload fails", true, "daemon-reload", false,
         {"--user is-system-running", "--user daemon-reload"},
         "systemctl --user daemon-reload failed: Access denied. Run by hand:"},
        {"enable fails", true, "enable", false,
         {"--user is-system-running", "--user daemon-reload", "--user enable --now hxl30-collect.timer"},
         "systemctl --user enable --now hxl30-collect.timer failed: Access denied. Run by hand:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new configuration for each case, so an override written by the one before cannot
        // satisfy the calendar check.
        ScopedConfig config;
        installShippedUnits(QStringLiteral(HXL_UNITS_DIR));
        SystemctlStandIn systemctl({.failing = c.failing, .failText = QStringLiteral("Access denied")});
        const collect::ScheduleChange change = collect::applySchedule(c.on, QTime(5, 45));
        EXPECT_EQ(change.applied, c.applied);
        EXPECT_EQ(change.message, c.message);
        EXPECT_EQ(systemctl.calls(), c.calls);
        // Commands to run by hand are offered exactly when the change did not go through.
        EXPECT_EQ(change.commands.isEmpty(), c.applied);
        // The override is written in all four cases, also when switching off and when systemctl
        // fails. Its folder is hxl30-collect.timer.d, so one level up is the folder with the timer
        // itself.
        EXPECT_EQ(collect::timerCalendars({QFileInfo(collect::timerOverridePath()).path() + QStringLiteral("/..")}),
                  QStringList{QStringLiteral("*-*-* 05:45:00")});
    }
}

TEST(TimerScheduleTest, TheStateSaysWhetherTheTimerRuns) {
    ScopedConfig config;
    installShippedUnits(QStringLiteral(HXL_UNITS_DIR));
    {
        SystemctlStandIn systemctl({QStringLiteral("enabled"), QStringLiteral("active")});
        const collect::ScheduleState s = collect::readScheduleState();
        EXPECT_EQ(s.manager.manager, collect::UserManager::Running);
        EXPECT_EQ(collect::describeSchedule(s), QStringLiteral("The scheduled download is on: every day at 00:00."));
    }
    {
        // Enabled but inactive is still reported as on, with a hint, because the timer is set up
        // but not running.
        SystemctlStandIn systemctl({QStringLiteral("enabled"), QStringLiteral("inactive")});
        EXPECT_EQ(collect::describeSchedule(collect::readScheduleState()),
                  QStringLiteral("The scheduled download is on: every day at 00:00. The timer is not running now: "
                                 "Apply starts it."));
    }
    writeFile(collect::timerOverridePath(), "[Timer]\nOnCalendar=\nOnCalendar=Mon *-*-* 06:00\n");
    SystemctlStandIn systemctl(SystemctlStandIn::Answers{});
    // A run on Mondays only has no single daily time, so the calendar is quoted as it was written
    // instead of being turned into a time of day.
    EXPECT_EQ(collect::describeSchedule(collect::readScheduleState()),
              QStringLiteral("The scheduled download is off; it is set to run on the calendar \"Mon *-*-* 06:00\", set "
                             "by hand."));
}

}  // namespace
