// SPDX-License-Identifier: GPL-3.0-or-later
// A voltage file as a download writes one: "PLANT / UNIT", volts with three decimals
// (factor 5), one reading a minute from 2024-03-05 14:00 local time.
#pragma once

#include <cfileovs/cfileovs.h>

#include <QFile>
#include <QString>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Empty when the file was written, else why not.
inline std::string writePlantOvs(const QString& path, const std::vector<std::int16_t>& values) {
    CFileOVS f;
    if (!f.WriteOpen(QFile::encodeName(path).toStdString())) return "cannot open " + path.toStdString();
    f.StartSetHeader();
    f.RegistChannelNo(1);
    f.SaveHeader();
    f.StartSetRecord();
    f.SetChannelName(1, "PLANT / UNIT");
    f.SetVersion(1, 1, 0, 1075);
    f.SetStatusVal(0, 0, 1, 0);
    f.SetRecordInterval(60, 0);
    f.SetUnitInfo("V", 5, 3, 0, 1);
    std::tm start{};
    start.tm_year = 124;
    start.tm_mon = 2;
    start.tm_mday = 5;
    start.tm_hour = 14;
    start.tm_isdst = -1;
    f.SetRecSTime(start, 0);
    f.SetRecSTimeBase(start, 0);
    f.SetTimeOffset(0, 0);
    f.SetRawData(0, std::uint32_t(values.size()), values.data());
    f.SetVScrollOffset(0);
    f.SetPulseState(0);
    if (!f.SaveChannel()) return f.lastError();
    if (!f.Close()) return "cannot close " + path.toStdString();
    return {};
}
