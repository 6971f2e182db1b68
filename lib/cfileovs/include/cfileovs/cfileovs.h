// SPDX-License-Identifier: GPL-3.0-or-later
// CFileOVS: writes one voltage/pulse file (".ovs", docs/file-formats.md).
//
// One object per file, called in this order:
//   WriteOpen; StartSetHeader; RegistChannelNo (only for a file with values); SaveHeader;
//   StartSetRecord; SetChannelName; SetVersion; SetStatusVal; SetRecordInterval;
//   SetUnitInfo; SetRecSTime; SetRecSTimeBase; SetTimeOffset; SetRawData;
//   SetVScrollOffset; SetPulseState; SaveChannel (only for a file with values); Close.
//
// Nothing reaches the target until the file is committed: by SaveChannel when a channel
// is registered, by Close when none is. The commit is atomic (datafile::AtomicFile): a
// failed or killed save leaves an earlier file of that name as it was.
//
// The first failure sticks: a call out of order, a value the format cannot hold, or a
// system error. Every later call then does nothing and returns failure, SaveChannel and
// Close write nothing, and lastError() keeps the reason ("Cannot write <path>: ...", with
// the system's text for a system error). Results are nonzero for success, except that of
// SetRecSTime and SetRecSTimeBase, where 0 means taken.
#pragma once

#include "cfileovs/ovs_file.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

class CFileOVS {
public:
    CFileOVS();
    ~CFileOVS();  // an uncommitted file is discarded
    CFileOVS(const CFileOVS&) = delete;
    CFileOVS& operator=(const CFileOVS&) = delete;

    // Prepares the file at path: creates a temporary file beside it. 0 when the folder
    // takes no file; the write stops there.
    int WriteOpen(const std::string& path);
    // As WriteOpen, for a name found free: the commit never replaces a file. When path
    // exists by then, the commit fails and nameTaken() is true.
    int WriteOpenNew(const std::string& path);
    int StartSetHeader();
    // Channel numbers 1 to 65535; a file holds one channel.
    int RegistChannelNo(int channelNo);
    int SaveHeader();
    int StartSetRecord();

    // Up to 32 characters. 0 for another channel than the registered one, or a longer name.
    int SetChannelName(int channelNo, const std::string& name);
    int SetVersion(std::uint16_t format, std::uint16_t major, std::uint16_t minor, std::uint16_t build);
    int SetStatusVal(std::uint8_t s0, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3);
    int SetRecordInterval(std::uint32_t seconds, std::uint32_t extra);
    // Unit text up to 9 characters, decimals 0 to 9, flag 0 or 1.
    int SetUnitInfo(const std::string& unitText, std::int16_t factor, std::uint8_t decimals, std::int16_t offset,
                    std::uint8_t conversionFlag);
    // 0 when the calendar fields make a date and time (month 0-11 and years since 1900, as
    // in std::tm); nonzero otherwise.
    int SetRecSTime(const std::tm& time, std::int32_t extra);
    int SetRecSTimeBase(const std::tm& time, std::int32_t extra);
    int SetTimeOffset(std::int32_t seconds, std::int32_t extra);
    // Copies count values; values may be null only when count is 0.
    int SetRawData(std::uint32_t firstIndex, std::uint32_t count, const std::int16_t* values);
    int SetVScrollOffset(std::int32_t offset);
    int SetPulseState(std::uint8_t state);

    // Commits a file with a registered channel. Nonzero: the file is in place.
    int SaveChannel();
    // Commits a file without a channel; discards one whose channel was not saved. Nonzero
    // when the file is in place (now or by SaveChannel).
    int Close();

    const std::string& lastError() const;
    // The commit found the name of WriteOpenNew taken.
    bool nameTaken() const;
    // After a successful commit: empty, or why the file may not survive a crash.
    const std::string& lastWarning() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
