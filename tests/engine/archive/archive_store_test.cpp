// SPDX-License-Identifier: GPL-3.0-or-later
// The archive on both databases: merging, disagreements, series, events, the schema
// version, several writers and a killed one, an unreachable server. PostgreSQL runs as a
// throw-away server of this test program.
#include "archive_samples.h"
#include "support/shared_pg_cluster.h"
#include "support/scoped_config.h"

#include "engine/archive/archive_schema.h"
#include "engine/archive/archive_settings.h"
#include "engine/archive/archive_store.h"
#include "engine/platform/settings.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using archive::ArchiveStore;
using archive::describeLocation;
using archive_samples::kInterval;
using archive_samples::kStart;
using archive_samples::sampled;

namespace {

enum class Backend { SQLite, PostgreSQL };

PgCluster* cluster() { return sharedPgCluster(); }

class ArchiveStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::SQLite) {
            location_ = {archive::Location::Kind::SQLite, dir_.filePath(QStringLiteral("sub/archive.sqlite"))};
            return;
        }
        PgCluster* pg = cluster();
        ASSERT_NE(pg, nullptr);
        static int n = 0;
        db_ = QStringLiteral("t%1").arg(++n);
        QString error;
        ASSERT_TRUE(pg->createDatabase(db_, &error)) << error.toStdString();
        location_ = archive::parseLocation(pg->uri(db_));
    }

    // Another empty archive of the same kind, for one case of a table.
    void fresh() {
        static int n = 0;
        ++n;
        if (GetParam() == Backend::SQLite) {
            location_.target = dir_.filePath(QStringLiteral("case%1.sqlite").arg(n));
            return;
        }
        db_ = QStringLiteral("case%1").arg(n);
        QString error;
        ASSERT_TRUE(cluster()->createDatabase(db_, &error)) << error.toStdString();
        location_ = archive::parseLocation(cluster()->uri(db_));
    }

    std::unique_ptr<ArchiveStore> open() {
        auto s = std::make_unique<ArchiveStore>(location_);
        QString error;
        EXPECT_TRUE(s->open(&error)) << error.toStdString();
        return s;
    }
    archive::WriteResult write(const archive::ArchivedDownload& d) {
        QString error;
        const std::optional<archive::WriteResult> r = open()->write(d, &error);
        EXPECT_TRUE(r) << error.toStdString();
        return r.value_or(archive::WriteResult{});
    }
    std::vector<archive::SeriesInfo> series() {
        QString error;
        auto s = open()->listSeries(&error);
        EXPECT_TRUE(s) << error.toStdString();
        return s.value_or(std::vector<archive::SeriesInfo>{});
    }
    archive::SeriesData read(std::int64_t id) {
        QString error;
        auto d = open()->readSeries(id, &error);
        EXPECT_TRUE(d) << error.toStdString();
        return d.value_or(archive::SeriesData{});
    }
    void sql(const QString& statement) {
        if (GetParam() == Backend::PostgreSQL) {
            QString error;
            ASSERT_TRUE(cluster()->psql(db_, statement, &error)) << error.toStdString();
            return;
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(location_.target);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }
    QString location() const {
        return GetParam() == Backend::SQLite ? location_.target : cluster()->uri(db_);
    }

    // Every grid point from reading `from` to `to` once, with the recording's values. The
    // grid lies where the first download put the recording's start (a second off at most).
    static void expectWholeGrid(const archive::SeriesData& d, std::int64_t from, std::int64_t to) {
        ASSERT_LE(std::llabs(d.info.anchor - kStart), 1);
        ASSERT_EQ(d.times.size(), std::size_t(to - from + 1));
        for (std::size_t i = 0; i < d.times.size(); ++i) {
            const std::int64_t reading = from + std::int64_t(i);
            ASSERT_EQ(d.times[i], d.info.anchor + reading * kInterval) << "at " << i;
            ASSERT_EQ(d.raw[i], archive_samples::valueAt(reading)) << "at " << i;
        }
    }

    QTemporaryDir dir_;
    ScopedConfig config_;
    archive::Location location_;
    QString db_;
};

