// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's usage errors follow the locale; English and C say what they always said.
#include "cli/exit_codes.h"
#include "cli/help_format.h"
#include "cli/terminal_progress.h"
#include "cli_runner.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"
#include "support/scoped_language.h"

#include <emulator/pty_emulator.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The tool under lang, in UTC (so that printed times read alike everywhere), in workDir if given.
CliResult runIn(const QString& lang, const QStringList& args, const QString& workDir = {}) {
    // The child inherits the caller's environment except for the language. LC_ALL and LC_MESSAGES
    // outrank LANG, and LANGUAGE can do so as well, so one of them left over from a developer's
    // shell would make the tool speak another language than the one asked for. They are removed
    // before LANG is set.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    p.start(cliPath(), args);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be used in
    // a function that returns a CliResult. A tool that fails to start is recorded here and the run
    // still goes on to finishCli.
    EXPECT_TRUE(p.waitForStarted(10000));
    // With its standard input closed, a command that asks a question reads end of file instead of
    // waiting for an answer nobody will type.
    p.closeWriteChannel();
    return finishCli(p);
}

// Three wrong command lines are run in each locale, and standard error is compared in full, line
// ends included. Any change of wording, quotation marks or punctuation in the tool therefore has
// to be made in this table too.
TEST(CliLanguageTest, UsageErrorsAreInTheLocalesLanguage) {
    // The command names are the same in every language, so they stand here once and replace %1 in
    // the unknown texts. A new command, or another order of the commands, changes this one string.
    // badPort and badMode hold no %1 and are compared as they stand.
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
    // The three runs take different ways to an error. An unknown command and a bad port both end
    // with the hint about --help. The bad mode is found by the command's own check and prints one
    // line without the hint, yet it leaves with the same exit code, kExitUsage.
    for (const auto& c : cases) {
        const CliResult unknown = runIn(QString::fromLatin1(c.lang), {QStringLiteral("frobnicate")});
        EXPECT_EQ(unknown.exitCode, cli::kExitUsage) << c.lang;
        EXPECT_EQ(unknown.errText().toStdString(), c.unknown.arg(commands).toStdString()) << c.lang;
        EXPECT_TRUE(unknown.out.isEmpty()) << c.lang;
        // COM999 has the right form but lies above COM256, the highest port accepted, so it is the
        // range that is refused here.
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
        // The line end appended to the summary makes this a check of the whole first line: a
        // summary with further words after it would fail, which startsWith on the bare text would
        // let pass.
        EXPECT_TRUE(help.outText().startsWith(QString::fromUtf8(c.summary) + u'\n')) << c.lang << ": " << help.out.toStdString();
    }
    // The C run gives the reference output, and the raw bytes of the other runs are compared with
    // it. No expected text is kept here, so the exports may change freely as long as they change
    // alike in every locale.
    for (const char* exportFlag : {"--print-reference", "--print-man", "--print-completion"}) {
        const CliResult english = runIn(QStringLiteral("C"), {QString::fromLatin1(exportFlag)});
        ASSERT_EQ(english.exitCode, 0) << exportFlag;
        // Without this check an export that printed nothing in any locale would pass, because
        // empty output equals empty output.
        ASSERT_FALSE(english.out.isEmpty()) << exportFlag;
        for (const char* lang : {"de_DE.UTF-8", "ja_JP.UTF-8"})
            EXPECT_EQ(runIn(QString::fromLatin1(lang), {QString::fromLatin1(exportFlag)}).out, english.out) << exportFlag << " " << lang;
    }
}

