// SPDX-License-Identifier: GPL-3.0-or-later
// A window program's own command line, read before QApplication exists: --help and
// --version answer without a display (package checks, scripts, a terminal over ssh),
// and a wrong option is an error instead of being handed to the window system. Qt's own
// options (-platform, -style, ...) are let through for QApplication to take.
#pragma once

#include <QCommandLineParser>
#include <QString>

#include <optional>

namespace platform {

class ProgramOptions {
public:
    // program: the name in "<program> <version>", and in "Usage:" and the errors when argv
    // does not say the name the program was started as; description: the help's first line.
    ProgramOptions(const QString& program, const QString& description);

    // The program's own options, added before parse().
    QCommandLineParser& parser() { return parser_; }
    // Parses argv. A status to end with when the run ends here: 0 after the help or the
    // version (on stdout), 2 after a wrong command line (the error on stderr); nothing
    // when the program goes on.
    std::optional<int> parse(int argc, char** argv);

    // The help, its usage line naming invoked (empty: program).
    QString helpText(const QString& invoked = {}) const;

private:
    QCommandLineParser parser_;
    QString program_;
};

// The name the program was started as (argv[0] without its folder: the installed
// "hxl30-chartdesk" or the build tree's "ChartDesk"), fallback when argv has none.
QString startedAs(int argc, char** argv, const char* fallback);

}  // namespace platform