TEST_P(ArchiveStoreTest, OverlappingDownloadsOfOneRecordingHoldEverySampleOnce) {
    // Three downloads with overlaps and PC-clock jitter, then one after the memory filled
    // (no start in its header), which continues the series on its grid.
    const archive::WriteResult a = write(sampled(0, 200, 0));
    const archive::WriteResult b = write(sampled(150, 250, 1));
    const archive::WriteResult c = write(sampled(380, 220, -1));
    const archive::WriteResult d = write(sampled(550, 150, 1, false));
    EXPECT_TRUE(a.newSeries);
    EXPECT_FALSE(b.newSeries || c.newSeries || d.newSeries);
    EXPECT_EQ(std::vector<std::size_t>({a.newSamples, b.newSamples, c.newSamples, d.newSamples}),
              std::vector<std::size_t>({200, 200, 200, 100}));
    const std::vector<archive::SeriesInfo> s = series();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].samples, 700);
    EXPECT_EQ(s[0].downloads, 4);
    EXPECT_EQ(s[0].disagreements, 0);
    EXPECT_EQ(s[0].first, kStart);
    EXPECT_EQ(s[0].last, kStart + 699 * std::int64_t(kInterval));
    expectWholeGrid(read(s[0].id), 0, 699);
}

TEST_P(ArchiveStoreTest, GapsStayGapsAndADisagreeingValueIsCountedTheFirstKept) {
    write(sampled(0, 100));
    archive::ArchivedDownload other = sampled(50, 100, 1);
    other.raw[10] = 12345;  // reading 60
    EXPECT_EQ(write(other).disagreements, 1u);
    write(sampled(300, 10));  // after a gap
    const std::vector<archive::SeriesInfo> s = series();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].disagreements, 1);
    const archive::SeriesData d = read(s[0].id);
    ASSERT_EQ(d.times.size(), 160u);
    EXPECT_EQ(d.raw[60], archive_samples::valueAt(60));
    EXPECT_EQ(d.times[150], kStart + 300 * std::int64_t(kInterval));
    // Each download's row tells what it added and where it disagreed.
    QString error;
    const std::optional<archive::Listing> l = open()->list(&error);
    ASSERT_TRUE(l) << error.toStdString();
    std::vector<std::pair<int, int>> counts;
    for (const archive::DownloadInfo& i : l->downloads) counts.emplace_back(i.newSamples, i.disagreements);
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{100, 0}, {50, 1}, {10, 0}}));
}

// A reading the server refuses (here one put in by hand where the next series will be)
// leaves nothing of its download behind, says why, and the next download goes in.
TEST_P(ArchiveStoreTest, ARefusedReadingWritesNothingOfItsDownload) {
    if (GetParam() == Backend::SQLite) GTEST_SKIP() << "SQLite skips a reading it holds";
    open();
    sql(QStringLiteral("INSERT INTO readings (series_id, t, raw, download_id) VALUES (1, %1, 0, 0)").arg(kStart + 5 * kInterval));
    std::unique_ptr<ArchiveStore> s = open();
    QString error;
    EXPECT_FALSE(s->write(sampled(0, 10), &error));
    EXPECT_NE(error.indexOf(QStringLiteral("could not be written")), -1) << error.toStdString();
    EXPECT_NE(error.indexOf(QStringLiteral("duplicate key")), -1) << error.toStdString();
    EXPECT_TRUE(series().empty());
    // On the same connection.
    const archive::WriteResult w = s->write(sampled(0, 10), &error).value_or(archive::WriteResult{});
    EXPECT_EQ(w.newSamples, 10u) << error.toStdString();
    const std::optional<archive::Listing> l = s->list(&error);
    ASSERT_TRUE(l) << error.toStdString();
    EXPECT_EQ(l->downloads.size(), 1u);
    ASSERT_EQ(l->series.size(), 1u);
    EXPECT_EQ(read(l->series[0].id).times.size(), 10u);
}

TEST_P(ArchiveStoreTest, ANewRecordingStartIsANewSeries) {
    write(sampled(0, 100));
    // Restarted 7 minutes later (another start in the header); a one-time recording; a
    // filled memory far from every series; another interval.
    write(sampled(0, 100, 0, true, kStart + 7 * 60 + 13));
    archive::ArchivedDownload oneTime = sampled(0, 100);
    oneTime.recordingMode = 0x80;
    write(oneTime);
    write(sampled(100000, 100, 0, false));
    write(sampled(0, 100, 0, true, kStart, 30));
    EXPECT_EQ(series().size(), 5u);
    // The first recording downloaded again still joins its own series.
    EXPECT_FALSE(write(sampled(90, 20, 1)).newSeries);
}

