// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a download into its file: the sampled channel into a voltage/pulse file
// (CFileOVS), the event log into an event file (CFileUgd). A write that fails tells the
// user where and why and offers the Save dialog for another place, so the downloaded
// data are not lost. Cancelling that dialog saves under the fallback name (HXL30.ovs,
// HXL30.ugd) in the cancel directory, as a Save dialog cancelled before the write does;
// without a cancel directory, or when that write fails too, nothing is saved and the data
// stay where they were (the document, the reply record). A front end without dialogs
// names a fallback directory instead: the file then goes once under its automatic name
// there.
//
// An automatic name (DataFileNames::automatic) is committed without replacing: when
// another saver (a second program, another run of the command-line tool) took the name
// since it was found free, the file goes under the next free name, and names say which.
// A file that is in place but whose folder could not be flushed is saved; the user is
// told that it may not survive a crash. Runs on the UI thread; the dialogs are modal.
#pragma once

#include "engine/download/channel_record.h"
#include "engine/download/data_file_names.h"
#include "engine/download/file_chooser.h"

#include <loggerlink/record.h>

#include <QString>

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <QtGlobal>

namespace download {

inline constexpr char kEventUnitText[] = "pulse";
inline constexpr char kNoEventDataText[] = QT_TRANSLATE_NOOP("hxl", "No Event Data exists for selected time period.");

// What the voltage/pulse file takes of the document's channel; the fields of the
// channel record map onto it one to one (the sample count is values.size()). values
// refers into the record, which must outlive the write.
struct OvsChannel {
    std::uint16_t formatVersion = 1;
    std::string channelName{};
    std::uint8_t recordingMode = 0;
    std::uint32_t interval = 0;
    std::int32_t startTime = -1;  // seconds since 1970; -1 when the header gave none
    std::int32_t timeOffset = 0;
    std::uint8_t startMethod = 0;
    std::string unitText{};
    std::int16_t factor = 1;
    std::uint8_t factorDecimals = 0;
    std::int16_t offset = 0;
    std::uint8_t conversionFlag = 0;
    std::uint8_t pulseState = 0;
    std::span<const std::int16_t> values;
};

// The kind code an event log's entry gives (its top two bits).
std::uint8_t EventKindCode(std::uint32_t entry);

// The document's channel as the file takes it; values refer into the channel.
OvsChannel OvsChannelOf(const ChannelRecord& channel);

// One write into path (replacing a file there), the CFileOVS calls in their order.
// Nonzero: the file is in place.
// 0: it is not (an earlier file of that name is as it was), and *error, when given,
// holds the writer's reason with the path.
int WriteOvsFileAt(const QString& path, const OvsChannel& channel, QString* error = nullptr);

// The save after a download, into names.path. Nonzero: saved; names then hold the place
// the file went to (the next free automatic name, or another place after a failure). 0:
// not saved, after the user was told why; nothing may be started.
// fallbackDirectory, cancelDirectory: see above; no fallbackDirectory, the Save dialog is
// offered.
int WriteOvsFile(DataFileNames& names, const OvsChannel& channel, FileChooser& chooser,
                 const QString& fallbackDirectory = {}, const QString& cancelDirectory = {});

// The event log of a reply record into an event file. Action 1 or 2 asks for the place
// in a Save dialog (with a question before replacing a file); action 0 uses names.path.
// Entries are turned into times after eventBaseTime and kind codes, oldest first.
// 1: written, names hold the place. 0: nothing written - the dialog was cancelled (no
// message), the range holds no events ("No Event Data exists for selected time
// period."), or the write failed and no place after it took the file.
int WriteSerialEventFile(const loggerlink::SerialReplyRecord& record, int action, DataFileNames& names,
                         std::time_t eventBaseTime, FileChooser& chooser, const QString& fallbackDirectory = {},
                         const QString& cancelDirectory = {});
int WriteUsbEventFile(const loggerlink::PC_GET_DATA_ALL_USB& record, int action, DataFileNames& names,
                      std::time_t eventBaseTime, FileChooser& chooser, const QString& fallbackDirectory = {},
                      const QString& cancelDirectory = {});

// A copy of a saved data file under the automatic name of its kind (kVoltagePulseFile,
// kEventFile) in directory, never over a file: the next free name when one was taken
// meanwhile. The path of the copy, or empty with *error (the path and the reason).
QString CopyUnderAutomaticName(const QString& file, int kind, const QString& directory, QString* error = nullptr);

}  // namespace download
