// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of series and grids, and how locations are read and shown.
#include "archive_samples.h"

#include "engine/archive/archive_location.h"
#include "engine/archive/series_grid.h"

#include <gtest/gtest.h>

namespace {

using archive::gridTime;

TEST(SeriesGridTest, AReadingBelongsToTheNearestGridPoint) {
    struct Case {
        std::int64_t t;
        std::uint32_t interval;
        std::int64_t grid;
    };
    const Case cases[] = {
        {1000, 60, 1000}, {1029, 60, 1000}, {1030, 60, 1060}, {971, 60, 1000}, {970, 60, 1000}, {969, 60, 940},
        // before the anchor (an older file imported later), odd intervals, one second
        {-61, 60, -80},   {1015, 31, 1000}, {1016, 31, 1031}, {1001, 1, 1001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridTime(1000, c.interval, c.t), c.grid) << c.t << " every " << c.interval;
}

TEST(SeriesGridTest, DownloadsFindTheirSeries) {
    using archive::SeriesCandidate;
    using archive_samples::sampled;
    const std::int64_t s = archive_samples::kStart;
    const std::int64_t i = archive_samples::kInterval;
    // 1: the recording from s (readings 0..999); 2: a later recording with a known start;
    // 3: a series first met after the memory filled (start not known).
    const std::vector<SeriesCandidate> held = {{1, s, true, s, s + 999 * i},
                                               {2, s + 5000 * i + 17, true, s + 5000 * i + 17, s + 5100 * i + 17},
                                               {3, s + 9000 * i + 5, false, s + 9000 * i + 5, s + 9500 * i + 5}};
    struct Case {
        const char* what;
        archive::ArchivedDownload d;
        std::optional<std::int64_t> series;
    };
    const Case cases[] = {
        {"its own start", sampled(500, 100, 1), 1},
        {"its start, half an interval off", sampled(0, 10, 30), 1},
        {"an unknown start, continuing 1", sampled(990, 100, -1, false), 1},
        {"an unknown start, off 1's grid", sampled(990, 100, 20, false), std::nullopt},
        {"an unknown start, far after 1", sampled(2000, 100, 0, false), std::nullopt},
        {"a known start continuing 3", sampled(9400, 200, 0, true, s + 9000 * i + 5), 3},
        {"a start nobody has", sampled(0, 10, 0, true, s + 100), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(archive::matchSeries(held, c.d), c.series) << c.what;
}

TEST(SeriesGridTest, EventsMatchOneToOneWithinASecond) {
    using E = archive::ArchivedEvent;
    const std::vector<E> held = {{100, 0}, {100, 0}, {200, 1}, {300, 2}};
    const std::vector<E> incoming = {{99, 0}, {101, 0}, {101, 0}, {201, 2}, {302, 2}};
    // Two held events of kind 0 at 100 take two of the three new ones; kind 2 at 201 is
    // another kind than the event at 200; 302 lies two seconds from 300.
    EXPECT_EQ(archive::unmatchedEvents(held, incoming), (std::vector<std::size_t>{2, 3, 4}));
}

TEST(ArchiveLocationTest, TextsNameTheirDatabase) {
    using K = archive::Location::Kind;
    struct Case {
        QString text;
        K kind;
        QString target;
    };
    qputenv("XDG_DATA_HOME", "/xdg");
    const Case cases[] = {
        {QString(), K::SQLite, QStringLiteral("/xdg/HXL-30/archive.sqlite")},
        {QStringLiteral("/srv/a.sqlite"), K::SQLite, QStringLiteral("/srv/a.sqlite")},
        {QStringLiteral("sqlite:rel/a.db"), K::SQLite, QStringLiteral("rel/a.db")},
        {QStringLiteral("postgresql://host/db"), K::PostgreSQL, QStringLiteral("postgresql://host/db")},
        {QStringLiteral("postgres://h/db"), K::PostgreSQL, QStringLiteral("postgres://h/db")},
        {QStringLiteral(" service=lab "), K::PostgreSQL, QStringLiteral("service=lab")},
        {QStringLiteral("host=h dbname=d"), K::PostgreSQL, QStringLiteral("host=h dbname=d")},
    };
    for (const Case& c : cases) {
        const archive::Location l = archive::parseLocation(c.text);
        EXPECT_EQ(l.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(l.target, c.target) << c.text.toStdString();
    }
    qunsetenv("XDG_DATA_HOME");
}

TEST(ArchiveLocationTest, PasswordsAreFoundAndNeverShown) {
    struct Case {
        QString text;
        bool password;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("postgresql://lab:pw@host/db"), true, QStringLiteral("postgresql://lab:***@host/db")},
        {QStringLiteral("postgresql://lab@host:5433/db"), false, QStringLiteral("postgresql://lab@host:5433/db")},
        {QStringLiteral("postgresql://host/db?user=a&password=pw"), true,
         QStringLiteral("postgresql://host/db?user=a&password=***")},
        {QStringLiteral("host=h password='p w' dbname=d"), true, QStringLiteral("host=h password=*** dbname=d")},
        {QStringLiteral("service=lab"), false, QStringLiteral("service=lab")},
        // Every form libpq reads: a quote doubled or text after the closing quote, an
        // unescaped "@" in the user information, backslash escapes, spaces around "=".
        {QStringLiteral("host=h password='Lab;Pw''x#1' dbname=d"), true, QStringLiteral("host=h password=*** dbname=d")},
        {QStringLiteral("postgresql://lab:Pass@Word89@/db"), true, QStringLiteral("postgresql://lab:***@/db")},
        {QStringLiteral("host=h password = a\\ b\\'c dbname=d"), true, QStringLiteral("host=h password = *** dbname=d")},
        {QStringLiteral("host=h PASSWORD='it\\'s x'"), true, QStringLiteral("host=h PASSWORD=***")},
        {QStringLiteral("postgresql://h/db?sslmode=require&password=a%20b&user=u"), true,
         QStringLiteral("postgresql://h/db?sslmode=require&password=***&user=u")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(archive::hasPassword(c.text), c.password) << c.text.toStdString();
        EXPECT_EQ(archive::describeLocation(archive::parseLocation(c.text)), c.shown) << c.text.toStdString();
    }
}

TEST(ArchiveLocationTest, AConnectionStringIsReadByLibpqRulesAndABadOneIsNotQuoted) {
    using P = std::vector<std::pair<QString, QString>>;
    const auto params = [](const QString& text, QString* error) -> std::optional<P> {
        const auto p = archive::connectionParameters(archive::parseLocation(text), error);
        if (!p) return std::nullopt;
        P out;
        for (const archive::ConnectionParameter& c : *p) out.emplace_back(c.key, c.value);
        return out;
    };
    QString error;
    EXPECT_EQ(params(QStringLiteral("host = /tmp/s dbname='lab;x y' user=a\\ b options='-c x=\\'1\\''"), &error),
              (P{{QStringLiteral("host"), QStringLiteral("/tmp/s")},
                 {QStringLiteral("dbname"), QStringLiteral("lab;x y")},
                 {QStringLiteral("user"), QStringLiteral("a b")},
                 {QStringLiteral("options"), QStringLiteral("-c x='1'")}}));
    EXPECT_EQ(params(QStringLiteral("postgresql://u@/lab%3Bx?host=/tmp/s"), &error),
              (P{{QStringLiteral("user"), QStringLiteral("u")},
                 {QStringLiteral("dbname"), QStringLiteral("lab;x")},
                 {QStringLiteral("host"), QStringLiteral("/tmp/s")}}));
    for (const QString& bad : {QStringLiteral("host=h password='Lab;Pw''x#1'"), QStringLiteral("host=h password='Lab;Pw"),
                               QStringLiteral("host=h Lab;Pw''x#1")}) {
        error.clear();
        EXPECT_FALSE(params(bad, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(QStringLiteral("Pw")) || error.contains(QStringLiteral("x#1"))) << error.toStdString();
    }
}

TEST(ArchiveLocationTest, AUriBecomesLibpqKeywords) {
    const auto conn = [](const char* uri) {
        return archive::connectionString(archive::parseLocation(QString::fromLatin1(uri)));
    };
    EXPECT_EQ(conn("postgresql://lab@db.example:5433/arch%20ive?sslmode=require"),
              QStringLiteral("user='lab' host='db.example' port='5433' dbname='arch ive' sslmode='require'"));
    EXPECT_EQ(conn("postgresql:///archive?host=/tmp/s"), QStringLiteral("dbname='archive' host='/tmp/s'"));
    EXPECT_EQ(conn("postgresql://[::1]:5432,h2/d"), QStringLiteral("host='::1,h2' port='5432,' dbname='d'"));
    EXPECT_EQ(conn("service=lab"), QStringLiteral("service='lab'"));
}

}  // namespace
