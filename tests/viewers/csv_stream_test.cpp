#include "support/file_faults.h"
#include "support/qt_printers.h"
#include "plant_ovs.h"

#include "viewers/core/csv_tables.h"
#include "viewers/core/csv_writer.h"
#include "viewers/core/file_csv.h"
#include "viewers/core/visible_table.h"

#include <cfileovs/cfileovs.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <limits>

#include <sys/resource.h>

namespace {

using viewer::CsvColumn;

// A file that cannot be opened reads as empty. The texts compared with it are never empty, so a
// missing file still fails the comparison.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text as it was made before the export streamed: every record joined into one
// string, encoded once.
QByteArray wholeText(const QList<CsvColumn>& columns, const viewer::CsvRows& rows, QChar delimiter) {
    QStringList headings;
    for (const CsvColumn& c : columns) headings.append(viewer::csvHeading(c));
    QString text = viewer::csvRecord(headings, delimiter);
    // Rows are asked for in index order after the heading record; with no rows the text is the
    // heading alone.
    for (std::size_t r = 0; r < rows.count; ++r) text += viewer::csvRecord(rows.row(r), delimiter);
    return text.toUtf8();
}

// Rows made on demand, numbered, with text that needs quoting and characters of several
// UTF-8 lengths; made counts how many were asked for.
viewer::CsvRows syntheticRows(std::size_t count, std::size_t* made = nullptr) {
    // The row function keeps the pointer, so the counter must outlive the returned rows. It holds
    // the highest index asked for plus one, so asking for the same row twice does not raise it:
    // row 0 gives 1 and row 299999 gives 300000.
    return {count, [made](std::size_t r) {
                if (made) *made = std::max(*made, r + 1);
                // Row 98 gets the number 1 (98 % 97) and a quoted line break; row 100 gets 3 and
                // an empty last field.
                return QStringList{QString::number(r), QStringLiteral("µ°C \"%1\", 𝄞").arg(r % 97),
                                   r % 5 == 0 ? QString() : QStringLiteral("line\r\nbreak")};
            }};
}

// A device that keeps nothing but what it was handed, and how.
class CountingDevice : public QIODevice {
public:
    // A QIODevice refuses writes until it is open, so the device opens itself.
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 total = 0;
    qint64 largestWrite = 0;
    int writes = 0;
    std::function<void()> onWrite;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The callback runs before the counters change, so it sees writes == 0 exactly during the
    // first write.
    qint64 writeData(const char*, qint64 len) override {
        if (onWrite) onWrite();
        ++writes;
        total += len;
        largestWrite = std::max(largestWrite, len);
        return len;
    }
};

// Takes at most a few bytes per call, as a nearly full disk does.
class StingyDevice : public QBuffer {
protected:
    // The short count goes back to the caller, which has to offer the rest again: 20 bytes take
    // calls of 7, 7 and 6. Cuts also fall inside multi-byte UTF-8 characters.
    qint64 writeData(const char* data, qint64 len) override { return QBuffer::writeData(data, std::min<qint64>(len, 7)); }
};

}  // namespace

TEST(CsvStream, TheTextIsByteForByteTheWholeTextOfBefore) {
    const QList<CsvColumn> columns = {{QStringLiteral("Time"), QStringLiteral("ISO 8601")},
                                      {QStringLiteral("Value"), QStringLiteral("°C")},
                                      {QStringLiteral("Note, \"quoted\""), {}}};
    const struct {
        const char* name;
        viewer::CsvRows rows;
        QChar delimiter;
    } cases[] = {
        {"no rows", viewer::csvRowsOf({}), u','},
        {"a few, semicolon", viewer::csvRowsOf({{"a;b", " padded ", ""}, {"x", "say \"hi\"", "two\nlines"}}), u';'},
        {"empty fields", viewer::csvRowsOf({{"", "", ""}, {}}), u','},
        {"many pieces", syntheticRows(40000), u','},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        QString error;
        ASSERT_TRUE(viewer::writeCsvRows(path, columns, c.rows, {c.delimiter, u'.', {}}, &error)) << c.name << error.toStdString();
        EXPECT_EQ(fileBytes(path), wholeText(columns, c.rows, c.delimiter)) << c.name;
    }
    // A device that takes a little at a time still gets every byte.
    StingyDevice stingy;
    stingy.open(QIODevice::WriteOnly);
    const viewer::CsvRows rows = syntheticRows(500);
    ASSERT_TRUE(viewer::writeCsv(stingy, columns, rows, u',', nullptr));
    EXPECT_EQ(stingy.data(), wholeText(columns, rows, u','));
}