TEST_P(ArchiveStoreTest, EventsOfTwoDownloadsMergeWithinOneSecond) {
    using archive::ArchivedEvent;
    const std::int64_t b = kStart;
    // Two events of one kind in one second are two events. The second download's base time
    // lies a second later, and its events with it: on the series' base they are the same.
    write(archive_samples::events(b, {ArchivedEvent{b + 10, 0}, ArchivedEvent{b + 10, 0}, ArchivedEvent{b + 20, 1},
                                      ArchivedEvent{b + 30, 2}}));
    const archive::WriteResult r =
        write(archive_samples::events(b + 1, {ArchivedEvent{b + 11, 0}, ArchivedEvent{b + 11, 0},
                                              ArchivedEvent{b + 21, 1}, ArchivedEvent{b + 30, 0},
                                              ArchivedEvent{b + 31, 2}, ArchivedEvent{b + 41, 255}}));
    EXPECT_FALSE(r.newSeries);
    EXPECT_EQ(r.newSamples, 2u);  // b+29 kind 0 (another kind than the event near it) and b+40
    // A third download whose base came out three seconds off (a slow machine between the
    // logger's counter and the PC's clock) still brings nothing new.
    EXPECT_EQ(write(archive_samples::events(b - 3, {ArchivedEvent{b + 7, 0}, ArchivedEvent{b + 7, 0},
                                                    ArchivedEvent{b + 17, 1}, ArchivedEvent{b + 27, 2}}))
                  .newSamples,
              0u);
    const std::vector<archive::SeriesInfo> s = series();
    ASSERT_EQ(s.size(), 1u);
    const archive::SeriesData d = read(s[0].id);
    EXPECT_EQ(d.events, (std::vector<ArchivedEvent>{{b + 10, 0}, {b + 10, 0}, {b + 20, 1}, {b + 29, 0}, {b + 30, 2},
                                                   {b + 40, 255}}));
    // Another log (base time minutes later) is another series.
    EXPECT_TRUE(write(archive_samples::events(b + 600, {ArchivedEvent{b + 700, 0}})).newSeries);
}

TEST_P(ArchiveStoreTest, ANewerSchemaIsReadButNeverWritten) {
    write(sampled(0, 10));
    open();  // the migrations ran once: opening again changes nothing
    sql(QStringLiteral("UPDATE archive_schema SET version = %1").arg(archive::kSchemaVersion + 98));
    std::unique_ptr<ArchiveStore> s = open();
    EXPECT_FALSE(s->writable());
    QString error;
    EXPECT_FALSE(s->write(sampled(10, 10), &error));
    EXPECT_NE(error.indexOf(QStringLiteral("schema version %1").arg(archive::kSchemaVersion + 98)), -1)
        << error.toStdString();
    EXPECT_NE(error.indexOf(QStringLiteral("newer")), -1) << error.toStdString();
    ASSERT_EQ(series().size(), 1u);
    EXPECT_EQ(series()[0].samples, 10);
}

// Two processes write overlapping downloads of one recording at the same time.
TEST_P(ArchiveStoreTest, TwoWritersAtOnceLoseAndDuplicateNothing) {
    open();
    QProcess one;
    QProcess two;
    // 12 downloads each of 300 readings, 100 apart: 0..1399 and 50..1449.
    one.start(QStringLiteral(ARCHIVE_WRITER), {location(), QStringLiteral("0"), QStringLiteral("12"),
                                               QStringLiteral("300"), QStringLiteral("100")});
    two.start(QStringLiteral(ARCHIVE_WRITER), {location(), QStringLiteral("50"), QStringLiteral("12"),
                                               QStringLiteral("300"), QStringLiteral("100")});
    ASSERT_TRUE(one.waitForFinished(60000));
    ASSERT_TRUE(two.waitForFinished(60000));
    ASSERT_EQ(one.exitCode(), 0) << one.readAllStandardError().toStdString();
    ASSERT_EQ(two.exitCode(), 0) << two.readAllStandardError().toStdString();
    const std::vector<archive::SeriesInfo> s = series();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].downloads, 24);
    EXPECT_EQ(s[0].disagreements, 0);
    EXPECT_EQ(s[0].samples, 1450);
    expectWholeGrid(read(s[0].id), 0, 1449);
}

