// SPDX-License-Identifier: GPL-3.0-or-later
// doctor: why the logger may not be reachable from this machine, as the desktop
// program's Connection Troubleshooting report says it.
#include "cli/commands/commands.h"
#include "cli/standard_output.h"

#include "engine/doctor/logger_answer.h"
#include "engine/doctor/report.h"

#include <cstdio>

namespace cli {
namespace {

// Gathers the state of the machine, adds the logger's own answers, runs the checks on it and
// prints the report. The exit status depends only on whether the report counts any problem.
int runDoctor(Context& ctx) {
    doctor::Environment env = doctor::Environment::current();
    // A named port replaces the kind and number in env. This has to come before loggerAnswers and
    // runChecks, which both work from env; portNumber counts from 1, so index 2 becomes 3.
    if (const auto link = ParsePortOption(ctx.options.port)) {
        env.connection.kind = link->kind;
        env.connection.portNumber = link->portIndex + 1;
    }
    env.loggerAnswers = doctor::loggerAnswers(ctx.session.connection(), env.connection);
    const doctor::Report report = doctor::runChecks(env);
    const QByteArray text = doctor::formatReport(report).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    FlushOut();
    return report.problemCount() == 0 ? kExitOk : kExitFailure;
}

}  // namespace

void addDoctorCommand(CLI::App& app, Context& ctx) {
    CLI::App* sub = app.add_subcommand(
        "doctor", helpText(QT_TRANSLATE_NOOP("hxl", "Check why the logger may not be reachable: the connection, its device, access, other programs")));
    addCommonOptions(*sub, ctx.options);
    sub->footer(helpText(QT_TRANSLATE_NOOP("hxl", "Exit status 0 when no problem was found, 1 when the report lists one or more.")));
    // Holds ctx by reference, so the context must live until the parser has run the callback.
    sub->callback([&ctx] { ctx.exitCode = runDoctor(ctx); });
}

}  // namespace cli
