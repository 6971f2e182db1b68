// SPDX-License-Identifier: GPL-3.0-or-later
// What every subcommand runs on: the two communication libraries and the connection the
// desktop program's view would hold, loaded from the same settings store, with the
// command line's --port in place of the stored link for this run.
#pragma once

#include "cli/terminal_messages.h"
#include "engine/device/connection.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <memory>
#include <optional>
#include <string>

namespace cli {

// "USB" or "COM<n>" (n 1-256), any case; nullopt for anything else.
std::optional<device::Connection::LinkOverride> ParsePortOption(const std::string& text);
// The link's name as --port takes it: "USB" or "COM<n>".
std::string LinkName(int kind, int portIndex);

struct CommonOptions {
    std::string port;  // empty: the stored connection
    bool yes = false;
    bool quiet = false;
};

class Session {
public:
    Session(const CommonOptions& options, TerminalMessages& messages);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const CommonOptions& options() const { return options_; }
    TerminalMessages& messages() { return messages_; }
    // The connection, loaded on first use (the store's warning, if any, shown then).
    device::Connection& connection();
    bool portOverridden() const { return !options_.port.empty(); }

private:
    const CommonOptions& options_;
    TerminalMessages& messages_;
    std::unique_ptr<ZKRCom> com_;
    std::unique_ptr<ZKRUSB> usb_;
    std::unique_ptr<device::Connection> connection_;
};

}  // namespace cli
