// The help file, opened with the desktop's viewer. The opener is replaceable so that tests
// see what would be opened without starting anything.
#pragma once

#include <QString>

#include <functional>

namespace platform {

inline constexpr char kHelpFileName[] = "HXL30Help.chm";

struct HelpRequest {
    QString file;  // full path of the help file
    int topic = 0;  // context number; 0 = the file's default topic
};

using HelpOpener = std::function<void(const HelpRequest&)>;

// Installs an opener; an empty one restores the desktop's. Returns the previous one.
HelpOpener setHelpOpener(HelpOpener opener);

// The desktop's opener: hands the file to the desktop's viewer. Desktop viewers take no
// context number through the desktop's open request, so the file opens at its start.
void openHelpWithDesktop(const HelpRequest& request);

// Mode 0: the help file at its default topic; mode 1: at context number topic; any other
// mode does nothing. A missing file or viewer is the viewer's to report.
void ShowHelp(int topic, int mode);

}  // namespace platform
