// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/collect/collection_plan.h"

#include "engine/archive/series_grid.h"
#include "engine/device/battery.h"
#include "engine/platform/composed_message.h"
#include "engine/platform/translations.h"

#include <algorithm>
#include <cstdlib>

namespace collect {

namespace {

// On the series' grid as the archive places readings (the PC's clock moves them a little).
bool onGrid(std::int64_t anchor, std::uint32_t interval, std::int64_t t) {
    if (interval == 0) return false;
    const std::int64_t tolerance = std::min<std::int64_t>(archive::kPhaseTolerance, interval / 2);
    return std::llabs(archive::gridTime(anchor, interval, t) - t) <= tolerance;
}

}  // namespace

bool continuesSeries(const LoggerMemory& m, const ArchivedEnd& end) {
    if (m.held == 0 || !onGrid(end.anchor, m.interval, m.newest)) return false;
    // A memory that has not wrapped begins with the recording: a series ended before it is
    // another recording's.
    if (m.held < kMemoryReadings && end.last < m.oldest() - std::int64_t(m.interval) / 2) return false;
    // Readings the archive has that lie ahead of the logger's newest: not this recording.
    return end.last <= m.newest + std::int64_t(m.interval) / 2;
}

DownloadPlan planDownload(const LoggerMemory& m, const std::optional<ArchivedEnd>& archived) {
    using Reason = DownloadPlan::Reason;
    if (m.eventLog()) return {Reason::EventLog, 0};
    if (!archived) return {Reason::UnknownLogger, 0};
    if (!continuesSeries(m, *archived)) return {Reason::NewRecording, 0};
    if (archived->last < m.oldest()) return {Reason::BeyondMemory, 0};
    // The grid points after the archive's last sample up to the newest reading (on the grid
    // within the phase tolerance); the slack adds a reading only at intervals of a few seconds.
    const std::int64_t step = m.interval;
    std::int64_t lacking = (m.newest - archived->last + kClockSlackSeconds) / step;
    if (step - std::int64_t(m.elapsed) <= kPrepareWindowSeconds) ++lacking;
    // At least one reading: a range of 0 would be all data.
    const std::int64_t hours = (std::max<std::int64_t>(lacking, 1) * step + 3599) / 3600;
    if (hours * 3600 >= m.span()) return {Reason::BeyondMemory, 0};
    return {Reason::Incremental, std::uint32_t(hours * 3600)};
}

std::optional<LostReadings> lostReadings(const LoggerMemory& m, const std::optional<ArchivedEnd>& archived) {
    if (!m.endless || m.eventLog() || !archived || m.interval == 0 || !continuesSeries(m, *archived))
        return std::nullopt;
    const std::int64_t step = m.interval;
    // Readings between the archive's last and the memory's oldest, both excluded.
    const std::int64_t between = (m.oldest() - archived->last + step / 2) / step - 1;
    if (between <= 0) return std::nullopt;
    // On the memory's grid: the logger's own times of the readings it no longer holds.
    return LostReadings{between, m.oldest() - between * step, m.oldest() - step};
}

std::optional<std::int64_t> hoursUntilOverwrite(const LoggerMemory& m, std::int64_t every, std::int64_t now) {
    if (!m.endless || m.eventLog() || m.interval == 0) return std::nullopt;
    // After this collection the first reading not collected is the one after the newest;
    // it goes once the memory has filled again behind it.
    const std::int64_t overwriteAt = m.newest + m.span();
    const std::int64_t remaining = overwriteAt - now;
    if (every <= remaining) return std::nullopt;
    return remaining <= 0 ? 0 : remaining / 3600;
}

bool memoryFull(const LoggerMemory& m) { return !m.endless && !m.eventLog() && m.held >= kMemoryReadings; }

bool batteryLow(const LoggerMemory& m) { return device::BatteryText(m.battery) != "Exist"; }

namespace {

constexpr char kLostText[] = QT_TRANSLATE_NOOP("hxl", "%1 readings were overwritten in the logger before they were "
                                                      "collected: %2 to %3 are missing (the archive keeps the gap).");
constexpr char kOverwriteText[] = QT_TRANSLATE_NOOP("hxl", "The logger's memory will overwrite readings not yet collected "
                                                           "in %1 hours, before the next collection: collect more often.");
constexpr char kBatteryText[] = QT_TRANSLATE_NOOP("hxl", "The logger's battery is low (%1 left).");

}  // namespace

QString shownCollectionMessage(const QString& logged) {
    return platform::shownMessage(platform::recomposed(logged, {kLostText, kOverwriteText, kBatteryText}));
}

QStringList collectionWarnings(const LoggerMemory& m, const std::optional<ArchivedEnd>& archived, std::int64_t every,
                               std::int64_t now, QString (*timeText)(std::int64_t)) {
    QStringList out;
    if (const auto lost = lostReadings(m, archived)) {
        out << platform::composed(kLostText, lost->count, timeText(lost->from), timeText(lost->to));
    }
    if (const auto hours = hoursUntilOverwrite(m, every, now)) {
        out << platform::composed(kOverwriteText, *hours);
    }
    if (memoryFull(m))
        out << QString::fromUtf8(QT_TRANSLATE_NOOP("hxl", "The logger's memory is full: the one-time recording has stopped."));
    if (batteryLow(m))
        out << platform::composed(kBatteryText, QString::fromStdString(device::BatteryText(m.battery)).trimmed());
    return out;
}

}  // namespace collect
