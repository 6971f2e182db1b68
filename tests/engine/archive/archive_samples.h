// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads made up for the archive's tests and benchmarks: one endless recording whose
// reading i has a value that depends on i alone, so any two downloads agree where they
// overlap, and times that a PC clock may shift by a second.
#pragma once

#include "engine/archive/archived_download.h"

#include <cstdint>
#include <optional>

namespace archive_samples {

inline constexpr std::int64_t kStart = 1'700'000'040;  // the recording's first sample (UTC)
inline constexpr std::uint32_t kInterval = 60;

inline std::int16_t valueAt(std::int64_t i) { return std::int16_t((i * 37) % 2000 - 1000); }

// Readings first .. first + count - 1 of the recording, their times moved by jitter
// seconds. knownStart: the header gives the recording's start (else: a filled memory).
inline archive::ArchivedDownload sampled(std::int64_t first, std::size_t count, std::int64_t jitter = 0,
                                         bool knownStart = true, std::int64_t start = kStart,
                                         std::uint32_t interval = kInterval) {
    archive::ArchivedDownload d;
    d.model = 0x4604;
    d.seriesCode = 'X';
    d.group = QStringLiteral("Lab");
    d.unit = QStringLiteral("Probe1");
    d.kind = 'V';
    d.interval = interval;
    d.recordingMode = 0;
    if (knownStart) d.recordingStart = start + jitter;
    d.channelName = QStringLiteral("Lab      / Probe1  ");
    d.unitText = QStringLiteral("V");
    d.header.assign(70, 0x5A);
    d.pcTime = start + (first + std::int64_t(count)) * interval + jitter;
    d.dataFile = QStringLiteral("/data/HXL30-Untitled0.ovs");
    d.firstTime = start + first * interval + jitter;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int16_t v = valueAt(first + std::int64_t(k));
        d.raw.push_back(v);
        d.rawData.push_back(std::uint8_t(v));
        d.rawData.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    }
    return d;
}

inline archive::ArchivedDownload events(std::int64_t base, std::initializer_list<archive::ArchivedEvent> list) {
    archive::ArchivedDownload d = sampled(0, 0);
    d.kind = archive::kEventKind;
    d.interval = 0;
    d.recordingStart = base;
    d.firstTime = base;
    d.unitText = QStringLiteral("pulse");
    d.dataFile = QStringLiteral("/data/HXL30.ugd");
    d.events = list;
    return d;
}

}  // namespace archive_samples
