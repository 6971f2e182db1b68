// SPDX-License-Identifier: GPL-3.0-or-later
// A dashboard's query through the archive's views: a year of readings at 60 s (525600)
// bucketed to 1000 points (the mean of each), on SQLite and on
// a local PostgreSQL 15 server started for the run. One line per database and form of the
// query (one GROUP BY, or one range per point), the median of N runs (default 5) after one
// to warm the caches, the connection already open as a dashboard's would be. Goal: 100 ms.
//   archive_views_bench [--runs N] [--sqlite-only]
#include "archive_samples.h"
#include "support/pg_cluster.h"

#include "engine/archive/archive_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::int64_t kReadings = 525'600;
constexpr std::uint32_t kInterval = 60;
constexpr int kPoints = 1000;

QString reasonOf(const QSqlError& e) { return e.driverText() + QStringLiteral(": ") + e.databaseText(); }

// The run's server, stopped also when a failure ends the run.
PgCluster* server = nullptr;

void check(bool ok, const QString& error) {
    if (ok) return;
    std::fprintf(stderr, "archive_views_bench: %s\n", error.toUtf8().constData());
    if (server) server->stop();
    std::exit(1);
}

// The year in full downloads of one recording, one after the other; its series.
std::int64_t fill(const archive::Location& location) {
    archive::ArchiveStore s(location);
    QString error;
    check(s.open(&error), error);
    std::int64_t series = 0;
    for (std::int64_t at = 0; at < kReadings; at += 16000) {
        const std::size_t n = std::size_t(std::min<std::int64_t>(16000, kReadings - at));
        const archive::ArchivedDownload d =
            archive_samples::sampled(at, n, 0, true, archive_samples::kStart, kInterval);
        const std::optional<archive::WriteResult> w = s.write(d, &error);
        check(bool(w), error);
        series = w->seriesId;
    }
    return series;
}

