// report and stats through the tool: a pulse file with known excursions, its PDF read
// back as text (pdftotext), the same numbers as JSON, the paper by locale, an archived
// series whose limits come from its download's settings header, and the refusals.
#include "cli/cli_runner.h"
#include "engine/archive/archive_store.h"
#include "engine/device/settings_record.h"
#include "support/scoped_config.h"

#include <cfileovs/ovs_file.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Pulse counts a minute apart: above 50 at readings 2-3 (up to 60) and 8 (70), below 10
// at readings 5-6 (down to 3).
const std::vector<std::int16_t> kPulses = {20, 30, 55, 60, 40, 5, 3, 20, 70, 20};

// Ten pulse counts from 2027-01-04 06:00:00, 60 seconds apart, so reading i lies i minutes after
// six. The tests derive their expected durations and times from these values: two readings in a
// row beyond a limit count as 0:02:00, and the 70 at index 8 falls at 06:08. The padded channel
// name must come out of the report as group LAB-A and unit PUMP-3, without the spaces. Changing a
// value here changes the expected numbers in several tests.
cfileovs::OvsFile pulseFile() {
    cfileovs::OvsFile f;
    f.channelNo = 1;
    f.channelName = "LAB-A    / PUMP-3   ";
    f.status = {0x80, 0, 1, 0};
    f.interval = 60;
    f.unitText = "P";
    f.pulseState = 2;
    f.startTime = {2027, 1, 4, 6, 0, 0, -1, 0};
    f.values = kPulses;
    return f;
}

// A program's output with the given extra environment.
CliResult run(const QString& program, const QStringList& args, const QStringList& env = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The name is the part before the first '=', the value all that follows it, so a value may
    // itself hold an '='. An entry replaces an inherited variable of the same name.
    for (const QString& kv : env) e.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    p.setProcessEnvironment(e);
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted(10000)) << program.toStdString();
    return finishCli(p);
}

// The PDF's text with every run of white space made one space.
QString pdfText(const QString& pdf) {
    // The "-" sends the text to standard output, where finishCli picks it up. With -layout the
    // cells of a table row stay beside each other, which the row patterns of the PDF test rely on.
    const CliResult r = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // Column widths and line breaks no longer matter after this, so the tests can look for
    // "Minimum 3 P" however the table is spaced. The whole document becomes one line, so a ".*" in
    // a pattern can run past the end of a row.
    return r.outText().simplified();
}

// Gives each test its own temporary folder with the encoded pulse file in it, and the SHA-256 of
// that file for comparison with what the tool prints.
class ReportTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can take for granted
    // that file_ exists and sha_ is set.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("pump.ovs"));
        const std::vector<std::uint8_t> bytes = cfileovs::encode(pulseFile());
        ASSERT_FALSE(bytes.empty());
        QFile f(file_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        f.close();
        // Hashed from the encoded bytes in memory, not read back from the disk, so the tool's own
        // hash has to agree with what was meant to be written. toHex() gives lower-case digits,
        // and the comparisons are case-sensitive.
        sha_ = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                     QCryptographicHash::Sha256)
                .toHex());
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    ScopedConfig config_;
    QTemporaryDir dir_;
    QString file_;
    QString sha_;
};

