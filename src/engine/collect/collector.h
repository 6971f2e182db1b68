// SPDX-License-Identifier: GPL-3.0-or-later
// One unattended collection of one logger: one download job, which reads the settings
// header first; from it and the archive's last sample of the logger's current series the
// range is chosen, so that only what is new comes (the logger's own "last N hours"
// range); then the download is archived, and what a person must know about
// it gathered. The tool presents the report; the messages the engine would show are kept
// in it instead of being shown one by one.
#pragma once

#include "engine/archive/archive_location.h"
#include "engine/collect/collection_plan.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace device {
class Connection;
}
namespace platform {
class Clock;
}

namespace collect {

struct CollectRequest {
    archive::Location location;
    bool saveFiles = true;          // false: the data file only lives until it is archived
    QString dataFolder;             // automatic files go here; empty: the program's data folder
    std::int64_t every = 24 * 3600; // the schedule's period, for the coming-overwrite warning
    int dateFormat = 0;
    const platform::Clock* clock = nullptr;  // null: the system clock
};

struct LoggerReport {
    enum class Outcome { Ok, Warning, Failed };
    enum class Failure { None, NoLogger, Communication, Other };
    Outcome outcome = Outcome::Failed;
    Failure failure = Failure::Other;
    QString port;            // "USB" or "COM<n>"
    QString group, unit;     // empty until the header was read
    std::optional<LoggerMemory> memory;
    DownloadPlan plan;
    std::int64_t newSamples = 0;
    std::int64_t newFirst = 0, newLast = 0;  // the new samples' span (when newSamples > 0)
    std::int64_t seriesId = 0;
    QString dataFile;        // the saved file; empty with saveFiles false
    double archiveSeconds = 0;  // the archive's part: the download captured and written
    QStringList warnings;
    QStringList errors;      // what went wrong, as the engine said it

    // "<group> / <unit> (COM3)", or "(COM3)" before the logger answered.
    QString loggerText() const;
    QString outcomeName() const;  // "ok", "warning", "failed"
    QStringList messages() const { return outcome == Outcome::Failed ? errors : warnings; }
};

// Collects the logger on the connection's current link, named port for the report. The
// owner's thread must be able to run an event loop (the download job waits in one).
LoggerReport collectLogger(device::Connection& connection, const QString& port, const CollectRequest& request);

// How a time reads in the reports: local time, ISO order.
QString reportTime(std::int64_t t);

}  // namespace collect
