// SPDX-License-Identifier: GPL-3.0-or-later
// How a device operation ended, in the words every page uses for it.
#pragma once

#include <QtGlobal>

namespace device {

inline constexpr char kCommunicationDone[] = QT_TRANSLATE_NOOP("hxl", "Communication was completed correctly.");
inline constexpr char kCommunicationError[] = QT_TRANSLATE_NOOP("hxl", "Communication error.");
inline constexpr char kNoMoistureFunction[] =
    QT_TRANSLATE_NOOP("hxl", "The device you are using does not contain the moisture recording function.\n"
    "This function can be used only with the HXL-30M.");

}  // namespace device