TEST_F(ReportTest, PdfOfAPulseFileHoldsItsNumbers) {
    const QString pdf = path("report.pdf");
    // --limits takes the upper limit first, then the lower. Limits from the command line are
    // marked "(given)" in the report, unlike those from a settings header.
    const CliResult r = runCli({QStringLiteral("report"), file_, QStringLiteral("--limits"), QStringLiteral("50,10"),
                                QStringLiteral("-o"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // On success the path of the PDF is all that standard output holds, so a script can take it
    // from there.
    EXPECT_EQ(r.outText().trimmed(), pdf);
    const QString text = pdfText(pdf);
    // The counts add up to 323, which over 10 readings gives the mean 32.30. Above 50 are 55 and
    // 60 as one excursion and 70 as another: three readings of 60 seconds, 0:03:00 in all. Below
    // 10 are 5 and 3, one excursion of 0:02:00.
    for (const QString& want : {QStringLiteral("Group LAB-A"), QStringLiteral("Unit PUMP-3"), QStringLiteral("Mode One Time"),
                                QStringLiteral("upper 50 P, lower 10 P (given)"), QStringLiteral("Readings 10"),
                                QStringLiteral("Minimum 3 P"), QStringLiteral("Maximum 70 P"), QStringLiteral("Mean 32.30 P"),
                                QStringLiteral("Excursions above 2, 0:03:00 in all"),
                                QStringLiteral("Excursions below 1, 0:02:00 in all"), QStringLiteral("Page 1 of")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    // The excursion rows: number, side, ..., duration, readings, extreme.
    for (const QString& row : {QStringLiteral("above .* 0:02:00 2 60 P"), QStringLiteral("below .* 0:02:00 2 3 ?P"),
                               QStringLiteral("above .* 0:01:00 1 70 P")})
        EXPECT_TRUE(text.contains(QRegularExpression(row))) << row.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SHA-256 ") + sha_)) << sha_.toStdString();

    // A delay of two readings drops the lone reading above.
    ASSERT_EQ(runCli({QStringLiteral("report"), file_, QStringLiteral("--limits"), QStringLiteral("50,10"),
                      QStringLiteral("--delay"), QStringLiteral("2"), QStringLiteral("-o"), pdf})
                  .exitCode,
              0);
    // Only the run 55, 60 is long enough for the delay, so the total above falls from 0:03:00 to
    // 0:02:00. The second run wrote to the same path, which also shows that report replaces an
    // existing PDF.
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Excursions above 1, 0:02:00 in all")));
}

TEST_F(ReportTest, StatsJsonGivesTheSameNumbersWithDocumentedKeys) {
    // The start of the range is inclusive: the reading at exactly 06:01:00 stays and only the one
    // at 06:00:00 goes, which leaves nine.
    const CliResult r = runCli({QStringLiteral("stats"), file_, QStringLiteral("--limits"), QStringLiteral("50,10"),
                                QStringLiteral("--from"), QStringLiteral("2027-01-04T06:01:00"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const QJsonObject top = QJsonDocument::fromJson(r.out).object();
    // A missing key or an empty array yields an empty object here rather than a crash, and the
    // checks below then fail on their values.
    const QJsonObject c = top[QStringLiteral("curves")].toArray().at(0).toObject();
    // From the second reading on: 30 55 60 40 5 3 20 70 20.
    EXPECT_EQ(c[QStringLiteral("count")].toInt(), 9);
    EXPECT_EQ(c[QStringLiteral("min")].toDouble(), 3);
    // Only the first 19 characters, date and time to the second, are really compared. The rest of
    // the tool's own string is appended to the expected one, so that any zone suffix passes
    // whatever zone the test runs in.
    EXPECT_EQ(c[QStringLiteral("maxTime")].toString(), QDateTime(QDate(2027, 1, 4), QTime(6, 8)).toString(Qt::ISODate).left(19) +
                                                           c[QStringLiteral("maxTime")].toString().mid(19));
    // Without the first reading the sum is 323 - 20 = 303.
    EXPECT_DOUBLE_EQ(c[QStringLiteral("mean")].toDouble(), 303.0 / 9);
    EXPECT_EQ(c[QStringLiteral("excursionsAbove")].toInt(), 2);
    EXPECT_EQ(c[QStringLiteral("timeBelowSeconds")].toDouble(), 120);
    const QJsonArray ex = c[QStringLiteral("excursions")].toArray();
    // Excursions are listed in order of time: 55 and 60 above, 5 and 3 below, then 70 above. That
    // is why index 1 is the one below, with 3 as its extreme.
    ASSERT_EQ(ex.size(), 3);
    EXPECT_EQ(ex[1].toObject()[QStringLiteral("side")].toString(), QStringLiteral("below"));
    EXPECT_EQ(ex[1].toObject()[QStringLiteral("extreme")].toDouble(), 3);
    EXPECT_EQ(c[QStringLiteral("sources")].toArray()[0].toObject()[QStringLiteral("sha256")].toString(), sha_);

    // Every key the output has is in the tool's documentation.
    QFile doc(QStringLiteral(HXL_SOURCE_DIR "/docs/hxl30-cli.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString docs = QString::fromUtf8(doc.readAll());
    // A std::function because the lambda calls itself by name, which a variable declared with auto
    // could not do in its own initializer.
    std::function<void(const QJsonValue&)> keysOf = [&](const QJsonValue& v) {
        if (v.isArray())
            for (const QJsonValue& e : v.toArray()) keysOf(e);
        // Plain values end the descent here, and so do arrays once their elements have been
        // visited.
        if (!v.isObject()) return;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // The backticks are part of the search, so a key has to stand in the documentation as
            // a whole word in code style; `min` is not satisfied by "minimum" in running text.
            EXPECT_TRUE(docs.contains(u'`' + it.key() + u'`')) << "undocumented key " << it.key().toStdString();
            keysOf(it.value());
        }
    };
    keysOf(top);
}

TEST_F(ReportTest, PaperFollowsTheLocale) {
    struct Case {
        const char* locale;
        const char* size;
    };
    // Sizes are in points, 72 to the inch: letter is 8.5 by 11 inches, so 612 by 792, and A4
    // rounds to 595 by 842.
    for (const Case& k : {Case{"en_US.UTF-8", "612 x 792 pts (letter)"}, Case{"de_DE.UTF-8", "595 x 842 pts (A4)"}}) {
        SCOPED_TRACE(k.locale);
        const QString pdf = path("paper.pdf");
        // LC_ALL outranks LANG and the single LC_ variables, so the locale of the machine running
        // the test has no say.
        const QStringList env{QStringLiteral("LC_ALL=") + QString::fromLatin1(k.locale)};
        ASSERT_EQ(run(cliPath(), {QStringLiteral("report"), file_, QStringLiteral("-o"), pdf}, env).exitCode, 0);
        const CliResult info = run(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.outText().contains(QString::fromLatin1(k.size))) << info.outText().toStdString();
    }
}

TEST_F(ReportTest, SeriesTakesTheLimitsOfItsDownloadsHeader) {
    const QString db = path("archive.sqlite");
    {
        // The store lives only inside this block. It is destroyed before the tool, a separate
        // process, opens the same database.
        archive::ArchiveStore store(archive::parseLocation(db));
        QString error;
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
        archive::ArchivedDownload d;
        d.model = 0x50F0;
        d.group = QStringLiteral("LAB-A");
        d.unit = QStringLiteral("PUMP-3");
        d.kind = 'H';
        d.interval = 60;
        d.recordingMode = 0x80;
        d.channelName = QStringLiteral("LAB-A    / PUMP-3   ");
        d.unitText = QStringLiteral("P");
        d.pulseState = 2;
        // The header needs its full size before the view is made: a span of fixed extent requires
        // exactly that many bytes. The setters below then write through the span into d.header
        // itself, so the vector must not be resized while h is in use.
        d.header.assign(loggerlink::hdr::kSize, 0);
        const device::MutableHeaderView h(std::span<std::uint8_t, loggerlink::hdr::kSize>(d.header.data(), d.header.size()));
        h.setDataKind('H');
        h.setUpperLimitCode(50);
        h.setLowerLimitCode(10);
        d.pcTime = 1'800'000'000;
        // The one field that names the saved file, which the later stats run on file_ needs to
        // find this download's limits.
        d.dataFile = file_;
        d.firstTime = 1'799'990'000;
        d.recordingStart = d.firstTime;
        d.raw = kPulses;
        ASSERT_TRUE(store.write(d, &error)) << error.toStdString();
    }
    // No --limits here: 50 and 10 can only come from the header codes set above. As the first
    // download in a new archive, it is series 1.
    const CliResult json = runCli({QStringLiteral("stats"), QStringLiteral("--series"), QStringLiteral("1"),
                                   QStringLiteral("--archive"), db, QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.errText().toStdString();
    const QJsonObject c = QJsonDocument::fromJson(json.out).object()[QStringLiteral("curves")].toArray()[0].toObject();
    EXPECT_EQ(c[QStringLiteral("upperLimit")].toDouble(), 50);
    EXPECT_EQ(c[QStringLiteral("lowerLimit")].toDouble(), 10);
    EXPECT_EQ(c[QStringLiteral("excursionsAbove")].toInt(), 2);

    // The file that download saved has the same limits, from the archive.
    const CliResult file = runCli({QStringLiteral("stats"), file_, QStringLiteral("--archive"), db, QStringLiteral("--json")});
    ASSERT_EQ(file.exitCode, 0) << file.errText().toStdString();
    const QJsonObject f = QJsonDocument::fromJson(file.out).object()[QStringLiteral("curves")].toArray()[0].toObject();
    EXPECT_EQ(f[QStringLiteral("upperLimit")].toDouble(), 50);
    // Tells where the limits came from. The pulse file was written without any, so this text shows
    // that the archive was consulted for a plain file argument.
    EXPECT_EQ(f[QStringLiteral("limitsFrom")].toString(), QStringLiteral("the recording's settings header"));
    EXPECT_EQ(f[QStringLiteral("excursionsBelow")].toInt(), 1);

    const QString pdf = path("series.pdf");
    ASSERT_EQ(runCli({QStringLiteral("report"), QStringLiteral("--series"), QStringLiteral("1"),
                      QStringLiteral("--archive"), db, QStringLiteral("-o"), pdf})
                  .exitCode,
              0);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("upper 50 P, lower 10 P (the recording's settings header)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Model 0x50F0")));
    // The source entry gives the download's number and file path, followed by the hash of that
    // file.
    EXPECT_TRUE(text.contains(QStringLiteral("download 1: ") + file_ + QStringLiteral(" SHA-256 ") + sha_))
        << text.toStdString();
}

TEST_F(ReportTest, RefusesWhatItCannotReport) {
    const QString pdf = path("kept.pdf");
    // Stands in for a report from an earlier run. Four of the refused commands name it as their
    // output, and none of them may touch it.
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("earlier");
    kept.close();
    QFile junk(path("junk.ovs"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a data file");
    junk.close();
    struct Case {
        const char* name;
        QStringList args;
        int status;
    };
    // The exit status tells the kinds of refusal apart: 2 for arguments that make no sense, 5 for
    // a file that cannot be decoded, 1 for a missing series or an output that cannot be written.
    const Case cases[] = {
        {"limits upside down", {QStringLiteral("report"), file_, QStringLiteral("--limits"), QStringLiteral("10,50"), QStringLiteral("-o"), pdf}, 2},
        {"not a pdf name", {QStringLiteral("report"), file_, QStringLiteral("-o"), path("r.txt")}, 2},
        {"no input", {QStringLiteral("report"), QStringLiteral("-o"), pdf}, 2},
        {"a time that does not parse", {QStringLiteral("stats"), file_, QStringLiteral("--from"), QStringLiteral("yesterday")}, 2},
        {"from after to", {QStringLiteral("stats"), file_, QStringLiteral("--from"), QStringLiteral("2027-01-05T00:00"), QStringLiteral("--to"), QStringLiteral("2027-01-04T00:00")}, 2},
        {"a damaged file", {QStringLiteral("report"), path("junk.ovs"), QStringLiteral("-o"), pdf}, 5},
        {"an archive without the series", {QStringLiteral("report"), QStringLiteral("--series"), QStringLiteral("7"), QStringLiteral("--archive"), path("empty.sqlite"), QStringLiteral("-o"), pdf}, 1},
        {"an output that cannot be written", {QStringLiteral("report"), file_, QStringLiteral("-o"), path("no/such/dir/r.pdf")}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CliResult r = runCli(k.args);
        EXPECT_EQ(r.exitCode, k.status) << r.errText().toStdString();
        EXPECT_FALSE(r.errText().trimmed().isEmpty());
    }
    // Checked once after all cases, so a command that emptied or replaced the file at any point
    // shows up here.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

}  // namespace
