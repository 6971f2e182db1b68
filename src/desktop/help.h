// SPDX-License-Identifier: GPL-3.0-or-later
// The help: HTML pages opened in the desktop's web browser. The settings and the callers
// know the help by its file name kHelpFileName and a topic number; here that name stands
// for a folder of pages, one page per topic. The opener is replaceable so that tests see
// what would be opened without starting anything.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <span>

namespace platform {

inline constexpr char kHelpFileName[] = "HXL30Help.chm";
// The connection report's Help: the troubleshooting page, beside the topics of the pages
// and dialogs.
inline constexpr int kTroubleshootingTopic = 10080;
// The viewers' Help menus.
inline constexpr int kChartDeskTopic = 10090;
inline constexpr int kEventLensTopic = 10100;
// Settings > Scheduled Downloads.
inline constexpr int kScheduledDownloadsTopic = 10110;
// The recording archive: Archive Settings, the archive window and Open from Archive.
inline constexpr int kArchiveTopic = 10120;

// The folder that kHelpFileName stands for beside the program: the name without ".chm".
inline constexpr char kHelpFolderName[] = "HXL30Help";

// The installed folder, relative to the program directory (<prefix>/lib/hxl30 holds the
// program, <prefix>/share/hxl30/help the pages).
inline constexpr char kInstalledHelpFolder[] = "../../share/hxl30/help";

inline constexpr char kHelpIndexPage[] = "index.html";

struct HelpTopic {
    int topic;
    const char* page;  // file name inside the help folder
};

// Every topic a caller opens; topic 0 is the index.
std::span<const HelpTopic> helpTopics();

// The page of a topic; an unknown topic gets the index.
QString helpPageFor(int topic);

// Where the help folder is looked for, in order: beside the program, then the installed
// folder (both cleaned, absolute as the program directory is). With an override, only there.
QStringList helpFolderCandidates();

// The first candidate that holds the index page, or an empty string.
QString findHelpFolder();

// Makes the help be looked for in dir only (tests point it at the pages they ship); an
// empty dir restores the normal search. Returns the previous override.
QString setHelpFolderOverride(QString dir);

struct HelpRequest {
    QString file;  // full path of the page to open
    QUrl url;      // the same page as a file:// URL
    int topic = 0;  // the topic asked for; 0 = the index
};

using HelpOpener = std::function<void(const HelpRequest&)>;

// Installs an opener; an empty one restores the desktop's. Returns the previous one.
HelpOpener setHelpOpener(HelpOpener opener);

// The desktop's opener: hands the URL to the desktop's web browser; says so when there is
// none.
void openHelpWithDesktop(const HelpRequest& request);

// Mode 0: the index page; mode 1: the page of topic; any other mode does nothing. When no
// help folder is found, a message names every place that was searched and nothing opens.
void ShowHelp(int topic, int mode);

}  // namespace platform
