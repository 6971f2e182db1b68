/*
 * Reads and sets the daily time of a systemd user timer and puts its state into words. Reading
 * merges the unit file with its drop-ins as systemd does, then asks systemctl whether the timer is
 * enabled and active; the service's ports come through the same merge. Writing saves the time in a
 * drop-in of the user's configuration folder first and then has systemctl reload and switch the
 * timer, since the reload must find the new file. When systemctl cannot do it, the saved time
 * stays and the caller gets commands to run by hand.
 */
#include "engine/collect/timer_schedule.h"

#include "engine/device/comm_state.h"
#include "engine/platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace collect {
namespace {

QString configHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

QString dropInFolderName() { return QString::fromLatin1(kCollectTimer) + QStringLiteral(".d"); }

// The assignments of one key of one section in a unit file or drop-in, applied to
// `values` as systemd applies a list setting.
void readAssignments(const QString& path, QLatin1String section, QLatin1String key, QStringList& values) {
    // A file that cannot be opened leaves the values as they were, as if it assigned nothing.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    bool inSection = false;
    QString pending;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine()).trimmed();
        // A trailing backslash continues the value on the next line.
        if (line.endsWith(QLatin1Char('\\'))) {
            // A blank takes the place of the line break, so "--port \" followed by "COM3" reads as
            // one command with the two words apart. The extra blanks do no harm to servicePorts,
            // which skips empty parts.
            pending += line.chopped(1) + QLatin1Char(' ');
            continue;
        }
        line = pending + line;
        pending.clear();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.mid(1).chopped(1) == section && line.endsWith(QLatin1Char(']'));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The split is at the first equals sign, so a value may hold more of them, as an ExecStart
        // with "--port=COM3" does.
        if (!inSection || eq < 0 || line.left(eq).trimmed() != key) continue;
        const QString value = line.mid(eq + 1).trimmed();
        // An empty assignment drops what earlier lines and files gave. With "daily" in the unit
        // and a drop-in holding "OnCalendar=" and then "OnCalendar=*-*-* 06:30:00", one value is
        // left.
        if (value.isEmpty())
            values.clear();
        else
            values << value;
    }
}

// Three answers: true for a word in the list, false for another word, nullopt when systemctl gave
// none. The exit code is not consulted, because is-enabled and is-active also exit with an error
// for a plain "disabled" or "inactive".
std::optional<bool> stateWord(const SystemctlRun& run, std::initializer_list<const char*> yes) {
    if (!run.started || run.timedOut || run.output.isEmpty()) return std::nullopt;
    const QString word = run.output.section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const char* y : yes)
        if (word == QLatin1String(y)) return true;
    return false;
}

}  // namespace

// This lies under the first folder of userUnitDirs, so the file written here is found again by
// unitSetting and hides an override.conf of a later folder. The fixed name means that each save
// replaces the one before.
QString timerOverridePath() {
    return configHome() + QStringLiteral("/systemd/user/") + dropInFolderName() + QStringLiteral("/override.conf");
}

// Seconds are dropped: 06:30:45 is written as "*-*-* 06:30:00", a form that dailyTimeOf reads back
// as 06:30.
QByteArray timerOverrideText(QTime timeOfDay) {
    // The empty assignment drops the unit's own calendar, so that ours is the only one.
    return QStringLiteral("# Written by the HXL-30M program (Settings > Scheduled Downloads).\n"
                          "[Timer]\n"
                          "OnCalendar=\n"
                          "OnCalendar=*-*-* %1:00\n")
        .arg(timeOfDay.toString(QStringLiteral("HH:mm")))
        .toUtf8();
}

