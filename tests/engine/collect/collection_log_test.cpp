// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/collect/collection_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Points XDG_STATE_HOME at a fresh temporary folder before each test, so every log starts empty
// and the user's own is not touched. A failed ASSERT in SetUp() also keeps the test body from
// running.
class CollectionLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_STATE_HOME", dir_.path().toLocal8Bit());
    }
    QTemporaryDir dir_;
};

// Entries are told apart by n: a minute later and one sample more each. Odd ones are warnings
// whose message has quotes and a line break, which must be escaped for an entry to stay on one
// line.
collect::CollectionLogEntry entry(int n) {
    collect::CollectionLogEntry e;
    e.time = QDateTime(QDate(2027, 1, 1), QTime(3, 0), Qt::UTC).addSecs(n * 60);
    e.logger = QStringLiteral("Lab / Fridge %1 (/dev/ttyS0)").arg(n);
    e.outcome = n % 2 ? QStringLiteral("warning") : QStringLiteral("ok");
    e.newSamples = 1440 + n;
    if (n % 2) e.messages << QStringLiteral("Battery low: \"quoted\"\nsecond line");
    return e;
}

TEST_F(CollectionLogTest, RoundTripsNewestFirstAndSkipsDamagedLines) {
    EXPECT_EQ(collect::collectionLogPath(), dir_.path() + "/HXL-30/collect.log");
    EXPECT_TRUE(collect::readCollectionLog(5).empty());  // no log yet
    ASSERT_TRUE(collect::appendCollectionLog(entry(1)));
    {
        // Puts broken JSON, an empty line and an object without a time between two good entries,
        // so reading has to go on past them.
        QFile f(collect::collectionLogPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("{not json\n\n{\"logger\":\"no time\"}\n");
    }
    ASSERT_TRUE(collect::appendCollectionLog(entry(2)));

    const auto got = collect::readCollectionLog(10);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].logger, entry(2).logger);
    EXPECT_EQ(got[0].time, entry(2).time);
    EXPECT_EQ(got[0].outcome, "ok");
    EXPECT_EQ(got[1].newSamples, 1441);
    EXPECT_EQ(got[1].messages, entry(1).messages);
    EXPECT_EQ(got[1].outcome, "warning");
    // The argument limits how many entries come back.
    EXPECT_EQ(collect::readCollectionLog(1).size(), 1u);
}

TEST_F(CollectionLogTest, KeepsTheNewestThousandLines) {
    // Writes five more than the log keeps, so entries 0 to 4 must go and 5 to 1004 stay.
    for (int i = 0; i < 1005; ++i) ASSERT_TRUE(collect::appendCollectionLog(entry(i)));
    QFile f(collect::collectionLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 1000);
    // Asks for more than there are, so the limit here is the file's and not the call's.
    const auto all = collect::readCollectionLog(2000);
    ASSERT_EQ(all.size(), 1000u);
    EXPECT_EQ(all.front().newSamples, 1440 + 1004);
    EXPECT_EQ(all.back().newSamples, 1440 + 5);
}

TEST_F(CollectionLogTest, ReportsAPlaceItCannotWrite) {
    // the log's name taken by a folder
    ASSERT_TRUE(QDir().mkpath(collect::collectionLogPath()));
    EXPECT_FALSE(collect::appendCollectionLog(entry(1)));
    EXPECT_TRUE(collect::readCollectionLog(5).empty());
}

}  // namespace
