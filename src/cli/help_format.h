// SPDX-License-Identifier: GPL-3.0-or-later
// --help as a terminal shows it: descriptions wrapped to the terminal's width (80 columns
// when standard output is no terminal; a Japanese sign takes two), continued lines under
// the description column,
// CLI11's own words (Usage, Options, ...) in the user's language.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cli {

// The columns --help has: the terminal's width on stdout, else 80.
std::size_t HelpWidth();

// text in lines of at most width columns, broken between words (a word longer than a
// line stands alone); the text's own line ends are kept.
std::string WrapText(const std::string& text, std::size_t width);

class WrappingFormatter : public CLI::Formatter {
public:
    explicit WrappingFormatter(std::size_t width);

    std::string make_option(const CLI::Option* option, bool is_positional) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;
    // The headings CLI11 writes from the groups' names, in the user's language.
    std::string make_group(std::string group, bool is_positional, std::vector<const CLI::Option*> opts) const override;
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;

private:
    std::size_t descriptionWidth() const;
    std::size_t width_;
};

// The formatter on app and every command below it (the commands added so far).
void UseWrappedHelp(CLI::App& app, std::size_t width);

}  // namespace cli
