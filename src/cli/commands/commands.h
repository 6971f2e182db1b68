// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands. Each adds itself to the tool's parser; its callback runs the command
// on the context's session and leaves the exit status in the context.
#pragma once

#include "cli/completion_hints.h"
#include "cli/exit_codes.h"
#include "cli/tool_session.h"

#include <CLI/CLI.hpp>

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <string>

namespace cli {

struct Context {
    CommonOptions& options;
    TerminalMessages& messages;
    Session& session;
    CompletionHints& completion;  // what the bash completion offers for option values
    int exitCode = kExitOk;
};

// A file name from the command line, decoded as the file system's names are.
inline QString PathOf(const std::string& arg) { return QFile::decodeName(QByteArray::fromStdString(arg)); }
// The check of every file-name argument: Qt names files in UTF-8, so a name that is not
// (a Latin-1 name from an old archive) could not be opened; it is refused by name
// (its bytes beyond ASCII shown as \xNN) instead of failing as a missing file.
std::string FileNameProblem(const std::string& arg);

// A help text of the tool (marked with QT_TRANSLATE_NOOP("hxl", ...)) in the user's language.
std::string helpText(const char* text);
inline const CLI::Validator kFileName(FileNameProblem, "", "");

// --port, --yes and --quiet, on the tool and on each subcommand, so that they may stand
// before or after the subcommand's name and show in its --help.
void addCommonOptions(CLI::App& app, CommonOptions& options);
// --yes and --quiet alone, for a subcommand whose --port means more (collect takes several).
void addCommonFlags(CLI::App& app, CommonOptions& options);

void addDetectCommand(CLI::App& app, Context& ctx);
void addInfoCommand(CLI::App& app, Context& ctx);
void addStartCommand(CLI::App& app, Context& ctx);
void addStopCommand(CLI::App& app, Context& ctx);
void addCalibrateCommand(CLI::App& app, Context& ctx);
void addDownloadCommand(CLI::App& app, Context& ctx);
void addExportCommand(CLI::App& app, Context& ctx);
void addDoctorCommand(CLI::App& app, Context& ctx);
void addArchiveCommand(CLI::App& app, Context& ctx);
void addCollectCommand(CLI::App& app, Context& ctx);
void addStatsCommand(CLI::App& app, Context& ctx);
void addReportCommand(CLI::App& app, Context& ctx);

// Whether the command line asks for report, which draws and so needs a QGuiApplication
// (on the offscreen platform); every other command runs on a QCoreApplication.
bool commandDraws(int argc, char** argv);

}  // namespace cli
