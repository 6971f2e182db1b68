/*
 * Turns a configured CLI::App into roff, a bash script or Markdown by walking its tree of
 * subcommands. The small helpers at the top decide what counts as a command, a visible option or
 * an argument, and the three generators share them, so a changed filter changes all the outputs.
 * Each generator flattens the tree with collectCommands, then writes one section or case branch
 * per entry into a string stream. The flags added at the end run a generator while the command
 * line is being parsed, write its text to standard output and leave the parse by an exception.
 */
#include "cli/help_export.h"

#include "cli/exit_codes.h"
#include "cli/completion_hints.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace cli {
namespace {

constexpr char kHiddenGroup[] = "";

// CLI11 keeps option groups as subcommands without a name. They are no commands a user can type,
// so they are filtered out here.
std::vector<const CLI::App*> subcommandsOf(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); });
}

// The options a user sees in --help, in their order.
std::vector<const CLI::Option*> visibleOptions(const CLI::App& app) {
    // An option with an empty group is one CLI11 hides from its help. An option declared with both
    // a positional and a dashed name passes this test and the one in positionals(), so it is
    // listed in both places.
    return app.get_options([](const CLI::Option* o) { return !o->get_group().empty() && o->nonpositional(); });
}

// A subcommand's own options: the common ones, which every subcommand repeats, are
// described once with the tool's; one of the same name that means more there is its own.
std::vector<const CLI::Option*> ownOptions(const CLI::App& sub) {
    // The common options are those of the root, so the walk goes up past any parent command: from
    // "calibrate voltage" through "calibrate" to the tool itself.
    const CLI::App* top = &sub;
    while (top->get_parent()) top = top->get_parent();
    std::vector<const CLI::Option*> own;
    for (const CLI::Option* o : visibleOptions(sub)) {
        bool common = false;
        // Both the first long name and the whole description must match. If a command words the
        // description differently, the option stays in its own list; an option with only short
        // names always stays, since there is no long name to compare.
        for (const CLI::Option* t : visibleOptions(*top))
            if (!o->get_lnames().empty() && t->check_lname(o->get_lnames().front()) &&
                t->get_description() == o->get_description())
                common = true;
        if (!common) own.push_back(o);
    }
    return own;
}

std::vector<const CLI::Option*> positionals(const CLI::App& app) {
    return app.get_options([](const CLI::Option* o) { return o->get_positional(); });
}

// CLI11 gives a plain flag an expected maximum of zero. The spelling and the completion both rely
// on this test: a flag gets no type name and no branch that completes a value.
bool takesValue(const CLI::Option* o) { return o->get_expected_max() > 0; }

// "-o,--output FILE" as the reader types it.
std::string optionSpelling(const CLI::Option* o) {
    // CLI11 stores the names without dashes, so they are put back here. Short name "o", long name
    // "output" and type FILE give "-o", then "-o, --output", then "-o, --output FILE".
    std::string s;
    for (const std::string& n : o->get_snames()) s += (s.empty() ? "-" : ", -") + n;
    for (const std::string& n : o->get_lnames()) s += (s.empty() ? "--" : ", --") + n;
    if (takesValue(o)) {
        // A text set on the option itself replaces the type name, as it does in CLI11's own help.
        std::string type = o->get_option_text().empty() ? o->get_type_name() : o->get_option_text();
        if (!type.empty()) s += " " + type;
    }
    return s;
}

// Each chain of names down to a subcommand that runs: "calibrate voltage", "detect", ...
void collectCommands(const CLI::App& app, const std::string& prefix, std::vector<std::pair<std::string, const CLI::App*>>& out) {
    for (const CLI::App* sub : subcommandsOf(app)) {
        const std::string name = prefix.empty() ? sub->get_name() : prefix + " " + sub->get_name();
        // The parent is added before its children are visited, so "calibrate" comes ahead of
        // "calibrate voltage" and has an entry of its own. The names in a chain are joined by
        // single spaces, which BashCompletion relies on when it splits them again.
        out.emplace_back(name, sub);
        collectCommands(*sub, name, out);
    }
}

