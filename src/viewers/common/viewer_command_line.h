// SPDX-License-Identifier: GPL-3.0-or-later
// The viewers' command line, read before the window system starts: --help and --version
// answer without a display, an unknown option is an error (status 2), and the export
// options a viewer adds run without a display too.
#pragma once

#include <QCommandLineParser>
#include <QString>

#include <optional>

namespace viewer {

// Exit status of a command line that cannot be used.
inline constexpr int kUsageStatus = 2;

// Parses argv with the options already in parser, plus --help, --version, the file
// arguments and the window system's own options (-platform, -display, -style, ...), which
// are left for the application object. nullopt: go on; otherwise help, the version or the
// error has been printed and the program ends with the status given. program names the
// version line; the help and the errors name the program as it was started.
std::optional<int> parseViewerCommandLine(QCommandLineParser& parser, int argc, char** argv, const char* program,
                                          const QString& description, const QString& filesHelp);

// Reports a command line that cannot be used on stderr and gives kUsageStatus.
int usageError(const char* program, const QString& message);

}  // namespace viewer
