// SPDX-License-Identifier: GPL-3.0-or-later
// What the download job calls after a download's file is saved: the archive's side of
// it. The front end chooses whether and where (the settings, or the tool's options) and
// gives the job an Archiver; the job knows nothing else of the archive.
//
// A download that cannot be archived is still a saved download: the user is told once,
// with how to add the file later, and the job goes on.
#pragma once

#include "engine/archive/archive_location.h"
#include "engine/archive/archive_store.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace device {
class Connection;
}

namespace archive {

class Archiver {
public:
    virtual ~Archiver() = default;
    // On the job's thread, after the save and before the library's end: the reply record
    // still holds the header and the data.
    virtual void archiveDownload(device::Connection& connection, bool usb, const QString& dataFile,
                                 std::int64_t pcTime) = 0;
};

// "The download was saved to FILE but not archived: REASON ..." and the command that adds
// it to location later.
QString notArchivedText(const QString& dataFile, const QString& reason, const Location& location);
// That command as it pastes into a shell: the location repeated, without its password,
// unless it is the one the settings name (which archive import takes by itself).
QString importCommandText(const QString& dataFile, const Location& location);
// The location's text with every password taken out: libpq finds it in its own places.
QString withoutPassword(const QString& text);
// text in single quotes for a POSIX shell.
QString shellQuoted(const QString& text);

// Where the user is told to add a file that was not archived: the command-line tool's
// import, or the program's archive window.
enum class ImportAdvice { Command, Window };
// The same message for the program's window, which offers its own import.
QString notArchivedWindowText(const QString& dataFile, const QString& reason);

// Into one location. The database work runs off the window thread (the window keeps
// painting); the command-line tool simply waits for it.
//
// With a refusal (a password found in the stored location), nothing is written: each
// download is "not archived" for that reason.
//
// Deferred (the command-line tool), the download is only taken while the job runs, and
// writeCaptured writes it once the caller knows which file keeps the data (a CSV's data
// file is a scratch file); the caller then tells the user.
class LocationArchiver final : public Archiver {
public:
    explicit LocationArchiver(Location location, QString refusal = {}, ImportAdvice advice = ImportAdvice::Command)
        : location_(std::move(location)), refusal_(std::move(refusal)), advice_(advice) {}
    void deferWrite() { deferred_ = true; }
    void archiveDownload(device::Connection& connection, bool usb, const QString& dataFile,
                         std::int64_t pcTime) override;
    // Deferred: writes the download taken last, naming dataFile as the file that keeps it.
    // nullopt and *error (the reason) when it was not taken or not written.
    std::optional<WriteResult> writeCaptured(const QString& dataFile, QString* error);

    const Location& location() const { return location_; }
    // The last download's result: the write, or the message the user was given.
    const std::optional<WriteResult>& lastWrite() const { return lastWrite_; }
    const QString& lastError() const { return lastError_; }

private:
    Location location_;
    QString refusal_;
    ImportAdvice advice_;
    bool deferred_ = false;
    std::optional<ArchivedDownload> captured_;
    QString captureError_;
    std::optional<WriteResult> lastWrite_;
    QString lastError_;
};

// Writes one download into location, on the calling thread. false and *error when not.
std::optional<WriteResult> writeDownload(const Location& location, const ArchivedDownload& download, QString* error);

}  // namespace archive
