// SPDX-License-Identifier: GPL-3.0-or-later
// The program's messages on a terminal: every text goes to stderr as the desktop
// program words it; a question is answered by --yes, by the user on a terminal, or No.
// A warning (the program's error messages) starts with the tool's name, as tools' errors
// do; with --quiet only those are shown.
#pragma once

#include "engine/platform/messages.h"

#include <QStringList>

#include <cstdio>
#include <mutex>
#include <string>
#include <QtGlobal>

namespace cli {

// What every error line of the tool starts with.
inline constexpr char kErrorPrefix[] = "hxl30-cli: ";

// The line under "HXL-30M is not connected.".
inline constexpr char kDoctorHint[] = QT_TRANSLATE_NOOP("hxl", "hxl30-cli: run \"hxl30-cli doctor\" to see why the logger cannot be reached.");

// One error of the tool's own (a usage error, an unknown command) on err: the prefix,
// the text and a line end.
void PrintError(const std::string& text, std::FILE* err = stderr);

class TerminalMessages : public platform::MessageService {
public:
    // in: where answers are read when it is a terminal; err: where texts go.
    explicit TerminalMessages(std::FILE* in = stdin, std::FILE* err = stderr);

    // --yes: every question is answered Yes without asking. The flag is read when a
    // question comes, so the command line may set it after this service is installed.
    void followAssumeYes(const bool* yes) { assumeYes_ = yes; }
    // --quiet: information is kept for texts() but not written, and a question that
    // --yes answers is not written either. Read when a text comes, as --yes is.
    void followQuiet(const bool* quiet) { quiet_ = quiet; }
    // Whether a question may wait for a typed answer (stdin is a terminal).
    void setInteractive(bool interactive) { interactive_ = interactive; }

    void show(const QString& text, platform::MsgIcon icon) override;
    bool ask(const QString& text) override;

    // Every text shown or asked so far, for the exit status and for tests.
    QStringList texts() const;
    // Whether a message shown or asked began with text (as a whole line).
    bool said(const char* text) const;

private:
    void write(const QString& text);
    bool quiet() const { return quiet_ && *quiet_; }

    std::FILE* in_;
    std::FILE* err_;
    const bool* assumeYes_ = nullptr;
    const bool* quiet_ = nullptr;
    bool interactive_;
    mutable std::mutex m_;
    QStringList texts_;
};

}  // namespace cli
