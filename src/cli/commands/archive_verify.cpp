// SPDX-License-Identifier: GPL-3.0-or-later
// archive verify: every series (or one) rebuilt from its downloads' bytes; each reading or
// event that differs and each download whose bytes no longer match their hash, one line
// each, and status 9 when anything does.
#include "cli/commands/archive_command.h"

#include "engine/archive/archive_verify.h"
#include "engine/platform/messages.h"
#include "engine/platform/translations.h"
#include "viewers/core/event_kinds.h"
#include "viewers/core/csv_writer.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>

namespace cli {
namespace {

// Checks the archive against the downloads it was filled from and reports what disagrees.
// RunVerify opens the store for reading and lets verifyArchive do the comparison; the resulting
// report is then printed as a line per download check, a line per differing row and a summary. The
// text helpers only word the report and change nothing in it. The report's damaged() decides both
// the summary's wording and the exit status, so the two agree.
QString iso(std::int64_t t) { return viewer::isoTime(QDateTime::fromSecsSinceEpoch(t)); }

// At least one of archived and rebuilt must be set: when archived is absent, rebuilt is read
// without a test. An archived 120 against a rebuilt 125 gives "the archive holds raw 120, its
// downloads give raw 125".
QString rowText(const archive::RowDifference& d) {
    using platform::ui;
    // The same integer is an event's kind or a raw reading, depending on d.event.
    const auto value = [&](int v) {
        return d.event ? eventlens::kindName(std::uint8_t(v)) : ui(QT_TRANSLATE_NOOP("hxl", "raw %1")).arg(v);
    };
    QString what;
    if (!d.archived) what = ui(QT_TRANSLATE_NOOP("hxl", "%1 in its downloads, not in the archive")).arg(value(*d.rebuilt));
    else if (!d.rebuilt) what = ui(QT_TRANSLATE_NOOP("hxl", "%1 in the archive, in none of its downloads")).arg(value(*d.archived));
    else what = ui(QT_TRANSLATE_NOOP("hxl", "the archive holds %1, its downloads give %2")).arg(value(*d.archived), value(*d.rebuilt));
    return ui(d.event ? QT_TRANSLATE_NOOP("hxl", "Series %1, event at %2: %3") : QT_TRANSLATE_NOOP("hxl", "Series %1, reading at %2: %3"))
        .arg(QString::number(d.seriesId), iso(d.time), what);
}

QString downloadText(const archive::DownloadCheck& c) {
    using P = archive::DownloadCheck::Problem;
    using platform::ui;
    QString what;
    // There is no default, so a compiler can warn when a new Problem value has no case here;
    // without one its text would stay empty.
    switch (c.problem) {
    case P::BytesChanged: what = ui(QT_TRANSLATE_NOOP("hxl", "its bytes no longer match their SHA-256")); break;
    case P::BytesUnusable: what = ui(QT_TRANSLATE_NOOP("hxl", "its bytes do not hold the readings it was archived with")); break;
    case P::FileChanged:
        what = ui(QT_TRANSLATE_NOOP("hxl", "the imported file %1 no longer matches its SHA-256; its rows are taken as they are"))
                   .arg(c.dataFile);
        break;
    case P::FileGone:
        what = ui(QT_TRANSLATE_NOOP("hxl", "the imported file %1 cannot be read; its rows are taken as they are")).arg(c.dataFile);
        break;
    case P::NoHash: what = ui(QT_TRANSLATE_NOOP("hxl", "archived without a SHA-256; rebuilt, but its bytes are not checked")); break;
    }
    return ui(QT_TRANSLATE_NOOP("hxl", "Series %1, download %2: %3"))
        .arg(QString::number(c.seriesId), QString::number(c.downloadId), what);
}

// The last line: what was rebuilt, and whether anything differs.
QString summaryText(const archive::VerifyReport& r, std::size_t damagedDownloads) {
    using platform::ui;
    // The count of rows taken as they are is mentioned only when it is not zero.
    const QString rebuilt =
        r.rowsTakenAsIs
            ? ui(QT_TRANSLATE_NOOP("hxl", "%1 series, %2 downloads, %3 rows rebuilt from their bytes (%4 taken as they are)"))
                  .arg(QString::number(r.series), QString::number(r.downloads), QString::number(r.rowsChecked),
                       QString::number(r.rowsTakenAsIs))
            : ui(QT_TRANSLATE_NOOP("hxl", "%1 series, %2 downloads, %3 rows rebuilt from their bytes"))
                  .arg(QString::number(r.series), QString::number(r.downloads), QString::number(r.rowsChecked));
    if (!r.damaged()) return ui(QT_TRANSLATE_NOOP("hxl", "%1: the archive matches its downloads.")).arg(rebuilt);
    // Rows and downloads choose singular or plural separately, and zero takes the plural: no rows
    // and one download give "0 rows differ, 1 download is damaged".
    const std::size_t rows = r.differences.size();
    return ui(QT_TRANSLATE_NOOP("hxl", "%1: %2, %3."))
        .arg(rebuilt,
             ui(rows == 1 ? QT_TRANSLATE_NOOP("hxl", "%1 row differs") : QT_TRANSLATE_NOOP("hxl", "%1 rows differ")).arg(rows),
             ui(damagedDownloads == 1 ? QT_TRANSLATE_NOOP("hxl", "%1 download is damaged")
                                      : QT_TRANSLATE_NOOP("hxl", "%1 downloads are damaged"))
                 .arg(damagedDownloads));
}

int RunVerify(const ArchiveOptions& options, std::int64_t series) {
    const std::optional<archive::Location> location = archiveLocationOf(options);
    if (!location) return kExitRefused;
    // Stays in place until the function returns, so Ctrl+C is handled during the whole check as
    // well as while opening.
    const ArchiveCtrlC ctrlC;
    archive::ArchiveStore store(*location);
    if (!openArchiveStore(store, archive::ArchiveStore::Access::Read)) return archiveFailureStatus(store);
    QString error;
    // Zero stands for "no --series given" and becomes nullopt, which checks every series.
    const std::optional<archive::VerifyReport> r =
        archive::verifyArchive(store, series > 0 ? std::optional<std::int64_t>(series) : std::nullopt, &error);
    if (!r) {
        platform::showMessage(error);
        return kExitFailure;
    }
    // Every check in the report gets a line, including those that do not count as damage.
    for (const archive::DownloadCheck& c : r->downloadChecks) std::printf("%s\n", downloadText(c).toUtf8().constData());
    for (const archive::RowDifference& d : r->differences) std::printf("%s\n", rowText(d).toUtf8().constData());
    // Counts only the checks whose damage() is true, so the summary can name fewer downloads than
    // there are lines above it.
    const std::size_t damagedDownloads = std::size_t(std::count_if(
        r->downloadChecks.begin(), r->downloadChecks.end(), [](const archive::DownloadCheck& c) { return c.damage(); }));
    const QString summary = summaryText(*r, damagedDownloads);
    std::printf("%s\n", summary.toUtf8().constData());
    std::fflush(stdout);
    return r->damaged() ? kExitArchiveDamaged : kExitOk;
}

}  // namespace

void addArchiveVerifyCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options) {
    // The default 0 cannot be typed by the user, because --series accepts positive numbers only;
    // RunVerify relies on that to tell the two cases apart.
    auto series = std::make_shared<std::int64_t>(0);
    CLI::App* sub = archive.add_subcommand(
        "verify", helpText(QT_TRANSLATE_NOOP("hxl", "Rebuild every series from its downloads' bytes and report each row and download that differs")));
    addCommonOptions(*sub, ctx.options);
    addArchiveLocationOption(*sub, *options);
    sub->add_option("--series", *series, helpText(QT_TRANSLATE_NOOP("hxl", "Only the series with this id (see archive list)")))
        ->check(CLI::PositiveNumber);
    sub->callback([&ctx, options, series] { ctx.exitCode = RunVerify(*options, *series); });
}

}  // namespace cli
