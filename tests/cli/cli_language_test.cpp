// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's usage errors follow the locale; English and C say what they always said.
#include "cli/exit_codes.h"
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

CliResult runIn(const QString& lang, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(cliPath(), args);
    EXPECT_TRUE(p.waitForStarted(10000));
    p.closeWriteChannel();
    return finishCli(p);
}

TEST(CliLanguageTest, UsageErrorsAreInTheLocalesLanguage) {
    const QString commands = QStringLiteral("detect, info, start, stop, calibrate, download, export, doctor, archive, collect, stats, report");
    const struct {
        const char* lang;
        QString unknown;  // an unknown command and the line after it
        QString badPort;  // a check of an option's value, inside the parser's own text
        QString badMode;  // a command's own check of a value
    } cases[] = {
        {"C", QStringLiteral("hxl30-cli: 'frobnicate' is not a command; the commands are: %1\nRun with --help for more information.\n"),
         QStringLiteral("hxl30-cli: --port: expected USB or COM1..COM256, not 'COM999'\nRun with --help for more information.\n"),
         QStringLiteral("hxl30-cli: --mode: 'sometimes' is not one of one-time, endless\n")},
        {"en_US.UTF-8", QStringLiteral("hxl30-cli: 'frobnicate' is not a command; the commands are: %1\nRun with --help for more information.\n"),
         QStringLiteral("hxl30-cli: --port: expected USB or COM1..COM256, not 'COM999'\nRun with --help for more information.\n"),
         QStringLiteral("hxl30-cli: --mode: 'sometimes' is not one of one-time, endless\n")},
        {"de_DE.UTF-8", QString::fromUtf8("hxl30-cli: »frobnicate« ist kein Befehl; die Befehle sind: %1\nMit --help erfahren Sie mehr.\n"),
         QString::fromUtf8("hxl30-cli: --port: USB oder COM1..COM256 erwartet, nicht »COM999«\nMit --help erfahren Sie mehr.\n"),
         QString::fromUtf8("hxl30-cli: --mode: »sometimes« ist keiner der Werte one-time, endless\n")},
        {"ja_JP.UTF-8",
         QString::fromUtf8("hxl30-cli: 「frobnicate」はコマンドではありません。コマンドは次のとおりです: %1\n詳しくは --help を付けて実行してください。\n"),
         QString::fromUtf8("hxl30-cli: --port: USB または COM1..COM256 を指定してください (「COM999」ではなく)\n"
                           "詳しくは --help を付けて実行してください。\n"),
         QString::fromUtf8("hxl30-cli: --mode: 「sometimes」は次のいずれでもありません: one-time, endless\n")},
    };
    for (const auto& c : cases) {
        const CliResult unknown = runIn(QString::fromLatin1(c.lang), {QStringLiteral("frobnicate")});
        EXPECT_EQ(unknown.exitCode, cli::kExitUsage) << c.lang;
        EXPECT_EQ(unknown.errText().toStdString(), c.unknown.arg(commands).toStdString()) << c.lang;
        EXPECT_TRUE(unknown.out.isEmpty()) << c.lang;
        const CliResult port = runIn(QString::fromLatin1(c.lang), {QStringLiteral("info"), QStringLiteral("--port"), QStringLiteral("COM999")});
        EXPECT_EQ(port.exitCode, cli::kExitUsage) << c.lang;
        EXPECT_EQ(port.errText().toStdString(), c.badPort.toStdString()) << c.lang;
        const CliResult mode = runIn(QString::fromLatin1(c.lang), {QStringLiteral("start"), QStringLiteral("--mode"), QStringLiteral("sometimes")});
        EXPECT_EQ(mode.exitCode, cli::kExitUsage) << c.lang;
        EXPECT_EQ(mode.errText().toStdString(), c.badMode.toStdString()) << c.lang;
    }
}

