// SPDX-License-Identifier: GPL-3.0-or-later
// What follows a download's outcome message, for every front end: which message it was,
// the check of a finished transfer with its message, the texts of a cancel and of a
// failure, and the libraries' end calls. The caller does its own display around them.
#pragma once

#include "engine/device/command_block.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace device {
class Connection;
}

namespace download {

struct WorkerOutcome {
    enum Kind { Done, Cancelled, Failed };
    Kind kind;
    bool usb;
};
// The outcome a worker message reports; nullopt for any other message.
std::optional<WorkerOutcome> WorkerOutcomeOf(device::DeviceMessage message);

enum class DoneCheck {
    NoData,              // the reply record has no data area: nothing to tell, nothing to save
    CommunicationError,  // the library's error state says the transfer went wrong (shown)
    Complete,            // the data are there (kCommunicationDone shown)
};
// After DONE of a download. automaticName: the file will get an automatic name, so the
// done text also tells, once per user, that such files go to the fallback folder
// (data_folder_notice.h).
DoneCheck CheckDownloadDone(device::Connection& conn, bool usb, bool automaticName);

// "Downloading of Data Cancelled." and the FAILED texts (lParam 1: no saved data).
void ShowDownloadCancelled();
void ShowDownloadFailed(std::int32_t lParam);

// The library's end call after a download; after a saved one the serial reply record is
// cleared too, so its data do not stay in memory until the next download.
void EndDownloadLibrary(device::Connection& conn, bool usb, bool afterSave = false);

}  // namespace download
