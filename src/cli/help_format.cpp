#include "cli/help_format.h"

#include "engine/platform/text_columns.h"
#include "engine/platform/translations.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

namespace cli {
namespace {

constexpr std::size_t kDefaultWidth = 80;
constexpr std::size_t kNarrowest = 40;  // below this a description column makes no sense
constexpr std::size_t kNameColumn = 30;

// The groups' names CLI11 gives options and subcommands unless told otherwise.
constexpr char kOptionsGroup[] = QT_TRANSLATE_NOOP("hxl", "Options");
constexpr char kSubcommandsGroup[] = QT_TRANSLATE_NOOP("hxl", "Subcommands");

// CLI11's labels: the usage line's words and the marks after an option's name. The
// values' type names (TEXT, FILE, ...) stay as the reference spells them.
constexpr const char* kLabels[] = {
    QT_TRANSLATE_NOOP("hxl", "Usage"),    QT_TRANSLATE_NOOP("hxl", "OPTIONS"),  QT_TRANSLATE_NOOP("hxl", "SUBCOMMAND"),
    QT_TRANSLATE_NOOP("hxl", "SUBCOMMANDS"), QT_TRANSLATE_NOOP("hxl", "Positionals"), QT_TRANSLATE_NOOP("hxl", "REQUIRED"),
    QT_TRANSLATE_NOOP("hxl", "Needs"),    QT_TRANSLATE_NOOP("hxl", "Excludes"), QT_TRANSLATE_NOOP("hxl", "Env"),
};

std::string shown(const char* text) { return platform::ui(text).toStdString(); }

// The code points of a UTF-8 text, each as its bytes.
std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    for (const char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || out.empty()) out.emplace_back();
        out.back() += c;
    }
    return out;
}

char32_t codeOf(const std::string& sign) {
    const auto b = [&sign](std::size_t i) { return char32_t(static_cast<unsigned char>(sign[i])); };
    if (sign.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (sign.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (sign.size() == 4) return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    return b(0);
}

// A sign a terminal draws two columns wide.
bool wide(const std::string& sign) { return platform::isWideCharacter(codeOf(sign)); }

// Signs a line should not begin with (closing punctuation) or end with (opening brackets).
bool closing(const std::string& sign) {
    for (const char* p : {"、", "。", "」", "』", "）", "：", "！", "？", ")", ",", ".", ":"})
        if (sign == p) return true;
    return false;
}
bool opening(const std::string& sign) {
    for (const char* p : {"「", "『", "（", "("})
        if (sign == p) return true;
    return false;
}

// A word of Japanese text in the pieces a line may break between: each wide sign, and
// each run of other signs ("UTF-8", "(").
std::vector<std::string> breakPieces(const std::vector<std::string>& signs) {
    std::vector<std::string> pieces;
    bool lastWide = true;
    for (const std::string& sign : signs) {
        const bool w = wide(sign);
        if (w || lastWide || pieces.empty()) pieces.emplace_back();
        pieces.back() += sign;
        lastWide = w;
    }
    return pieces;
}

// Columns a UTF-8 text takes on a terminal.
std::size_t columns(const std::string& s) {
    std::size_t n = 0;
    for (const std::string& sign : codePoints(s)) n += wide(sign) ? 2 : 1;
    return n;
}

// CLI11's help line (name column, description under its column) with the name padded
// by the columns it takes, not its bytes.
std::string helpLine(const std::string& name, const std::string& description, std::size_t column) {
    const std::string shownName = "  " + name;
    const std::size_t taken = columns(shownName);
    std::string out = shownName + std::string(taken < column ? column - taken : 0, ' ');
    if (!description.empty()) {
        if (taken >= column) out += "\n" + std::string(column, ' ');
        for (const char c : description) {
            out += c;
            if (c == '\n') out += std::string(column, ' ');
        }
    }
    return out + "\n";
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
            const std::vector<std::string> signs = codePoints(word);
            const bool cjk = std::any_of(signs.begin(), signs.end(), wide);
            if (!line.empty() && columns(line) + 1 + columns(word) > width) {
                // Japanese has no blanks between its words: it breaks between wide signs.
                if (!cjk) {
                    out += line + '\n';
                    line.clear();
                }
            }
            if (!cjk) {
                line += (line.empty() ? "" : " ") + word;
                continue;
            }
            if (!line.empty()) line += ' ';
            std::string previous;
            for (const std::string& piece : breakPieces(signs)) {
                const std::vector<std::string> own = codePoints(piece);
                if (!line.empty() && line.back() != ' ' && columns(line) + columns(piece) > width && !closing(own.front()) &&
                    !opening(previous)) {
                    out += line + '\n';
                    line.clear();
                }
                line += piece;
                previous = own.back();
            }
        }
        out += line;
    }
    if (!text.empty() && text.back() == '\n') out += '\n';
    return out;
}

WrappingFormatter::WrappingFormatter(std::size_t width) : width_(width) {
    column_width(kNameColumn);
    for (const char* key : kLabels) label(key, shown(key));
}

std::size_t WrappingFormatter::descriptionWidth() const {
    return width_ > get_column_width() + 20 ? width_ - get_column_width() - 1 : 20;
}

std::string WrappingFormatter::make_option_desc(const CLI::Option* option) const {
    return WrapText(CLI::Formatter::make_option_desc(option), descriptionWidth());
}

std::string WrappingFormatter::make_option(const CLI::Option* option, bool is_positional) const {
    return helpLine(make_option_name(option, is_positional) + make_option_opts(option), make_option_desc(option),
                    get_column_width());
}

std::string WrappingFormatter::make_subcommand(const CLI::App* sub) const {
    return helpLine(sub->get_display_name(true), WrapText(sub->get_description(), descriptionWidth()), get_column_width());
}

std::string WrappingFormatter::make_description(const CLI::App* app) const {
    return WrapText(CLI::Formatter::make_description(app), width_ - 1);
}

std::string WrappingFormatter::make_footer(const CLI::App* app) const {
    return WrapText(CLI::Formatter::make_footer(app), width_ - 1);
}

std::string WrappingFormatter::make_group(std::string group, bool is_positional, std::vector<const CLI::Option*> opts) const {
    return CLI::Formatter::make_group(group == kOptionsGroup ? shown(kOptionsGroup) : group, is_positional, std::move(opts));
}

std::string WrappingFormatter::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const {
    // CLI11 writes each group's heading itself; the tool's subcommands are all in its default one.
    std::string text = CLI::Formatter::make_subcommands(app, mode);
    const std::string heading = std::string("\n") + kSubcommandsGroup + ":\n";
    if (text.compare(0, heading.size(), heading) == 0)
        text.replace(0, heading.size(), "\n" + shown(kSubcommandsGroup) + ":\n");
    return text;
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
