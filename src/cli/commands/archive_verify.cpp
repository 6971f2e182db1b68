// SPDX-License-Identifier: GPL-3.0-or-later
// archive verify: every series (or one) rebuilt from its downloads' bytes; each reading or
// event that differs and each download whose bytes no longer match their hash, one line
// each, and status 9 when anything does.
#include "cli/commands/archive_command.h"

#include "engine/archive/archive_verify.h"
#include "engine/platform/messages.h"
#include "viewers/core/event_kinds.h"
#include "viewers/core/csv_writer.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>

namespace cli {
namespace {

QString iso(std::int64_t t) { return viewer::isoTime(QDateTime::fromSecsSinceEpoch(t)); }

QString rowText(const archive::RowDifference& d) {
    const QString where = QStringLiteral("Series %1, %2 at %3: ")
                              .arg(d.seriesId)
                              .arg(d.event ? QStringLiteral("event") : QStringLiteral("reading"), iso(d.time));
    const auto value = [&](int v) {
        return d.event ? eventlens::kindName(std::uint8_t(v)) : QStringLiteral("raw %1").arg(v);
    };
    if (!d.archived) return where + QStringLiteral("%1 in its downloads, not in the archive").arg(value(*d.rebuilt));
    if (!d.rebuilt) return where + QStringLiteral("%1 in the archive, in none of its downloads").arg(value(*d.archived));
    return where + QStringLiteral("the archive holds %1, its downloads give %2").arg(value(*d.archived), value(*d.rebuilt));
}

QString downloadText(const archive::DownloadCheck& c) {
    using P = archive::DownloadCheck::Problem;
    const QString where = QStringLiteral("Series %1, download %2: ").arg(c.seriesId).arg(c.downloadId);
    switch (c.problem) {
    case P::BytesChanged: return where + QStringLiteral("its bytes no longer match their SHA-256");
    case P::BytesUnusable: return where + QStringLiteral("its bytes do not hold the readings it was archived with");
    case P::FileChanged:
        return where + QStringLiteral("the imported file %1 no longer matches its SHA-256; its rows are taken as they are")
                           .arg(c.dataFile);
    case P::FileGone:
        return where + QStringLiteral("the imported file %1 cannot be read; its rows are taken as they are").arg(c.dataFile);
    case P::NoHash: return where + QStringLiteral("archived without a SHA-256; rebuilt, but its bytes are not checked");
    }
    return where;
}

int RunVerify(const ArchiveOptions& options, std::int64_t series) {
    const std::optional<archive::Location> location = archiveLocationOf(options);
    if (!location) return kExitRefused;
    const ArchiveCtrlC ctrlC;
    archive::ArchiveStore store(*location);
    if (!openArchiveStore(store, archive::ArchiveStore::Access::Read)) return archiveFailureStatus(store);
    QString error;
    const std::optional<archive::VerifyReport> r =
        archive::verifyArchive(store, series > 0 ? std::optional<std::int64_t>(series) : std::nullopt, &error);
    if (!r) {
        platform::showMessage(error);
        return kExitFailure;
    }
    for (const archive::DownloadCheck& c : r->downloadChecks) std::printf("%s\n", downloadText(c).toUtf8().constData());
    for (const archive::RowDifference& d : r->differences) std::printf("%s\n", rowText(d).toUtf8().constData());
    const std::size_t damagedDownloads = std::size_t(std::count_if(
        r->downloadChecks.begin(), r->downloadChecks.end(), [](const archive::DownloadCheck& c) { return c.damage(); }));
    QString summary = QStringLiteral("%1 series, %2 downloads, %3 rows rebuilt from their bytes")
                          .arg(r->series)
                          .arg(r->downloads)
                          .arg(r->rowsChecked);
    if (r->rowsTakenAsIs) summary += QStringLiteral(" (%1 taken as they are)").arg(r->rowsTakenAsIs);
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    summary += r->damaged() ? QStringLiteral(": %1, %2.")
                                  .arg(count(r->differences.size(), "row differs", "rows differ"),
                                       count(damagedDownloads, "download is damaged", "downloads are damaged"))
                            : QStringLiteral(": the archive matches its downloads.");
    std::printf("%s\n", summary.toUtf8().constData());
    std::fflush(stdout);
    return r->damaged() ? kExitArchiveDamaged : kExitOk;
}

}  // namespace

void addArchiveVerifyCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options) {
    auto series = std::make_shared<std::int64_t>(0);
    CLI::App* sub = archive.add_subcommand(
        "verify", helpText(QT_TRANSLATE_NOOP("hxl", "Rebuild every series from its downloads' bytes and report each row and download that differs")));
    addCommonOptions(*sub, ctx.options);
    addArchiveLocationOption(*sub, *options);
    sub->add_option("--series", *series, "Only the series with this id (see archive list)")
        ->check(CLI::PositiveNumber);
    sub->callback([&ctx, options, series] { ctx.exitCode = RunVerify(*options, *series); });
}

}  // namespace cli