TEST(CsvStream, TheWriterIsFedInBoundedPiecesWhileTheRowsAreMade) {
    // The largest record here is about 43 bytes with its quotes doubled and CRLF at the end, which
    // is why 100 bytes of slack over the bound suffice below.
    constexpr std::size_t kRows = 300000;  // about 14 MB of text
    std::size_t made = 0;
    std::size_t madeAtFirstWrite = 0;
    CountingDevice out;
    out.onWrite = [&] {
        if (out.writes == 0) madeAtFirstWrite = made;
    };
    const viewer::CsvRows rows = syntheticRows(kRows, &made);
    ASSERT_TRUE(viewer::writeCsv(out, {{QStringLiteral("N"), {}}}, rows, u',', nullptr));
    EXPECT_EQ(made, kRows);
    EXPECT_GT(out.total, 40 * viewer::kCsvPieceBytes);
    // Each piece is at most one record over the bound; the first one went out long before
    // the last row was made.
    EXPECT_LE(out.largestWrite, viewer::kCsvPieceBytes + 100);
    // The total divided by the largest allowed write is the smallest number of writes that could
    // carry the text.
    EXPECT_GE(out.writes, int(out.total / (viewer::kCsvPieceBytes + 100)));
    // 5000 rows are under 2 percent of the 300000, so a writer that gathered all rows first would
    // fail here.
    EXPECT_LT(madeAtFirstWrite, std::size_t(5000));
}

TEST(CsvStream, AShortWriteOnAFullDiskFailsAndKeepsTheEarlierFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.csv"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    // A file-size limit of 16 KB: the kernel takes part of a write and refuses the rest,
    // as a disk that fills up does.
    const int status = filetest::runInChild([&] {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, whose
        // text the expected message carries. The signal setting and the limit stay in the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        // Each exit code names one failure: 2 the limit could not be set, 3 the export claimed
        // success, 4 the message differed.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        QList<QStringList> rows;
        // At about 21 bytes a record this makes some 400 KB, far beyond the 16 KB limit.
        for (int r = 0; r < 20000; ++r) rows.append({QString::number(r), QStringLiteral("µ°C, 𝄞")});
        QString error;
        if (viewer::writeCsvFile(path, {{QStringLiteral("N"), {}}}, rows, {}, &error)) return 3;
        return error == QStringLiteral("The file %1 could not be written: File too large.").arg(path) ? 0 : 4;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(fileBytes(path), QByteArray("earlier\r\n"));
    // Hidden files are listed too, so a temporary file left beside the target would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("d.csv")});
}

TEST(CsvStream, TheFileExportOfAWholeCurveIsTheViewersExportOfItsTable) {
    QTemporaryDir dir;
    const QString ovs = dir.filePath(QStringLiteral("big.ovs"));
    std::vector<std::int16_t> values(20000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t(int(i % 4000) - 2000);
    ASSERT_EQ(writePlantOvs(ovs, values), "");
    const QString exported = dir.filePath(QStringLiteral("export.csv"));
    const viewer::FileCsvResult r = viewer::exportFileCsv(ovs, exported, 0, {});
    ASSERT_EQ(r.status, viewer::FileCsvResult::Written) << r.error.toStdString();

    const chartdesk::LoadResult loaded = chartdesk::loadCurve(ovs);
    ASSERT_TRUE(loaded.curve) << loaded.error.toStdString();
    constexpr double kAll = std::numeric_limits<double>::infinity();
    const viewer::CsvTable table = viewer::curveCsvTable(chartdesk::valueTable({&*loaded.curve}, -kAll, kAll), 0, {});
    EXPECT_EQ(table.rows.count, values.size());
    EXPECT_EQ(fileBytes(exported), wholeText(table.columns, table.rows, u','));
}
