#include "cli/help_export.h"

#include "cli/exit_codes.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace cli {
namespace {

constexpr char kHiddenGroup[] = "";

std::vector<const CLI::App*> subcommandsOf(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); });
}

// The options a user sees in --help, in their order.
std::vector<const CLI::Option*> visibleOptions(const CLI::App& app) {
    return app.get_options([](const CLI::Option* o) { return !o->get_group().empty() && o->nonpositional(); });
}

// A subcommand's own options: the common ones, which every subcommand repeats, are
// described once with the tool's.
std::vector<const CLI::Option*> ownOptions(const CLI::App& sub) {
    const CLI::App* top = &sub;
    while (top->get_parent()) top = top->get_parent();
    std::vector<const CLI::Option*> own;
    for (const CLI::Option* o : visibleOptions(sub)) {
        bool common = false;
        for (const CLI::Option* t : visibleOptions(*top))
            if (!o->get_lnames().empty() && t->check_lname(o->get_lnames().front())) common = true;
        if (!common) own.push_back(o);
    }
    return own;
}

std::vector<const CLI::Option*> positionals(const CLI::App& app) {
    return app.get_options([](const CLI::Option* o) { return o->get_positional(); });
}

bool takesValue(const CLI::Option* o) { return o->get_expected_max() > 0; }

// "-o,--output FILE" as the reader types it.
std::string optionSpelling(const CLI::Option* o) {
    std::string s;
    for (const std::string& n : o->get_snames()) s += (s.empty() ? "-" : ", -") + n;
    for (const std::string& n : o->get_lnames()) s += (s.empty() ? "--" : ", --") + n;
    if (takesValue(o)) {
        std::string type = o->get_option_text().empty() ? o->get_type_name() : o->get_option_text();
        if (!type.empty()) s += " " + type;
    }
    return s;
}

// Each chain of names down to a subcommand that runs: "calibrate voltage", "detect", ...
void collectCommands(const CLI::App& app, const std::string& prefix, std::vector<std::pair<std::string, const CLI::App*>>& out) {
    for (const CLI::App* sub : subcommandsOf(app)) {
        const std::string name = prefix.empty() ? sub->get_name() : prefix + " " + sub->get_name();
        out.emplace_back(name, sub);
        collectCommands(*sub, name, out);
    }
}

std::string roff(const std::string& text) {
    std::string r;
    bool lineStart = true;
    for (char c : text) {
        if (c == '\\') r += "\\e";
        else if (c == '-') r += "\\-";
        else if ((c == '.' || c == '\'') && lineStart) r += "\\&" + std::string(1, c);
        else r += c;
        lineStart = c == '\n';
    }
    return r;
}

std::string usageOf(const std::string& command, const CLI::App& sub) {
    std::string u = "hxl30-cli " + command;
    if (!visibleOptions(sub).empty()) u += " [OPTIONS]";
    for (const CLI::Option* p : positionals(sub)) u += " " + p->get_name(true);
    if (!subcommandsOf(sub).empty()) u += " SUBCOMMAND";
    return u;
}

}  // namespace

std::string ManPage(const CLI::App& app, const std::string& version) {
    std::ostringstream m;
    m << ".TH HXL30-CLI 1 \"\" \"hxl30-cli " << version << "\" \"User Commands\"\n";
    m << ".SH NAME\nhxl30\\-cli \\- " << roff(app.get_description()) << "\n";
    m << ".SH SYNOPSIS\n.B hxl30\\-cli\n[\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fICOMMAND OPTIONS\\fR]\n";
    m << ".SH DESCRIPTION\n"
         "Each command does what the desktop program does on the logger, through the same code and with the same "
         "checks; messages go to standard error in the program's own words, data to standard output. The "
         "connection is the one the desktop program stores, unless \\fB\\-\\-port\\fR names another for one run.\n";
    m << ".SH OPTIONS\n";
    for (const CLI::Option* o : visibleOptions(app))
        m << ".TP\n.B " << roff(optionSpelling(o)) << "\n" << roff(o->get_description()) << "\n";
    m << ".SH COMMANDS\n";
    std::vector<std::pair<std::string, const CLI::App*>> commands;
    collectCommands(app, "", commands);
    for (const auto& [name, sub] : commands) {
        m << ".SS " << roff(name) << "\n" << roff(sub->get_description()) << "\n.PP\n.B " << roff(usageOf(name, *sub))
          << "\n";
        for (const CLI::Option* p : positionals(*sub))
            m << ".TP\n.I " << roff(p->get_name(true)) << "\n" << roff(p->get_description()) << "\n";
        for (const CLI::Option* o : ownOptions(*sub))
            m << ".TP\n.B " << roff(optionSpelling(o)) << "\n" << roff(o->get_description()) << "\n";
        if (!sub->get_footer().empty()) m << ".PP\n" << roff(sub->get_footer()) << "\n";
    }
    m << ".SH EXIT STATUS\n";
    for (const ExitStatusText& s : kExitStatusTexts) m << ".TP\n.B " << s.code << "\n" << roff(s.meaning) << "\n";
    m << ".SH FILES\n.TP\n.I ~/.config/olvane/\n"
         "The settings store shared with the desktop program, and the port map (\\fIports/\\fR) that names the "
         "serial devices COM1, COM2, ... and USB.\n";
    m << ".SH SEE ALSO\n.BR hxl30 (1)\n";
    return m.str();
}

