/*
 * Builds the command line with CLI11, runs the chosen command and turns the outcome into an exit
 * status. RunCommandLine creates the options, messages and session that the commands share through
 * Context, registers every command, then parses; the commands run inside that parse and leave
 * their status in the context. Parse errors go through one failure message, which names an unknown
 * command where it finds one. The message service points at a local object, so it is installed
 * before the parse and removed before returning.
 */
#include "cli/cli_app.h"

#include "cli/commands/commands.h"
#include "cli/completion_hints.h"
#include "cli/help_export.h"
#include "cli/help_format.h"
#include "cli/interrupt_watch.h"
#include "cli/parse_error_text.h"
#include "cli/standard_output.h"
#include "engine/platform/settings.h"
#include "engine/platform/translations.h"

#include "hxl_version.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace cli {
namespace {

constexpr char kMoreHelp[] = QT_TRANSLATE_NOOP("hxl", "Run with --help for more information.");

// A text of the tool in the user's language, for CLI11's std::string world.
std::string translated(const char* text) { return platform::ui(text).toStdString(); }

// The deepest command the parse reached.
const CLI::App* reachedCommand(const CLI::App& app) {
    // Called without a filter, get_subcommands gives the subcommands the parse has met, not those
    // defined. For "archive foo" the walk goes from the program to archive and stops there.
    const CLI::App* reached = &app;
    for (;;) {
        const std::vector<CLI::App*> used = reached->get_subcommands();
        if (used.empty()) return reached;
        reached = used.front();
    }
}

// A word where a command's name should stand that names none of them: the text that
// says so and lists the commands there are.
std::optional<std::string> unknownCommandText(const CLI::App& app) {
    const CLI::App* reached = reachedCommand(app);
    // With a filter the same call looks through the defined subcommands; nameless ones, which is
    // how CLI11 keeps option groups, are left out of the list.
    const std::vector<const CLI::App*> names =
        reached->get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); });
    // A command without subcommands cannot have a mistyped one, so its leftover words keep CLI11's
    // own error.
    if (names.empty()) return std::nullopt;
    for (const std::string& word : reached->remaining()) {
        if (word.empty() || word.front() == '-') continue;
        std::string list;
        for (const CLI::App* sub : names) list += (list.empty() ? "" : ", ") + sub->get_name();
        // Each arg call fills its places in a single pass, so a word containing "%2" is shown as
        // typed; chained calls would replace it.
        const QString text = reached == &app
                                 ? QCoreApplication::translate("hxl", "'%1' is not a command; the commands are: %2")
                                       .arg(QString::fromStdString(word), QString::fromStdString(list))
                                 : QCoreApplication::translate("hxl", "'%1' is not a command of %2; the commands are: %3")
                                       .arg(QString::fromStdString(word), QString::fromStdString(reached->get_name()),
                                            QString::fromStdString(list));
        return text.toStdString();
    }
    return std::nullopt;
}

}  // namespace

std::string helpText(const char* text) { return translated(text); }

std::string FileNameProblem(const std::string& arg) {
    // An empty result means the name is usable. The name must survive decoding and encoding byte
    // for byte, or a different file would be opened; "-" is exempt.
    if (arg == "-" || QFile::encodeName(PathOf(arg)).toStdString() == arg) return {};
    std::string shown;
    // The unsigned type keeps bytes from 0x80 up positive, for the comparison and for the two hex
    // digits: byte 0xE9 is shown as \xE9, an ASCII letter as itself.
    for (const unsigned char c : arg) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        shown += c < 0x80 ? std::string(1, char(c)) : std::string(hex);
    }
    return QCoreApplication::translate("hxl", "the file name '%1' is not UTF-8; rename the file to use it")
        .arg(QString::fromStdString(shown))
        .toStdString();
}

