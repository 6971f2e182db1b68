// Saving a file so that a failed or killed save leaves the earlier file as it was.
//
// open() creates a temporary file beside the target (same folder, so the final rename
// stays within one file system); commit() writes the whole content into it, flushes it to
// disk, renames it over the target and flushes the folder, so that after a crash the
// folder holds either the earlier file or the complete new one. A save killed between
// open() and the rename leaves the target untouched and a stray ".<name>.<random>.tmp"
// beside it, which nothing reads.
//
// Errors keep the system's reason: "Cannot write <target>: <step>: <strerror>".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace datafile {

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file for target. False, with error(), when the folder does not
    // exist or takes no new file.
    bool open(const std::string& target);
    // Writes bytes, flushes, replaces the target. False, with error(), on any failure; the
    // temporary file is then removed and the target is as it was (unless only the final
    // flush of the folder failed: the new file is in place, but may not survive a crash).
    bool commit(std::span<const std::uint8_t> bytes);
    // Removes the temporary file, if one is open, without touching the target.
    void discard();

    bool isOpen() const { return fd_ >= 0; }
    bool committed() const { return committed_; }
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temp_; }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& step, int err);

    std::string target_;
    std::string temp_;
    std::string error_;
    int fd_ = -1;
    bool committed_ = false;
};

// Test seam: runs in commit() after the temporary file is written, flushed and closed,
// just before it replaces the target. nullptr (the default) runs nothing.
using CommitHook = void (*)(const std::string& temporaryPath);
void setCommitHook(CommitHook hook);

// "Cannot write <target>: <what>": the error text of a save that failed for a reason of
// the caller's (a value out of range, a call out of order).
std::string writeError(const std::string& target, const std::string& what);

}  // namespace datafile