TEST_P(ArchiveStoreTest, AWriterKilledMidWayLeavesTheArchiveConsistent) {
    open();
    QProcess writer;
    writer.start(QStringLiteral(ARCHIVE_WRITER), {location(), QStringLiteral("0"), QStringLiteral("100000"),
                                                  QStringLiteral("16000"), QStringLiteral("7000")});
    ASSERT_TRUE(writer.waitForStarted());
    // Killed once some downloads are in, just as the next one's write has begun.
    bool writing = false;
    while (!writing && writer.waitForReadyRead(30000)) {
        while (writer.canReadLine())
            if (writer.readLine().trimmed() == "writing 2") writing = true;
    }
    ASSERT_TRUE(writing);
    writer.kill();
    writer.waitForFinished();
    const std::vector<archive::SeriesInfo> s = series();
    ASSERT_EQ(s.size(), 1u);
    const archive::SeriesData d = read(s[0].id);
    // The counts agree with the rows: a download is in whole or not at all.
    EXPECT_EQ(std::int64_t(d.times.size()), s[0].samples);
    EXPECT_EQ(s[0].samples, 16000 + 7000 * std::int64_t(s[0].downloads - 1));
    // And the archive takes the next download.
    EXPECT_FALSE(write(sampled(7000 * std::int64_t(s[0].downloads), 100)).newSeries);
}

TEST_P(ArchiveStoreTest, ADeletedSeriesTakesItsRowsAndDownloadsAndNothingElse) {
    const std::int64_t gone = write(sampled(0, 200)).seriesId;
    write(sampled(150, 100, 1));
    const std::int64_t kept = write(sampled(0, 50, 0, true, kStart + 3600)).seriesId;
    const std::int64_t log =
        write(archive_samples::events(kStart, {archive::ArchivedEvent{kStart + 5, 1}, {kStart + 9, 2}})).seriesId;
    QString error;
    ASSERT_TRUE(open()->deleteSeries(gone, &error)) << error.toStdString();

    std::unique_ptr<ArchiveStore> s = open();
    const std::optional<archive::Listing> l = s->list(&error);
    ASSERT_TRUE(l) << error.toStdString();
    std::vector<std::int64_t> ids;
    for (const archive::SeriesInfo& i : l->series) ids.push_back(i.id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, std::vector<std::int64_t>({kept, log}));
    EXPECT_EQ(l->downloads.size(), 2u);
    for (const archive::DownloadInfo& d : l->downloads) EXPECT_NE(d.seriesId, gone);
    EXPECT_EQ(read(kept).times.size(), 50u);
    EXPECT_EQ(read(log).events.size(), 2u);
    EXPECT_FALSE(s->readSeries(gone, &error));

    // Once only: the second time names the series that is not there.
    error.clear();
    EXPECT_FALSE(s->deleteSeries(gone, &error));
    EXPECT_NE(error.indexOf(QStringLiteral("no series %1").arg(gone)), -1) << error.toStdString();
    ASSERT_TRUE(s->deleteSeries(log, &error)) << error.toStdString();
    EXPECT_EQ(series().size(), 1u);
    // The same recording downloaded again is a whole new series.
    const archive::WriteResult again = write(sampled(0, 200));
    EXPECT_TRUE(again.newSeries);
    EXPECT_EQ(again.newSamples, 200u);

    // An archive of a newer schema keeps its series.
    sql(QStringLiteral("UPDATE archive_schema SET version = %1").arg(archive::kSchemaVersion + 1));
    EXPECT_FALSE(open()->deleteSeries(kept, &error));
    EXPECT_NE(error.indexOf(QStringLiteral("newer")), -1) << error.toStdString();
    EXPECT_EQ(series().size(), 2u);
}

