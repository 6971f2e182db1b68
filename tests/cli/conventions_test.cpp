// SPDX-License-Identifier: GPL-3.0-or-later
// What scripts rely on from any command: --quiet leaves only errors on stderr, every error
// line starts with the tool's name, an unknown command is named, and the progress bar
// sends no escapes to a terminal that takes none.
#include "cli/terminal_progress.h"
#include "cli_runner.h"
#include "engine/recording/logger_control.h"
#include "engine/recording/start_warning.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

TEST(CliConventions, QuietLeavesOnlyErrorsOnStderr) {
    ScopedConfig config;
    // One copy and one emulated logger serve all the runs below, so their order matters: info and
    // download meet the 20 prefilled readings before any start is sent, and stop comes after
    // start.
    CliCopy tool;
    EmulatedLoggers loggers;
    emulator::Prefill p;
    p.readings = 20;
    EmulatedLoggers::prefill(loggers.usb(), p);

    // What each command says on success without -q, and that -q says none of it.
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{S("info")}, recording::kSettingsReceived},
        {{S("download")}, "Communication was completed correctly."},
        {{S("start"), S("--yes"), S("--now")}, recording::kStartWarningText},
        {{S("stop")}, "Communication was completed correctly."},
    };
    // The loud run comes first and must show the text. Without it, the empty stderr of the quiet
    // run would prove nothing, as the command might have had nothing to say.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult loud = runCli(tool, c.args);
        ASSERT_EQ(loud.exitCode, 0) << loud.err.toStdString();
        EXPECT_TRUE(loud.errText().contains(S(c.says))) << loud.err.toStdString();
        // Here -q stands before the command; the info call after the loop puts --quiet behind it,
        // so both spellings and both places are tried.
        const CliResult quiet = runCli(tool, QStringList{S("-q")} + c.args);
        ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
        EXPECT_EQ(quiet.errText(), QString());
        // Only whether there is output is compared, not its bytes. A command that prints no data
        // passes when both runs leave stdout empty.
        EXPECT_EQ(quiet.out.isEmpty(), loud.out.isEmpty()) << "the data stay on stdout";
    }
    EXPECT_TRUE(runCli(tool, {S("info"), S("--quiet")}).outText().startsWith(S("Model: HXL-30M\n")));

    // An error still comes, and the question that ends a start without --yes too.
    const CliResult none = runCli(tool, {S("-q"), S("--port"), S("COM9"), S("info")});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_EQ(none.errText(), S("hxl30-cli: HXL-30M is not connected.\n"));
    // The same warning that -q suppresses in the table when --yes is given must appear here,
    // because it explains why the start was refused with exit code 6.
    const CliResult unanswered = runCli(tool, {S("-q"), S("start"), S("--now")});
    EXPECT_EQ(unanswered.exitCode, 6);
    EXPECT_TRUE(unanswered.errText().startsWith(S("hxl30-cli: ") + S(recording::kStartWarningText)))
        << unanswered.err.toStdString();
}

