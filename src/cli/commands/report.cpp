// SPDX-License-Identifier: GPL-3.0-or-later
// report: a recording's report as a PDF for the records, drawn on the offscreen platform
// (the tool's start makes a GUI application for this command only).
#include "cli/commands/report_inputs.h"

#include "engine/platform/messages.h"
#include "viewers/core/local_time.h"
#include "viewers/report/report_pdf.h"
#include "engine/platform/translations.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

#include <cstring>

namespace cli {

// Finds the command word before the real parsing, since the kind of application object must be
// settled first. For "--port X report" it skips X and returns true; for "info report" it stops at
// "info" and returns false. Another option that takes a separate value and may stand before the
// command has to be added to this test, or its value would be taken for the command.
bool commandDraws(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--port") || !std::strcmp(a, "--archive")) {
            ++i;  // its value
            continue;
        }
        // Any other option counts as one word, which also covers the joined form "--port=X".
        if (a[0] == '-') continue;
        return !std::strcmp(a, "report");  // the first word names the command
    }
    // No command word at all, as with options alone, needs no drawing.
    return false;
}

// Both shared pointers are copied into the callback, so the places the parser writes to still
// exist when the command runs.
void addReportCommand(CLI::App& app, Context& ctx) {
    auto in = std::make_shared<ReportInputs>();
    auto output = std::make_shared<std::string>();
    CLI::App* sub = app.add_subcommand(
        "report", helpText(QT_TRANSLATE_NOOP("hxl", "A recording's report as a PDF: settings, chart, statistics, excursions and the sources' SHA-256")));
    addCommonOptions(*sub, ctx.options);
    addReportInputOptions(*sub, *in, ctx);
    CLI::Option* out = sub->add_option("-o,--output", *output, helpText(QT_TRANSLATE_NOOP("hxl", "The PDF to write (A4, or Letter in a US or Canadian locale)")));
    ctx.completion.offerFiles(out, {"pdf"});
    // An empty string tells CLI11 that the value is accepted. Lower-casing the suffix lets "A.PDF"
    // through as well.
    out->type_name("FILE.pdf")->required()->check([](const std::string& text) {
        return QFileInfo(QString::fromStdString(text)).suffix().toLower() == QLatin1String("pdf")
                   ? std::string()
                   : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected a file name ending in .pdf, not '%1'"))
                         .arg(QString::fromStdString(text))
                         .toStdString();
    });
    sub->callback([&ctx, in, output] {
        // The cast gives null for a plain QCoreApplication too, so the command stops here before
        // it reads any input.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "The report cannot be drawn: the tool started without its drawing part.")));
            ctx.exitCode = kExitFailure;
            return;
        }
        // gatherReport sets the status whenever it returns no report; the initial value is not
        // used in that case.
        int status = kExitOk;
        std::optional<viewer::Report> report = gatherReport(*in, &status);
        if (!report) {
            ctx.exitCode = status;
            return;
        }
        report::PdfOptions options;
        options.pageSize = report::pageSizeFor(QLocale::system());
        options.dateOrder = viewer::storedDateOrder();
        options.madeBy = QStringLiteral("hxl30-cli");
        const QString path = QString::fromStdString(*output);
        const QString error = report::writeReportPdf(*report, path, options);
        // An empty text from writeReportPdf means the file was written.
        if (!error.isEmpty()) {
            platform::showMessage(error);
            ctx.exitCode = kExitFailure;
            return;
        }
        // The path is printed only after success, so a script can take this line as the finished
        // file.
        std::printf("%s\n", QFile::encodeName(path).constData());
        std::fflush(stdout);
        ctx.exitCode = kExitOk;
    });
}

}  // namespace cli
