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
    // program: the name in "Usage:" and in "<program> <version>"; description: the help's
    // first line.
    ProgramOptions(const QString& program, const QString& description);

    // The program's own options, added before parse().
    QCommandLineParser& parser() { return parser_; }
    // Positional arguments the program takes (none unless allowed), for the help.
    void allowPositional(const QString& name, const QString& description, const QString& syntax = {});

    // Parses argv. A status to end with when the run ends here: 0 after the help or the
    // version (on stdout), 2 after a wrong command line (the error on stderr); nothing
    // when the program goes on.
    std::optional<int> parse(int argc, char** argv);

    QString helpText() const;

private:
    QCommandLineParser parser_;
    QString program_;
    bool positional_ = false;
};

}  // namespace platform