// Escapes plain text for the manual page. A backslash would start a roff escape, and a bare hyphen
// may be set as a typographic one that cannot be pasted into a shell. A dot or apostrophe that
// begins a line would be read as a request, so the zero-width \& goes before it: ".ovs files"
// becomes "\&.ovs files". Use it only on text from the parser or the status table; the literals in
// ManPage are already roff, and their escapes would be printed as text.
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
    // This asks for the visible options, not only the command's own, so a command that takes
    // nothing but the common options still shows [OPTIONS].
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
    // After .TP the next line is the tag and what follows is its indented text, so each entry must
    // keep this order of lines.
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
        // Only the command's own options are listed, as the common ones already stand under
        // OPTIONS above.
        for (const CLI::Option* o : ownOptions(*sub))
            m << ".TP\n.B " << roff(optionSpelling(o)) << "\n" << roff(o->get_description()) << "\n";
        if (!sub->get_footer().empty()) m << ".PP\n" << roff(sub->get_footer()) << "\n";
    }
    m << ".SH EXIT STATUS\n";
    for (const ExitStatusText& s : kExitStatusTexts) m << ".TP\n.B " << s.code << "\n" << roff(s.meaning) << "\n";
    m << ".SH ENVIRONMENT\n"
         ".TP\n.B XDG_CONFIG_HOME\n"
         "Where the settings store and the port map are (default \\fI~/.config\\fR): the store is "
         "\\fI$XDG_CONFIG_HOME/olvane/hkcu.reg\\fR, shared with the desktop program, and the port map "
         "\\fI$XDG_CONFIG_HOME/olvane/ports/\\fR.\n"
         ".TP\n.B XDG_DATA_HOME\n"
         "The installed tool saves automatic data files in \\fI$XDG_DATA_HOME/HXL\\-30\\fR "
         "(default \\fI~/.local/share/HXL\\-30\\fR).\n"
         ".TP\n.B TERM\n"
         "With \\fBdumb\\fR or unset, the progress bar is drawn without escape sequences.\n";
    m << ".SH FILES\n"
         ".TP\n.I ~/.config/olvane/hkcu.reg\n"
         "The settings store: the connection, the serial speed, the last-used recording settings, the start "
         "warning's switch.\n"
         ".TP\n.I ~/.config/olvane/ports/\n"
         "The port map: entries \\fBCOM\\fR\\fIn\\fR and \\fBUSB\\fR, symbolic links to the devices. A COM port "
         "without an entry is /dev/ttyS0 to /dev/ttyS31 for COM1 to COM32, then /dev/ttyUSB0, ... from COM33.\n"
         ".TP\n.I ~/.local/share/HXL\\-30/\n"
         "The automatic data files of the installed tool: \\fIHXL30\\-Untitled\\fR\\fIn\\fR\\fI.ovs\\fR and "
         "\\fIHXL30.ugd\\fR, \\fIHXL30\\-\\fR\\fIn\\fR\\fI.ugd\\fR.\n"
         ".TP\n.I /usr/lib/systemd/user/hxl30\\-collect.timer\n"
         "The user's daily collection (\\fIhxl30\\-collect.service\\fR runs \\fBhxl30\\-cli collect \\-\\-every 24h\\fR); "
         "its time of day is in \\fI~/.config/systemd/user/hxl30\\-collect.timer.d/override.conf\\fR, which the "
         "desktop program's Settings > Scheduled Downloads writes.\n"
         ".TP\n.I /usr/lib/systemd/user/hxl30\\-collect\\-plugged.service\n"
         "A collection of the USB logger each time it is plugged in, once enabled.\n"
         ".TP\n.I /usr/share/doc/hxl30/docs/hxl30\\-cli.md\n"
         "The full description of every command.\n";
    // The command lines stand between .nf and .fi so that roff does not join them into a
    // paragraph. \- and \(aq print a plain minus and a straight quote, which keeps the examples
    // fit for copying into a shell.
    m << ".SH EXAMPLES\n"
         "Download the last day every night at 02:00 from cron, with only errors in the log (the saved file's "
         "path goes to standard output):\n"
         ".PP\n.nf\n.RS\n"
         "0 2 * * * hxl30\\-cli \\-q download \\-\\-last 1d >>$HOME/hxl30.log 2>&1\n"
         ".RE\n.fi\n.PP\n"
         "The logger's interval and battery from the JSON of \\fBinfo\\fR:\n"
         ".PP\n.nf\n.RS\n"
         "hxl30\\-cli \\-q info \\-\\-json | jq \\-r \\(aq.interval + \" \" + .battery\\(aq\n"
         ".RE\n.fi\n.PP\n"
         "Download the recording as CSV and show its last rows:\n"
         ".PP\n.nf\n.RS\n"
         "csv=$(hxl30\\-cli \\-q download \\-o readings.csv) && tail \\-n 5 \"$csv\"\n"
         ".RE\n.fi\n.PP\n"
         "Collect the loggers every day through the user's systemd (Persistent: a day missed while the computer "
         "was off is made up at the next start), and once each time the USB logger is plugged in:\n"
         ".PP\n.nf\n.RS\n"
         "systemctl \\-\\-user enable \\-\\-now hxl30\\-collect.timer\n"
         "systemctl \\-\\-user enable hxl30\\-collect\\-plugged.service\n"
         ".RE\n.fi\n";
    m << ".SH SEE ALSO\n.BR hxl30 (1),\n.BR hxl30\\-chartdesk (1),\n.BR hxl30\\-eventlens (1),\n"
         ".BR hxl30\\-emulator (1)\n";
    return m.str();
}

