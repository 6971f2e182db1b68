// The manual page, the completion and the reference come from the parser; these check
// that what is committed and installed matches it and that the completion completes.
#include "cli_runner.h"
#include "support/scoped_config.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString between(const QString& text, const QString& from, const QString& to) {
    const qsizetype a = text.indexOf(from);
    const qsizetype b = text.indexOf(to);
    if (a < 0 || b < a) return {};
    return text.mid(a + from.size(), b - a - from.size());
}

TEST(CliHelpExport, ReferenceInTheDocsIsTheToolsOwn) {
    ScopedConfig config;
    QFile doc(QStringLiteral(HXL_SOURCE_DIR "/docs/hxl30-cli.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    const QString block = between(text, QStringLiteral("<!-- made by hxl30-cli --print-reference; a test checks that it is current -->\n"),
                                  QStringLiteral("<!-- end of reference -->"));
    const CliResult r = runCli({QStringLiteral("--print-reference")});
    ASSERT_EQ(r.exitCode, 0);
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
    const qsizetype commands = help.indexOf(QStringLiteral("Subcommands:"));
    ASSERT_GE(commands, 0) << help.toStdString();
    int seen = 0;
    for (auto it = listed.globalMatch(help.mid(commands)); it.hasNext(); ++seen) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(man.contains(QStringLiteral("\n.SS ") + name)) << name.toStdString();
    }
    EXPECT_GT(seen, 0);
    for (int status = 0; status <= 7; ++status)
        EXPECT_TRUE(man.contains(QStringLiteral(".SH EXIT STATUS")) &&
                    man.contains(QStringLiteral(".TP\n.B %1\n").arg(status)))
            << status;
}

// What the completion offers for the words typed so far (the last one being completed).
QStringList complete(const QString& script, const QStringList& words) {
    QStringList quoted;
    for (const QString& w : words) quoted << QLatin1Char('\'') + w + QLatin1Char('\'');
    const QString program = QStringLiteral("source '%1'\nCOMP_WORDS=(%2)\nCOMP_CWORD=%3\n_hxl30_cli\n"
                                           "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                                .arg(script, quoted.join(u' '))
                                .arg(words.size() - 1);
    QProcess bash;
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
    EXPECT_TRUE(complete(script, {QStringLiteral("hxl30-cli"), QStringLiteral("--sa")}).isEmpty());
    EXPECT_EQ(complete(script, {QStringLiteral("hxl30-cli"), QStringLiteral("--port"), QStringLiteral("U")}),
              QStringList{QStringLiteral("USB")});
}

}  // namespace
