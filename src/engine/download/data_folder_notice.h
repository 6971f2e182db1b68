// SPDX-License-Identifier: GPL-3.0-or-later
// The one notice that automatic data files do not go beside the program: when its folder
// cannot be written, or is the installed package's, they go to the user's data folder
// (platform::dataFolderFor), and the user is told so with the first download that puts
// a file there. Given once per user: the store remembers it under a value of this
// program's own.
#pragma once

#include "engine/platform/program_directory.h"
#include "engine/platform/settings.h"

#include <QString>

namespace download {

inline constexpr settings::IntSetting kDataFolderNoticeGiven{settings::sec::kSettings, "DataFolderNoticeGiven", 0};

// "The program folder <programDir> cannot be written: data files are saved in <folder>."
QString DataFolderNoticeText(const QString& programDir, const QString& folder);
// "Data files are saved in <folder>." (an installed program)
QString InstalledDataFolderNoticeText(const QString& folder);

// The notice when automatic files go elsewhere than programDir and it was not given
// before (then it counts as given from now on); otherwise empty.
QString TakeDataFolderNotice(const QString& programDir = platform::GetModuleDirectory());

}  // namespace download
