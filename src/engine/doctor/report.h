// SPDX-License-Identifier: GPL-3.0-or-later
// The connection report: why the program may not reach the logger on this machine, in
// plain sentences, each with what to do about it.
//
//   const doctor::Report report = doctor::runChecks(doctor::Environment::current());
//   std::fputs(qPrintable(doctor::formatReport(report)), stdout);
//   return report.problemCount() == 0 ? 0 : 1;
#pragma once

#include "engine/doctor/environment.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace doctor {

// The logger's udev rule as the package installs it: access for the user at the seat, the
// /dev/hxl30 link, and ModemManager told to leave the logger alone.
inline constexpr char kUdevRulePath[] = "/lib/udev/rules.d/60-hxl30.rules";

enum class Severity { Ok, Info, Problem };

// What a finding is about, in report order.
enum class Topic {
    Logger,      // whether the logger answered on the configured connection
    Connection,  // the configured connection and what it resolves to
    Candidate,   // a port the logger could be on
    Device,      // whether the chosen device exists
    Access,      // whether this user may open it
    Holder,      // whether another process has it open
    Grabber,     // ModemManager, brltty
};

// A sentence as its English template (marked for translation in context "hxl") and the
// values of its %1, %2 ...: the findings keep the English, the report is translated where
// it is shown.
struct Phrase {
    const char* source = nullptr;
    QStringList args;

    QString english() const;
    QString translated() const;
};

struct Finding {
    Topic topic;
    Severity severity;
    QString text;  // one sentence
    QString fix;   // what to do; empty when there is nothing to do
    // text and fix as the templates they were made of, joined without a separator; empty
    // for a finding made from text alone, which is shown as it is
    std::vector<Phrase> textPhrases{};
    std::vector<Phrase> fixPhrases{};
};

struct Report {
    std::vector<Finding> findings;
    // The device the configured connection resolves to ("/dev/ttyACM0"), empty when it
    // resolves to none (no USB logger attached).
    std::string device;

    int problemCount() const;
};

// Runs every check against env and returns the findings in topic order. Reads only
// (under env.root: /sys/class/tty, /dev, /proc, /etc/group, /etc/passwd, the udev rule;
// the port map directory); unreadable or malformed entries are skipped.
Report runChecks(const Environment& env);

// The report as plain text for a terminal or a text box: one line per finding, its fix
// indented below it, and a closing line with the number of problems. Ends with "\n". In
// the language of the installed translations; exactly the findings' English without one.
QString formatReport(const Report& report);

}  // namespace doctor