// An earlier data file imported knows no model, no recording start and, for moisture, no
// "w" (its pulse state says "W"): the download of the same recording still joins its
// series, whichever came first.
TEST_P(ArchiveStoreTest, AnImportAndADownloadOfOneRecordingAreOneSeriesInEitherOrder) {
    struct Case {
        char fileKind;
        char headerKind;
        bool importFirst;
    };
    for (const Case c : {Case{'V', 'V', true}, Case{'W', 'w', true}, Case{'W', 'w', false}, Case{'W', 'W', true}}) {
        SCOPED_TRACE(std::string(1, c.headerKind) + (c.importFirst ? " imported first" : " downloaded first"));
        fresh();
        archive::ArchivedDownload file = sampled(0, 100, 1, false);
        file.model = 0;
        file.seriesCode = 0;
        file.kind = c.fileKind;
        file.header.clear();
        file.rawData.clear();
        file.imported = true;
        archive::ArchivedDownload download = sampled(50, 100);
        download.kind = c.headerKind;
        if (c.importFirst) {
            EXPECT_TRUE(write(file).newSeries);
            EXPECT_FALSE(write(download).newSeries);
        } else {
            EXPECT_TRUE(write(download).newSeries);
            EXPECT_FALSE(write(file).newSeries);
        }
        const std::vector<archive::SeriesInfo> s = series();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].model, 0x4604);
        EXPECT_EQ(s[0].samples, 150);
        EXPECT_EQ(s[0].disagreements, 0);
        expectWholeGrid(read(s[0].id), 0, 149);
    }
}

// Rows that do not fit the series' own counts and grid: the read fails as damaged.
TEST_P(ArchiveStoreTest, AReadThatDoesNotAddUpReportsTheArchiveDamaged) {
    const QString t = QString::number(kStart + 10 * std::int64_t(kInterval));
    for (const QString& change : {QStringLiteral("UPDATE series SET samples = samples + 1"),
                                  QStringLiteral("DELETE FROM readings WHERE t = %1").arg(t),
                                  QStringLiteral("UPDATE readings SET t = t + 7 WHERE t = %1").arg(t),
                                  QStringLiteral("UPDATE readings SET t = t + 86400000 WHERE t = %1").arg(t)}) {
        SCOPED_TRACE(change.toStdString());
        fresh();
        const std::int64_t id = write(sampled(0, 100)).seriesId;
        sql(change);
        ArchiveStore store(location_);
        QString error;
        ASSERT_TRUE(store.open(&error, ArchiveStore::Access::Read)) << error.toStdString();
        EXPECT_FALSE(store.readSeries(id, &error));
        EXPECT_EQ(store.lastFailure(), ArchiveStore::Failure::Damaged);
        EXPECT_NE(error.indexOf(QStringLiteral("damaged")), -1) << error.toStdString();
        if (change.contains(QStringLiteral("samples")) || change.startsWith(QStringLiteral("DELETE"))) {
            EXPECT_FALSE(store.list(&error));
            EXPECT_EQ(store.lastFailure(), ArchiveStore::Failure::Damaged);
        }
    }
}

