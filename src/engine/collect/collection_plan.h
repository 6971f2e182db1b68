// SPDX-License-Identifier: GPL-3.0-or-later
// What an unattended collection downloads and what it must tell: pure arithmetic on the
// logger's memory (from its settings header) and the archive's last sample of the logger's
// current series, so that the command, the tests and the benchmarks agree on it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace collect {

inline constexpr std::uint32_t kMemoryReadings = 16000;
// The download reaches back in whole hours (the "last N hours" range) over the readings
// the archive lacks. Those are counted on the series' grid, which the newest reading must
// lie on within the phase tolerance; the PC's clock and the logger's seconds may still
// differ by this much.
inline constexpr std::int64_t kClockSlackSeconds = 2;
// The range counts back from the newest reading when the transfer is prepared, a moment
// after the header was read: a reading due within this many seconds may come first and
// push the oldest one lacking out of the range, so one more reading is asked for.
inline constexpr std::int64_t kPrepareWindowSeconds = 10;

// The logger's memory as its settings header describes it.
struct LoggerMemory {
    char kind = 'V';                // the data kind character; 'E' an event log
    std::uint32_t interval = 0;     // seconds between readings
    bool endless = true;            // recording mode 0; else one time
    std::uint32_t held = 0;         // readings in the memory (recorded bytes / 2)
    std::int64_t newest = 0;        // the newest reading's time (now - elapsed seconds), UTC
    std::uint32_t elapsed = 0;      // seconds since the newest reading
    std::uint32_t battery = 0;      // the consumption counter

    bool eventLog() const { return kind == 'E'; }
    std::int64_t oldest() const { return newest - std::int64_t(held ? held - 1 : 0) * interval; }
    std::int64_t span() const { return std::int64_t(kMemoryReadings) * interval; }
};

// What the archive holds of the logger's latest series of this kind, interval and mode.
struct ArchivedEnd {
    std::int64_t anchor = 0;  // a time on the series' grid
    std::int64_t last = 0;    // its last sample
};

struct DownloadPlan {
    enum class Reason {
        Incremental,     // only what is new (and the reading that may come before the transfer)
        UnknownLogger,   // the archive holds no series of it
        NewRecording,    // the series the archive holds ended before this recording
        EventLog,        // an event log is read whole
        BeyondMemory,    // more is new than the memory holds
    };
    Reason reason = Reason::UnknownLogger;
    std::uint32_t rangeSeconds = 0;  // 0: all data
    bool whole() const { return rangeSeconds == 0; }
};

// Whether the archived series is this recording's: on the memory's grid and not ended before
// the oldest reading of a memory that has not wrapped yet.
bool continuesSeries(const LoggerMemory& memory, const ArchivedEnd& end);

// The range counts back from the newest reading (two bytes per interval), so the logger's
// clock and the PC's meet here as they do in the archive's times.
DownloadPlan planDownload(const LoggerMemory& memory, const std::optional<ArchivedEnd>& archived);

// Readings of an endless recording overwritten before they were collected: those after the
// archive's last sample and before the oldest reading the memory still holds.
struct LostReadings {
    std::int64_t count = 0;
    std::int64_t from = 0;  // the first missing reading's time
    std::int64_t to = 0;    // the last missing reading's time
};
std::optional<LostReadings> lostReadings(const LoggerMemory& memory, const std::optional<ArchivedEnd>& archived);

// Hours until an endless recording overwrites readings not collected yet, counted from now,
// when that comes before the next collection `every` seconds ahead; nullopt otherwise.
std::optional<std::int64_t> hoursUntilOverwrite(const LoggerMemory& memory, std::int64_t every, std::int64_t now);

// A one-time recording whose memory is full: it stopped.
bool memoryFull(const LoggerMemory& memory);

// Below the battery's percentage level (the settings pages stop showing "Exist").
bool batteryLow(const LoggerMemory& memory);

// Every warning of a collection, as printed: lost readings, the coming overwrite, the full
// memory, the battery. times: how a time reads to a person (local time of the caller).
QStringList collectionWarnings(const LoggerMemory& memory, const std::optional<ArchivedEnd>& archived,
                               std::int64_t every, std::int64_t now, QString (*timeText)(std::int64_t));

// A collection's message as collect.log keeps it (English), shown in the user's language.
QString shownCollectionMessage(const QString& logged);

}  // namespace collect
