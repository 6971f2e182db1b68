// SPDX-License-Identifier: GPL-3.0-or-later
// The archive subcommands' shared part: which archive they use (--archive, else the
// program's setting) and the subcommands they add to "archive".
#pragma once

#include "cli/commands/commands.h"

#include "engine/archive/archive_location.h"
#include "engine/archive/archive_store.h"

#include <memory>
#include <optional>
#include <string>

#include <csignal>

namespace cli {

struct ArchiveOptions {
    std::string location;  // --archive; empty: the program's setting (or the default file)
};

// --archive on app; the value lands in options.
void addArchiveLocationOption(CLI::App& app, ArchiveOptions& options);
// The location --archive names, or the stored one. A password in --archive is used as
// libpq takes it, never shown, and warned of (other users see it in ps). nullopt, with
// the reason told, when the stored location holds a password and may not be used.
std::optional<archive::Location> archiveLocationOf(const ArchiveOptions& options);
// Opens the archive's store (list and export: Read, an archive that exists); false, with
// the reason told, when it cannot be opened.
bool openArchiveStore(archive::ArchiveStore& store, archive::ArchiveStore::Access access);
// The exit status of the store's last failure: damaged, Ctrl+C, or any other.
int archiveFailureStatus(const archive::ArchiveStore& store);

// Ctrl+C while the archive works (safe in a signal handler): stops its statement, and
// ends the program with status 130 within a second if the database does not answer.
// Whether the archive was at work.
bool endArchiveWorkSoon() noexcept;

// While an archive subcommand runs, Ctrl+C stops the store's statement (its transaction
// then rolls back) and ends the program within a second with status 130 even when the
// database does not answer (a server whose backend stopped, a lock held elsewhere): the
// database rolls back a transaction whose client went away.
class ArchiveCtrlC {
public:
    ArchiveCtrlC();
    ~ArchiveCtrlC();
    ArchiveCtrlC(const ArchiveCtrlC&) = delete;
    ArchiveCtrlC& operator=(const ArchiveCtrlC&) = delete;

private:
    struct sigaction previous_[2] {};  // SIGINT, SIGALRM
};

void addArchiveImportCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options);
void addArchiveListCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options);
void addArchiveExportCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options);
void addArchiveVerifyCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options);

}  // namespace cli
