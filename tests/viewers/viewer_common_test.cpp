/*
 * Exercises the helpers the viewers share: CSV output, local and ISO time text, the recent files
 * list, file drops and the handover between two starts of a viewer. CSV files go to a temporary
 * folder and are read back by two separate parsers, one of them in a python3 process, and both
 * must return the cells that went in. Tests that touch stored settings first create a
 * ScopedConfig. The handover test runs a helper program while waitUntil keeps this process's event
 * loop turning, so that the request can be served.
 */
#include "csv_parser.h"
#include "support/scoped_config.h"

#include "engine/platform/settings.h"
#include "desktop/window_listener.h"
#include "viewers/core/csv_writer.h"
#include "viewers/common/file_drop.h"
#include "viewers/core/local_time.h"
#include "viewers/common/recent_files.h"
#include "viewers/common/single_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace {

// Runs the event loop in slices of at most 20 ms until the condition holds or the time is up. The
// condition is asked again at the end, so one that came true in the last slice still counts; it
// may therefore be called twice in a row and must not change anything.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString readUtf8(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// What python3's csv module reads from the file. python3 is part of the test set
// (scripts/install-deps.sh test): without it the check fails rather than pass unseen.
std::vector<QStringList> pythonCsv(const QString& path, QChar delimiter) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 is not installed (scripts/install-deps.sh test installs it)";
        return {};
    }
    QProcess p;
    // File and delimiter go in as arguments, so they need no quoting inside the script. newline=''
    // hands line breaks to the csv module unchanged, strict=True turns malformed input into an
    // error, and json.dumps writes non-ASCII text as escapes, so the output does not depend on
    // python's output encoding.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv,json,sys\n"
                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], strict=True))))\n"),
                     path, QString(delimiter)});
    // An empty result cannot equal the expected rows, which hold at least the heading, so a failed
    // parse fails the test.
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return std::vector<QStringList>{};
    std::vector<QStringList> rows;
    for (const auto& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList r;
        for (const auto& cell : row.toArray()) r.append(cell.toString());
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

TEST(CsvWriter, RoundTripsThroughStrictParsersInBothSeparatorModes) {
    struct Mode {
        bool useLocale;
        QLocale locale;
        QChar delimiter;
        QString number;  // -1234.5 with two decimals
    };
    // The first mode passes a German locale with useLocale off and must still give comma and
    // point. In the second the comma is the decimal sign, so the semicolon separates the cells.
    const Mode modes[] = {
        {false, QLocale(QLocale::German), u',', QStringLiteral("-1234.50")},
        {true, QLocale(QLocale::German), u';', QStringLiteral("-1234,50")},
        {true, QLocale(QLocale::English, QLocale::UnitedStates), u',', QStringLiteral("-1234.50")},
    };
    const QList<viewer::CsvColumn> columns = {{QStringLiteral("Time"), QStringLiteral("ISO 8601")},
                                              {QStringLiteral("Value"), QStringLiteral("°C")},
                                              {QStringLiteral("Note"), {}}};
    QTemporaryDir dir;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.locale.name().toStdString() + (m.useLocale ? " locale" : " plain"));
        const viewer::CsvFormat format = viewer::csvFormat(m.useLocale, m.locale);
        EXPECT_EQ(format.delimiter, m.delimiter);
        const QString number = viewer::csvNumber(-1234.5, 2, format);
        EXPECT_EQ(number, m.number);
        // Cells that need care: both delimiters in one cell, so it needs quoting in either mode;
        // quotes; CRLF, LF and CR inside a cell; outer spaces, an empty cell and non-ASCII
        // letters.
        const QList<QStringList> rows = {
            {QStringLiteral("2024-03-05T14:07:00+01:00"), number, QStringLiteral("a, b; c")},
            {QStringLiteral("x"), QStringLiteral("say \"hi\""), QStringLiteral("two\r\nlines\nand\rmore")},
            {QStringLiteral(" padded "), QString(), QStringLiteral("µ ünïcödé \"")},
        };
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        QString error;
        ASSERT_TRUE(viewer::writeCsvFile(path, columns, rows, format, &error)) << error.toStdString();

        std::vector<QStringList> expected = {{QStringLiteral("Time [ISO 8601]"), QStringLiteral("Value [°C]"),
                                              QStringLiteral("Note")}};
        for (const auto& r : rows) expected.push_back(r);
        const auto parsed = parseCsv(readUtf8(path), m.delimiter);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, expected);
        EXPECT_EQ(pythonCsv(path, m.delimiter), expected);
        // The number reads back in the convention it was written in.
        bool ok = false;
        // Row 0 is the heading, so [1][1] is the number. -1234.5 has an exact binary form, which
        // allows comparing without a tolerance.
        EXPECT_EQ((m.useLocale ? m.locale : QLocale::c()).toDouble((*parsed)[1][1], &ok), -1234.5);
        EXPECT_TRUE(ok);
    }
}

