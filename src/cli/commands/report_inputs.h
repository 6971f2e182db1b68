// SPDX-License-Identifier: GPL-3.0-or-later
// What report and stats read: data files or an archived series, the range, the limits in
// place of the logger's, and the alarm delay; and the analysed report made of them.
#pragma once

#include "cli/commands/archive_command.h"

#include "viewers/core/report_content.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct ReportInputs {
    std::vector<std::string> files;
    std::int64_t series = 0;  // 0: none
    std::string from;
    std::string to;
    std::string limits;
    std::size_t delay = 0;
    ArchiveOptions archive;
};

// FILE..., --series, --archive, --from, --to, --limits and --delay on sub.
void addReportInputOptions(CLI::App& sub, ReportInputs& in, Context& ctx);

// "30,10", ",10" or "30,": the limits, upper above lower; nullopt when the text is not that.
std::optional<chartdesk::Limits> parseLimitsText(const std::string& text);
// An ISO 8601 date and time, local unless it names its offset; nullopt otherwise.
std::optional<double> parseTimeText(const std::string& text);

// The analysed report, or nullopt with the reason shown and *status set.
std::optional<viewer::Report> gatherReport(const ReportInputs& in, int* status);

}  // namespace cli
