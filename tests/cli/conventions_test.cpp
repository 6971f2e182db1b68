// SPDX-License-Identifier: GPL-3.0-or-later
// What scripts rely on from any command: --quiet leaves only errors on stderr, every error
// line starts with the tool's name, an unknown command is named, and the progress bar
// sends no escapes to a terminal that takes none.
#include "cli/terminal_messages.h"
#include "cli/help_format.h"
#include "cli/terminal_progress.h"
#include "cli_runner.h"
#include "engine/recording/logger_control.h"
#include "engine/recording/start_warning.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Runs the tool as a child process with many argument lists and checks what scripts see: the exit
// status, the wording on stderr, and the data on stdout. Help wrapping and the progress bar are
// also called directly in this process, where width and terminal type can be chosen. Tests that
// need a logger put 20 readings into an emulated one on USB and run a private copy of the tool, so
// automatic files land beside that copy. Command names are read from the tool's own help, so the
// tests on help and unknown commands follow the commands it has.
QString S(const char* text) { return QString::fromUtf8(text); }

TEST(CliConventions, QuietLeavesOnlyErrorsOnStderr) {
    ScopedConfig config;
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
    // The order matters: download runs while the logger still holds the 20 readings, and stop
    // follows a start. Each command runs twice, so the second stop meets a logger already stopped
    // and must succeed too.
    const Case cases[] = {
        {{S("info")}, recording::kSettingsReceived},
        {{S("download")}, "Communication was completed correctly."},
        {{S("start"), S("--yes"), S("--now")}, recording::kStartWarningText},
        {{S("stop")}, "Communication was completed correctly."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult loud = runCli(tool, c.args);
        ASSERT_EQ(loud.exitCode, 0) << loud.err.toStdString();
        EXPECT_TRUE(loud.errText().contains(S(c.says))) << loud.err.toStdString();
        // Here the short flag stands before the command; the check after the loop uses the long
        // one behind it.
        const CliResult quiet = runCli(tool, QStringList{S("-q")} + c.args);
        ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
        EXPECT_EQ(quiet.errText(), QString());
        // Only emptiness is compared: a command that prints data must print some in both runs, and
        // a silent one must stay silent.
        EXPECT_EQ(quiet.out.isEmpty(), loud.out.isEmpty()) << "the data stay on stdout";
    }
    EXPECT_TRUE(runCli(tool, {S("info"), S("--quiet")}).outText().startsWith(S("Model: HXL-30M\n")));

    // An error still comes, and the question that ends a start without --yes too.
    const CliResult none = runCli(tool, {S("-q"), S("--port"), S("COM9"), S("info")});
    EXPECT_EQ(none.exitCode, 3);
    // Compared whole, so nothing but the error and its hint may appear under -q.
    EXPECT_EQ(none.errText(), S("hxl30-cli: HXL-30M is not connected.\n") + S(cli::kDoctorHint) + u'\n');
    // stdin is no terminal, so the question is answered No and the start ends with status 6. The
    // question itself must still be shown, or a script would not learn why nothing was started.
    const CliResult unanswered = runCli(tool, {S("-q"), S("start"), S("--now")});
    EXPECT_EQ(unanswered.exitCode, 6);
    EXPECT_TRUE(unanswered.errText().startsWith(S("hxl30-cli: ") + S(recording::kStartWarningText)))
        << unanswered.err.toStdString();
}

// The commands --help lists.
QStringList commandsOf(const QString& help) {
    QStringList names;
    // Searching from the heading keeps the text above it out. Without a heading indexOf gives -1,
    // the searched text is empty and so is the result, which is how a command without subcommands
    // ends the walk over the helps below.
    const qsizetype from = help.indexOf(S("Subcommands:"));
    // Exactly two spaces and then a word: "  info   text" gives "info", while option lines begin
    // with a dash and wrapped descriptions are indented further.
    const QRegularExpression listed(S("^  (\\w+)\\s"), QRegularExpression::MultilineOption);
    for (auto it = listed.globalMatch(help.mid(from < 0 ? help.size() : from)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

TEST(CliConventions, AnUnknownCommandIsNamedWithTheCommandsThereAre) {
    ScopedConfig config;
    const QStringList top = commandsOf(runCli({S("--help")}).outText());
    const QStringList calibrate = commandsOf(runCli({S("calibrate"), S("--help")}).outText());
    // Guards the parsing: an empty list would otherwise go into the expected messages.
    ASSERT_GT(top.size(), 5);
    ASSERT_EQ(calibrate, (QStringList{S("voltage"), S("moisture")}));
    struct Case {
        QStringList args;
        QString error;
    };
    // The second case surrounds the unknown word with options: COM3 is the value of --port and
    // must not be taken for the command, and -q must not hide the error.
    const Case cases[] = {
        {{S("frobnicate")}, S("'frobnicate' is not a command; the commands are: ") + top.join(S(", "))},
        {{S("--port"), S("COM3"), S("-q"), S("frobnicate"), S("--json")},
         S("'frobnicate' is not a command; the commands are: ") + top.join(S(", "))},
        {{S("calibrate"), S("frob")}, S("'frob' is not a command of calibrate; the commands are: voltage, moisture")},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(u' ').toStdString();
        // The whole of stderr is compared, so no second message may slip in.
        EXPECT_EQ(r.errText(), S("hxl30-cli: ") + c.error + S("\nRun with --help for more information.\n"));
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(CliConventions, EveryErrorLineStartsWithTheToolsName) {
    ScopedConfig config;
    // The first entry is an empty list: calling the tool with no arguments is an error as well.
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

// Every --help of the tool, not a terminal: no line wider than 80 columns.
TEST(CliConventions, HelpIsWrappedTo80ColumnsWithoutATerminal) {
    ScopedConfig config;
    // Starts with the top-level help and goes two levels down. For calibrate that adds its own
    // help and those of voltage and moisture; a command without subcommands adds just its own.
    QList<QStringList> helps{{S("--help")}};
    for (const QString& command : commandsOf(runCli({S("--help")}).outText())) {
        helps << QStringList{command, S("--help")};
        for (const QString& sub : commandsOf(runCli({command, S("--help")}).outText()))
            helps << QStringList{command, sub, S("--help")};
    }
    // If the command list could not be parsed, one help alone would be checked and the test would
    // pass for nothing.
    ASSERT_GT(helps.size(), 10);
    for (const QStringList& args : helps) {
        const CliResult r = runCli(args);
        ASSERT_EQ(r.exitCode, 0) << args.join(u' ').toStdString();
        for (const QString& line : r.outText().split(u'\n'))
            EXPECT_LE(line.size(), 80) << args.join(u' ').toStdString() << ": " << line.toStdString();
    }
}

// A narrower terminal: each description goes on under its column, broken between words.
TEST(CliConventions, HelpFollowsTheWidthItIsGiven) {
    ScopedConfig config;
    // On a terminal of 60 columns (script(1) gives the tool one).
    QProcess term;
    // script runs the shell command on a pty of its own and copies its output here. stty must come
    // first, as the tool finds the width when it prints. The typescript goes to /dev/null.
    startCli(term, {S("-qc"), S("stty cols 60; '%1' start --help").arg(cliPath()), S("/dev/null")}, {},
             S("/usr/bin/script"));
    const CliResult onTerminal = finishCli(term);
    ASSERT_EQ(onTerminal.exitCode, 0) << onTerminal.err.toStdString();
    qsizetype widest = 0;
    // The pty turns each newline into \r\n; splitting at \n alone would count the \r as a column.
    for (const QString& line : onTerminal.outText().split(S("\r\n"))) widest = std::max(widest, line.size());
    EXPECT_LE(widest, 60) << onTerminal.out.toStdString();
    // The upper bound alone would also hold for empty or needlessly narrow output.
    EXPECT_GT(widest, 50) << onTerminal.out.toStdString();

    // "one two" takes 7 columns and "three" would not fit in 9; "three four" needs 10, so "four"
    // gets its own line.
    EXPECT_EQ(cli::WrapText("one two three four", 9), "one two\nthree\nfour");
    // A newline already in the text is kept, and "bb cc" is broken because it needs 5 columns of
    // 4.
    EXPECT_EQ(cli::WrapText("a\nbb cc", 4), "a\nbb\ncc");
    // A word longer than the width stays whole on its line.
    EXPECT_EQ(cli::WrapText("averyveryverylongword x", 5), "averyveryverylongword\nx");
    CLI::App app("A tool whose description is a good deal longer than fifty columns of text", "tool");
    app.add_option("--colour", "The colour of the lines, by name or as #RRGGBB, the default being the theme's");
    cli::UseWrappedHelp(app, 60);
    const std::string help = app.help();
    std::size_t longest = 0;
    for (const QString& line : QString::fromStdString(help).split(u'\n')) longest = std::max<std::size_t>(longest, line.size());
    EXPECT_LE(longest, 60u) << help;
    // Descriptions begin at column 30. "The colour of the lines, by" is 27 characters and ends at
    // 57; " name" would reach 62, past the 60 allowed, so it moves to the next line behind 30
    // spaces.
    EXPECT_NE(help.find("The colour of the lines, by\n" + std::string(30, ' ') + "name or as"), std::string::npos) << help;
}

// What a command prints on stdout for a script is checked like any write: lost to a full
// disk, it is an error (status 1, said once), and a file the command saved stays saved.
TEST(CliConventions, ALostStandardOutputIsAFailure) {
    ScopedConfig config;
    CliCopy tool;
    EmulatedLoggers loggers;
    emulator::Prefill p;
    p.readings = 20;
    EmulatedLoggers::prefill(loggers.usb(), p);
    // Besides writing the file this stores the download in the archive, which gives the archive
    // cases below their series 1.
    ASSERT_EQ(runCli(tool, {S("download"), S("-o"), tool.filePath(S("first.ovs"))}).exitCode, 0);
    const QString series = tool.filePath(S("first.ovs"));
    const QStringList cases[] = {
        {S("--help")},
        {S("info"), S("--json")},
        {S("info")},
        {S("detect")},
        {S("doctor"), S("--port"), S("USB")},
        {S("download")},
        {S("export"), series, S("--csv")},
        {S("export"), series, S("--csv"), S("-o"), S("-")},
        {S("archive"), S("import"), series},
        {S("archive"), S("list"), S("--json")},
        {S("archive"), S("export"), S("1"), S("-o"), tool.filePath(S("series.csv"))},
        {S("archive"), S("export"), S("1"), S("-o"), S("-")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        QProcess proc;
        // /dev/full opens normally and fails on writing with "No space left on device", so the
        // loss shows only if the tool checks its writes and the final flush.
        proc.setStandardOutputFile(S("/dev/full"));
        startCli(proc, args, {}, tool.path());
        const CliResult r = finishCli(proc);
        EXPECT_NE(r.exitCode, 0);
        // finishCli returns -1 for a process that crashed or had to be killed.
        EXPECT_NE(r.exitCode, -1) << "a crash is no answer";
        EXPECT_EQ(r.errText().count(S("standard output")), 1) << r.err.toStdString();
        EXPECT_TRUE(r.errText().contains(S("No space left on device"))) << r.err.toStdString();
    }
    // Started with stdout closed: no file the tool opens takes its place.
    for (const char* command : {"--help", "archive list --json", "info --json"}) {
        SCOPED_TRACE(command);
        QProcess proc;
        // The argument after the script becomes $0, the tool's path. The command is inserted
        // unquoted so that the shell splits it into words, and exec makes the status and stderr
        // the tool's own. With descriptor 1 closed, the next file opened would get that number,
        // the lowest one free.
        startCli(proc, {S("-c"), S("exec \"$0\" %1 >&-").arg(S(command)), tool.path()}, {}, S("/bin/sh"));
        const CliResult r = finishCli(proc);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.errText().contains(S("Bad file descriptor"))) << r.err.toStdString();
    }
    // The download's file is there all the same.
    EXPECT_TRUE(tool.dataFiles().contains(S("HXL30-Untitled0.ovs"))) << tool.dataFiles().join(u' ').toStdString();
}

// A save renames over its target, so a FIFO or a device node there would become a file:
// every writer of the tool refuses such a target (status 1) and leaves it as it is.
TEST(CliConventions, ATargetThatIsNotARegularFileIsRefusedAndKept) {
    ScopedConfig config;
    CliCopy tool;
    EmulatedLoggers loggers;
    emulator::Prefill p;
    p.readings = 20;
    EmulatedLoggers::prefill(loggers.usb(), p);
    const QString data = tool.filePath(S("data.ovs"));
    ASSERT_EQ(runCli(tool, {S("download"), S("-o"), data}).exitCode, 0);
    // A FIFO under each extension, so that the refusal is tried for both kinds of file name.
    for (const char* name : {"pipe.ovs", "pipe.csv"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(tool.filePath(S(name))).constData(), 0600), 0);
    // A symbolic link, so the tool has to look at what the name leads to and not only at the name.
    ASSERT_TRUE(QFile::link(S("/dev/null"), tool.filePath(S("null.csv"))));
    const QString pipeOvs = tool.filePath(S("pipe.ovs")), pipeCsv = tool.filePath(S("pipe.csv"));
    const QString nullCsv = tool.filePath(S("null.csv"));
    const QStringList cases[] = {
        {S("export"), data, S("--csv"), S("-o"), pipeCsv},
        {S("export"), data, S("--csv"), S("-o"), nullCsv},
        {S("archive"), S("export"), S("1"), S("-o"), pipeCsv},
        {S("archive"), S("export"), S("1"), S("-o"), pipeOvs},
        {S("archive"), S("export"), S("1"), S("-o"), nullCsv},
        {S("download"), S("--no-archive"), S("-o"), pipeOvs},
        {S("download"), S("--no-archive"), S("-o"), pipeCsv},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const QStringList before = tool.dataFiles();
        // Nobody reads the FIFOs. A tool that opened one for writing would block until runCli's
        // time limit and come back as -1 instead of 1.
        const CliResult r = runCli(tool, args);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.errText().contains(S("not a regular file"))) << r.err.toStdString();
        // A download keeps its data under the automatic name instead, and says where.
        if (args.front() == S("download")) {
            // Counted against the listing taken just before the run, since earlier download cases
            // have left files of their own.
            EXPECT_EQ(tool.dataFiles().size(), before.size() + 1);
            EXPECT_TRUE(r.outText().contains(S("HXL30-Untitled"))) << r.out.toStdString();
        }
    }
    for (const QString& fifo : {pipeOvs, pipeCsv}) {
        struct stat st {};
        // lstat looks at the name itself, so a link put in the FIFO's place would not pass for it.
        ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << fifo.toStdString();
    }
    EXPECT_EQ(QFileInfo(nullCsv).symLinkTarget(), S("/dev/null"));
    struct stat st {};
    // The device behind the link is checked as well: a process with enough rights could have
    // replaced the node itself.
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The bar as it reaches the terminal: first a long text, then a shorter one over it.
QByteArray drawnBar(std::optional<bool> escapes) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    {
        // An optional because the constructor is chosen at run time. The inner block destroys the
        // bar before the bytes are read, so anything written on destruction is included.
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
    // Between writing and reading the same stream a repositioning is required; it also flushes
    // what is still buffered.
    std::rewind(f);
    QByteArray bytes;
    // An int, so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;) bytes += char(c);
    std::fclose(f);
    return bytes;
}

TEST(CliProgress, NoEscapesForATerminalThatTakesNone) {
    struct Case {
        const char* term;
        bool escapes;
    };
    // nullptr stands for an unset TERM, which counts the same as an empty or "dumb" one.
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"dumb", false}, Case{"xterm-256color", true},
                          Case{"linux", true}, Case{"screen", true}})
        EXPECT_EQ(cli::TermTakesEscapes(c.term), c.escapes) << (c.term ? c.term : "(unset)");

    const QByteArray plain = drawnBar(false);
    EXPECT_FALSE(plain.contains('\033')) << plain.toStdString();
    // The second line lacks the two spaces and the 18 characters of the count, so 20 blanks must
    // follow it to cover the first.
    const QByteArray first = "\r[" + QByteArray(30, ' ') + "]   0%  16000 / 16000 Data";
    const QByteArray second = "\r[" + QByteArray(30, ' ') + "]   0%";
    // the shorter text blanks out what is left of the longer one
    EXPECT_EQ(plain, first + second + QByteArray(first.size() - second.size(), ' ') + "\n");
    // With escapes the rest of the line is erased by a control sequence instead of blanks.
    EXPECT_TRUE(drawnBar(true).contains("\033[K"));

    const char* old = std::getenv("TERM");
    // Copied, because the pointer from getenv may no longer be valid after the setenv below.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TERM", "dumb", 1);
    // Without an explicit choice the bar decides from TERM, so the variable has to be set before
    // each call. These are EXPECTs: after a failure the test still reaches the lines that restore
    // TERM for later tests in the process.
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
