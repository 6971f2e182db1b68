// SPDX-License-Identifier: GPL-3.0-or-later
// stop: Stop Recording.
#include "cli/commands/commands.h"
#include "cli/commands/link_status.h"

#include "engine/recording/logger_control.h"

namespace cli {

void addStopCommand(CLI::App& app, Context& ctx) {
    CLI::App* sub = app.add_subcommand("stop", helpText(QT_TRANSLATE_NOOP("hxl", "Stop the logger's recording")));
    addCommonOptions(*sub, ctx.options);
    sub->callback([&ctx] {
        // Unlike start, this asks no question first. The outcome goes through the same
        // ExitStatusOf, so both commands report link failures with the same exit statuses.
        ctx.exitCode = ExitStatusOf(recording::StopRecording(ctx.session.connection(), {}));
    });
}

}  // namespace cli
