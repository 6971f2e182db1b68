// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a finished download into its data file, as the Download page and the command
// line both do it: the sampled data through the document's channel into a voltage/pulse
// file, an event log into an event file, named automatically, by the Save dialog of the
// after-download action, or at a path the caller gives. What is started afterwards (the
// viewers) is the caller's.
#pragma once

#include "engine/download/channel_record.h"
#include "engine/download/data_file_names.h"
#include "engine/download/file_chooser.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace device {
class Connection;
}

namespace download {

// The file kind of the data now in the link's reply record: kEventFile for an event log,
// kVoltagePulseFile for everything else.
int DownloadedFileKind(device::Connection& conn, bool usb);

struct SaveTarget {
    int action = kActionAutomatic;  // the after-download action (data_file_names.h)
    QString path;                   // given: the file goes there, no naming and no dialog first
    int* untitledCounter = nullptr; // the view's numbering of automatic names
    FileChooser* chooser = nullptr; // the Save dialogs, also the one offered after a failed write
    QString directory;              // where automatic files go; empty: platform::dataFileDirectory()
    std::int32_t eventBaseTime = 0; // the download state's, for an event log
    // A given or chosen path that cannot be written: the file goes once under its
    // automatic name in directory instead, without a dialog (for a front end without
    // one); SavedFile::fellBack then says so.
    bool automaticFallback = false;
    // The download state's sampledStartTime(), for sampled data: the start the channel
    // gets instead of reading back the digits the download wrote into the field.
    std::optional<std::int32_t> startTime;
};

struct SavedFile {
    int kind = kVoltagePulseFile;
    bool saved = false;  // false: nothing to start; the user was told why, or cancelled a dialog
    DataFileNames names; // where it went; automatic names: the one actually taken
    bool fellBack = false; // saved under the automatic name, not where path said
};

// Builds the channel (sampled data) and writes the file. A channel that cannot be built
// shows "Communication error." and saves nothing. Automatic names never replace a file,
// also one that another saver put there meanwhile (data_files.h); the untitled counter
// goes on after the name actually taken.
SavedFile SaveDownloadedData(device::Connection& conn, bool usb, ChannelRecord& channel, const SaveTarget& target);

}  // namespace download