std::string BashCompletion(const CLI::App& app, const CompletionHints& hints) {
    // The tool itself enters the list first, without a name, so that options typed before any
    // command get their branches from the same loops as the commands' options.
    std::vector<std::pair<std::string, const CLI::App*>> commands{{"", &app}};
    collectCommands(app, "", commands);
    // Each name is preceded by a space, so the result can be appended straight to the subcommand
    // names when the choices are written.
    auto words = [](const std::vector<const CLI::Option*>& options) {
        std::string w;
        for (const CLI::Option* o : options) {
            for (const std::string& n : o->get_lnames()) w += " --" + n;
            for (const std::string& n : o->get_snames()) w += " -" + n;
        }
        return w;
    };
    // The words are not quoted for the shell and end up separated by blanks, so a hint's words,
    // extensions and listing command must not contain blanks or characters bash expands.
    auto joined = [](const std::vector<std::string>& list) {
        std::string w;
        for (const std::string& item : list) w += (w.empty() ? "" : " ") + item;
        return w;
    };
    // What completes a value: the words of its set, files of its kinds, or any file.
    auto valueCompletion = [&](const CLI::Option* o) -> std::string {
        // The returned text is a bash command that is pasted into a case branch. --port is tested
        // first, so a hint on it would have no effect; among the hints, words win over a listing,
        // and a listing over extensions.
        if (o->check_lname("port")) return "_hxl30_cli_ports \"$cur\"";
        const CompletionHints::Hint* hint = hints.of(o);
        if (hint && !hint->words.empty()) return "COMPREPLY=($(compgen -W \"" + joined(hint->words) + "\" -- \"$cur\"))";
        if (hint && !hint->listedBy.empty()) {
            std::string passOn;
            for (const std::string& name : hint->passOn) passOn += " --" + name;
            // The first separator is dropped: names "a" and "b" build " --a --b" and are passed as
            // "--a --b". With no names the argument is still written, as an empty one, because the
            // function shifts two arguments away before the listing command.
            return "_hxl30_cli_listed \"$cur\" \"" + passOn.substr(passOn.empty() ? 0 : 1) + "\" " +
                   joined(hint->listedBy);
        }
        if (hint && !hint->extensions.empty()) return "_hxl30_cli_files \"$cur\" " + joined(hint->extensions);
        return "_hxl30_cli_files \"$cur\"";
    };

    std::ostringstream b;
    b << "# bash completion for hxl30-cli; made by hxl30-cli --print-completion\n";
    // IFS is a newline in the first two functions, so file names and titles with blanks stay
    // whole. The pass-on list is padded with spaces so that only a whole option name matches. A
    // single match loses its title, since it is what lands on the command line. In the port
    // function a glob without matches stays as its pattern and fails the existence test, while -L
    // keeps a port map link whose device is absent. sort -u removes a COM1 to COM8 that is also in
    // the port map.
    b << "# Files ending in one of the extensions after the word, and folders; any file without them.\n"
         "_hxl30_cli_files() {\n"
         "    local cur=$1 ext IFS=$'\\n'\n"
         "    shift\n"
         "    if [[ $# -eq 0 ]]; then\n"
         "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "    else\n"
         "        COMPREPLY=($(compgen -d -- \"$cur\"))\n"
         "        for ext in \"$@\"; do COMPREPLY+=($(compgen -f -X \"!*.$ext\" -- \"$cur\")); done\n"
         "    fi\n"
         "    compopt -o filenames 2>/dev/null\n"
         "}\n"
         "# Values the tool lists: it runs as typed (the line's first word) with the words after\n"
         "# the options to pass on and their values from the line; each line it prints is\n"
         "# \"value<TAB>title\". Several matches show with their titles, one is put in alone.\n"
         "_hxl30_cli_listed() {\n"
         "    local cur=$1 pass=\" $2 \" line value i args=() matches=() IFS=$'\\n'\n"
         "    shift 2\n"
         "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "        [[ $pass == *\" ${COMP_WORDS[i]} \"* ]] && args+=(\"${COMP_WORDS[i]}\" \"${COMP_WORDS[i+1]}\")\n"
         "    done\n"
         "    for line in $(\"${COMP_WORDS[0]}\" -q \"$@\" \"${args[@]}\" 2>/dev/null); do\n"
         "        value=${line%%$'\\t'*}\n"
         "        [[ $value == \"$cur\"* ]] && matches+=(\"$line\")\n"
         "    done\n"
         "    COMPREPLY=()\n"
         "    if [[ ${#matches[@]} -eq 1 ]]; then\n"
         "        COMPREPLY=(\"${matches[0]%%$'\\t'*}\")\n"
         "    else\n"
         "        for line in \"${matches[@]}\"; do COMPREPLY+=(\"${line%%$'\\t'*}  (${line#*$'\\t'})\"); done\n"
         "    fi\n"
         "}\n"
         "# USB, the entries of the port map, COM1-COM8 (where detect looks) and the USB serial\n"
         "# adapters present (COM33 = /dev/ttyUSB0, ...).\n"
         "_hxl30_cli_ports() {\n"
         "    local map=${XDG_CONFIG_HOME:-$HOME/.config}/olvane/ports ports=\"USB\" p n\n"
         "    for p in \"$map\"/COM*; do [[ -e $p || -L $p ]] && ports+=\" ${p##*/}\"; done\n"
         "    for n in 1 2 3 4 5 6 7 8; do ports+=\" COM$n\"; done\n"
         "    for p in /dev/ttyUSB*; do\n"
         "        n=${p#/dev/ttyUSB}\n"
         "        [[ -e $p && $n =~ ^[0-9]+$ ]] && ports+=\" COM$((33 + n))\"\n"
         "    done\n"
         "    COMPREPLY=($(compgen -W \"$ports\" -- \"$1\" | sort -u))\n"
         "}\n";
    // The command is found step by step, from the part known so far and the next word. For
    // "calibrate voltage", ":calibrate" sets it to "calibrate", then "calibrate:voltage" sets it
    // to "calibrate voltage". Words without a branch leave it as it is.
    b << "_hxl30_cli() {\n"
         "    local cur prev command=\"\" i w\n"
         "    cur=${COMP_WORDS[COMP_CWORD]}\n"
         "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "    # the command so far: the subcommand names among the words before this one\n"
         "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "        w=${COMP_WORDS[i]}\n"
         "        case \"$command:$w\" in\n";
    for (const auto& [name, sub] : commands) {
        if (name.empty()) continue;
        // Splitting at the last space separates the final name from its whole chain of parents,
        // whatever the depth. A top-level command has no space and gets an empty parent, which
        // matches the script's starting state.
        const auto space = name.rfind(' ');
        const std::string parent = space == std::string::npos ? "" : name.substr(0, space);
        const std::string last = space == std::string::npos ? name : name.substr(space + 1);
        b << "            \"" << parent << ":" << last << "\") command=\"" << name << "\" ;;\n";
    }
    b << "        esac\n"
         "    done\n"
         "    # the value of the option before this word\n"
         "    case \"$command:$prev\" in\n";
    for (const auto& [name, sub] : commands) {
        // All visible options are needed here, not ownOptions: the patterns carry the command's
        // name, so a common option repeated by a command needs a branch there too.
        for (const CLI::Option* o : visibleOptions(*sub)) {
            if (!takesValue(o)) continue;
            // One branch covers all spellings of an option, for example
            // "download:--output"|"download:-o". The pattern cannot stay empty, because
            // visibleOptions keeps only options with a dashed name. The return in the branch stops
            // the script from offering the command's choices in place of a value.
            std::string pattern;
            for (const std::string& n : o->get_lnames()) pattern += (pattern.empty() ? "" : "|") + ("\"" + name + ":--" + n + "\"");
            for (const std::string& n : o->get_snames()) pattern += (pattern.empty() ? "" : "|") + ("\"" + name + ":-" + n + "\"");
            b << "        " << pattern << ") " << valueCompletion(o) << "; return ;;\n";
        }
    }
    b << "    esac\n"
         "    local choices\n"
         "    case \"$command\" in\n";
    auto subNames = [](const CLI::App& a) {
        std::string w;
        for (const CLI::App* s : subcommandsOf(a)) w += " " + s->get_name();
        return w;
    };
    // Every entry gets its choices, the tool itself included: first the names of its direct
    // subcommands, then its options.
    for (const auto& [name, sub] : commands)
        b << "        \"" << name << "\") choices=\"" << subNames(*sub) << words(visibleOptions(*sub)) << "\" ;;\n";
    // A word that begins with a dash is completed from the choices alone. Any other word goes on
    // to the argument branches.
    b << "    esac\n"
         "    if [[ $cur == -* ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$choices\" -- \"$cur\"))\n"
         "        return 0\n"
         "    fi\n"
         "    # a command's argument\n"
         "    case \"$command\" in\n";
    for (const auto& [name, sub] : commands) {
        const std::vector<const CLI::Option*> args = positionals(*sub);
        // A command with subcommands gets no branch here, so that the default below offers their
        // names. For the rest, the first positional decides the completion for all of the
        // command's arguments.
        if (subcommandsOf(*sub).empty() && !args.empty())
            b << "        \"" << name << "\") " << valueCompletion(args.front()) << " ;;\n";
    }
    // The default has to come last, as bash takes the first branch that matches.
    b << "        *) COMPREPLY=($(compgen -W \"$choices\" -- \"$cur\")) ;;\n"
         "    esac\n"
         "    return 0\n"
         "}\n"
         "complete -F _hxl30_cli hxl30-cli\n";
    return b.str();
}

std::string MarkdownReference(const CLI::App& app) {
    std::ostringstream d;
    auto table = [&d](const std::vector<const CLI::Option*>& options, const std::vector<const CLI::Option*>& args) {
        // Without this a command that has neither options nor arguments would get a table heading
        // with no rows.
        if (options.empty() && args.empty()) return;
        d << "\n| option | meaning |\n|---|---|\n";
        // Descriptions go into the cells unchanged, so they must not hold a "|" or a line break,
        // which Markdown would take as the end of the cell or row.
        for (const CLI::Option* p : args) d << "| `" << p->get_name(true) << "` | " << p->get_description() << " |\n";
        for (const CLI::Option* o : options) d << "| `" << optionSpelling(o) << "` | " << o->get_description() << " |\n";
    };
    d << "Common options (before or after the command's name):\n";
    table(visibleOptions(app), {});
    std::vector<std::pair<std::string, const CLI::App*>> commands;
    collectCommands(app, "", commands);
    for (const auto& [name, sub] : commands) {
        // The blank line and the four spaces before the usage make it a code block in Markdown, so
        // its brackets are shown literally.
        d << "\n### `" << name << "`\n\n" << sub->get_description() << "\n\n    " << usageOf(name, *sub) << "\n";
        table(ownOptions(*sub), positionals(*sub));
        if (!sub->get_footer().empty()) d << "\n" << sub->get_footer() << "\n";
    }
    d << "\n### Exit status\n\n| status | meaning |\n|---|---|\n";
    for (const ExitStatusText& s : kExitStatusTexts) d << "| " << s.code << " | " << s.meaning << " |\n";
    return d.str();
}

// Call it at any point before parsing: the text is made only when a flag is met, so commands and
// hints added after this call are still included. app and hints are captured by reference and must
// outlive the parse; version is copied, so the caller's string need not.
void addHelpExports(CLI::App& app, const std::string& version, const CompletionHints& hints) {
    auto print = [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        // CLI::Success is an exception of CLI11's parse error family with exit code 0. It ends
        // parsing at once, so the code that calls parse must catch it, as it does for --help.
        throw CLI::Success();
    };
    app.add_flag_callback("--print-man", [&app, version, print] { print(ManPage(app, version)); })
        ->group(kHiddenGroup);
    app.add_flag_callback("--print-completion", [&app, &hints, print] { print(BashCompletion(app, hints)); })->group(kHiddenGroup);
    app.add_flag_callback("--print-reference", [&app, print] { print(MarkdownReference(app)); })->group(kHiddenGroup);
}

}  // namespace cli
