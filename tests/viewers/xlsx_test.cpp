// Workbooks read back from their XML: numbers and local times are stored as numbers (the
// times with a date format), not as text, the heading row is frozen, one sheet per table.
#include "plant_ovs.h"
#include "viewers/core/csv_tables.h"
#include "viewers/core/csv_writer.h"
#include "viewers/core/file_csv.h"
#include "viewers/core/time_text.h"
#include "viewers/core/xlsx_writer.h"

#include <cfileovs/cfileovs.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// One part of the workbook (a zip), through python's zipfile.
QString part(const QString& xlsx, const QString& name) {
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                        QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1])"
                                                       ".read(sys.argv[2]).decode())"),
                                        xlsx, name});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cell's XML element ("<c r="C2" ...>...</c>"), empty when there is none.
QString cell(const QString& sheetXml, const QString& ref) {
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
    return re.match(sheetXml).captured(0);
}

double cellValue(const QString& c) {
    const QRegularExpression v(QStringLiteral("<v>([^<]*)</v>"));
    return v.match(c).captured(1).toDouble();
}

// Days since 1899-12-30, as a spreadsheet counts the wall clock.
double serialOf(const QDateTime& local) {
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    return double(epoch.secsTo(wall)) / 86400.0;
}

QString writeOvs(const QString& path, const std::vector<std::int16_t>& values) {
    EXPECT_EQ(writePlantOvs(path, values), "");
    return path;
}

TEST(Xlsx, AFilesExportHoldsNumbersAndDatesNotText) {
    QTemporaryDir dir;
    const QString ovs = writeOvs(dir.filePath(QStringLiteral("north field.ovs")), {1500, -250, 0});
    const QString xlsx = dir.filePath(QStringLiteral("north.xlsx"));
    // The locale's separators do not reach a workbook: it stores numbers, not their text.
    const viewer::FileCsvResult r = viewer::exportFileCsv(ovs, xlsx, 0, viewer::csvFormat(true, QLocale(QLocale::German)));
    ASSERT_EQ(r.status, viewer::FileCsvResult::Written) << r.error.toStdString();

    EXPECT_TRUE(part(xlsx, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"north field\"")));
    const QString sheet = part(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("state=\"frozen\""))) << sheet.left(600).toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("ySplit=\"1\"")));
    // A1..C1 the headings, as text; C2.. the readings as numbers, the values of the CSV.
    EXPECT_TRUE(cell(sheet, QStringLiteral("C1")).contains(QStringLiteral("PLANT / UNIT [V]"))) << sheet.toStdString();
    const QString csv = dir.filePath(QStringLiteral("north.csv"));
    ASSERT_EQ(viewer::exportFileCsv(ovs, csv, 0, {}).status, viewer::FileCsvResult::Written);
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csvFile.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 3; ++i) {
        const QString c = cell(sheet, QStringLiteral("C%1").arg(i + 2));
        EXPECT_FALSE(c.contains(QStringLiteral("t=\""))) << c.toStdString();  // no text type
        EXPECT_DOUBLE_EQ(cellValue(c), lines[i + 1].section(u',', 2, 2).toDouble()) << c.toStdString();
    }
    EXPECT_NE(cellValue(cell(sheet, QStringLiteral("C2"))), 0.0);
    // B: the local time, a date serial with a date format of its own.
    const QDateTime first(QDate(2024, 3, 5), QTime(14, 0));
    for (int i = 0; i < 3; ++i) {
        const QString c = cell(sheet, QStringLiteral("B%1").arg(i + 2));
        EXPECT_FALSE(c.contains(QStringLiteral("t=\""))) << c.toStdString();
        EXPECT_TRUE(c.contains(QStringLiteral(" s=\""))) << c.toStdString();
        EXPECT_NEAR(cellValue(c), serialOf(first.addSecs(60 * i)), 1e-9) << c.toStdString();
    }
    EXPECT_TRUE(part(xlsx, QStringLiteral("xl/styles.xml")).contains(QStringLiteral("formatCode=\"yyyy-mm-dd hh:mm:ss\"")));
}