bool writeTimerOverride(QTime timeOfDay, QString* error) {
    const QString path = timerOverridePath();
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        if (error) *error = QCoreApplication::translate("collect", "The folder %1 cannot be made.").arg(folder);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier override whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(timerOverrideText(timeOfDay)) < 0 || !file.commit()) {
        if (error) *error = QCoreApplication::translate("collect", "%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Recognises calendars that mean one time every day; others give nullopt and are shown as set by
// hand. "Mon..Sun *-*-* 6:30" loses its weekdays, then its date, and "6:30" becomes 06:30:00,
// while "Mon *-*-* 6:30" still has three parts at the size check and is refused.
std::optional<QTime> dailyTimeOf(const QString& onCalendar) {
    QStringList parts = onCalendar.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 1 && parts[0].compare(QLatin1String("daily"), Qt::CaseInsensitive) == 0) return QTime(0, 0);
    // Every weekday named is the same as none.
    static const QRegularExpression everyDay(QStringLiteral("^(?:mon(?:day)?(?:\\.\\.|-)sun(?:day)?)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (parts.size() == 3 && everyDay.match(parts[0]).hasMatch()) parts.removeFirst();
    if (parts.size() == 2) {
        if (parts[0] != QLatin1String("*-*-*")) return std::nullopt;
        parts.removeFirst();
    }
    if (parts.size() != 1) return std::nullopt;
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = clock.match(parts[0]);
    if (!m.hasMatch()) return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    // The pattern checks digits, not ranges: "25:00" matches it and is turned away here.
    if (!t.isValid()) return std::nullopt;
    return t;
}

// The order is the precedence: unitSetting takes the unit file from the first folder that has it,
// and an earlier drop-in hides a later one of the same name.
QStringList userUnitDirs() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {configHome() + QStringLiteral("/systemd/user"),
            QStringLiteral("/etc/systemd/user"),
            QStringLiteral("/run/systemd/user"),
            dataHome + QStringLiteral("/systemd/user"),
            QStringLiteral("/usr/local/share/systemd/user"),
            QStringLiteral("/usr/share/systemd/user"),
            QStringLiteral("/usr/local/lib/systemd/user"),
            QStringLiteral("/usr/lib/systemd/user")};
}

// A setting of a unit as systemd reads it from the unit file and its drop-ins; nullopt
// when the unit is in none of the folders.
std::optional<QStringList> unitSetting(const QString& unit, QLatin1String section, QLatin1String key,
                                       const QStringList& unitDirs) {
    QStringList values;
    bool found = false;
    for (const QString& dir : unitDirs) {
        const QString path = dir + QLatin1Char('/') + unit;
        if (QFileInfo::exists(path)) {
            readAssignments(path, section, key, values);
            found = true;
            // One unit file counts and hides those in later folders; drop-ins are gathered from
            // all the folders.
            break;
        }
    }
    // Keeps a unit that is not installed apart from one that lacks the key, which gives an empty
    // list.
    if (!found) return std::nullopt;
    // Drop-ins of every folder in the order of their names; a name in an earlier folder
    // hides the same name in a later one.
    QMap<QString, QString> dropIns;
    for (const QString& dir : unitDirs) {
        const QDir folder(dir + QLatin1Char('/') + unit + QStringLiteral(".d"));
        for (const QString& name : folder.entryList({QStringLiteral("*.conf")}, QDir::Files))
            if (!dropIns.contains(name)) dropIns.insert(name, folder.filePath(name));
    }
    // QMap runs through its keys in order, which gives the order of names whatever the folder. The
    // drop-ins come after the unit file, so their empty assignments can clear its values.
    for (const QString& path : dropIns) readAssignments(path, section, key, values);
    return values;
}

std::optional<QStringList> timerCalendars(const QStringList& unitDirs) {
    return unitSetting(QString::fromLatin1(kCollectTimer), QLatin1String("Timer"), QLatin1String("OnCalendar"), unitDirs);
}

// Collects the ports of all the service's commands, duplicates included. An empty list means that
// no port is named, or that the service is not installed.
QStringList servicePorts(const QStringList& unitDirs) {
    const auto commands =
        unitSetting(QString::fromLatin1(kCollectService), QLatin1String("Service"), QLatin1String("ExecStart"), unitDirs);
    QStringList ports;
    if (!commands) return ports;
    for (const QString& command : *commands) {
        const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i) {
            // Takes the next word as the port and steps over it; a "--port" at the end of the
            // command has no value and adds nothing. The joined form is cut after the 7 characters
            // of "--port=".
            if (words[i] == QLatin1String("--port") && i + 1 < words.size())
                ports << words[++i];
            else if (words[i].startsWith(QLatin1String("--port=")))
                ports << words[i].mid(7);
        }
    }
    return ports;
}

ScheduleState readScheduleState() {
    ScheduleState s;
    s.manager = queryUserManager();
    if (const auto calendars = timerCalendars()) {
        s.installed = true;
        s.calendars = *calendars;
        // With several calendars the timer runs at each of them, so no single time of day is
        // given, even if one of them is daily.
        if (calendars->size() == 1) s.timeOfDay = dailyTimeOf(calendars->front());
    }
    const QString unit = QString::fromLatin1(kCollectTimer);
    // is-enabled reads the unit files, so it answers without a running manager too.
    if (s.manager.manager != UserManager::NoSystemctl)
        s.enabled = stateWord(runUserSystemctl({QStringLiteral("is-enabled"), unit}), {"enabled", "enabled-runtime"});
    // Asked of a running manager alone, as is-active depends on it. Otherwise active stays unset,
    // and describeSchedule does not claim that the timer is stopped.
    if (s.manager.manager == UserManager::Running)
        s.active = stateWord(runUserSystemctl({QStringLiteral("is-active"), unit}), {"active"});
    return s;
}

// The same steps as applySchedule runs, as text for a person to type; a change to one belongs in
// the other too.
QStringList scheduleCommands(bool on) {
    return {QStringLiteral("systemctl --user daemon-reload"),
            QStringLiteral("systemctl --user %1 --now %2")
                .arg(on ? QStringLiteral("enable") : QStringLiteral("disable"), QString::fromLatin1(kCollectTimer))};
}

// Has no wording for a running manager, so callers check for that first.
QString managerMissingText(const UserManagerState& state) {
    if (state.manager == UserManager::NoSystemctl)
        return QCoreApplication::translate("collect", "systemctl is not installed on this computer: the scheduled download needs systemd.");
    return QCoreApplication::translate("collect", "No systemd of your own runs in this session (systemctl --user says: %1), so the "
                          "schedule cannot be switched from here.")
        .arg(state.detail);
}

ScheduleChange applySchedule(bool on, QTime timeOfDay) {
    ScheduleChange change;
    QString error;
    // The time is saved when switching off too, so it is kept for the next time the schedule is
    // switched on.
    if (!writeTimerOverride(timeOfDay, &error)) {
        change.message = QCoreApplication::translate("collect", "The schedule could not be saved. ") + error;
        return change;
    }
    const UserManagerState manager = queryUserManager();
    // The time is already on disk here, so applied stays false but the message says where it was
    // saved.
    if (manager.manager != UserManager::Running) {
        change.message = managerMissingText(manager) +
                         QCoreApplication::translate("collect", " The time of day is saved in %1. In a desktop session, run:").arg(timerOverridePath());
        change.commands = scheduleCommands(on);
        return change;
    }
    const QString unit = QString::fromLatin1(kCollectTimer);
    // The reload comes first: systemd would otherwise start the timer from the unit as it had
    // loaded it before the new drop-in.
    const QStringList steps[] = {
        {QStringLiteral("daemon-reload")},
        {on ? QStringLiteral("enable") : QStringLiteral("disable"), QStringLiteral("--now"), unit},
    };
    for (const QStringList& step : steps) {
        const SystemctlRun run = runUserSystemctl(step);
        // Stops at the first step that fails, as the switch relies on the reload. The commands
        // offered hold both steps, whichever one failed.
        if (!run.ok()) {
            change.message = QCoreApplication::translate("collect", "systemctl --user %1 failed: %2. Run by hand:")
                                 .arg(step.join(QLatin1Char(' ')), describeFailure(run));
            change.commands = scheduleCommands(on);
            return change;
        }
    }
    change.applied = true;
    change.message = on ? QCoreApplication::translate("collect", "The scheduled download is on: every day at %1.")
                              .arg(timeOfDay.toString(QStringLiteral("HH:mm")))
                        : QCoreApplication::translate("collect", "The scheduled download is off.");
    return change;
}

QString describeSchedule(const ScheduleState& state, bool withManager) {
    // Returning here also keeps the sentence about systemctl from appearing a second time through
    // withManager below.
    if (state.manager.manager == UserManager::NoSystemctl) return managerMissingText(state.manager);
    QString text;
    if (!state.installed) {
        text = QCoreApplication::translate("collect", "The scheduled download is not installed: %1 is in none of the user unit folders "
                              "(the package puts it in /usr/lib/systemd/user).")
                   .arg(QString::fromLatin1(kCollectTimer));
    } else {
        QString when;
        if (state.timeOfDay)
            when = QCoreApplication::translate("collect", "every day at %1").arg(state.timeOfDay->toString(QStringLiteral("HH:mm")));
        else if (state.calendars.isEmpty())
            when = QCoreApplication::translate("collect", "with no time set");
        else
            when = QCoreApplication::translate("collect", "on the calendar \"%1\", set by hand").arg(state.calendars.join(QStringLiteral("; ")));
        if (!state.enabled)
            text = QCoreApplication::translate("collect", "Whether the scheduled download is on cannot be told; it is set to run %1.").arg(when);
        else if (*state.enabled)
            text = QCoreApplication::translate("collect", "The scheduled download is on: %1.").arg(when);
        else
            text = QCoreApplication::translate("collect", "The scheduled download is off; it is set to run %1.").arg(when);
        // Added when the timer is known to be enabled and known to be stopped; an unknown state
        // adds nothing.
        if (state.enabled.value_or(false) && state.active && !*state.active)
            text += QCoreApplication::translate("collect", " The timer is not running now: Apply starts it.");
    }
    if (withManager && state.manager.manager != UserManager::Running)
        text += QLatin1Char(' ') + managerMissingText(state.manager);
    return text;
}

QString scheduledLoggersText() {
    // Ports on the service's command line come before the stored connection, which is described
    // when there are none.
    const QStringList ports = servicePorts();
    if (!ports.isEmpty())
        return QCoreApplication::translate("collect", "%1 (named on the command line of %2).")
            .arg(ports.join(QStringLiteral(", ")), QString::fromLatin1(kCollectService));
    const int kind = settings::read(settings::kComKind);
    const int port = settings::read(settings::kComportNumber);
    const int speed = settings::read(settings::kBaudSelect);
    if (kind == device::kKindUsb) return QCoreApplication::translate("collect", "The USB logger (the stored connection).");
    // An unknown kind, a port outside 1 to 256 or a speed of 0 or less falls through to the text
    // about a damaged connection.
    if (kind == device::kKindRs232c && port >= 1 && port <= 256 && speed > 0)
        return QCoreApplication::translate("collect", "The logger on COM%1 at %2 bit/s (the stored connection).").arg(port).arg(speed);
    return QCoreApplication::translate("collect", "The stored connection, which is damaged: set it again on the Communication Port "
                          "Settings page.");
}

}  // namespace collect
