// SPDX-License-Identifier: GPL-3.0-or-later
// The parser's errors in the user's language. CLI11 words its errors in English inside
// the exception; the ones this tool's command line can raise are taken apart and said
// with the tool's own texts, any other stays as CLI11 words it.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

// e's text as the tool shows it (without the tool's prefix); in English exactly e.what().
std::string ParseErrorText(const CLI::Error& e);

}  // namespace cli
