// SPDX-License-Identifier: GPL-3.0-or-later
// The companion programs of the suite, started from the program directory: the remote unit
// registration program, the multi-scale graph program and the event viewer. A running
// registration or graph program is found by its window class and brought to the front.
// Failures are reported once through the message service and otherwise ignored. Called on
// the UI thread; a start does not wait for the companion.
//
// The data-file paths come as the callers have always passed them, enclosed in double
// quotes for a command line; the path inside one pair of quotes is handed over as one
// argument, an unquoted path as it stands, and an empty one as no argument at all.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {

// Names in the program directory (no executable suffix here) and window classes.
inline constexpr char kUnitEnrollProgram[] = "UnitEnroll";
inline constexpr char kMultiChartProgram[] = "ChartDesk";
inline constexpr char kEventLensProgram[] = "EventLens";
inline constexpr char kUnitEnrollClass[] = "UnitEnroll_Module";
inline constexpr char kMultiChartClass[] = "__Olvane_Corp_-MultiChart_ENG";

inline constexpr char kUnitEnrollFailure[] = QT_TRANSLATE_NOOP("hxl", "Failure in opening Remote Unit Registration.");
inline constexpr char kGraphFailure[] = QT_TRANSLATE_NOOP("hxl", "Failure in opening graph.");
inline constexpr char kEventLensFailure[] = QT_TRANSLATE_NOOP("hxl", "Failure to open Event Window.");

// The argument vector for a data-file path: the path without one pair of surrounding
// double quotes, nothing for an empty path.
QStringList dataFileArguments(const QString& filePath);

// Menu "Remote Unit Registration" and "Open Multi-scale Graph": a running instance is
// brought to the front and nothing is started; otherwise the program is started without
// arguments. A failed start shows the failure text with "(rtn = <shell result>)".
void LaunchUnitEnroll();
void LaunchMultiChart();

// The graph program with a data file, in the program directory as working directory. A
// running instance is brought to the front and the file is still handed over. Returns 1
// when started; otherwise shows "Failure in opening graph." and returns 0.
int OpenMultiChartWithFile(const QString& filePath);

// The event viewer with a data file (an empty path: none), in the program directory as
// working directory. Returns 1 when started; otherwise shows "Failure to open Event
// Window." and returns 0.
int LaunchEventLens(const QString& filePath);

// After a download: actions 0 and 2 hand the file to the graph program and return
// OpenMultiChartWithFile's result; any other action does nothing and is returned.
int ShowGraphAfterDownload(const QString& filePath, int afterAction);

}  // namespace platform
