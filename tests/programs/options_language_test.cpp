// SPDX-License-Identifier: GPL-3.0-or-later
// The window programs' help and usage errors follow the locale, without a display; English
// and C print what they always printed.
#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Starts the window programs as child processes under a chosen locale and compares what they print
// with the text expected for that language. runIn builds the environment, waits for the program to
// end and hands back its exit status and both output streams in a ProgramRun; the two tests drive
// it, one over usage errors, the other over --help. No state passes from one run to the next, so
// runs can be added or reordered freely.
struct ProgramRun {
    int status = -1;
    QString out, err;
};

// Expectations here are EXPECT, not ASSERT, because gtest's fatal assertions need a function that
// returns void. A program that fails to start is therefore reported, and the caller still gets a
// result to compare.
ProgramRun runIn(const char* lang, const char* program, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE can too, so one left over from the
    // tester's shell would override the language under test. Without the display variables and the
    // platform choice, a program that tried to open a window would have no display to use.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Must follow the loop above, which also removes LANG.
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QString::fromUtf8(program), args);
    EXPECT_TRUE(p.waitForStarted(10000)) << program;
    EXPECT_TRUE(p.waitForFinished(30000)) << program;
    ProgramRun r;
    // The exit code means something only after a normal exit. A crash becomes -1, which matches
    // neither the 2 expected for usage errors nor the 0 for help.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(ProgramOptionsLanguage, UsageErrorsInTheLocalesLanguage) {
    // Each text is the whole of standard error, final newline included: the error itself, then the
    // line pointing to --help.
    const struct {
        const char* program;
        QStringList args;
        const char* english;
        const char* german;
        const char* japanese;
    } cases[] = {
        // Qt's own error under the program's own second line
        {HXL30_PROGRAM, {QStringLiteral("--bogus")}, "hxl30: Unknown option 'bogus'.\nRun 'hxl30 --help' for the options.\n",
         "hxl30: Unbekannte Option 'bogus'.\nDie Optionen zeigt »hxl30 --help«.\n",
         "hxl30: 'bogus' は未知のオプションです。\nオプションは「hxl30 --help」で確認できます。\n"},
        {HXL30_PROGRAM, {QStringLiteral("extra")}, "hxl30: Unexpected argument 'extra'.\nRun 'hxl30 --help' for the options.\n",
         "hxl30: Unerwartetes Argument »extra«.\nDie Optionen zeigt »hxl30 --help«.\n",
         "hxl30: 予期しない引数「extra」です。\nオプションは「hxl30 --help」で確認できます。\n"},
        {CHARTDESK_PROGRAM, {QStringLiteral("--bogus")}, "ChartDesk: Unknown option 'bogus'.\nTry 'ChartDesk --help'.\n",
         "ChartDesk: Unbekannte Option 'bogus'.\nMehr erfahren Sie mit »ChartDesk --help«.\n",
         "ChartDesk: 'bogus' は未知のオプションです。\n詳しくは「ChartDesk --help」を実行してください。\n"},
        // the viewer's own checks, one with a value in it
        {CHARTDESK_PROGRAM, {QStringLiteral("--export-png"), QStringLiteral("x.png"), QStringLiteral("--size"), QStringLiteral("big"), QStringLiteral("a.ovs")},
         "ChartDesk: --size wants WxH, e.g. 1200x700, not \"big\"\nTry 'ChartDesk --help'.\n",
         "ChartDesk: --size erwartet BxH, z. B. 1200x700, nicht »big«\nMehr erfahren Sie mit »ChartDesk --help«.\n",
         "ChartDesk: --size には WxH (例: 1200x700) を指定してください (「big」ではなく)\n詳しくは「ChartDesk --help」を実行してください。\n"},
        {EVENTLENS_PROGRAM, {QStringLiteral("--export-csv"), QStringLiteral("x.csv")},
         "EventLens: no event file to export\nTry 'EventLens --help'.\n",
         "EventLens: keine Ereignisdatei zum Exportieren\nMehr erfahren Sie mit »EventLens --help«.\n",
         "EventLens: 書き出すイベントファイルがありません\n詳しくは「EventLens --help」を実行してください。\n"},
    };
    for (const auto& c : cases) {
        // C and en_US share the English text, so each case starts its program four times.
        const std::pair<const char*, const char*> languages[] = {
            {"C", c.english}, {"en_US.UTF-8", c.english}, {"de_DE.UTF-8", c.german}, {"ja_JP.UTF-8", c.japanese}};
        for (const auto& [lang, expected] : languages) {
            const ProgramRun r = runIn(lang, c.program, c.args);
            EXPECT_EQ(r.status, 2) << c.program << " " << lang;
            // Compared as UTF-8 bytes, so the German quotes and the Japanese text must match
            // exactly.
            EXPECT_EQ(r.err.toStdString(), expected) << lang;
            // Usage errors belong on standard error alone.
            EXPECT_TRUE(r.out.isEmpty()) << lang << ": " << r.out.toStdString();
        }
    }
}

