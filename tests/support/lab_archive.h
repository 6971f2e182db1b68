// SPDX-License-Identifier: GPL-3.0-or-later
// A SQLite archive holding a recording of "Lab / North" (the raw readings given, one a
// minute) and an event log of the same logger, made the program's archive in the
// settings: what the archive window and ChartDesk's --series are tried on.
#pragma once

#include "engine/archive/archive_settings.h"
#include "engine/archive/archive_store.h"

#include <QString>

#include <cstdint>
#include <vector>

struct LabArchive {
    std::int64_t recording = 0;
    std::int64_t log = 0;
    QString error;  // why it could not be made; empty when both series are there
};

inline LabArchive writeLabArchive(const QString& path, std::vector<std::int16_t> raw) {
    LabArchive out;
    const archive::Location location{archive::Location::Kind::SQLite, path};
    archive::ArchiveStore store(location);
    if (!store.open(&out.error)) return out;
    archive::ArchivedDownload d;
    d.group = QStringLiteral("Lab");
    d.unit = QStringLiteral("North");
    d.kind = 'V';
    d.interval = 60;
    d.firstTime = 1'700'000'000;
    d.recordingStart = d.firstTime;
    d.raw = std::move(raw);
    out.recording = store.write(d, &out.error).value_or(archive::WriteResult{}).seriesId;
    d.kind = archive::kEventKind;
    d.interval = 0;
    d.raw.clear();
    d.events = {{1'700'000'010, 0}};
    out.log = store.write(d, &out.error).value_or(archive::WriteResult{}).seriesId;
    archive::ArchiveSettings s;
    s.location = location.target;
    if (out.recording && out.log && !archive::writeArchiveSettings(s, &out.error)) out.recording = out.log = 0;
    if (!out.recording || !out.log) {
        if (out.error.isEmpty()) out.error = QStringLiteral("the series were not written");
    } else {
        out.error.clear();
    }
    return out;
}