// A read opens what exists and changes nothing; a read-only archive is read, and a write
// says why it cannot be done.
TEST_P(ArchiveStoreTest, AReadNeedsAnArchiveThatExistsAndAReaderWithoutWriteRightsReadsIt) {
    QString error;
    ArchiveStore missing(location_);
    EXPECT_FALSE(missing.open(&error, ArchiveStore::Access::Read));
    EXPECT_NE(error.indexOf(describeLocation(location_)), -1) << error.toStdString();
    if (GetParam() == Backend::SQLite) {
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(location_.target).absolutePath()));
    } else {
        sql(QStringLiteral("SELECT 1"));
    }
    const std::int64_t id = write(sampled(0, 100)).seriesId;
    archive::Location reader = location_;
    if (GetParam() == Backend::PostgreSQL) {
        sql(QStringLiteral("CREATE ROLE reader LOGIN; GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader"));
        reader.target = location_.target + QStringLiteral("&user=reader");
    }
    ArchiveStore store(reader);
    ASSERT_TRUE(store.open(&error, ArchiveStore::Access::Read)) << error.toStdString();
    EXPECT_TRUE(store.list(&error)) << error.toStdString();
    const std::optional<archive::SeriesData> d = store.readSeries(id, &error);
    ASSERT_TRUE(d) << error.toStdString();
    EXPECT_EQ(d->times.size(), 100u);
    EXPECT_FALSE(store.write(sampled(100, 10), &error));
    EXPECT_NE(error.indexOf(QStringLiteral("reading only")), -1) << error.toStdString();
    if (GetParam() == Backend::PostgreSQL) {
        ArchiveStore writer(reader);
        ASSERT_TRUE(writer.open(&error)) << error.toStdString();
        EXPECT_FALSE(writer.write(sampled(100, 10), &error));
        EXPECT_NE(error.indexOf(QStringLiteral("permission denied")), -1) << error.toStdString();
        sql(QStringLiteral("DROP OWNED BY reader; DROP ROLE reader"));
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveStoreTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Backend::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

TEST(ArchiveServerTest, AnUnreachableServerFailsSoonNamingItWithoutThePassword) {
    const QString secret = QStringLiteral("s3cret-Pw");
    for (const QString& text : {QStringLiteral("postgresql://hxl:%1@/archive?host=/nonexistent-hxl-socket").arg(secret),
                                QStringLiteral("host=/nonexistent-hxl-socket dbname=archive password=%1").arg(secret)}) {
        QElapsedTimer t;
        t.start();
        ArchiveStore store(archive::parseLocation(text));
        QString error;
        EXPECT_FALSE(store.open(&error));
        EXPECT_LT(t.elapsed(), 10000);
        EXPECT_NE(error.indexOf(QStringLiteral("nonexistent-hxl-socket")), -1) << error.toStdString();
        EXPECT_EQ(error.indexOf(secret), -1) << error.toStdString();
    }
}

// Put into the store by other means, a location with a password is not used, and no
// other archive takes its place: the settings say why nothing may be archived.
TEST(ArchiveServerTest, AStoredPasswordRefusesArchivingInsteadOfFallingBack) {
    ScopedConfig config;
    const QByteArray location = "postgresql://lab:hunter22@db.example/archive";
    ASSERT_EQ(WriteRegistryValue(RegistryRoot::CurrentUser, settings::profileKey() + QStringLiteral("\\Archive"),
                                 QStringLiteral("Location"), REG_SZ,
                                 reinterpret_cast<const std::uint8_t*>(location.constData()),
                                 std::uint32_t(location.size())),
              0);
    const archive::ArchiveSettings read = archive::readArchiveSettings();
    EXPECT_TRUE(read.location.isEmpty());
    EXPECT_TRUE(read.passwordRefused);
    EXPECT_TRUE(read.refusal().contains(QStringLiteral("holds a password"))) << read.refusal().toStdString();
    EXPECT_FALSE(read.refusal().contains(QStringLiteral("hunter22")));
    archive::ArchiveSettings clean;
    clean.location = QStringLiteral("service=lab");
    QString error;
    ASSERT_TRUE(archive::writeArchiveSettings(clean, &error)) << error.toStdString();
    EXPECT_TRUE(archive::readArchiveSettings().refusal().isEmpty());
}

TEST(ArchiveServerTest, APasswordNeverReachesTheStore) {
    ScopedConfig config;
    QString error;
    archive::ArchiveSettings s;
    s.location = QStringLiteral("postgresql://lab:hunter22@db.example/archive");
    EXPECT_FALSE(archive::writeArchiveSettings(s, &error));
    EXPECT_EQ(error, archive::passwordRefusedText());
    s.location = QStringLiteral("service=lab");
    s.enabled = false;
    ASSERT_TRUE(archive::writeArchiveSettings(s, &error)) << error.toStdString();
    const archive::ArchiveSettings back = archive::readArchiveSettings();
    EXPECT_EQ(back.location, QStringLiteral("service=lab"));
    EXPECT_FALSE(back.enabled);
    QDirIterator files(config.configDir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_FALSE(text.contains("hunter22"));
        EXPECT_FALSE(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), text.size() / 2)
                         .contains(QStringLiteral("hunter22")));
    }
}

TEST(ArchiveFileTest, AReadOpensOnlyARegularFileThatExistsAndLeavesNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("null.sqlite"))));
    const QStringList journals{QStringLiteral("/dev/null-journal"), QStringLiteral("/dev/zero-journal"),
                               QStringLiteral("/dev/null-wal"), QStringLiteral("/dev/zero-wal")};
    for (const QString& j : journals) ASSERT_FALSE(QFile::exists(j)) << j.toStdString();
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/a.sqlite"));
    for (const QString& path : {missingFolder, dir.filePath(QStringLiteral("new.sqlite")),
                                dir.filePath(QStringLiteral("null.sqlite")), QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        ArchiveStore store(archive::parseLocation(QStringLiteral("sqlite:") + path));
        QString error;
        EXPECT_FALSE(store.open(&error, ArchiveStore::Access::Read));
        EXPECT_NE(error.indexOf(path), -1) << error.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("null.sqlite")});
    for (const QString& j : journals) EXPECT_FALSE(QFile::exists(j)) << j.toStdString();
}

