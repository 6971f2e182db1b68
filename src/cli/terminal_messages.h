// The program's messages on a terminal: every text goes to stderr as the desktop
// program words it; a question is answered by --yes, by the user on a terminal, or No.
#pragma once

#include "engine/platform/messages.h"

#include <QStringList>

#include <cstdio>
#include <mutex>

namespace cli {

class TerminalMessages : public platform::MessageService {
public:
    // in: where answers are read when it is a terminal; err: where texts go.
    explicit TerminalMessages(std::FILE* in = stdin, std::FILE* err = stderr);

    // --yes: every question is answered Yes without asking. The flag is read when a
    // question comes, so the command line may set it after this service is installed.
    void followAssumeYes(const bool* yes) { assumeYes_ = yes; }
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

    std::FILE* in_;
    std::FILE* err_;
    const bool* assumeYes_ = nullptr;
    bool interactive_;
    mutable std::mutex m_;
    QStringList texts_;
};

}  // namespace cli
