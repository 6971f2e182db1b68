// SPDX-License-Identifier: GPL-3.0-or-later
// export: a saved data file as the viewers' CSV (or the same table as a workbook), with
// the same code: a voltage/pulse file as the graph viewer exports its whole curve, an
// event file as the event viewer exports its list. The plain format (decimal point, ","),
// or with --locale-separators the system's, as the viewers' menu offers.
#include "cli/commands/commands.h"
#include "cli/standard_output.h"

#include "engine/platform/messages.h"
#include "viewers/core/file_csv.h"
#include "viewers/core/local_time.h"
#include "viewers/core/table_file.h"
#include "engine/platform/translations.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace cli {
namespace {

struct ExportOptions {
    std::string input;
    std::string output;  // empty: the input's name with .csv (.xlsx)
    bool csv = false;
    bool xlsx = false;
    bool localeSeparators = false;
};

int RunExport(const ExportOptions& opts) {
    const QString input = PathOf(opts.input);
    const QFileInfo info(input);
    if (!info.isFile() || !info.isReadable()) {
        platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "The file %1 could not be read.")).arg(input));
        return kExitFailure;
    }
    // "-o -": the CSV on stdout, for a pipe; it is made in a scratch file first, so a
    // reader never gets half a table from a file that turns out to be damaged.
    const bool toStdout = opts.output == "-";
    QTemporaryDir scratch;
    if (toStdout && !scratch.isValid()) {
        platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "No temporary folder for the CSV: %1")).arg(scratch.errorString()));
        return kExitFailure;
    }
    if (opts.csv == opts.xlsx) {
        platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "Give one of --csv and --xlsx.")));
        return kExitUsage;
    }
    const QString suffix = opts.xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    const QString output = toStdout             ? scratch.filePath(QStringLiteral("export") + suffix)
                           : opts.output.empty() ? info.path() + u'/' + info.completeBaseName() + suffix
                                                 : PathOf(opts.output);
    if (!toStdout && viewer::isXlsxPath(output) != opts.xlsx) {
        platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "%1 does not end in %2, the format asked for.")).arg(output, suffix));
        return kExitUsage;
    }
    const viewer::FileCsvResult r =
        viewer::exportFileCsv(input, output, viewer::storedDateOrder(), viewer::csvFormat(opts.localeSeparators));
    switch (r.status) {
    case viewer::FileCsvResult::Written: {
        QString message;
        if (toStdout ? !CopyFileToOut(output, &message) : !PrintLine(QFile::encodeName(output))) {
            if (!toStdout)
                message = platform::ui(QT_TRANSLATE_NOOP("hxl", "The CSV %1 is written, but standard output failed: %2")).arg(output, OutFailure());
            platform::showMessage(message);
            OutFailureReported();
            return kExitFailure;
        }
        return kExitOk;
    }
    case viewer::FileCsvResult::Unreadable:
        platform::showMessage(r.error);
        return kExitRefused;
    case viewer::FileCsvResult::NotWritten:
        platform::showMessage(r.error);
        return kExitFailure;
    }
    return kExitFailure;
}

}  // namespace

void addExportCommand(CLI::App& app, Context& ctx) {
    auto opts = std::make_shared<ExportOptions>();
    CLI::App* sub =
        app.add_subcommand("export", helpText(QT_TRANSLATE_NOOP("hxl", "Write a saved .ovs or .ugd file as the viewers' CSV, or as a workbook (XLSX)")));
    addCommonOptions(*sub, ctx.options);
    CLI::Option* file = sub->add_option("FILE", opts->input, helpText(QT_TRANSLATE_NOOP("hxl", "The voltage/pulse (.ovs) or event (.ugd) file")));
    ctx.completion.offerFiles(file, {"ovs", "ugd"});
    file->required()
        ->check(kFileName)
        ->check([](const std::string& text) {
            return viewer::dataFileTypeOf(PathOf(text)) != viewer::DataFileType::Unknown
                       ? std::string()
                       : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected a file name ending in .ovs or .ugd, not '%1'"))
                             .arg(QString::fromStdString(text))
                             .toStdString();
        });
    CLI::Option* csv = sub->add_flag(
        "--csv", opts->csv, helpText(QT_TRANSLATE_NOOP("hxl", "Write CSV: UTF-8, decimal point, \",\" between fields unless --locale-separators")));
    sub->add_flag("--xlsx", opts->xlsx,
                  helpText(QT_TRANSLATE_NOOP("hxl", "Write a workbook instead: numbers stored as numbers, local times as dates, the heading row frozen")))
        ->excludes(csv);
    CLI::Option* output = sub->add_option(
        "-o,--output", opts->output,
        helpText(QT_TRANSLATE_NOOP("hxl", "The file (.csv, or .xlsx with --xlsx), - for standard output; default: FILE with .csv (.xlsx) in place of its "
        "extension")));
    output->check(kFileName);
    ctx.completion.offerFiles(output, {"csv", "xlsx"});
    sub->add_flag("--locale-separators", opts->localeSeparators,
                  helpText(QT_TRANSLATE_NOOP("hxl", "The system's decimal separator, and \";\" between fields when it is \",\"")));
    sub->callback([&ctx, opts] { ctx.exitCode = RunExport(*opts); });
}

}  // namespace cli
