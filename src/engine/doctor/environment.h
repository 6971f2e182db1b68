// SPDX-License-Identifier: GPL-3.0-or-later
// What the connection checks look at: the file-system root to read /sys, /dev, /proc and
// /etc under, who the user is, the port map and the configured connection. Tests point
// the root at a fake tree and set the user by hand.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace doctor {

// The stored connection settings as they are, invalid values included: the report says
// when the program falls back from them.
struct ConfiguredConnection {
    int kind = 1;        // ComKind: 0 RS-232C, 1 USB
    int portNumber = 1;  // ComportNumber: COM n, 1-256
};

struct Environment {
    std::string root = "/";
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;  // supplementary groups of the process
    std::string userName;
    // This process, so that a port it holds itself is not blamed on another program; 0
    // when the tree is not this machine's.
    pid_t selfPid = 0;
    std::string portMapDir;  // a real path, not under root
    ConfiguredConnection connection;
    // The logger answered on the configured connection just before the checks (see
    // logger_answer.h); false when it did not, or nobody asked.
    bool loggerAnswers = false;

    // This process on this machine: its ids and groups, the port map of the environment
    // and the connection from the settings store.
    static Environment current();
};

}  // namespace doctor
