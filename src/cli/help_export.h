// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's help in other forms, made from the parser itself so that they never drift
// from --help: the manual page, the bash completion script and the reference section of
// docs/hxl30-cli.md.
#pragma once

#include "cli/completion_hints.h"

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

std::string ManPage(const CLI::App& app, const std::string& version);
std::string BashCompletion(const CLI::App& app, const CompletionHints& hints);
std::string MarkdownReference(const CLI::App& app);

// Hidden options that print one of them and end the run: --print-man, --print-completion,
// --print-reference. The build uses them; they do not show in --help.
void addHelpExports(CLI::App& app, const std::string& version, const CompletionHints& hints);

}  // namespace cli