void runCase(const char* name, const QString& driver, const archive::Location& location, const QString& options,
             int runs) {
    std::fprintf(stderr, "%s: filling the archive...\n", name);
    const std::int64_t series = fill(location);
    const std::int64_t from = archive_samples::kStart;
    const std::int64_t to = from + (kReadings - 1) * kInterval;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, QStringLiteral("bench"));
        if (driver == QLatin1String("QSQLITE")) db.setDatabaseName(location.target);
        else db.setConnectOptions(options);
        check(db.open(), QStringLiteral("open: ") + reasonOf(db.lastError()));
        const std::int64_t width = (to - from + kPoints) / kPoints;  // ceil((to - from + 1) / kPoints)
        // One GROUP BY over the readings (both databases sort them by bucket), and one
        // range per point, each a search of the readings' key: the form docs/archive.md
        // and the example dashboard use.
        const QString aggregate = QStringLiteral(
            "(SELECT %1(value) FROM readings_v1 WHERE series_id = CAST(:s AS BIGINT) AND unix_time >= lo AND "
            "unix_time < lo + CAST(:w AS BIGINT))");
        const std::vector<std::pair<const char*, QString>> forms = {
            {"grouped", QStringLiteral("SELECT min(unix_time), avg(value) FROM readings_v1 "
                                       "WHERE series_id = CAST(:s AS BIGINT) AND unix_time >= CAST(:from AS BIGINT) AND "
                                       "unix_time <= CAST(:to AS BIGINT) GROUP BY (unix_time - CAST(:from AS BIGINT)) / "
                                       "CAST(:w AS BIGINT) ORDER BY 1")},
            {"per point", QStringLiteral("WITH RECURSIVE b(lo) AS (SELECT CAST(:from AS BIGINT) UNION ALL SELECT lo + "
                                         "CAST(:w AS BIGINT) FROM b WHERE lo + CAST(:w AS BIGINT) <= CAST(:to AS BIGINT)) "
                                         "SELECT lo, %1 FROM b ORDER BY lo")
                              .arg(aggregate.arg(QStringLiteral("avg")))},
        };
        std::vector<std::pair<const char*, QString>> all = forms;
        // The example dashboard's query (docs/grafana/archive-dashboard.json).
        if (driver == QLatin1String("QPSQL"))
            all.push_back({"the dashboard's, per point",
                           QStringLiteral("SELECT to_timestamp(b.lo) AS time, v.mean AS value "
                                          "FROM generate_series(CAST(:from AS BIGINT), CAST(:to AS BIGINT), "
                                          "CAST(:w AS BIGINT)) AS b(lo) CROSS JOIN LATERAL (SELECT avg(value) AS mean "
                                          "FROM readings_v1 WHERE series_id = CAST(:s AS BIGINT) AND unix_time >= b.lo "
                                          "AND unix_time < b.lo + CAST(:w AS BIGINT)) AS v ORDER BY 1")});
        // PostgreSQL: the statistics autovacuum makes soon after such a fill, and the server's
        // default JIT against the reader role's jit = off (docs/archive-reader-role.sql).
        std::vector<const char*> sessions = {""};
        if (driver == QLatin1String("QPSQL")) {
            QSqlQuery analyze(db);
            check(analyze.exec(QStringLiteral("ANALYZE")), reasonOf(analyze.lastError()));
            sessions = {"jit on", "jit off"};
        }
        for (const char* session : sessions) {
            if (*session) {
                QSqlQuery set(db);
                check(set.exec(QStringLiteral("SET jit = %1").arg(QLatin1String(session + 4))), reasonOf(set.lastError()));
            }
            for (const auto& [form, sql] : all) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                check(q.prepare(sql), QStringLiteral("prepare: ") + reasonOf(q.lastError()));
                std::vector<double> times;
                std::size_t points = 0;
                for (int r = 0; r <= runs; ++r) {
                    QElapsedTimer t;
                    t.start();
                    q.bindValue(QStringLiteral(":s"), QVariant::fromValue<qlonglong>(series));
                    q.bindValue(QStringLiteral(":from"), QVariant::fromValue<qlonglong>(from));
                    q.bindValue(QStringLiteral(":to"), QVariant::fromValue<qlonglong>(to));
                    q.bindValue(QStringLiteral(":w"), QVariant::fromValue<qlonglong>(width));
                    check(q.exec(), QStringLiteral("exec: ") + reasonOf(q.lastError()));
                    points = 0;
                    while (q.next()) ++points;
                    if (r > 0) times.push_back(double(t.nsecsElapsed()) / 1e6);
                }
                if (points != std::size_t(kPoints))
                    check(false, QStringLiteral("%1 points, not %2").arg(points).arg(kPoints));
                std::sort(times.begin(), times.end());
                std::printf("%s%s%s %lld readings to %d points through readings_v1 (%s): %.1f ms\n", name,
                            *session ? ", " : "", session, static_cast<long long>(kReadings), kPoints, form,
                            times[times.size() / 2]);
                std::fflush(stdout);
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool sqliteOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--sqlite-only")) sqliteOnly = true;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("HXL_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::fprintf(stderr, "keeping %s\n", qPrintable(dir.path()));
    }
    runCase("sqlite", QStringLiteral("QSQLITE"),
            {archive::Location::Kind::SQLite, dir.filePath(QStringLiteral("archive.sqlite"))}, {}, runs);
    if (sqliteOnly) return 0;
    PgCluster pg;
    server = &pg;
    QString error;
    std::fprintf(stderr, "starting a PostgreSQL server...\n");
    check(pg.start(&error), error);
    runCase("postgresql", QStringLiteral("QPSQL"), archive::parseLocation(pg.uri()),
            QStringLiteral("host=%1 user=%2 dbname=%3").arg(pg.socketDir(), PgCluster::user(), PgCluster::database()),
            runs);
    return 0;
}
