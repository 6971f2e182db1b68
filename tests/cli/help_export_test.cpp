// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page, the completion and the reference come from the parser; these check
// that what is committed and installed matches it and that the completion completes.
#include "cli/exit_codes.h"
#include "cli_runner.h"
#include "support/scoped_config.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Takes the text after the first occurrence of from, up to the first occurrence of to. Both are
// searched from the start of the text. In "xAyB" with "A" and "B", a is 1 and b is 3, so mid(2, 1)
// gives "y". A missing from, a missing to (b is -1) or a to that stands before from gives an empty
// string.
QString between(const QString& text, const QString& from, const QString& to) {
    const qsizetype a = text.indexOf(from);
    const qsizetype b = text.indexOf(to);
    if (a < 0 || b < a) return {};
    return text.mid(a + from.size(), b - a - from.size());
}

// The start marker is passed with its line break, so the block begins on the line after it. From
// there the comparison is exact, down to the last line break before the end marker.
TEST(CliHelpExport, ReferenceInTheDocsIsTheToolsOwn) {
    ScopedConfig config;
    QFile doc(QStringLiteral(HXL_SOURCE_DIR "/docs/hxl30-cli.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    const QString block = between(text, QStringLiteral("<!-- made by hxl30-cli --print-reference; a test checks that it is current -->\n"),
                                  QStringLiteral("<!-- end of reference -->"));
    const CliResult r = runCli({QStringLiteral("--print-reference")});
    ASSERT_EQ(r.exitCode, 0);
    // Without this check, lost markers and a tool that prints nothing would compare equal.
    EXPECT_FALSE(block.isEmpty());
    EXPECT_EQ(block, r.outText()) << "docs/hxl30-cli.md is behind the tool: replace its reference block with the "
                                     "output of hxl30-cli --print-reference (scripts/update-cli-docs.sh)";
}

TEST(CliHelpExport, ManualPageNamesEveryCommandAndStatus) {
    ScopedConfig config;
    const QString man = runCli({QStringLiteral("--print-man")}).outText();
    const QString help = runCli({QStringLiteral("--help")}).outText();
    // The subcommands --help lists, each with a section of its own.
    const QRegularExpression listed(QStringLiteral("^  (\\w+)\\s"), QRegularExpression::MultilineOption);
    // Matching starts at this heading, so indented words further up in the help are not taken for
    // commands. An option such as "  --port" does not match either, because \w does not take a
    // dash.
    const qsizetype commands = help.indexOf(QStringLiteral("Subcommands:"));
    ASSERT_GE(commands, 0) << help.toStdString();
    int seen = 0;
    for (auto it = listed.globalMatch(help.mid(commands)); it.hasNext(); ++seen) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(man.contains(QStringLiteral("\n.SS ") + name)) << name.toStdString();
    }
    // If the layout of the help changed and nothing matched, the loop would pass without checking
    // anything.
    EXPECT_GT(seen, 0);
    // Each code of the table needs a tagged paragraph of its own: .TP, then the code in bold on
    // the next line.
    for (const cli::ExitStatusText& status : cli::kExitStatusTexts)
        EXPECT_TRUE(man.contains(QStringLiteral(".SH EXIT STATUS")) &&
                    man.contains(QStringLiteral(".TP\n.B %1\n").arg(status.code)))
            << status.code;
    // Asked for apart from the table: 130 is 128 + 2, the shell's status for a program ended by
    // SIGINT.
    EXPECT_TRUE(man.contains(QStringLiteral(".TP\n.B 130\n"))) << "Ctrl+C";
    for (const char* section : {"ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"})
        EXPECT_TRUE(man.contains(QStringLiteral("\n.SH %1\n").arg(QLatin1String(section)))) << section;
    // the examples: a cron line, JSON through jq, a CSV download
    EXPECT_TRUE(man.contains(QStringLiteral("0 2 * * * hxl30\\-cli \\-q download")));
    // The page writes a minus as \- for roff, so the texts searched for carry the backslash too.
    EXPECT_TRUE(man.contains(QStringLiteral("\\-\\-json | jq")));
    EXPECT_TRUE(man.contains(QStringLiteral("download \\-o readings.csv")));
}