// CLI11's own words in --help: the headings, the marks after an option's name and the
// help flag's text; English is exactly what CLI11 prints, and the description column
// stays in line when a mark holds a letter of two bytes or a wide Japanese sign.
TEST(CliLanguageTest, HelpHeadingsAndMarksFollowTheLocale) {
    // The complete help of one command, compared character for character. Descriptions begin after
    // 30 columns: "  -h,--help" takes 11 and is followed by 19 blanks, and a continued description
    // is indented by 30 blanks. The text ends with an empty line, which belongs to the comparison.
    const QString englishCalibrate = QStringLiteral(
        "Write the voltage adjustment or the moisture probe equation\n"
        "Usage: hxl30-cli calibrate [OPTIONS] SUBCOMMAND\n"
        "\n"
        "Options:\n"
        "  -h,--help                   Print this help message and exit\n"
        "  --port TEXT                 Use this connection for this run instead of the\n"
        "                              stored one: USB or COM1..COM256\n"
        "  -y,--yes                    Answer every question with Yes (the start's\n"
        "                              data-erase warning, ...)\n"
        "  -q,--quiet                  Only errors on standard error: no progress\n"
        "                              display, no messages of success, no question that\n"
        "                              --yes answers\n"
        "\n"
        "Subcommands:\n"
        "  voltage                     Voltage adjustment: one point moves the offset,\n"
        "                              two points also the slope; --reset: a = 1, b = 0\n"
        "                              V\n"
        "  moisture                    Moisture probe equation Y = aX + b (HXL-30M only)\n"
        "\n");
    for (const char* lang : {"C", "en_US.UTF-8"}) {
        const CliResult help = runIn(QString::fromLatin1(lang), {QStringLiteral("calibrate"), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << lang;
        EXPECT_EQ(help.outText().toStdString(), englishCalibrate.toStdString()) << lang;
    }
    // The blanks in these texts check the alignment. "  --csv Schließt aus: --xlsx" is 28 columns
    // wide, so two blanks reach column 30; counted in bytes the ß would make it 29 and leave one
    // blank too few. "  --upper TEXT 必要: --lower" is also 28 columns, with each sign counted as
    // two. "  --upper TEXT Erfordert: --lower" takes 33, which is past the column, so its
    // description starts on the next line after 30 blanks.
    const struct {
        const char* lang;
        std::vector<const char*> top;     // in the tool's --help
        std::vector<const char*> exports; // in export's --help
        std::vector<const char*> start;   // in start's --help
    } cases[] = {
        {"C",
         {"Usage: hxl30-cli [OPTIONS] SUBCOMMAND\n", "\nOptions:\n", "\nSubcommands:\n",
          "  --version                   Display program version information and exit\n"},
         {"Usage: hxl30-cli export [OPTIONS] FILE\n", "\nPositionals:\n  FILE TEXT REQUIRED          The voltage",
          "  --csv Excludes: --xlsx      Write CSV"},
         {"  --now Excludes: --at        Immediate start\n", "  --upper TEXT Needs: --lower Upper limit"}},
        {"de_DE.UTF-8",
         {"Aufruf: hxl30-cli [OPTIONEN] BEFEHL\n", "\nOptionen:\n", "\nBefehle:\n",
          "  -h,--help                   Diese Hilfe zeigen und beenden\n",
          "  --version                   Die Version des Programms zeigen und beenden\n"},
         {"Aufruf: hxl30-cli export [OPTIONEN] FILE\n", "\nArgumente:\n  FILE TEXT ERFORDERLICH      Die Spannungs",
          "  --csv Schließt aus: --xlsx  CSV schreiben"},
         {"  --now Schließt aus: --at    Sofortstart\n", "  --upper TEXT Erfordert: --lower\n" "                              Obergrenze"}},
        {"ja_JP.UTF-8",
         {"使い方: hxl30-cli [オプション] コマンド\n", "\nオプション:\n", "\nコマンド:\n",
          "  -h,--help                   このヘルプを表示して終了します\n"},
         {"使い方: hxl30-cli export [オプション] FILE\n", "\n引数:\n  FILE TEXT 必須              電圧",
          "  --csv 併用不可: --xlsx      CSV を書きます"},
         {"  --now 併用不可: --at        即時開始\n", "  --upper TEXT 必要: --lower  上限"}},
    };
    for (const auto& c : cases) {
        const QString lang = QString::fromLatin1(c.lang);
        // Pairs each command line with the texts wanted from it. The pointers refer to vectors
        // inside cases, which outlives the loop, so nothing is copied.
        const std::pair<QStringList, const std::vector<const char*>*> runs[] = {
            {{QStringLiteral("--help")}, &c.top},
            {{QStringLiteral("export"), QStringLiteral("--help")}, &c.exports},
            {{QStringLiteral("start"), QStringLiteral("--help")}, &c.start},
        };
        for (const auto& [args, wanted] : runs) {
            const CliResult help = runIn(lang, args);
            EXPECT_EQ(help.exitCode, 0) << c.lang;
            for (const char* text : *wanted)
                EXPECT_TRUE(help.outText().contains(QString::fromUtf8(text))) << c.lang << " " << args.join(u' ').toStdString()
                                                                              << ": " << text << "\n" << help.out.toStdString();
            // The words searched for below are the ones the C locale has to print, so that run
            // stops here.
            if (lang == QStringLiteral("C")) continue;
            // Finding the translated texts does not prove that the English ones are gone, so these
            // are looked for separately. The search is case-sensitive: "Options:" matches neither
            // "Optionen:" nor the "[OPTIONS]" of a usage line.
            for (const char* english : {"Usage:", "Options:", "Subcommands:", "Positionals:", "REQUIRED", "Excludes:", "Needs:",
                                        "Print this help message"})
                EXPECT_FALSE(help.outText().contains(QLatin1String(english))) << c.lang << ": " << english;
        }
    }
}

// The parser's errors, each kind the tool's options can raise, in the user's words; a
// value that looks like a placeholder stays as typed.
TEST(CliLanguageTest, ParseErrorsAreInTheLocalesLanguage) {
    const QString s = QStringLiteral("x.pdf");
    // The position in this list is the key: entry i belongs to lines[i] of every language below,
    // so a command line added, removed or moved here needs the same change in all three lists.
    // "extra more" is expected back as "more extra", the order being the parser's and the same in
    // each language. The delay %3 looks like a marker of QString::arg; a message filled in by
    // successive arg calls could replace it with a later value, and the expected text shows it
    // unchanged.
    const std::vector<QStringList> commandLines = {
        {QStringLiteral("info"), QStringLiteral("extra")},
        {QStringLiteral("info"), QStringLiteral("extra"), QStringLiteral("more")},
        {QStringLiteral("calibrate")},
        {QStringLiteral("export")},
        {QStringLiteral("start"), QStringLiteral("--upper"), QStringLiteral("3")},
        {QStringLiteral("start"), QStringLiteral("--now"), QStringLiteral("--at"), QStringLiteral("2030-01-01T10:00")},
        {QStringLiteral("start"), QStringLiteral("--at")},
        {QStringLiteral("info"), QStringLiteral("--yes=maybe")},
        {QStringLiteral("report"), QStringLiteral("-o"), s, QStringLiteral("--delay"), QStringLiteral("%3"), QStringLiteral("a.ovs")},
        {QStringLiteral("download"), QStringLiteral("--last"), QStringLiteral("3x")},
    };
    const struct {
        const char* lang;
        std::vector<const char*> lines;  // each command line's first line on stderr
    } cases[] = {
        {"C",
         {"The following argument was not expected: extra", "The following arguments were not expected: more extra",
          "A subcommand is required", "FILE is required", "--upper requires --lower", "--at excludes --now",
          "--at: 1 required TEXT missing", "Could not convert: --yes = maybe", "--delay: Value %3 not in range 0 to 16000",
          "--last: expected a count and h or d, e.g. 2h or 3d, not '3x'"}},
        {"de_DE.UTF-8",
         {"Dieses Argument war nicht erwartet: extra", "Diese Argumente waren nicht erwartet: more extra",
          "Ein Befehl ist erforderlich", "FILE ist erforderlich", "--upper erfordert --lower", "--at schließt --now aus",
          "--at: 1 erforderliche Angabe (TEXT) fehlt", "--yes: »maybe« ist kein zulässiger Wert",
          "--delay: Der Wert %3 liegt nicht zwischen 0 und 16000",
          "--last: eine Anzahl mit h oder d erwartet, z. B. 2h oder 3d, nicht »3x«"}},
        {"ja_JP.UTF-8",
         {"次の引数は想定外です: extra", "次の引数は想定外です: more extra", "コマンドを指定してください",
          "FILE を指定してください", "--upper には --lower も必要です", "--at と --now は同時に指定できません",
          "--at: 必要な TEXT が 1 個ありません", "--yes: 「maybe」は使えない値です", "--delay: 値 %3 は 0 から 16000 の範囲外です",
          "--last: 数と h または d を指定してください (例 2h、3d。「3x」ではなく)"}},
    };
    for (const auto& c : cases) {
        // The lists are indexed with operator[], which checks no bounds, so a list of another
        // length has to stop the test before the inner loop reads past its end.
        ASSERT_EQ(c.lines.size(), commandLines.size());
        for (std::size_t i = 0; i < commandLines.size(); ++i) {
            const CliResult r = runIn(QString::fromLatin1(c.lang), commandLines[i]);
            EXPECT_EQ(r.exitCode, cli::kExitUsage) << c.lang << " " << commandLines[i].join(u' ').toStdString();
            // Just the first line is compared, as a hint about --help may follow it. The tool's
            // name in front is the same in every language and is therefore added here instead of
            // being repeated in the table.
            EXPECT_EQ(r.errText().section(u'\n', 0, 0).toStdString(), "hxl30-cli: " + std::string(c.lines[i]))
                << c.lang << " " << commandLines[i].join(u' ').toStdString();
        }
    }
}

// What the commands print: info's settings with the names of the units and modes,
// detect's finding, and a message of export's.
TEST(CliLanguageTest, CommandsPrintInTheLocalesLanguage) {
    ScopedConfig config;
    EmulatedLoggers loggers;
    emulator::PtyEmulator& emu = loggers.serial();
    // These values come back in the expected info lines: the interval of 60 is printed as 1 min.,
    // the upper limit as 3000 P, and the forbidden wireless start as Forbid. Changing one of them
    // means changing its line in all three languages.
    emulator::Prefill p;
    p.dataKind = 'H';
    p.interval = 60;
    p.recMode = 0x80;
    p.startMethod = 1;
    p.upperLimit = 3000;
    p.lowerLimit = 10;
    p.wirelessForbidden = 1;
    // The logger is filled once, before the first run, and the info and detect runs of all three
    // languages then read this same state.
    EmulatedLoggers::prefill(emu, p);
    // Words change with the language, but numbers and times do not: the German lines keep the
    // point in 1.000 and -0.005, and the times stay in ISO form. They read +00:00 because runIn
    // sets the child's time zone to UTC. The detect text shows that word order may differ too,
    // with "at COM1" becoming "(COM1)" in Japanese.
    const struct {
        const char* lang;
        std::vector<const char*> info;
        const char* detect;
        const char* exportError;
        std::vector<const char*> stats;
    } cases[] = {
        {"C",
         {"Model: HXL-30M", "Recording Interval: 1 min.", "Recording Mode: One Time", "Measuring Mode: Pulse, Rising",
          "Start Method: Programmed Start", "Preheat Time: deactivate", "Upper Limits: 3000 P",
          "Start Wireless Communication: Forbid"},
         "HXL-30M at COM1\n", "hxl30-cli: The file missing.ovs could not be read.\n",
         {"  readings: 4", "  limits: upper 1.000, lower 0.000 (given)", "  excursions: 2 above (180 s), 1 below (60 s)",
          "    below 2008-02-05T09:07:03+00:00 to 2008-02-05T09:08:03+00:00, 60 s, extreme -0.005 at 2008-02-05T09:07:03+00:00"}},
        {"de_DE.UTF-8",
         {"Modell: HXL-30M", "Intervall: 1 Min.", "Aufzeichnungsart: Einmalig", "Messart: Impuls, steigend",
          "Startart: Programmierter Start", "Vorheizzeit: aus", "Obergrenze: 3000 P", "Start per Funk: Verbieten"},
         "HXL-30M an COM1\n", "hxl30-cli: Die Datei missing.ovs konnte nicht gelesen werden.\n",
         {"  Messwerte: 4", "  Grenzen: oben 1.000, unten 0.000 (angegeben)", "  Grenzverletzungen: 2 oberhalb (180 s), 1 unterhalb (60 s)",
          "    Unterschreitung 2008-02-05T09:07:03+00:00 bis 2008-02-05T09:08:03+00:00, 60 s, Extremwert -0.005 um "
          "2008-02-05T09:07:03+00:00"}},
        {"ja_JP.UTF-8",
         {"機種: HXL-30M", "記録間隔: 1 分", "記録モード: ワンタイム", "測定モード: パルス、立ち上がり", "開始方法: 予約開始",
          "ウォームアップ時間: 使用しない", "上限: 3000 P", "無線通信による開始: 禁止"},
         "HXL-30M (COM1)\n", "hxl30-cli: ファイル missing.ovs を読み込めませんでした。\n",
         {"  測定値: 4", "  上下限: 上限 1.000、下限 0.000 (指定値)", "  逸脱: 上限超過 2 回 (180 秒)、下限未満 1 回 (60 秒)",
          "    下限未満 2008-02-05T09:07:03+00:00 から 2008-02-05T09:08:03+00:00、60 秒、極値 -0.005 (2008-02-05T09:07:03+00:00)"}},
    };
    for (const auto& c : cases) {
        const QString lang = QString::fromLatin1(c.lang);
        const CliResult info = runIn(lang, {QStringLiteral("info"), QStringLiteral("--port"), QStringLiteral("COM1")});
        ASSERT_EQ(info.exitCode, 0) << c.lang << ": " << info.err.toStdString();
        // Once the output is split, contains compares whole lines and not parts of them, so a
        // wanted line must match from its first character to its last. Lines of the output that
        // are not in the table are ignored.
        const QStringList lines = info.outText().split(u'\n', Qt::SkipEmptyParts);
        for (const char* line : c.info)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << c.lang << ": " << line << "\n" << info.out.toStdString();
        const CliResult detect = runIn(lang, {QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("COM1")});
        EXPECT_EQ(detect.exitCode, 0) << c.lang;
        EXPECT_EQ(detect.outText().toStdString(), c.detect) << c.lang;
        // A new, empty directory for each language is the working directory of the export. The
        // relative name missing.ovs therefore cannot exist there, and the error is expected to
        // show it as typed, without a directory in front.
        const QTemporaryDir dir;
        const CliResult exported = runIn(lang, {QStringLiteral("export"), QStringLiteral("missing.ovs"), QStringLiteral("--csv")}, dir.path());
        EXPECT_EQ(exported.exitCode, cli::kExitFailure) << c.lang;
        EXPECT_EQ(exported.errText().toStdString(), c.exportError) << c.lang;
        // The limits are given as upper, then lower: "1,0" is reported as upper 1.000 and lower
        // 0.000. With them the sample file has one stretch below the lower limit, from 09:07:03 to
        // 09:08:03, which is the 60 s in the expected lines. The path is joined to HXL_SOURCE_DIR
        // when the test is compiled, so it does not depend on the working directory.
        const CliResult stats = runIn(lang, {QStringLiteral("stats"), QStringLiteral("--limits"), QStringLiteral("1,0"),
                                             QStringLiteral(HXL_SOURCE_DIR "/tests/cfileovs/fuzz/corpus/voltage.ovs")});
        ASSERT_EQ(stats.exitCode, 0) << c.lang << ": " << stats.err.toStdString();
        const QStringList statsLines = stats.outText().split(u'\n');
        for (const char* line : c.stats)
            EXPECT_TRUE(statsLines.contains(QString::fromUtf8(line))) << c.lang << ": " << line << "\n" << stats.out.toStdString();
    }
}

// Japanese has no blanks between words: a help text breaks between its wide signs, each
// counted two columns, and never before closing punctuation.
TEST(CliLanguageTest, JapaneseHelpWrapsByColumns) {
    // The sample mixes wide signs with ASCII brackets, blanks and a Latin word, so both widths and
    // both kinds of break can occur. It is 95 columns wide: 43 signs inside and outside the
    // brackets and one full stop count two each, the rest one.
    const std::string text = "記録を開始します (ロガーの記録データは消去されます)。オプションなしでは前回の設定を使います USB";
    const QStringList lines = QString::fromStdString(cli::WrapText(text, 20)).split(u'\n');
    // At 20 columns a line, 95 columns need at least five lines. This check keeps a WrapText that
    // hardly breaks the text from getting as far as the loop.
    ASSERT_GT(lines.size(), 3);
    QString joined;
    for (const QString& line : lines) {
        int columns = 0;
        // A plain split by code point is enough for this sample: its Japanese signs and the full
        // stop 。 lie above 0x2E80 and count two, its ASCII characters lie below and count one. Ten
        // wide signs thus fill a line. Other text, such as half-width katakana, would need a finer
        // rule.
        for (const QChar ch : line) columns += ch.unicode() >= 0x2E80 ? 2 : 1;
        EXPECT_LE(columns, 20) << line.toStdString();
        EXPECT_FALSE(line.startsWith(u'。') || line.startsWith(u'、') || line.startsWith(u')')) << line.toStdString();
        joined += line;
    }
    // Nothing lost or added but the line ends (and the blanks a break took).
    QString flat = QString::fromStdString(text);
    flat.remove(u' ');
    joined.remove(u' ');
    EXPECT_EQ(joined, flat);
}

// The download's progress line carries the engine's count of data, in the user's words.
TEST(CliLanguageTest, ProgressCountIsInTheLanguage) {
    const struct {
        const char* language;
        const char* count;
    } cases[] = {{"", "12 / 340 Data"}, {"de", "12 / 340 Daten"}, {"ja", "12 / 340 データ"}};
    for (const auto& c : cases) {
        // The progress display runs inside the test process and not in a child, so the language is
        // switched here by an object instead of by LANG. It is made before the display and lives
        // to the end of the loop body, so it covers everything the display writes.
        const ScopedLanguage language(QString::fromLatin1(c.language));
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        {
            // The inner block destroys the display before the file is rewound, read and closed, so
            // the display never outlives the stream it was given.
            cli::TerminalProgress bar(true, out, false);
            bar.setProgressRange(0, 340);
            // The count is handed over in English in every case, so the German "Daten" and the
            // Japanese "データ" have to come from the display itself.
            bar.setDataCount("12 / 340 Data");
            bar.finish();
        }
        std::rewind(out);
        // One byte less than the buffer is read, so at least the last one stays zero. Output of
        // more than 255 bytes would be cut off, and the comparison with its end would then fail.
        char text[256] = {};
        const std::size_t n = std::fread(text, 1, sizeof text - 1, out);
        std::fclose(out);
        // Just the end is compared, since the count is the last thing on the line and whatever was
        // drawn before it is not the subject here. The added line end shows that finish closed the
        // line.
        EXPECT_TRUE(QString::fromUtf8(text, qsizetype(n)).endsWith(QString::fromUtf8(c.count) + u'\n'))
            << c.language << ": " << std::string(text, n);
    }
}

// An archive the tool cannot open: the engine's composed error in the locale's language,
// its path and the database's own reason as they are; English and C unchanged.
TEST(CliLanguageTest, ArchiveErrorsAreInTheLocalesLanguage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notArchive = dir.filePath(QStringLiteral("notes.sqlite"));
    {
        // The block closes the file, and so writes it out, before the tool opens it. Its content
        // is plain text, which is what makes the database refuse it.
        QFile f(notArchive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an archive\n");
    }
    // The path is named but no file is made for it. All four runs share it, so a verify that
    // created the file would spoil the message expected in the next language.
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
        // Each error is provoked through a different subcommand, list for the wrong file and
        // verify for the absent one. Both command lines are well formed, so the exit code is
        // kExitFailure and not the kExitUsage of a mistyped command.
        const CliResult list = runIn(lang, {QStringLiteral("archive"), QStringLiteral("list"), QStringLiteral("--archive"), notArchive});
        EXPECT_EQ(list.exitCode, cli::kExitFailure) << c.lang;
        // The path takes the place of %1 in a single arg call, so a percent sign in the name of
        // the temporary directory would not be taken for another marker.
        EXPECT_EQ(list.errText().toStdString(), c.notArchive.arg(notArchive).toStdString()) << c.lang;
        EXPECT_TRUE(list.out.isEmpty()) << c.lang;
        const CliResult verify = runIn(lang, {QStringLiteral("archive"), QStringLiteral("verify"), QStringLiteral("--archive"), missing});
        EXPECT_EQ(verify.exitCode, cli::kExitFailure) << c.lang;
        EXPECT_EQ(verify.errText().toStdString(), c.missing.arg(missing).toStdString()) << c.lang;
    }
}

}  // namespace
