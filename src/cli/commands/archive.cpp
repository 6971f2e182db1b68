// SPDX-License-Identifier: GPL-3.0-or-later
// archive: the recording archive every download also goes to (import, list, export, verify).
#include "cli/commands/archive_command.h"

#include "engine/archive/archive_settings.h"
#include "engine/platform/messages.h"

#include <QFile>

namespace cli {

namespace {

constexpr char kPasswordOnCommandLine[] =
    "Warning: the password in --archive is visible to every user of this machine (ps, /proc) while the command "
    "runs; keep it in ~/.pgpass or a service file (service=NAME) instead.";

}  // namespace

void addArchiveLocationOption(CLI::App& app, ArchiveOptions& options) {
    app.add_option("--archive", options.location,
                   helpText(QT_TRANSLATE_NOOP("hxl", "The archive to use instead of the program's setting: a SQLite file, or a PostgreSQL server as "
                   "a libpq URI (postgresql://host/db) or connection string (service=lab); the password comes "
                   "from ~/.pgpass, the service file or PGPASSWORD")))
        ->check(kFileName);
}

std::optional<archive::Location> archiveLocationOf(const ArchiveOptions& options) {
    if (!options.location.empty()) {
        const QString text = PathOf(options.location);
        if (archive::hasPassword(text))
            platform::showMessage(QString::fromUtf8(kPasswordOnCommandLine));
        return archive::parseLocation(text);
    }
    const archive::ArchiveSettings settings = archive::readArchiveSettings();
    if (const QString refusal = settings.refusal(); !refusal.isEmpty()) {
        platform::showMessage(refusal);
        return std::nullopt;
    }
    return settings.resolved();
}

bool openArchiveStore(archive::ArchiveStore& store) {
    QString error;
    if (store.open(&error)) return true;
    platform::showMessage(error);
    return false;
}

void addArchiveCommand(CLI::App& app, Context& ctx) {
    auto options = std::make_shared<ArchiveOptions>();
    CLI::App* sub = app.add_subcommand(
        "archive", helpText(QT_TRANSLATE_NOOP("hxl", "The recording archive: every download is kept there, one series per recording")));
    addCommonOptions(*sub, ctx.options);
    addArchiveLocationOption(*sub, *options);
    sub->require_subcommand(1);
    addArchiveImportCommand(*sub, ctx, options);
    addArchiveListCommand(*sub, ctx, options);
    addArchiveExportCommand(*sub, ctx, options);
    addArchiveVerifyCommand(*sub, ctx, options);
}

}  // namespace cli