void addCommonOptions(CLI::App& app, CommonOptions& options) {
    app.add_option("--port", options.port, helpText(QT_TRANSLATE_NOOP("hxl", "Use this connection for this run instead of the stored one: USB or COM1..COM256")))
        ->check([](const std::string& text) {
            // CLI11 takes an empty string from a check as acceptance and other text as the error
            // to report.
            return ParsePortOption(text) ? std::string()
                                         : QCoreApplication::translate("hxl", "expected USB or COM1..COM256, not '%1'")
                                               .arg(QString::fromStdString(text))
                                               .toStdString();
        });
    addCommonFlags(app, options);
}

void addCommonFlags(CLI::App& app, CommonOptions& options) {
    app.add_flag("-y,--yes", options.yes, helpText(QT_TRANSLATE_NOOP("hxl", "Answer every question with Yes (the start's data-erase warning, ...)")));
    app.add_flag("-q,--quiet", options.quiet,
                 helpText(QT_TRANSLATE_NOOP("hxl", "Only errors on standard error: no progress display, no messages of success, no question "
                 "that --yes answers")));
}

int RunCommandLine(int argc, char** argv) {
    CLI::App app(helpText(QT_TRANSLATE_NOOP("hxl", "Configure an HXL-30M / HXL-30 logger and read it out, as the desktop program does.")),
                 "hxl30-cli");
    // CLI11's own two flags, worded again to be translated (the subcommands inherit --help's).
    app.set_help_flag("-h,--help", helpText(QT_TRANSLATE_NOOP("hxl", "Print this help message and exit")));
    app.set_version_flag("--version", std::string("hxl30-cli ") + HXL_VERSION,
                         helpText(QT_TRANSLATE_NOOP("hxl", "Display program version information and exit")));
    CompletionHints completion;
    addHelpExports(app, HXL_VERSION, completion);
    // Exactly one command is required, so a call without one is a parse error.
    app.require_subcommand(1);
    // Every parse error as the tool's error line; an unknown command gets its own.
    app.failure_message([](const CLI::App* failed, const CLI::Error& e) {
        const std::optional<std::string> unknown = unknownCommandText(*failed);
        return std::string(kErrorPrefix) + (unknown ? *unknown : ParseErrorText(e)) + "\n" + translated(kMoreHelp) + "\n";
    });
    TerminalMessages messages;
    CommonOptions options;  // filled by the parse, read by the session when a command runs
    Session session(options, messages);
    Context ctx{options, messages, session, completion};
    // The messages get addresses, not values: the flags are still at their defaults here and
    // change during the parse.
    messages.followAssumeYes(&options.yes);
    messages.followQuiet(&options.quiet);
    addCommonOptions(app, options);
    addDetectCommand(app, ctx);
    addInfoCommand(app, ctx);
    addStartCommand(app, ctx);
    addStopCommand(app, ctx);
    addCalibrateCommand(app, ctx);
    addDownloadCommand(app, ctx);
    addExportCommand(app, ctx);
    addDoctorCommand(app, ctx);
    addArchiveCommand(app, ctx);
    addCollectCommand(app, ctx);
    addStatsCommand(app, ctx);
    addReportCommand(app, ctx);
    UseWrappedHelp(app, HelpWidth());

    platform::setMessageService(&messages);
    // Clears earlier interrupts before the parse, so that the test after it reflects this run
    // only.
    InterruptWatch::forgetInterrupts();
    int status = kExitOk;
    try {
        app.parse(argc, argv);
        status = ctx.exitCode;
    } catch (const CLI::ParseError& e) {
        status = app.exit(e);
        // --help and --version end with success; every other parse error is a usage error.
        if (status != 0) status = kExitUsage;
    }
    // A command that Ctrl+C stopped ends as a shell reports a program that SIGINT ended.
    if (status != kExitOk && InterruptWatch::anyInterrupted()) status = kExitInterrupted;
    status = CheckOutput(status);
    // The messages object dies with this function, so the global pointer to it is dropped first,
    // but only after CheckOutput has run.
    platform::setMessageService(nullptr);
    return status;
}

}  // namespace cli
