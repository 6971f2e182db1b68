// SPDX-License-Identifier: GPL-3.0-or-later
// One download as the archive keeps it: the logger's names and codes, the recording's
// settings, the header and data bytes as the link delivered them, and the readings (or
// events) with their UTC times as the viewers compute them from the data file. Made from
// a finished download or from an earlier data file (without header or raw data then).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace archive {

inline constexpr char kEventKind = 'E';

struct ArchivedEvent {
    std::int64_t time = 0;  // seconds since 1970, UTC
    std::uint8_t kind = 0;  // the event file's kind code
    bool operator==(const ArchivedEvent&) const = default;
};

struct ArchivedDownload {
    // the logger
    std::uint16_t model = 0;  // the model code; 0 when not known (an imported file)
    char seriesCode = 0;      // the device series code; 0 when not known
    QString group;
    QString unit;
    // the recording
    char kind = 'V';  // the data kind character
    std::uint32_t interval = 0;
    std::uint8_t recordingMode = 0;  // 0 endless, 0x80 one time
    std::uint8_t startMethod = 0;
    // The recording's first sample (events: the log's base time), when the header says it:
    // not for an endless recording that has filled the memory, nor for an imported file.
    std::optional<std::int64_t> recordingStart;
    // what the voltage/pulse file says about its values
    QString channelName;
    QString unitText;
    std::int16_t factor = 1;
    std::uint8_t decimals = 0;
    std::int16_t offset = 0;
    std::uint8_t conversionFlag = 0;
    std::uint8_t pulseState = 0;
    // what came over the link; both empty for an imported file
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> rawData;
    // download_hash.h: of header and rawData, or of an imported file; empty: not known
    QString bytesSha256;
    // the download
    std::int64_t pcTime = 0;  // the PC's time of the download (of the import)
    QString dataFile;         // the data file written (or imported)
    bool imported = false;
    // sampled data: value k at firstTime + k * interval (UTC)
    std::int64_t firstTime = 0;
    std::vector<std::int16_t> raw;
    // event logs, oldest first
    std::vector<ArchivedEvent> events;

    bool isEventLog() const { return kind == kEventKind; }
    std::int64_t lastTime() const {
        if (isEventLog()) return events.empty() ? 0 : events.back().time;
        return raw.empty() ? firstTime : firstTime + std::int64_t(raw.size() - 1) * interval;
    }
};

}  // namespace archive
