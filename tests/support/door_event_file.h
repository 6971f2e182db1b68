// SPDX-License-Identifier: GPL-3.0-or-later
// An event file of one channel, "Door", as a download writes one: the entries' times
// (seconds since 1970) and kind codes, with the recording's start as a local date. Shared by
// the viewers' tests and the event viewer's benchmark.
#pragma once

#include <cfileugd/cfileugd.h>

#include <QString>

#include <cstdint>
#include <ctime>
#include <vector>

inline bool writeDoorEventFile(const QString& path, const std::vector<std::int32_t>& times,
                               const std::vector<std::uint8_t>& kinds, int year, int month, int day,
                               const char* channelName = "Door") {
    std::tm start{};
    start.tm_year = year - 1900;
    start.tm_mon = month - 1;
    start.tm_mday = day;
    start.tm_isdst = -1;
    CFileUgd f;
    f.StartSetHeader();
    f.RegistChannelNo(1, 1);
    f.StartSetRecord(1);
    f.SetChannelName(channelName);
    f.SetVersion(1, 2, 20, 0);
    f.SetStatusVal(0, 0);
    f.SetRecordInterval(0, 0, 0);
    f.SetRecSTime(start, 0);
    f.SetTimeOffset(0, 0);
    f.SetVScrollOffset(0);
    f.SetUnitInfo("pulse", 1, 0, 0, 0);
    f.SetRawData(1, 0, std::uint32_t(times.size()), times.data(), kinds.data());
    f.EndSetRecord();
    return f.WriteOpen(path.toStdString()) && f.SaveFile() && f.Close();
}
