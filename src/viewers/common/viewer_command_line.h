// SPDX-License-Identifier: GPL-3.0-or-later
// The viewers' command line, read before the window system starts: --help and --version
// answer without a display, an unknown option is an error (status 2), and the export
// options a viewer adds run without a display too.
#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

namespace viewer {

// Exit status of a command line that cannot be used.
inline constexpr int kUsageStatus = 2;

// The viewer's own options, their help in the language loaded (English before the
// application object exists).
using ViewerOptions = QList<QCommandLineOption> (*)();

// Parses argv into parser with the viewer's options, plus --help, --version, the file
// arguments and the window system's own options (-platform, -display, -style, ...), which
// are left for the application object. nullopt: go on; otherwise help, the version or the
// error has been printed in the user's language and the program ends with the status
// given. program names the version line; the help and the errors name the program as it
// was started. description and filesHelp: marked QT_TRANSLATE_NOOP("hxl", ...).
std::optional<int> parseViewerCommandLine(QCommandLineParser& parser, ViewerOptions options, int argc, char** argv,
                                          const char* program, const char* description, const char* filesHelp);

// Reports a command line that cannot be used on stderr, in the user's language, and gives
// kUsageStatus. message: marked QT_TRANSLATE_NOOP("hxl", ...), its %1 filled with value;
// program: as it was started.
int usageError(int argc, char** argv, const char* program, const char* message, const QString& value = {});

}  // namespace viewer