TEST(ProgramOptionsLanguage, HelpInTheLocalesLanguage) {
    const ProgramRun english = runIn("C", HXL30_PROGRAM, {QStringLiteral("--help")});
    EXPECT_EQ(english.status, 0);
    EXPECT_EQ(english.out.toStdString(),
              "Usage: hxl30 [options]\n"
              "Set up an HXL-30M or HXL-30 data logger, start and stop its recordings and download them.\n"
              "Without options the program's window opens; hxl30-cli does the same from a terminal.\n"
              "\n"
              "Options:\n"
              "  -h, --help  Show this help and exit.\n"
              "  --version   Show the version and exit.\n");
    // The C run serves as the reference, so the exact text is spelled out only once.
    EXPECT_EQ(runIn("en_US.UTF-8", HXL30_PROGRAM, {QStringLiteral("--help")}).out, english.out);
    const struct {
        const char* lang;
        const char* start;   // the usage line (Qt's words) and the description
        const char* option;  // an option's help
    } cases[] = {
        {"de_DE.UTF-8", "Aufruf: hxl30 [Optionen]\nEinen Datenlogger HXL-30M oder HXL-30 einrichten,",
         "  -h, --help  Diese Hilfe zeigen und beenden.\n"},
        {"ja_JP.UTF-8", "使い方: hxl30 [オプション]\nデータロガー HXL-30M または HXL-30 を設定し、",
         "  -h, --help  このヘルプを表示して終了します。\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = runIn(c.lang, HXL30_PROGRAM, {QStringLiteral("--help")});
        EXPECT_EQ(r.status, 0) << c.lang;
        // Only the opening is compared, so the rest of a translated description can be reworded
        // without touching this test.
        EXPECT_TRUE(r.out.startsWith(QString::fromUtf8(c.start))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.option))) << r.out.toStdString();
    }
    // A viewer's own options too: no line of its English help is left.
    const ProgramRun viewer = runIn("C", EVENTLENS_PROGRAM, {QStringLiteral("--help")});
    // The lines of this run are what the loop below searches for; after a failed run there might
    // be none, and the loop would pass without checking anything.
    ASSERT_EQ(viewer.status, 0);
    for (const char* lang : {"de_DE.UTF-8", "ja_JP.UTF-8"}) {
        const ProgramRun r = runIn(lang, EVENTLENS_PROGRAM, {QStringLiteral("--help")});
        EXPECT_EQ(r.status, 0) << lang;
        // Blank lines are skipped because every string contains the empty one. Whole lines are
        // searched for, so an option name that stays the same in all languages is no match as long
        // as its description is translated.
        for (const QString& line : viewer.out.split(u'\n', Qt::SkipEmptyParts))
            EXPECT_FALSE(r.out.contains(line)) << lang << ": " << line.toStdString();
    }
}

}  // namespace