TEST(CsvWriter, ReportsAFileItCannotWriteAndLeavesNoPartialFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/out.csv"));
    QString error;
    EXPECT_FALSE(viewer::writeCsvFile(path, {{QStringLiteral("A"), {}}}, {{QStringLiteral("1")}}, {}, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(CsvWriter, IsoTimeCarriesTheLocalOffsetAndNamesTheSameInstant) {
    // The last two lie in March and July, so a zone with summer time is checked at both of its
    // offsets.
    for (const qint64 secs : {qint64(0), qint64(1709647620), qint64(1720000000)}) {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(secs);
        const QString text = viewer::isoTime(t);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                        .match(text)
                        .hasMatch())
            << text.toStdString();
        EXPECT_EQ(QDateTime::fromString(text, Qt::ISODate).toSecsSinceEpoch(), secs) << text.toStdString();
        EXPECT_TRUE(text.startsWith(t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
    }
}

TEST(LocalTime, FollowsTheStoredDateOrder) {
    ScopedConfig config;
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case {
        int order;
        const char* text;
    };
    // Day 5 and month 3 differ, so a swapped order shows. An unknown order such as -7 falls back
    // to year first, as for 2.
    for (const Case& c : {Case{0, "03/05/2024 14:07:09"}, Case{1, "05/03/2024 14:07:09"},
                          Case{2, "2024/03/05 14:07:09"}, Case{-7, "2024/03/05 14:07:09"}}) {
        EXPECT_EQ(viewer::localDateTimeText(t, c.order).toStdString(), c.text) << c.order;
    }
    EXPECT_EQ(viewer::storedDateOrder(), 0);
    const std::uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_EQ(WriteRegistryValue(RegistryRoot::CurrentUser,
                                 settings::productSettingsKey(QLatin1String(settings::kFamilyTitle)),
                                 QLatin1String(settings::kDateFormat), REG_DWORD, one, 4),
              0);
    EXPECT_EQ(viewer::storedDateOrder(), 1);
}

TEST(RecentFiles, KeepsTheNewestFirstOncePerViewerAndAcrossStarts) {
    ScopedConfig config;
    QTemporaryDir dir;
    auto path = [&](int i) { return dir.filePath(QStringLiteral("f%1 ü.ugd").arg(i)); };
    {
        viewer::RecentFiles recent(QStringLiteral("EventLens"));
        // Ten files go in and eight stay: f9 down to f2. Adding f5 again moves it to the front
        // without pushing another out, which gives 5, 9, 8, 7, 6, 4, 3, 2.
        for (int i = 0; i < 10; ++i) ASSERT_EQ(recent.add(path(i)), 0);
        ASSERT_EQ(recent.add(dir.path() + QStringLiteral("/./f5 ü.ugd")), 0);  // again, spelled otherwise
    }
    // The first object is gone, so this one has to read the list from the store.
    viewer::RecentFiles recent(QStringLiteral("EventLens"));
    const QStringList expected = {path(5), path(9), path(8), path(7), path(6), path(4), path(3), path(2)};
    EXPECT_EQ(recent.files(), expected);
    EXPECT_TRUE(viewer::RecentFiles(QStringLiteral("ChartDesk")).files().isEmpty());

    ASSERT_EQ(recent.remove(path(9)), 0);
    EXPECT_FALSE(recent.files().contains(path(9)));
    EXPECT_EQ(recent.files().size(), 7);
    ASSERT_EQ(recent.clear(), 0);
    EXPECT_TRUE(viewer::RecentFiles(QStringLiteral("EventLens")).files().isEmpty());
}

TEST(FileDrop, TakesOnlyLocalFilesWithTheViewersSuffix) {
    QMimeData mime;
    // B.UGD passes because case does not count, c.ovs fails on its suffix, and the web address
    // fails although its suffix fits. One fitting file is enough to accept the drop.
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/a.ugd")), QUrl::fromLocalFile(QStringLiteral("/data/B.UGD")),
                  QUrl::fromLocalFile(QStringLiteral("/data/c.ovs")), QUrl(QStringLiteral("https://host/d.ugd"))});
    const QStringList suffixes = {QStringLiteral(".ugd")};
    EXPECT_EQ(viewer::droppedFiles(&mime, suffixes), (QStringList{QStringLiteral("/data/a.ugd"), QStringLiteral("/data/B.UGD")}));
    EXPECT_TRUE(viewer::acceptsDrop(&mime, suffixes));
    QMimeData text;
    text.setText(QStringLiteral("/data/a.ugd"));
    EXPECT_FALSE(viewer::acceptsDrop(&text, suffixes));
    EXPECT_FALSE(viewer::acceptsDrop(&mime, {QStringLiteral(".csv")}));
}

// Two processes: this one runs the viewer, the helper is a second start with files.
TEST(SingleViewer, ASecondStartHandsItsFilesToTheRunningViewerAndEnds) {
    ScopedConfig config;
    const QString className = QStringLiteral("ViewerTest_Module");
    QTemporaryDir work;
    QWidget window;
    auto start = viewer::startSingleViewer(className, &window, {});
    ASSERT_FALSE(start.handedOver);
    ASSERT_TRUE(start.identity && start.identity->isListening());
    QList<QStringList> received;
    int raised = 0;
    QObject::connect(start.identity.get(), &platform::WindowIdentity::filesRequested,
                     [&](const QStringList& files) { received.append(files); });
    QObject::connect(start.identity.get(), &platform::WindowIdentity::raiseRequested, [&] { ++raised; });

    auto runHelper = [&](const QStringList& args) {
        QProcess p;
        // A folder other than this process's own: relative names have to be resolved where the
        // helper runs.
        p.setWorkingDirectory(work.path());
        p.start(QStringLiteral(HANDOVER_HELPER), QStringList{className} + args);
        if (!p.waitForStarted(5000)) return -1;
        // The running viewer must serve the request while the helper waits for it.
        waitUntil([&] { return p.state() == QProcess::NotRunning; }, 10000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };

    // None of these files exist; the names alone have to arrive intact. %41 would turn into A if
    // it were decoded like a URL, and the last name has 3004 characters, more than a file name on
    // Linux can have.
    const QStringList odd = {QStringLiteral("plain.ugd"), QStringLiteral("with space %41 and ü.ugd"),
                             QStringLiteral("line\nbreak.ugd"), work.filePath(QStringLiteral("abs.ugd")),
                             QString(QChar(u'x')).repeated(3000) + QStringLiteral(".ugd")};
    ASSERT_EQ(runHelper(odd), 0);
    // The helper's end does not by itself show that the signal has been emitted here, so it is
    // awaited.
    ASSERT_TRUE(waitUntil([&] { return raised == 1; }));
    ASSERT_EQ(received.size(), 1);
    QStringList expected;
    for (const QString& f : odd) expected.append(QDir(work.path()).absoluteFilePath(f));
    EXPECT_EQ(received[0], expected);

    // Without files the running viewer only comes to the front.
    ASSERT_EQ(runHelper({}), 0);
    ASSERT_TRUE(waitUntil([&] { return raised == 2; }));
    EXPECT_EQ(received.size(), 1);

    // Once it has ended, the next start finds nobody and listens itself.
    start.identity.reset();
    // 3 is the helper's answer when it found no running viewer, against 0 for files handed over.
    EXPECT_EQ(runHelper({QStringLiteral("a.ugd")}), 3);
}
