// SPDX-License-Identifier: GPL-3.0-or-later
// CFileUgd: writes one event file (".ugd", docs/file-formats.md).
//
// One object per file, called in this order:
//   StartSetHeader; RegistChannelNo; StartSetRecord; SetChannelName; SetVersion;
//   SetStatusVal; SetRecordInterval; SetRecSTime; SetTimeOffset; SetVScrollOffset;
//   SetUnitInfo; SetRawData; EndSetRecord; WriteOpen; SaveFile; Close.
//
// WriteOpen creates a temporary file beside the target; SaveFile commits the file
// atomically (datafile::AtomicFile), so a failed or killed save leaves an earlier file of
// that name as it was. Close without SaveFile discards the file.
//
// The first failure sticks: a call out of order, a value the format cannot hold, or a
// system error. Every later call then does nothing and returns failure - WriteOpen too,
// so a caller that looks only at WriteOpen still learns of an earlier failure - and
// lastError() keeps the reason ("Cannot write <path>: ...", with the system's text for a
// system error). Results are nonzero for success, except that of SetRecSTime, where 0
// means taken.
#pragma once

#include "cfileugd/ugd_file.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

class CFileUgd {
public:
    CFileUgd();
    ~CFileUgd();  // an unsaved file is discarded
    CFileUgd(const CFileUgd&) = delete;
    CFileUgd& operator=(const CFileUgd&) = delete;

    int StartSetHeader();
    // Channel number 1 to 65535 and a channel count of 1: a file holds one channel.
    int RegistChannelNo(int channelNo, int channelCount);
    // Record number 1 to 65535.
    int StartSetRecord(int recordNo);
    // Up to 32 characters.
    int SetChannelName(const std::string& name);
    int SetVersion(std::uint16_t format, std::uint16_t major, std::uint16_t minor, std::uint16_t build);
    int SetStatusVal(std::uint8_t s0, std::uint8_t s1);
    int SetRecordInterval(std::uint16_t seconds, std::uint16_t extra1, std::uint16_t extra2);
    // 0 when the calendar fields make a date and time (month 0-11 and years since 1900, as
    // in std::tm); nonzero otherwise.
    int SetRecSTime(const std::tm& time, std::int32_t extra);
    int SetTimeOffset(std::int32_t seconds, std::int32_t extra);
    int SetVScrollOffset(std::int32_t offset);
    // Unit text up to 9 characters, decimals 0 to 9, flag 0 or 1.
    int SetUnitInfo(const std::string& unitText, std::int16_t factor, std::uint8_t decimals, std::int16_t offset,
                    std::uint8_t conversionFlag);
    // count events of the registered channel: times (seconds since 1970, none before it)
    // and kind codes (0, 1, 2 or 255). The arrays may be null only when count is 0.
    int SetRawData(int channelNo, std::uint32_t firstIndex, std::uint32_t count, const std::int32_t* times,
                   const std::uint8_t* kinds);
    int EndSetRecord();

    // Creates a temporary file beside path. 0 when the folder takes no file, or when an
    // earlier call failed.
    int WriteOpen(const std::string& path);
    // As WriteOpen, for a name found free: SaveFile never replaces a file. When path
    // exists by then, SaveFile fails and nameTaken() is true.
    int WriteOpenNew(const std::string& path);
    // Commits the file. Nonzero: the file is in place.
    int SaveFile();
    // Nonzero when the file is in place; discards an unsaved one.
    int Close();

    const std::string& lastError() const;
    // SaveFile found the name of WriteOpenNew taken.
    bool nameTaken() const;
    // After a successful SaveFile: empty, or why the file may not survive a crash.
    const std::string& lastWarning() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