std::string BashCompletion(const CLI::App& app) {
    std::vector<std::pair<std::string, const CLI::App*>> commands;
    collectCommands(app, "", commands);
    auto words = [](const std::vector<const CLI::Option*>& options) {
        std::string w;
        for (const CLI::Option* o : options) {
            for (const std::string& n : o->get_lnames()) w += " --" + n;
            for (const std::string& n : o->get_snames()) w += " -" + n;
        }
        return w;
    };
    auto valued = [](const std::vector<const CLI::Option*>& options, std::string& names) {
        for (const CLI::Option* o : options) {
            if (!takesValue(o) || o->check_lname("port")) continue;
            for (const std::string& n : o->get_lnames()) names += (names.empty() ? "--" : "|--") + n;
            for (const std::string& n : o->get_snames()) names += (names.empty() ? "-" : "|-") + n;
        }
    };
    std::string valuedNames;
    valued(visibleOptions(app), valuedNames);
    for (const auto& entry : commands) valued(visibleOptions(*entry.second), valuedNames);
    {
        // one pattern per name, whichever commands share it
        std::vector<std::string> seen;
        std::string unique;
        std::stringstream names(valuedNames);
        for (std::string n; std::getline(names, n, '|');)
            if (std::find(seen.begin(), seen.end(), n) == seen.end()) {
                seen.push_back(n);
                unique += (unique.empty() ? "" : "|") + n;
            }
        valuedNames = unique;
    }

    std::ostringstream b;
    b << "# bash completion for hxl30-cli; made by hxl30-cli --print-completion\n";
    b << "_hxl30_cli() {\n"
         "    local cur prev command=\"\" i w\n"
         "    cur=${COMP_WORDS[COMP_CWORD]}\n"
         "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "    # the command so far: the subcommand names among the words before this one\n"
         "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "        w=${COMP_WORDS[i]}\n"
         "        case \"$command:$w\" in\n";
    for (const auto& [name, sub] : commands) {
        const auto space = name.rfind(' ');
        const std::string parent = space == std::string::npos ? "" : name.substr(0, space);
        const std::string last = space == std::string::npos ? name : name.substr(space + 1);
        b << "            \"" << parent << ":" << last << "\") command=\"" << name << "\" ;;\n";
    }
    b << "        esac\n"
         "    done\n"
         "    case \"$prev\" in\n"
         "        --port) COMPREPLY=($(compgen -W \"USB COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8\" -- \"$cur\")); return ;;\n";
    if (!valuedNames.empty())
        b << "        " << valuedNames << ") COMPREPLY=($(compgen -f -- \"$cur\")); compopt -o filenames 2>/dev/null; return ;;\n";
    b << "    esac\n"
         "    local choices\n"
         "    case \"$command\" in\n";
    auto subNames = [](const CLI::App& a) {
        std::string w;
        for (const CLI::App* s : subcommandsOf(a)) w += " " + s->get_name();
        return w;
    };
    b << "        \"\") choices=\"" << subNames(app) << words(visibleOptions(app)) << "\" ;;\n";
    for (const auto& [name, sub] : commands)
        b << "        \"" << name << "\") choices=\"" << subNames(*sub) << words(visibleOptions(*sub)) << "\" ;;\n";
    b << "    esac\n"
         "    if [[ $cur == -* || -n $choices ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$choices\" -- \"$cur\"))\n"
         "    fi\n"
         "    [[ $cur != -* && ${#COMPREPLY[@]} -eq 0 ]] && COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "    return 0\n"
         "}\n"
         "complete -F _hxl30_cli hxl30-cli\n";
    return b.str();
}

std::string MarkdownReference(const CLI::App& app) {
    std::ostringstream d;
    auto table = [&d](const std::vector<const CLI::Option*>& options, const std::vector<const CLI::Option*>& args) {
        if (options.empty() && args.empty()) return;
        d << "\n| option | meaning |\n|---|---|\n";
        for (const CLI::Option* p : args) d << "| `" << p->get_name(true) << "` | " << p->get_description() << " |\n";
        for (const CLI::Option* o : options) d << "| `" << optionSpelling(o) << "` | " << o->get_description() << " |\n";
    };
    d << "Common options (before or after the command's name):\n";
    table(visibleOptions(app), {});
    std::vector<std::pair<std::string, const CLI::App*>> commands;
    collectCommands(app, "", commands);
    for (const auto& [name, sub] : commands) {
        d << "\n### `" << name << "`\n\n" << sub->get_description() << "\n\n    " << usageOf(name, *sub) << "\n";
        table(ownOptions(*sub), positionals(*sub));
        if (!sub->get_footer().empty()) d << "\n" << sub->get_footer() << "\n";
    }
    d << "\n### Exit status\n\n| status | meaning |\n|---|---|\n";
    for (const ExitStatusText& s : kExitStatusTexts) d << "| " << s.code << " | " << s.meaning << " |\n";
    return d.str();
}

void addHelpExports(CLI::App& app, const std::string& version) {
    auto print = [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        throw CLI::Success();
    };
    app.add_flag_callback("--print-man", [&app, version, print] { print(ManPage(app, version)); })
        ->group(kHiddenGroup);
    app.add_flag_callback("--print-completion", [&app, print] { print(BashCompletion(app)); })->group(kHiddenGroup);
    app.add_flag_callback("--print-reference", [&app, print] { print(MarkdownReference(app)); })->group(kHiddenGroup);
}

}  // namespace cli
