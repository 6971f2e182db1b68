// SPDX-License-Identifier: GPL-3.0-or-later
// --help as a terminal shows it: descriptions wrapped to the terminal's width (80 columns
// when standard output is no terminal), continued lines under the description column.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace cli {

// The columns --help has: the terminal's width on stdout, else 80.
std::size_t HelpWidth();

// text in lines of at most width columns, broken between words (a word longer than a
// line stands alone); the text's own line ends are kept.
std::string WrapText(const std::string& text, std::size_t width);

class WrappingFormatter : public CLI::Formatter {
public:
    explicit WrappingFormatter(std::size_t width);

    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;

private:
    std::size_t descriptionWidth() const;
    std::size_t width_;
};

// The formatter on app and every command below it (the commands added so far).
void UseWrappedHelp(CLI::App& app, std::size_t width);

}  // namespace cli