// What the completion offers for the words typed so far (the last one being completed).
QStringList complete(const QString& script, const QStringList& words,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    // The single quotes keep an empty last word as a word of its own, which the cases with ""
    // depend on. A word must not hold a single quote itself.
    QStringList quoted;
    for (const QString& w : words) quoted << QLatin1Char('\'') + w + QLatin1Char('\'');
    // Sets by hand the variables bash fills in before it calls a completion function. COMP_CWORD
    // is the index of the last word: "hxl30-cli" and "dete" are two words, so it is 1. The replies
    // are printed one to a line. With no reply printf still prints a blank line, which
    // SkipEmptyParts drops below.
    const QString program = QStringLiteral("source '%1'\nCOMP_WORDS=(%2)\nCOMP_CWORD=%3\n_hxl30_cli\n"
                                           "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                                .arg(script, quoted.join(u' '))
                                .arg(words.size() - 1);
    QProcess bash;
    bash.setProcessEnvironment(env);
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), program});
    bash.waitForFinished(10000);
    return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(CliHelpExport, CompletionCompletesCommandsOptionsAndPorts) {
    const QString script = QStringLiteral(HXL_CLI_COMPLETION);
    ASSERT_TRUE(QFile::exists(script));
    EXPECT_EQ(complete(script, {QStringLiteral("hxl30-cli"), QStringLiteral("dete")}), QStringList{QStringLiteral("detect")});
    EXPECT_EQ(complete(script, {QStringLiteral("hxl30-cli"), QStringLiteral("detect"), QStringLiteral("--sa")}),
              QStringList{QStringLiteral("--save")});
    // --save is offered after detect, as checked above, but not while no subcommand has been
    // typed.
    EXPECT_TRUE(complete(script, {QStringLiteral("hxl30-cli"), QStringLiteral("--sa")}).isEmpty());
    EXPECT_EQ(complete(script, {QStringLiteral("hxl30-cli"), QStringLiteral("--port"), QStringLiteral("U")}),
              QStringList{QStringLiteral("USB")});
}

QString S(const char* text) { return QString::fromUtf8(text); }

// The lists are compared with their order, so a value moved within the completion script fails
// here as well.
TEST(CliHelpExport, CompletionOffersTheValuesOfAFixedSet) {
    const QString script = QStringLiteral(HXL_CLI_COMPLETION);
    struct Case {
        QStringList words;
        QStringList offered;
    };
    // An empty last word asks for the whole set, and a prefix narrows it: "pulse" leaves two of
    // the six kinds. The case starting with --yes checks that the subcommand is still found behind
    // an option and that --now does not swallow --kind. The calibrate case expects the plain
    // arguments first, then the options.
    const Case cases[] = {
        {{S("start"), S("--kind"), S("")},
         {S("voltage-instant"), S("voltage-average"), S("moisture"), S("pulse-rising"), S("pulse-falling"), S("event")}},
        {{S("start"), S("--kind"), S("pulse")}, {S("pulse-rising"), S("pulse-falling")}},
        {{S("start"), S("--mode"), S("")}, {S("one-time"), S("endless")}},
        {{S("start"), S("--wireless"), S("f")}, {S("forbid")}},
        {{S("start"), S("--interval"), S("1")}, {S("1s"), S("10s"), S("15s"), S("1m"), S("10m"), S("15m"), S("1h")}},
        {{S("start"), S("--preheat"), S("5")}, {S("50ms"), S("5s"), S("50s")}},
        {{S("--yes"), S("start"), S("--now"), S("--kind"), S("ev")}, {S("event")}},
        {{S("calibrate"), S("")}, {S("voltage"), S("moisture"), S("--help"), S("-h"), S("--port"), S("--yes"), S("-y"),
                                    S("--quiet"), S("-q")}},
    };
    // The program's name goes in front, since the first element of COMP_WORDS is the command
    // itself.
    for (const Case& c : cases)
        EXPECT_EQ(complete(script, QStringList{S("hxl30-cli")} + c.words), c.offered) << c.words.join(u' ').toStdString();
}

TEST(CliHelpExport, CompletionOffersThePortsOfTheMapAndTheDataFilesToExport) {
    const QString script = QStringLiteral(HXL_CLI_COMPLETION);
    QTemporaryDir config;
    ASSERT_TRUE(QDir().mkpath(config.filePath(S("olvane/ports"))));
    // A link to /dev/null serves as a mapped port, so no hardware is needed. COM1 has no link here
    // and is still expected below, while COM12 can be offered because of this one.
    ASSERT_TRUE(QFile::link(S("/dev/null"), config.filePath(S("olvane/ports/COM12"))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child shell only; the environment of the test process stays as it is.
    env.insert(S("XDG_CONFIG_HOME"), config.path());
    EXPECT_EQ(complete(script, {S("hxl30-cli"), S("--port"), S("COM1")}, env),
              (QStringList{S("COM1"), S("COM12")}));
    // The option completes its value behind a subcommand as well as directly after the program's
    // name.
    EXPECT_EQ(complete(script, {S("hxl30-cli"), S("info"), S("--port"), S("U")}, env), QStringList{S("USB")});

    // For export, the .ovs and .ugd files and the folder are expected, the folder because the user
    // may want to go into it. The .csv and .txt files must be left out.
    QTemporaryDir files;
    for (const char* name : {"a.ovs", "b.ugd", "c.csv", "d.txt"}) {
        QFile f(files.filePath(S(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkpath(files.filePath(S("older"))));
    const QString in = files.path() + u'/';
    QStringList offered = complete(script, {S("hxl30-cli"), S("export"), in});
    // Sorted because the order in which files and folders are offered is not what is checked.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{in + S("a.ovs"), in + S("b.ugd"), in + S("older")}));
    // Behind -o the word is the output file, so the .csv left out above is now the right offer.
    EXPECT_EQ(complete(script, {S("hxl30-cli"), S("export"), in + S("a.ovs"), S("--csv"), S("-o"), in + S("c")}),
              QStringList{in + S("c.csv")});
}

}  // namespace