// Bytes flipped in the middle of a SQLite file: quick_check or the counts find it.
TEST(ArchiveFileTest, FlippedBytesInTheFileAreReportedAsDamage) {
    QTemporaryDir dir;
    const archive::Location location{archive::Location::Kind::SQLite, dir.filePath(QStringLiteral("a.sqlite"))};
    {
        ArchiveStore store(location);
        QString error;
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
        ASSERT_TRUE(store.write(sampled(0, 16000), &error)) << error.toStdString();
    }
    QFile f(location.target);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    ASSERT_GT(size, 100000);
    ASSERT_TRUE(f.seek(size / 2 + 100));
    ASSERT_EQ(f.write(QByteArray(30, '\x5a')), 30);
    f.close();
    ArchiveStore store(location);
    QString error;
    bool read = store.open(&error, ArchiveStore::Access::Read);
    if (read) read = store.list(&error) && store.readSeries(1, &error);
    EXPECT_FALSE(read);
    EXPECT_EQ(store.lastFailure(), ArchiveStore::Failure::Damaged) << error.toStdString();
}

// Two programs making one new SQLite archive at once: the second waits, also while the
// first switches to WAL and creates the tables.
TEST(ArchiveFileTest, TwoWritersCreatingOneNewFileBothSucceed) {
    QTemporaryDir dir;
    for (int pair = 0; pair < 20; ++pair) {
        const QString file = dir.filePath(QStringLiteral("a%1.sqlite").arg(pair));
        QProcess one;
        QProcess two;
        one.start(QStringLiteral(ARCHIVE_WRITER), {file, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("50"),
                                                   QStringLiteral("10")});
        two.start(QStringLiteral(ARCHIVE_WRITER), {file, QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("50"),
                                                   QStringLiteral("10")});
        ASSERT_TRUE(one.waitForFinished(60000) && two.waitForFinished(60000));
        ASSERT_EQ(one.exitCode(), 0) << pair << ": " << one.readAllStandardError().toStdString();
        ASSERT_EQ(two.exitCode(), 0) << pair << ": " << two.readAllStandardError().toStdString();
    }
}

// A database whose name holds ";", named as a URI and as a connection string; another
// session's lock ends a wait at the lock time-out, the location's own options taking
// precedence over the program's.
TEST(ArchiveServerTest, ADatabaseNameWithASemicolonAndALockWaitThatEnds) {
    PgCluster* pg = cluster();
    ASSERT_NE(pg, nullptr);
    QString error;
    ASSERT_TRUE(pg->createDatabase(QStringLiteral("lab;x"), &error)) << error.toStdString();
    const QString uri = QStringLiteral("postgresql://%1@/lab%3Bx?host=%2").arg(PgCluster::user(), pg->socketDir());
    const QString keywords = QStringLiteral("host='%1' dbname='lab;x' user=%2").arg(pg->socketDir(), PgCluster::user());
    for (const QString& text : {uri, keywords}) {
        ArchiveStore store(archive::parseLocation(text));
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
        ASSERT_TRUE(store.write(sampled(0, 10), &error)) << error.toStdString();
    }
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("locker"));
        other.setHostName(pg->socketDir());
        other.setUserName(PgCluster::user());
        other.setDatabaseName(QStringLiteral("lab;x"));
        ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(q.exec(QStringLiteral("LOCK TABLE series IN ACCESS EXCLUSIVE MODE")));
        ArchiveStore store(archive::parseLocation(uri + QStringLiteral("&options=-c%20lock_timeout%3D300")));
        ASSERT_TRUE(store.open(&error, ArchiveStore::Access::Read)) << error.toStdString();
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(store.list(&error));
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_NE(error.indexOf(QStringLiteral("lock timeout")), -1) << error.toStdString();
        q.exec(QStringLiteral("ROLLBACK"));
        ArchiveStore again(archive::parseLocation(keywords));
        ASSERT_TRUE(again.open(&error, ArchiveStore::Access::Read)) << error.toStdString();
        const std::optional<archive::Listing> l = again.list(&error);
        ASSERT_TRUE(l) << error.toStdString();
        ASSERT_EQ(l->series.size(), 1u);
        EXPECT_EQ(l->series[0].samples, 10);
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

}  // namespace
