// SPDX-License-Identifier: GPL-3.0-or-later
// archive import: earlier data files into the archive, the rows a download would give
// them (no settings header or raw data, which a file does not keep).
#include "cli/commands/archive_command.h"
#include "cli/standard_output.h"

#include "engine/archive/archive_interrupt.h"
#include "engine/archive/archive_store.h"
#include "engine/archive/download_capture.h"
#include "engine/platform/composed_message.h"
#include "engine/platform/messages.h"
#include "engine/platform/translations.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cstdio>
#include <vector>

namespace cli {
namespace {

// Adds data files to the archive one after another, through a single store opened for writing.
// Each file is checked for readability, turned into a download by readDataFile and handed to the
// store, whose result makes the line printed for it. A file that cannot be read or is refused is
// skipped and only marks the exit status, while a failure of the store ends the run at once.
int RunImport(const ArchiveOptions& options, const std::vector<std::string>& files, bool quiet) {
    const std::optional<archive::Location> location = archiveLocationOf(options);
    if (!location) return kExitRefused;
    const ArchiveCtrlC ctrlC;
    archive::ArchiveStore store(*location);
    if (!openArchiveStore(store, archive::ArchiveStore::Access::Write)) return archiveFailureStatus(store);
    QString error;
    int status = kExitOk;
    for (const std::string& f : files) {
        // Asked before each file, so an interrupt noticed during one file keeps the next from
        // being started.
        if (archive::archiveWorkInterrupted()) {
            platform::showMessage(
                QString::fromUtf8(QT_TRANSLATE_NOOP("hxl", "Interrupted (Ctrl+C): the files after this point were not imported.")));
            return kExitInterrupted;
        }
        const QString path = PathOf(f);
        // As export: a file that cannot be read is a failure (1), one whose content the
        // reader refuses is a refused input (5).
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            platform::showMessage(platform::composed(QT_TRANSLATE_NOOP("hxl", "The file %1 could not be read."), path));
            // The highest status wins, whatever the files' order: one unreadable file (1), one
            // refused (5) and one good file end with 5. The cast gives std::max two arguments of
            // the same type.
            status = std::max(status, int(kExitFailure));
            continue;
        }
        const std::optional<archive::ArchivedDownload> d =
            archive::readDataFile(path, QDateTime::currentSecsSinceEpoch(), &error);
        if (!d) {
            platform::showMessage(error);
            status = std::max(status, int(kExitRefused));
            continue;
        }
        const std::optional<archive::WriteResult> r = store.write(*d, &error);
        // Not skipped like a bad file: the remaining files would go to the same store.
        if (!r) {
            platform::showMessage(error);
            return archiveFailureStatus(store);
        }
        // quiet drops only these result lines; messages about failures are still shown.
        if (!quiet) {
            // All four values go into one arg() call, which replaces the markers in a single pass,
            // so a "%2" within the path stays as it is.
            const QString line =
                platform::ui(r->newSeries ? QT_TRANSLATE_NOOP("hxl", "%1: series %2 (new), %3 new, %4 disagreeing")
                                          : QT_TRANSLATE_NOOP("hxl", "%1: series %2, %3 new, %4 disagreeing"))
                    .arg(path, QString::number(r->seriesId),
                         QString::number(r->newSamples), QString::number(r->disagreements));
            std::printf("%s\n", line.toUtf8().constData());
            // Flushed per file, so that each line appears at once even when stdout is a pipe.
            FlushOut();
        }
    }
    return status;
}

}  // namespace

void addArchiveImportCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options) {
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* sub = archive.add_subcommand("import", helpText(QT_TRANSLATE_NOOP("hxl", "Add earlier .ovs and .ugd files to the archive")));
    addCommonOptions(*sub, ctx.options);
    addArchiveLocationOption(*sub, *options);
    sub->add_option("FILE", *files, helpText(QT_TRANSLATE_NOOP("hxl", "The voltage/pulse (.ovs) and event (.ugd) files")))->required()->check(kFileName);
    // ctx.options.quiet is read when the callback runs, after parsing, and not when the command is
    // registered.
    sub->callback([&ctx, options, files] { ctx.exitCode = RunImport(*options, *files, ctx.options.quiet); });
}

}  // namespace cli
