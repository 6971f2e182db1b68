// SPDX-License-Identifier: GPL-3.0-or-later
// What the Download page and the download procedure tell the user.
#pragma once

#include "engine/device/outcome_texts.h"

#include <cstdint>
#include <QtGlobal>

namespace download {

using device::kCommunicationDone;   // done (information icon)
using device::kCommunicationError;  // error state after the transfer; a failed USB block
inline constexpr char kDownloadCancelled[] = QT_TRANSLATE_NOOP("hxl", "Downloading of Data Cancelled.");
inline constexpr char kNoSavedData[] = QT_TRANSLATE_NOOP("hxl", "There is no saved data.");
inline constexpr char kDownloadFailed[] = QT_TRANSLATE_NOOP("hxl", "Failure to Download Recorded Data.");
inline constexpr char kHardwareDataBroken[] =
    QT_TRANSLATE_NOOP("hxl", "The hardware data may be broken.\nPlease restart the recording session.");

// The text of a FAILED message: lParam 1 says the logger holds no data.
inline const char* FailureText(std::int32_t lParam) { return lParam == 1 ? kNoSavedData : kDownloadFailed; }

}  // namespace download