// The commands --help lists.
QStringList commandsOf(const QString& help) {
    QStringList names;
    const qsizetype from = help.indexOf(S("Subcommands:"));
    const QRegularExpression listed(S("^  (\\w+)\\s"), QRegularExpression::MultilineOption);
    // Without the heading the search runs over an empty string, so options or usage lines are
    // never mistaken for commands.
    for (auto it = listed.globalMatch(help.mid(from < 0 ? help.size() : from)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

TEST(CliConventions, AnUnknownCommandIsNamedWithTheCommandsThereAre) {
    ScopedConfig config;
    // The expected list comes from the tool's own help, in its order, so a new command needs no
    // change here.
    const QStringList top = commandsOf(runCli({S("--help")}).outText());
    const QStringList calibrate = commandsOf(runCli({S("calibrate"), S("--help")}).outText());
    // Guards the parsing: if the layout of the help changed, a short or empty list would otherwise
    // go into the expected texts.
    ASSERT_GT(top.size(), 5);
    ASSERT_EQ(calibrate, (QStringList{S("voltage"), S("moisture")}));
    struct Case {
        QStringList args;
        QString error;
    };
    // In the second case COM3 is the value of --port and must not be taken for the command, and -q
    // must not hide the error.
    const Case cases[] = {
        {{S("frobnicate")}, S("'frobnicate' is not a command; the commands are: ") + top.join(S(", "))},
        {{S("--port"), S("COM3"), S("-q"), S("frobnicate"), S("--json")},
         S("'frobnicate' is not a command; the commands are: ") + top.join(S(", "))},
        {{S("calibrate"), S("frob")}, S("'frob' is not a command of calibrate; the commands are: voltage, moisture")},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(u' ').toStdString();
        EXPECT_EQ(r.errText(), S("hxl30-cli: ") + c.error + S("\nRun with --help for more information.\n"));
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(CliConventions, EveryErrorLineStartsWithTheToolsName) {
    ScopedConfig config;
    // The failures range from an empty command line to an input file that does not exist, so only
    // a nonzero exit code is asked for, not a particular one.
    const QStringList cases[] = {
        {},
        {S("info"), S("--bogus")},
        {S("download"), S("--last"), S("2w")},
        {S("start"), S("--kind"), S("voltage")},
        {S("calibrate"), S("voltage"), S("--point"), S("x")},
        {S("export"), S("/nonexistent/a.ovs"), S("--csv")},
    };
    for (const QStringList& args : cases) {
        const CliResult r = runCli(args);
        EXPECT_NE(r.exitCode, 0) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.errText().startsWith(S("hxl30-cli: "))) << args.join(u' ').toStdString() << ": "
                                                               << r.err.toStdString();
    }
}

// The bar as it reaches the terminal: first a long text, then a shorter one over it.
QByteArray drawnBar(std::optional<bool> escapes) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    {
        std::optional<cli::TerminalProgress> bar;
        if (escapes)
            bar.emplace(true, f, *escapes);
        else
            bar.emplace(true, f);  // as this process's TERM says
        bar->setProgressRange(0, 100);
        bar->setDataCount("16000 / 16000 Data");
        bar->setDataCount("");
        bar->finish();
    }
    std::rewind(f);
    QByteArray bytes;
    // An int keeps EOF apart from a byte of 0xFF, which a char could not do.
    for (int c; (c = std::fgetc(f)) != EOF;) bytes += char(c);
    std::fclose(f);
    return bytes;
}

TEST(CliProgress, NoEscapesForATerminalThatTakesNone) {
    struct Case {
        const char* term;
        bool escapes;
    };
    // nullptr stands for an unset TERM; the failure message replaces it, since a null pointer must
    // not be streamed as text.
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"dumb", false}, Case{"xterm-256color", true},
                          Case{"linux", true}, Case{"screen", true}})
        EXPECT_EQ(cli::TermTakesEscapes(c.term), c.escapes) << (c.term ? c.term : "(unset)");

    const QByteArray plain = drawnBar(false);
    EXPECT_FALSE(plain.contains('\033')) << plain.toStdString();
    // The first drawing is 58 bytes with its carriage return and the second 38, so 20 blanks must
    // follow before the newline. The exact comparison also shows that setting the range draws
    // nothing by itself.
    const QByteArray first = "\r[" + QByteArray(30, ' ') + "]   0%  16000 / 16000 Data";
    const QByteArray second = "\r[" + QByteArray(30, ' ') + "]   0%";
    // the shorter text blanks out what is left of the longer one
    EXPECT_EQ(plain, first + second + QByteArray(first.size() - second.size(), ' ') + "\n");
    EXPECT_TRUE(drawnBar(true).contains("\033[K"));

    const char* old = std::getenv("TERM");
    // Copied into a string, because the pointer from getenv may become invalid once setenv or
    // unsetenv changes the variable. The checks that follow are EXPECTs, so a failed one still
    // reaches the restoring at the end.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TERM", "dumb", 1);
    EXPECT_FALSE(drawnBar(std::nullopt).contains('\033'));
    unsetenv("TERM");
    EXPECT_FALSE(drawnBar(std::nullopt).contains('\033'));
    setenv("TERM", "xterm", 1);
    EXPECT_TRUE(drawnBar(std::nullopt).contains('\033'));
    if (saved)
        setenv("TERM", saved->c_str(), 1);
    else
        unsetenv("TERM");
}

}  // namespace