TEST(Xlsx, EveryTableOnASheetOfItsOwnAndAnEarlierFileKeptOnFailure) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("events.xlsx"));
    const qint64 t0 = QDateTime(QDate(2024, 3, 1), QTime(8, 0)).toSecsSinceEpoch();
    const QList<viewer::XlsxSheet> sheets = {
        {QStringLiteral("door: west?"), viewer::eventCsvTable({{t0, 0, QStringLiteral("a.ugd"), QStringLiteral("open")}}, 0)},
        {QStringLiteral("door: west?"), viewer::eventCsvTable({{t0 + 60, 2, QStringLiteral("b.ugd"), {}}}, 0)},
    };
    QString error;
    ASSERT_TRUE(viewer::writeXlsx(xlsx, sheets, &error)) << error.toStdString();
    const QString book = part(xlsx, QStringLiteral("xl/workbook.xml"));
    // Names a sheet may hold, each once.
    EXPECT_TRUE(book.contains(QStringLiteral("name=\"door_ west_\""))) << book.toStdString();
    EXPECT_TRUE(book.contains(QStringLiteral("name=\"door_ west_ (2)\""))) << book.toStdString();
    const QString second = part(xlsx, QStringLiteral("xl/worksheets/sheet2.xml"));
    EXPECT_DOUBLE_EQ(cellValue(cell(second, QStringLiteral("D2"))), 2.0);  // the kind code, a number
    EXPECT_TRUE(cell(second, QStringLiteral("C2")).contains(QStringLiteral("Kind 3")));

    // A folder that is not there: told, and the target left as it was.
    EXPECT_FALSE(viewer::writeXlsx(dir.filePath(QStringLiteral("no/such/x.xlsx")), sheets, &error));
    EXPECT_TRUE(error.contains(dir.filePath(QStringLiteral("no/such/x.xlsx")))) << error.toStdString();
    // A FIFO is not replaced by a file.
    const QString fifo = dir.filePath(QStringLiteral("pipe.xlsx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(viewer::writeXlsx(fifo, sheets, &error));
    EXPECT_TRUE(QFileInfo(fifo).isFile() == false && QFileInfo::exists(fifo));
}

// With the system's separators the local time column is in the locale's own date form,
// which its spreadsheets read as a date, and the heading says which form.
TEST(CsvLocaleDates, TheLocalTimeColumnTakesTheLocalesDateForm) {
    const struct {
        QLocale locale;
        const char* form;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "dd.MM.yyyy HH:mm:ss", "05.03.2024 14:00:00"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "M/d/yyyy HH:mm:ss", "3/5/2024 14:00:00"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "yyyy/MM/dd HH:mm:ss", "2024/03/05 14:00:00"},
    };
    const qint64 t = QDateTime(QDate(2024, 3, 5), QTime(14, 0)).toSecsSinceEpoch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const viewer::CsvFormat format = viewer::csvFormat(true, c.locale);
        const viewer::CsvTable table = viewer::eventCsvTable({{t, 0, QStringLiteral("a.ugd"), {}}}, 0, format);
        EXPECT_EQ(table.columns[1].unit, QLatin1String(c.form));
        EXPECT_EQ(table.rows.row(0)[1], QLatin1String(c.text));
    }
    // Without them nothing changes: the stored date order's form.
    const viewer::CsvTable plain = viewer::eventCsvTable({{t, 0, QStringLiteral("a.ugd"), {}}}, 0, viewer::csvFormat(false));
    EXPECT_EQ(plain.columns[1].unit, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    EXPECT_EQ(plain.rows.row(0)[1], QStringLiteral("03/05/2024 14:00:00"));
}

}  // namespace

namespace {

// The quick local time texts are QDateTime's, in zones with a clock change and with a
// half-hour offset, for every format a table uses and a few it may get from a locale.
TEST(TimeText, TheSameTextsAsQDateTime) {
    const QByteArray oldTz = qgetenv("TZ");
    const char* formats[] = {"MM/dd/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm:ss", "yyyy/MM/dd HH:mm:ss",
                             "dd.MM.yyyy HH:mm:ss", "M/d/yyyy HH:mm:ss",   "d. M. yy H:m:s",
                             "dddd, d MMMM yyyy",   "h:mm AP",             "yyyy'年'M'月'd'日'"};
    for (const char* zone : {"Europe/Berlin", "Asia/Kolkata", "America/St_Johns", "UTC"}) {
        qputenv("TZ", zone);
        tzset();
        if (QByteArray(zone) == "Asia/Kolkata") {  // the zone has taken effect
            ASSERT_TRUE(viewer::isoLocalTime(0).endsWith(QStringLiteral("+05:30"))) << viewer::isoLocalTime(0).toStdString();
        }
        // Across both of Berlin's clock changes of 2024, and the year's end.
        const qint64 starts[] = {QDateTime(QDate(2024, 3, 31), QTime(0, 0), Qt::UTC).toSecsSinceEpoch(),
                                 QDateTime(QDate(2024, 10, 27), QTime(0, 0), Qt::UTC).toSecsSinceEpoch(),
                                 QDateTime(QDate(2024, 12, 31), QTime(22, 0), Qt::UTC).toSecsSinceEpoch()};
        for (const char* format : formats) {
            const viewer::LocalTimeText text{QString::fromUtf8(format)};
            for (qint64 start : starts)
                for (qint64 t = start; t < start + 4 * 3600; t += 599) {
                    const QDateTime qt = QDateTime::fromSecsSinceEpoch(t);
                    ASSERT_EQ(text(t), qt.toLocalTime().toString(QString::fromUtf8(format))) << zone << " " << format << " " << t;
                    ASSERT_EQ(viewer::isoLocalTime(t), viewer::isoTime(qt)) << zone << " " << t;
                }
        }
    }
    if (oldTz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", oldTz);
    tzset();
}

}  // namespace
