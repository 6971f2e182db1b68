// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed texts of the application shell. The application title (the settings profile's
// name) is settings::kAppTitle; the help file's name is platform::kHelpFileName.
#pragma once

#include <QtGlobal>

namespace res {

inline constexpr char kDocumentName[] = "HXL-30";                  // document string of 128
inline constexpr char kTitlePrefix[] = "Olvane Recorder for Windows (ZKR-8 US) - ";
inline constexpr char kAboutCaption[] = QT_TRANSLATE_NOOP("hxl", "HXL-30M Version Info");
inline constexpr char kAboutText[] = "HXL-30M Version 2.20(US)";
inline constexpr char kWindowClassName[] = "HXL30M_Module";

}  // namespace res
