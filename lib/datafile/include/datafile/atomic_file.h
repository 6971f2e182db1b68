// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file so that a failed or killed save leaves the earlier file as it was.
//
// open() creates a temporary file beside the target (same folder, so the final rename
// stays within one file system); commit() writes the whole content into it, flushes it to
// disk, renames it over the target and flushes the folder, so that after a crash the
// folder holds either the earlier file or the complete new one. A save killed between
// open() and the rename leaves the target untouched and a stray ".<name>.<random>.tmp"
// beside it, which nothing reads.
//
// Opened with Replace::Never, the commit never replaces anything: when the target exists
// by then (another saver took the name since it was found free), the commit fails,
// nameTaken() is true, and whatever holds the name stays as it was.
//
// Errors keep the system's reason: "Cannot write <target>: <step>: <strerror>".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace datafile {

enum class Replace { Allowed, Never };

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file for target. False, with error(), when the folder does not
    // exist or takes no new file.
    bool open(const std::string& target, Replace replace = Replace::Allowed);
    // Writes bytes, flushes, puts the file in place. False, with error(), on any failure;
    // the temporary file is then removed and the target is as it was. True once the file
    // is in place: when only the flush of the folder failed afterwards, warning() says so
    // (the file is there, but the rename may not survive a crash).
    bool commit(std::span<const std::uint8_t> bytes);
    // Removes the temporary file, if one is open, without touching the target.
    void discard();

    bool isOpen() const { return fd_ >= 0; }
    bool committed() const { return committed_; }
    // The commit failed because the target existed (Replace::Never only).
    bool nameTaken() const { return nameTaken_; }
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temp_; }
    const std::string& error() const { return error_; }
    // After a successful commit: empty, or why the save may not survive a crash.
    const std::string& warning() const { return warning_; }

private:
    bool fail(const std::string& step, int err);
    bool putInPlace(int& err);

    std::string target_;
    std::string temp_;
    std::string error_;
    std::string warning_;
    int fd_ = -1;
    Replace replace_ = Replace::Allowed;
    bool committed_ = false;
    bool nameTaken_ = false;
};

// Test seam: runs in commit() after the temporary file is written, flushed and closed,
// just before it replaces the target. nullptr (the default) runs nothing.
using CommitHook = void (*)(const std::string& temporaryPath);
void setCommitHook(CommitHook hook);

// "Cannot write <target>: <what>": the error text of a save that failed for a reason of
// the caller's (a value out of range, a call out of order).
std::string writeError(const std::string& target, const std::string& what);

}  // namespace datafile