// The help follows the locale; the manual page and the reference made from it do not.
TEST(CliLanguageTest, HelpIsTranslatedAndTheExportsStayEnglish) {
    const struct {
        const char* lang;
        const char* summary;
    } cases[] = {
        {"C", "Stop the logger's recording"},
        {"de_DE.UTF-8", "Die Aufzeichnung des Loggers beenden"},
        {"ja_JP.UTF-8", "ロガーの記録を停止します"},
    };
    for (const auto& c : cases) {
        const CliResult help = runIn(QString::fromLatin1(c.lang), {QStringLiteral("stop"), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << c.lang;
        EXPECT_TRUE(help.outText().startsWith(QString::fromUtf8(c.summary) + u'\n')) << c.lang << ": " << help.out.toStdString();
    }
    for (const char* exportFlag : {"--print-reference", "--print-man", "--print-completion"}) {
        const CliResult english = runIn(QStringLiteral("C"), {QString::fromLatin1(exportFlag)});
        ASSERT_EQ(english.exitCode, 0) << exportFlag;
        ASSERT_FALSE(english.out.isEmpty()) << exportFlag;
        for (const char* lang : {"de_DE.UTF-8", "ja_JP.UTF-8"})
            EXPECT_EQ(runIn(QString::fromLatin1(lang), {QString::fromLatin1(exportFlag)}).out, english.out) << exportFlag << " " << lang;
    }
}

// An archive the tool cannot open: the engine's composed error in the locale's language,
// its path and the database's own reason as they are; English and C unchanged.
TEST(CliLanguageTest, ArchiveErrorsAreInTheLocalesLanguage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notArchive = dir.filePath(QStringLiteral("notes.sqlite"));
    {
        QFile f(notArchive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an archive\n");
    }
    const QString missing = dir.filePath(QStringLiteral("missing.sqlite"));
    const QString englishNotArchive =
        QStringLiteral("hxl30-cli: The archive %1 cannot be opened: it holds no archive of this program (file is not a database)\n");
    const QString englishMissing = QStringLiteral(
        "hxl30-cli: The archive %1 cannot be opened: there is no such file (only a download or an import creates an archive)\n");
    const struct {
        const char* lang;
        QString notArchive;
        QString missing;
    } cases[] = {
        {"C", englishNotArchive, englishMissing},
        {"en_US.UTF-8", englishNotArchive, englishMissing},
        {"de_DE.UTF-8",
         QString::fromUtf8("hxl30-cli: Das Archiv %1 kann nicht geöffnet werden: es enthält kein Archiv dieses Programms "
                           "(file is not a database)\n"),
         QString::fromUtf8("hxl30-cli: Das Archiv %1 kann nicht geöffnet werden: diese Datei gibt es nicht (nur ein Download "
                           "oder ein Import legt ein Archiv an)\n")},
        {"ja_JP.UTF-8",
         QString::fromUtf8("hxl30-cli: アーカイブ %1 を開けません: このプログラムのアーカイブではありません (file is not a database)\n"),
         QString::fromUtf8("hxl30-cli: アーカイブ %1 を開けません: そのファイルはありません (アーカイブはダウンロードまたはインポートでのみ作成されます)\n")},
    };
    for (const auto& c : cases) {
        const QString lang = QString::fromLatin1(c.lang);
        const CliResult list = runIn(lang, {QStringLiteral("archive"), QStringLiteral("list"), QStringLiteral("--archive"), notArchive});
        EXPECT_EQ(list.exitCode, cli::kExitFailure) << c.lang;
        EXPECT_EQ(list.errText().toStdString(), c.notArchive.arg(notArchive).toStdString()) << c.lang;
        EXPECT_TRUE(list.out.isEmpty()) << c.lang;
        const CliResult verify = runIn(lang, {QStringLiteral("archive"), QStringLiteral("verify"), QStringLiteral("--archive"), missing});
        EXPECT_EQ(verify.exitCode, cli::kExitFailure) << c.lang;
        EXPECT_EQ(verify.errText().toStdString(), c.missing.arg(missing).toStdString()) << c.lang;
    }
}

}  // namespace
