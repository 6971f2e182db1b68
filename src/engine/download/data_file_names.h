// SPDX-License-Identifier: GPL-3.0-or-later
// Where a downloaded file goes: an automatic name in the data-file directory, or the
// place the user chooses in a Save dialog. Automatic names never replace a file that
// exists: each takes the first number whose file does not exist, and the save commits
// without replacing, so a file that another saver put there meanwhile stays too (the
// save then takes the next free name).
#pragma once

#include "engine/download/file_chooser.h"
#include "engine/platform/program_directory.h"

#include <QString>
#include <QtGlobal>

namespace download {

// File kinds.
inline constexpr int kVoltagePulseFile = 1;
inline constexpr int kEventFile = 2;

// After-download actions: 0 automatic name, then the companion is started; 1 Save
// dialog, nothing started; 2 Save dialog, then the companion is started.
inline constexpr int kActionAutomatic = 0;
inline constexpr int kActionSaveOnly = 1;
inline constexpr int kActionSaveAndShow = 2;

inline constexpr char kOvsDescription[] = QT_TRANSLATE_NOOP("hxl", "HXL-30M Voltage/Pulse Files");
inline constexpr char kOvsExtension[] = "OVS";
inline constexpr char kOvsDefaultExtension[] = "ovs";
inline constexpr char kUgdDescription[] = QT_TRANSLATE_NOOP("hxl", "HXL-30M Data Files");
inline constexpr char kUgdExtension[] = "UGD";
inline constexpr char kUgdDefaultExtension[] = "ugd";

inline constexpr char kUntitledStem[] = "HXL30-Untitled";  // HXL30-Untitled<n>.ovs
inline constexpr char kEventFileName[] = "HXL30.ugd";      // then HXL30-<n>.ugd
inline constexpr char kFallbackOvsName[] = "HXL30.ovs";    // then HXL30-<n>.ovs

struct DataFileNames {
    // What a program that starts a companion passes, as one argument of its argument
    // vector.
    QString path;
    // The path between double quotes: Windows command-line syntax, never passed on Linux
    // (the quotes would become part of the name). Kept for what shows or logs it.
    QString quoted;
    // A name found free rather than asked for: it is saved without replacing anything,
    // and under NextAutomaticPath when the name was taken after all.
    bool automatic = false;
    bool operator==(const DataFileNames&) const = default;
};

QString QuotedPath(const QString& path);
DataFileNames NamesOf(const QString& path);
DataFileNames AutomaticNamesOf(const QString& path);

// Whether a name is taken: an existing file, or a link, even one that leads nowhere.
bool PathIsTaken(const QString& path);

// directory/HXL30-Untitled<n>.ovs with the first n >= untitledCounter whose file does not
// exist; untitledCounter then is n + 1.
QString NextUntitledPath(const QString& directory, int& untitledCounter);
// directory/name while it does not exist, else directory/<stem>-<n>.<ext> with the first
// n from 1 whose file does not exist ("HXL30.ugd", then "HXL30-1.ugd", ...).
QString FreePathFor(const QString& directory, const QString& name);

// The name to try after taken, an automatic name that another saver took after it was
// found free: HXL30-Untitled<n>.ovs goes on from n + 1, HXL30.ugd and HXL30-<n>.ugd (and
// the .ovs fallback) to the first free name of that series.
QString NextAutomaticPath(const QString& taken);
// n of a path named HXL30-Untitled<n>.ovs; -1 for any other name.
int UntitledNumberOf(const QString& path);

// The names of a download's file. untitledCounter is the view's (0 at the start of each
// run); directory is where automatic files go.
// - action 0: voltage/pulse NextUntitledPath; event FreePathFor(HXL30.ugd); automatic.
// - action 1 or 2, voltage/pulse: the Save dialog (no question before replacing a file);
//   cancelled, FreePathFor(HXL30.ovs), automatic, so the data are saved all the same.
// - action 1 or 2, event: both empty; the event writer asks for the place itself.
DataFileNames MakeDataFileNames(int action, int kind, int& untitledCounter, FileChooser& chooser,
                                const QString& directory = platform::dataFileDirectory());

}  // namespace download
