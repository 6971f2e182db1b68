#include "cli/cli_app.h"

#include "cli/commands/commands.h"
#include "cli/help_export.h"
#include "engine/platform/settings.h"

#include "hxl_version.h"

#include <cstdio>

namespace cli {

void addCommonOptions(CLI::App& app, CommonOptions& options) {
    app.add_option("--port", options.port, "Use this connection for this run instead of the stored one: USB or COM1..COM256")
        ->check([](const std::string& text) {
            return ParsePortOption(text) ? std::string() : "expected USB or COM1..COM256, not '" + text + "'";
        });
    app.add_flag("-y,--yes", options.yes, "Answer every question with Yes (the start's data-erase warning, ...)");
    app.add_flag("-q,--quiet", options.quiet, "No progress display");
}

int RunCommandLine(int argc, char** argv) {
    CLI::App app("Configure an HXL-30M / HXL-30 logger and read it out, as the desktop program does.",
                 "hxl30-cli");
    app.set_version_flag("--version", std::string("hxl30-cli ") + HXL_VERSION);
    addHelpExports(app, HXL_VERSION);
    app.require_subcommand(1);
    TerminalMessages messages;
    CommonOptions options;  // filled by the parse, read by the session when a command runs
    Session session(options, messages);
    Context ctx{options, messages, session};
    messages.followAssumeYes(&options.yes);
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

    platform::setMessageService(&messages);
    int status = kExitOk;
    try {
        app.parse(argc, argv);
        status = ctx.exitCode;
    } catch (const CLI::ParseError& e) {
        status = app.exit(e);
        // --help and --version end with success; every other parse error is a usage error.
        if (status != 0) status = kExitUsage;
    }
    platform::setMessageService(nullptr);
    return status;
}

}  // namespace cli
