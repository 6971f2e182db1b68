#include "cli/help_format.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

namespace cli {
namespace {

constexpr std::size_t kDefaultWidth = 80;
constexpr std::size_t kNarrowest = 40;  // below this a description column makes no sense
constexpr std::size_t kNameColumn = 30;

// Columns a UTF-8 text takes: its code points (the help is plain text, no wide signs).
std::size_t columns(const std::string& s) {
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::size_t HelpWidth() {
    winsize ws{};
    if (::isatty(STDOUT_FILENO) == 1 && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return std::max<std::size_t>(ws.ws_col, kNarrowest);
    return kDefaultWidth;
}

std::string WrapText(const std::string& text, std::size_t width) {
    std::string out;
    std::stringstream paragraphs(text);
    bool firstParagraph = true;
    for (std::string paragraph; std::getline(paragraphs, paragraph, '\n');) {
        if (!firstParagraph) out += '\n';
        firstParagraph = false;
        std::string line;
        std::stringstream words(paragraph);
        for (std::string word; words >> word;) {
            if (!line.empty() && columns(line) + 1 + columns(word) > width) {
                out += line + '\n';
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        out += line;
    }
    if (!text.empty() && text.back() == '\n') out += '\n';
    return out;
}

WrappingFormatter::WrappingFormatter(std::size_t width) : width_(width) { column_width(kNameColumn); }

std::size_t WrappingFormatter::descriptionWidth() const {
    return width_ > get_column_width() + 20 ? width_ - get_column_width() - 1 : 20;
}

std::string WrappingFormatter::make_option_desc(const CLI::Option* option) const {
    return WrapText(CLI::Formatter::make_option_desc(option), descriptionWidth());
}

std::string WrappingFormatter::make_subcommand(const CLI::App* sub) const {
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_display_name(true), WrapText(sub->get_description(), descriptionWidth()),
                             get_column_width());
    return out.str();
}

std::string WrappingFormatter::make_description(const CLI::App* app) const {
    return WrapText(CLI::Formatter::make_description(app), width_ - 1);
}

std::string WrappingFormatter::make_footer(const CLI::App* app) const {
    return WrapText(CLI::Formatter::make_footer(app), width_ - 1);
}

void UseWrappedHelp(CLI::App& app, std::size_t width) {
    const auto formatter = std::make_shared<WrappingFormatter>(width);
    std::vector<CLI::App*> pending{&app};
    while (!pending.empty()) {
        CLI::App* a = pending.back();
        pending.pop_back();
        a->formatter(formatter);
        for (CLI::App* sub : a->get_subcommands([](CLI::App*) { return true; })) pending.push_back(sub);
    }
}

}  // namespace cli
