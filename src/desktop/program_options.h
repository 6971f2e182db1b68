// SPDX-License-Identifier: GPL-3.0-or-later
// A window program's own command line, read before QApplication exists: --help and
// --version answer without a display (package checks, scripts, a terminal over ssh),
// and a wrong option is an error instead of being handed to the window system. Qt's own
// options (-platform, -style, ...) are let through for QApplication to take. A run that
// ends there speaks the user's language; one that goes on to the window pays nothing for it.
#pragma once

#include <QCommandLineParser>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

class ProgramOptions {
public:
    // program: the name in "<program> <version>", and in "Usage:" and the errors when argv
    // does not say the name the program was started as; description: the help's first
    // line, marked QT_TRANSLATE_NOOP("hxl", ...).
    ProgramOptions(const QString& program, const char* description);

    // Parses argv. A status to end with when the run ends here: 0 after the help or the
    // version (on stdout), 2 after a wrong command line (the error on stderr); nothing
    // when the program goes on.
    std::optional<int> parse(int argc, char** argv);

private:
    // A parser with the options, described in the language loaded.
    std::unique_ptr<QCommandLineParser> makeParser() const;

    std::unique_ptr<QCommandLineParser> parser_;
    QString program_;
    const char* description_;
};

// The name the program was started as (argv[0] without its folder: the installed
// "hxl30-chartdesk" or the build tree's "ChartDesk"), fallback when argv has none.
QString startedAs(int argc, char** argv, const char* fallback);

// For a run that ends before the window (its help, its version, a wrong command line): an
// application object of its own, which needs no display, with the user's language
// installed for the texts about to be printed, Qt's own included. Does nothing when an
// application object exists.
void loadLanguageBeforeExit(int argc, char** argv);

// The help as the parser gives it, the program named as it was started.
QString helpWithName(const QCommandLineParser& parser, const QString& invoked);

}  // namespace platform
