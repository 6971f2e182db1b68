// Where a downloaded file goes: an automatic name in the data-file directory, or the
// place the user chooses in a Save dialog. Automatic names never replace a file that
// exists: each takes the first number whose file does not exist.
#pragma once

#include "engine/download/file_chooser.h"
#include "engine/platform/program_directory.h"

#include <QString>

namespace download {

// File kinds.
inline constexpr int kVoltagePulseFile = 1;
inline constexpr int kEventFile = 2;

// After-download actions: 0 automatic name, then the companion is started; 1 Save
// dialog, nothing started; 2 Save dialog, then the companion is started.
inline constexpr int kActionAutomatic = 0;
inline constexpr int kActionSaveOnly = 1;
inline constexpr int kActionSaveAndShow = 2;

inline constexpr char kOvsDescription[] = "HXL-30M Voltage/Pulse Files";
inline constexpr char kOvsExtension[] = "OVS";
inline constexpr char kOvsDefaultExtension[] = "ovs";
inline constexpr char kUgdDescription[] = "HXL-30M Data Files";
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
    bool operator==(const DataFileNames&) const = default;
};

QString QuotedPath(const QString& path);
DataFileNames NamesOf(const QString& path);

// Whether a name is taken: an existing file, or a link, even one that leads nowhere.
bool PathIsTaken(const QString& path);

// directory/HXL30-Untitled<n>.ovs with the first n >= untitledCounter whose file does not
// exist; untitledCounter then is n + 1.
QString NextUntitledPath(const QString& directory, int& untitledCounter);
// directory/name while it does not exist, else directory/<stem>-<n>.<ext> with the first
// n from 1 whose file does not exist ("HXL30.ugd", then "HXL30-1.ugd", ...).
QString FreePathFor(const QString& directory, const QString& name);

// The names of a download's file. untitledCounter is the view's (0 at the start of each
// run); directory is where automatic files go.
// - action 0: voltage/pulse NextUntitledPath; event FreePathFor(HXL30.ugd).
// - action 1 or 2, voltage/pulse: the Save dialog (no question before replacing a file);
//   cancelled, FreePathFor(HXL30.ovs), so the data are saved all the same.
// - action 1 or 2, event: both empty; the event writer asks for the place itself.
DataFileNames MakeDataFileNames(int action, int kind, int& untitledCounter, FileChooser& chooser,
                                const QString& directory = platform::dataFileDirectory());

}  // namespace download
