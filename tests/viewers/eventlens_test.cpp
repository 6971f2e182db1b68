/*
 * Drives the EventLens window through its accessors, on event files written into a temporary
 * folder, and checks what the table, the timeline, the CSV export, the menus and the scripted
 * messages show. Most tests share one fixture and follow the same path: write a file, open it in a
 * window, change a filter or a setting, then read the rows back through the filter model, so that
 * sorting and filtering are part of what is compared. Settings have to be written before the
 * window that should obey them is made, and a second window in the same test shows what was
 * stored. The bar counting is also tested alone, without a window, and one test starts the real
 * program as a second process.
 */
#include "csv_parser.h"
#include "support/door_event_file.h"
#include "support/help_pages.h"
#include "support/scoped_config.h"

#include "cfileugd/cfileugd.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "viewers/eventlens/event_filter.h"
#include "viewers/eventlens/event_model.h"
#include "viewers/eventlens/event_window.h"
#include "viewers/eventlens/kind_names_dialog.h"
#include "viewers/eventlens/timeline.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <vector>

namespace {

using cfileugd::Event;
// The codes count from zero while the labels count from one: the CSV tests expect code 0 beside
// "Kind 1" and code 255 beside "None".
constexpr std::uint8_t k1 = cfileugd::kKindFirst, k2 = cfileugd::kKindSecond, k3 = cfileugd::kKindThird,
                       kNone = cfileugd::kKindNone;

// Turns this thread's event loop until done holds or the time is up. Sleeping instead would not
// do: queued calls and the state changes of a QProcess arrive only while events are processed.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met by the last round of events counts even
    // when the deadline has passed by then.
    return done();
}

// A file as the download writes one.
bool writeUgd(const QString& path, const std::vector<Event>& events) {
    // The writer takes two parallel lists, so entry i of both must describe the same event. The
    // order given is kept, which lets a test write a file whose times are not sorted.
    std::vector<std::int32_t> times;
    std::vector<std::uint8_t> kinds;
    for (const Event& e : events) {
        times.push_back(e.time);
        kinds.push_back(e.kind);
    }
    return writeDoorEventFile(path, times, kinds, 2024, 3, 1);
}

// A file that cannot be opened comes back empty, just like an empty one. Callers therefore check
// the size or the parsed rows before they rely on the bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly empties a file that is already there. An empty array counts as written, since 0 bytes
// of 0 were taken; the empty.ugd case needs that.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// As a constant that fits 32 bits, it can stand in a braced Event as it is, also with a constant
// added; sums with a run-time value such as 60 * i are cast first.
constexpr qint64 kT0 = 1709280000;  // 2024-03-01 08:00 UTC

// Each test gets a new fixture object and with it a new folder. The windows are locals of the test
// bodies, so they are gone before the members here are destroyed.
class EventLensTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Uses EXPECT because the ASSERT macros need a function that returns void. A failed write is
    // recorded, and the test goes on with the path.
    QString sample(const QString& name, const std::vector<Event>& events) {
        const QString p = path(name);
        EXPECT_TRUE(writeUgd(p, events));
        return p;
    }
    // Times and kinds of the rows in the order the table shows them.
    static std::vector<Event> shown(const eventlens::EventWindow& w) {
        std::vector<Event> out;
        auto* f = w.filter();
        for (int r = 0; r < f->rowCount(); ++r) {
            // The filter's row numbers follow the sorting and the hidden rows, the model's do not,
            // so each row has to be mapped back before the model is asked for it.
            const auto& row = w.model()->row(f->mapToSource(f->index(r, 0)).row());
            out.push_back({std::int32_t(row.time), row.kind});
        }
        return out;
    }

    // Declared first, so it is set up before the messages and the folder and taken down after
    // them.
    ScopedConfig config_;
    platform::ScopedScriptedMessages messages_;
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(EventLensTest, TableSortsAndFiltersByKindAndTimeRange) {
    // The times of the two files interleave (30, 10, 50 and 20, 40), so neither the order within a
    // file nor the order of opening gives the expected rows by chance.
    const QString a = sample(QStringLiteral("a.ugd"), {{kT0 + 30, k1}, {kT0 + 10, k2}, {kT0 + 50, kNone}});
    const QString b = sample(QStringLiteral("b.ugd"), {{kT0 + 20, k3}, {kT0 + 40, k1}});
    eventlens::EventWindow w;
    // The result counts files, not events: 2 for the five events here.
    ASSERT_EQ(w.openFiles({a, b}), 2);
    EXPECT_TRUE(messages_.texts().isEmpty());
    EXPECT_EQ(w.model()->rowCount(), 5);

    // This order is expected before any sort is asked for: a new window sorts by time, earliest
    // first.
    const std::vector<Event> byTime = {{kT0 + 10, k2}, {kT0 + 20, k3}, {kT0 + 30, k1}, {kT0 + 40, k1}, {kT0 + 50, kNone}};
    EXPECT_EQ(shown(w), byTime);
    w.table()->sortByColumn(eventlens::EventModel::TimeColumn, Qt::DescendingOrder);
    EXPECT_EQ(shown(w), std::vector<Event>(byTime.rbegin(), byTime.rend()));
    // By kind code; equal kinds stay in time order.
    w.table()->sortByColumn(eventlens::EventModel::KindColumn, Qt::AscendingOrder);
    // The sort before this one was by falling time; were ties left in that order, 40 would come
    // before 30. None is last because its code is 255.
    EXPECT_EQ(shown(w), (std::vector<Event>{{kT0 + 30, k1}, {kT0 + 40, k1}, {kT0 + 10, k2}, {kT0 + 20, k3}, {kT0 + 50, kNone}}));
    const QModelIndex first = w.filter()->index(0, eventlens::EventModel::KindColumn);
    EXPECT_EQ(first.data().toString(), QStringLiteral("Kind 1"));
    EXPECT_EQ(w.filter()->index(4, eventlens::EventModel::KindColumn).data().toString(), QStringLiteral("None"));
    // The table shows the bare file name; the CSV export gives the whole path.
    EXPECT_EQ(w.filter()->index(0, eventlens::EventModel::FileColumn).data().toString(), QStringLiteral("a.ugd"));

    w.table()->sortByColumn(eventlens::EventModel::TimeColumn, Qt::AscendingOrder);
    w.kindBox(k1)->setChecked(false);
    w.kindBox(kNone)->setChecked(false);
    // Of five events the two of kind 1 and the one without a kind are hidden, which leaves 10 and
    // 20.
    EXPECT_EQ(shown(w), (std::vector<Event>{{kT0 + 10, k2}, {kT0 + 20, k3}}));
    // None stays unticked from here on, so the counts below start from four rows, not five.
    w.kindBox(k1)->setChecked(true);

    // Both ends of the range belong to it.
    w.fromEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kT0 + 20));
    w.toEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kT0 + 40));
    EXPECT_EQ(shown(w).size(), 4u) << "the range applies only when asked for";
    w.rangeBox()->setChecked(true);
    // Of 10, 20, 30 and 40 only 10 falls outside; 20 and 40 lie exactly on the two ends.
    EXPECT_EQ(shown(w), (std::vector<Event>{{kT0 + 20, k3}, {kT0 + 30, k1}, {kT0 + 40, k1}}));
    w.rangeBox()->setChecked(false);
    EXPECT_EQ(shown(w).size(), 4u);

    // Opening a file again replaces its events rather than adding them twice.
    ASSERT_TRUE(writeUgd(b, {{kT0 + 60, k2}}));
    ASSERT_EQ(w.openFiles({b}), 1);
    // Three events from a.ugd and the single one b.ugd now holds. Adding instead of replacing
    // would give 6. The model counts hidden rows too, so the unticked None event is among them.
    EXPECT_EQ(w.model()->rowCount(), 4);
    EXPECT_EQ(w.model()->files().size(), 2);
}

TEST_F(EventLensTest, TimeColumnFollowsTheDateOrder) {
    // The DWORD 1, low byte first.
    const std::uint8_t dayFirst[4] = {1, 0, 0, 0};
    ASSERT_EQ(WriteRegistryValue(RegistryRoot::CurrentUser,
                                 settings::productSettingsKey(QLatin1String(settings::kFamilyTitle)),
                                 QLatin1String(settings::kDateFormat), REG_DWORD, dayFirst, 4),
              0);
    // Local time in and local time out, so the text is the same in every time zone. The 5th of
    // March also tells the two orders apart: month first would read 03/05/2024.
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    eventlens::EventWindow w;
    ASSERT_EQ(w.openFiles({sample(QStringLiteral("a.ugd"), {{std::int32_t(t.toSecsSinceEpoch()), k1}})}), 1);
    EXPECT_EQ(w.filter()->index(0, 0).data().toString(), QStringLiteral("05/03/2024 14:07:09"));
}

TEST_F(EventLensTest, BadFilesAreNamedWithTheReasonAndTheViewerStaysUsable) {
    const QString good = sample(QStringLiteral("good.ugd"), {{kT0, k1}, {kT0 + 5, k2}});
    const QByteArray bytes = readAll(good);
    // The edits below touch bytes 8 and 20, so they must exist; a file that could not be read
    // would be empty here.
    ASSERT_GT(bytes.size(), 119);

    QByteArray damaged = bytes;
    // Flipping a bit changes the byte whatever its value was, which setting it to a fixed value
    // would not ensure.
    damaged[20] = char(damaged[20] ^ 0x01);
    QByteArray newer = bytes;
    // Nothing else is adjusted to match, yet the reason expected is the layout version and not the
    // checksum.
    newer[8] = 2;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Each reason is a part of the message text. The foreign file is 14 bytes repeated 20 times,
    // 280 in all, so it is refused for its content and not for being empty.
    const Case cases[] = {
        {"damaged.ugd", damaged, "checksum"},
        {"truncated.ugd", bytes.left(bytes.size() - 3), "truncated"},
        {"empty.ugd", QByteArray(), "not an event file"},
        {"foreign.ugd", QByteArray("a,b,c\r\n1,2,3\r\n").repeated(20), "not an event file"},
        {"newer.ugd", newer, "layout version 2 is not supported"},
    };
    // One window goes through every case. The good file is opened again each time and replaces
    // itself, so one file with two rows is right after each round.
    eventlens::EventWindow w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        const QString bad = path(QLatin1String(c.name));
        ASSERT_TRUE(writeAll(bad, c.bytes));
        // The bad file comes first, so a viewer that stopped at the first failure would return 0.
        EXPECT_EQ(w.openFiles({bad, good}), 1);
        const QStringList texts = messages_.texts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].contains(bad)) << texts[0].toStdString();
        EXPECT_TRUE(texts[0].contains(QLatin1String(c.reason))) << texts[0].toStdString();
        EXPECT_EQ(w.model()->files().size(), 1);
        EXPECT_EQ(w.model()->rowCount(), 2);
    }
    // A missing file too, and several bad ones make one message.
    messages_.clear();
    const QString missing = path(QStringLiteral("missing.ugd"));
    // damaged.ugd is still in the folder from the loop above, while missing.ugd was never written.
    // Nothing opens, and the two rows already shown have to stay.
    EXPECT_EQ(w.openFiles({missing, path(QStringLiteral("damaged.ugd"))}), 0);
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts()[0].contains(missing));
    EXPECT_TRUE(messages_.texts()[0].contains(path(QStringLiteral("damaged.ugd"))));
    EXPECT_EQ(w.model()->rowCount(), 2);
}

TEST_F(EventLensTest, ExportsTheRowsShownAsCsv) {
    eventlens::EventWindow w;
    // The comma and the quotes in the file name force the export to quote the File field; without
    // that the parsed rows would not have five fields.
    ASSERT_EQ(w.openFiles({sample(QStringLiteral("a, \"b\".ugd"), {{kT0 + 7200, k1}, {kT0, k2}, {kT0 + 3600, kNone}})}), 1);
    w.kindBox(k2)->setChecked(false);
    w.table()->sortByColumn(eventlens::EventModel::TimeColumn, Qt::DescendingOrder);
    const QString out = path(QStringLiteral("out.csv"));
    // The export follows the view: kind 2 at kT0 is hidden, and the two others come latest first,
    // 7200 before 3600.
    ASSERT_TRUE(w.exportCsv(out));

    const auto rows = parseCsv(QString::fromUtf8(readAll(out)), u',');
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3u);
    // The offset is taken from the first exported time, so the check holds wherever it runs: a
    // time ending in +01:00 asks for "Local time (UTC+01:00)" in the heading.
    const QString zone = "Local time (UTC" + (*rows)[1][0].right(6) + ") [MM/dd/yyyy HH:mm:ss]";
    EXPECT_EQ((*rows)[0], (QStringList{QStringLiteral("Time [ISO 8601]"), zone,
                                       QStringLiteral("Kind"), QStringLiteral("Kind code"), QStringLiteral("File")}));
    const qint64 expectedTimes[] = {kT0 + 7200, kT0 + 3600};
    const char* expectedKinds[] = {"Kind 1", "None"};
    for (int i = 0; i < 2; ++i) {
        const QStringList& r = (*rows)[i + 1];
        ASSERT_EQ(r.size(), 5);
        // Compared as a moment and not as text, because the text depends on the local offset.
        EXPECT_EQ(QDateTime::fromString(r[0], Qt::ISODate).toSecsSinceEpoch(), expectedTimes[i]);
        // With no date format set, the month comes first.
        EXPECT_EQ(r[1], QDateTime::fromSecsSinceEpoch(expectedTimes[i]).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")));
        EXPECT_EQ(r[2].toStdString(), expectedKinds[i]);
        EXPECT_EQ(r[4], path(QStringLiteral("a, \"b\".ugd")));
    }
    EXPECT_EQ((*rows)[2][3], QStringLiteral("255"));

    // A folder that takes no file: told, and nothing is left behind.
    messages_.clear();
    const QString nowhere = path(QStringLiteral("no/such/out.csv"));
    // The parent folders do not exist, and the export must not create them: it returns false and
    // shows one message with the path.
    EXPECT_FALSE(w.exportCsv(nowhere));
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts()[0].contains(nowhere));

    // The separator choice is the viewer's own setting and outlives the window.
    w.csvLocaleAction()->setChecked(true);
    // Read while the window is still open, so the choice has to be stored when it is toggled, not
    // on closing. The default asked for is 0, so a 1 can only have been written.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("EventLens"), QLatin1String(eventlens::kCsvLocaleSetting), 0), 1);
    EXPECT_TRUE(eventlens::EventWindow().csvLocaleAction()->isChecked());
}

// A kind toggle that hides every other row removes the rows in hundreds of runs: the
// count and the timeline are made once for it, not once per run.
TEST_F(EventLensTest, AFilterChangeUpdatesTheSummaryOnce) {
    std::vector<Event> events;
    // Odd minutes are kind 1 and even ones kind 2, 200 of each, so no two neighbouring rows share
    // a kind.
    for (int i = 0; i < 400; ++i) events.push_back({std::int32_t(kT0 + 60 * i), i % 2 ? k1 : k2});
    eventlens::EventWindow w;
    ASSERT_EQ(w.openFiles({sample(QStringLiteral("alternating.ugd"), events)}), 1);
    int updates = 0;
    // Connected after the file is open, so the updates made by loading are not counted.
    QObject::connect(&w, &eventlens::EventWindow::summaryUpdated, [&updates] { ++updates; });
    QLabel* summary = nullptr;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->accessibleName() == QStringLiteral("Events shown")) summary = l;
    ASSERT_TRUE(summary);

    w.kindBox(k1)->setChecked(false);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(summary->text().startsWith(QStringLiteral("200 of 400 events"))) << summary->text().toStdString();
    int total = 0;
    // The sum is the same whatever width the bars have, so the test does not depend on the
    // automatic choice.
    for (const eventlens::Bucket& b : w.timeline()->buckets()) total += b.count;
    EXPECT_EQ(total, 200);

    w.kindBox(k1)->setChecked(true);
    w.rangeBox()->setChecked(true);
    // One more update for each of the two changes: 1 + 2.
    EXPECT_EQ(updates, 3);
    // The range box is ticked without touching its two edits, and still all 400 are shown: the
    // range offered has to cover the events loaded.
    EXPECT_TRUE(summary->text().startsWith(QStringLiteral("400 of 400 events"))) << summary->text().toStdString();
}

TEST_F(EventLensTest, TheTitleNamesTheOpenFiles) {
    eventlens::EventWindow w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("EventLens"));
    ASSERT_EQ(w.openFiles({sample(QStringLiteral("door.ugd"), {{kT0, k1}})}), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("door.ugd - EventLens"));
    ASSERT_EQ(w.openFiles({sample(QStringLiteral("gate.ugd"), {{kT0, k2}})}), 1);
    // The second call opened one file but kept the first, so the title gives the number of files
    // instead of a name.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("2 files - EventLens"));
}

// The kinds named per logger: the table, the kind boxes and the CSV use the names of each
// file's own logger, and a new window finds them again.
TEST_F(EventLensTest, NamedKindsShowForTheirLoggerOnly) {
    // Both files use kind 1, but only the west logger gets names, so a name that leaked to the
    // other logger would show.
    const QString west = path(QStringLiteral("west.ugd")), east = path(QStringLiteral("east.ugd"));
    ASSERT_TRUE(writeDoorEventFile(west, {std::int32_t(kT0), std::int32_t(kT0 + 60)}, {k1, k2}, 2024, 3, 1, "DOORS / WEST"));
    ASSERT_TRUE(writeDoorEventFile(east, {std::int32_t(kT0 + 30)}, {k1}, 2024, 3, 1, "DOORS / EAST"));
    {
        // This window and its dialog are gone before the next window is made, so the names found
        // later can only come from the stored settings.
        eventlens::EventWindow w;
        ASSERT_EQ(w.openFiles({west}), 1);
        ASSERT_TRUE(w.kindNamesAction()->isEnabled());
        eventlens::KindNamesDialog dialog(w.model()->loggers(), &w);
        ASSERT_EQ(dialog.loggerCombo()->count(), 1);
        EXPECT_EQ(dialog.loggerCombo()->currentText(), QStringLiteral("DOORS / WEST"));
        // Edit 0 belongs to code 0, the kind labelled 1. The spaces around the name are trimmed on
        // saving, as the cell checked below shows.
        dialog.nameEdit(0)->setText(QStringLiteral("  door open "));
        dialog.nameEdit(1)->setText(QStringLiteral("door & closed"));
        ASSERT_TRUE(dialog.save());
        // Saving stores the names; the model is told to read them again before its cells are
        // checked.
        w.model()->reloadKindNames();
        EXPECT_EQ(w.model()->index(0, eventlens::EventModel::KindColumn).data().toString(), QStringLiteral("door open"));
    }
    eventlens::EventWindow w;
    ASSERT_EQ(w.openFiles({west, east}), 2);
    QStringList kinds;
    for (int r = 0; r < w.filter()->rowCount(); ++r)
        kinds << w.filter()->index(r, eventlens::EventModel::KindColumn).data().toString();
    // In time order: west at 0, east at 30, west at 60. The middle row has the same code as the
    // first but keeps its plain label.
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("door open"), QStringLiteral("Kind 1"), QStringLiteral("door & closed")}));
    // Two loggers disagree on kind 1: its box keeps the number; kind 2 is named by the one.
    EXPECT_EQ(w.kindBox(k1)->text(), QStringLiteral("Kind &1"));
    eventlens::EventWindow one;
    ASSERT_EQ(one.openFiles({west}), 1);
    EXPECT_EQ(one.kindBox(k1)->text(), QStringLiteral("Kind &1 (door open)"));
    // Qt takes a single & in a button's text as the mark of a mnemonic, so one that belongs to the
    // name is doubled here. The table and the CSV keep it single.
    EXPECT_EQ(one.kindBox(k2)->text(), QStringLiteral("Kind &2 (door && closed)"));
    const QString out = path(QStringLiteral("named.csv"));
    ASSERT_TRUE(one.exportCsv(out));
    const auto rows = parseCsv(QString::fromUtf8(readAll(out)), u',');
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[1][2], QStringLiteral("door open"));
    EXPECT_EQ((*rows)[1][3], QStringLiteral("0"));  // the code stays the logger's
    EXPECT_EQ((*rows)[2][2], QStringLiteral("door & closed"));
}

// Unless the user picks the bars, they follow the span: 35 minutes of events are minutes,
// not one day's bar; a user's choice stays.
TEST_F(EventLensTest, TheTimelinesBarsFollowTheSpanUntilTheUserChooses) {
    // 2100 seconds, 48 hours and 40 days, one span for each width of bar.
    const struct {
        qint64 span;
        eventlens::BucketSize size;
    } cases[] = {{35 * 60, eventlens::BucketSize::Minute},
                 {2 * 86400, eventlens::BucketSize::Hour},
                 {40 * 86400, eventlens::BucketSize::Day}};
    for (const auto& c : cases) {
        eventlens::EventWindow w;
        // The two events lie exactly the span apart. The file is overwritten for each case and
        // opened in a new window, so no earlier choice carries over.
        ASSERT_EQ(w.openFiles({sample(QStringLiteral("span.ugd"), {{std::int32_t(kT0), k1}, {std::int32_t(kT0 + c.span), k2}})}), 1);
        EXPECT_EQ(eventlens::BucketSize(w.bucketCombo()->currentData().toInt()), c.size) << c.span;
        EXPECT_GT(w.timeline()->buckets().size(), 1) << c.span;
    }
    eventlens::EventWindow w;
    w.bucketCombo()->setCurrentIndex(w.bucketCombo()->findData(int(eventlens::BucketSize::Day)));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand.
    emit w.bucketCombo()->activated(w.bucketCombo()->currentIndex());  // as a user's pick
    ASSERT_EQ(w.openFiles({sample(QStringLiteral("short.ugd"), {{std::int32_t(kT0), k1}, {std::int32_t(kT0 + 600), k1}})}), 1);
    // These events are 10 minutes apart, less than the 35 that gave minute bars above, so only the
    // user's choice can keep the days.
    EXPECT_EQ(eventlens::BucketSize(w.bucketCombo()->currentData().toInt()), eventlens::BucketSize::Day);
    QLabel* summary = nullptr;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->accessibleName() == QStringLiteral("Events shown")) summary = l;
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), QStringLiteral("2 of 2 events, 1 file"));
}

TEST(EventTimeline, CountsPerLocalHourAndDayWithoutGaps) {
    const QDateTime day(QDate(2024, 3, 4), QTime(0, 0));
    const qint64 d = day.toSecsSinceEpoch();
    // Builds each time from a calendar day and a clock time. Adding 86400 seconds per day would
    // miss local midnight when the clocks change.
    auto at = [&](int days, int h, int m) { return QDateTime(day.date().addDays(days), QTime(h, m)).toSecsSinceEpoch(); };
    // Unsorted, and with nothing on the middle day: the counting must sort out the order itself
    // and still give that day a bar.
    const QList<qint64> times = {at(2, 9, 0), at(0, 10, 59), at(0, 10, 0), at(0, 12, 30), at(2, 23, 59)};

    using eventlens::Bucket;
    EXPECT_EQ(eventlens::countEvents(times, eventlens::BucketSize::Day),
              (QList<Bucket>{{d, 3}, {at(1, 0, 0), 0}, {at(2, 0, 0), 2}}));
    // Takes 10:59, 10:00 and 12:30 of the first day: two in the hour from 10, none from 11, one
    // from 12.
    const QList<Bucket> hours = eventlens::countEvents(times.mid(1, 3), eventlens::BucketSize::Hour);
    EXPECT_EQ(hours, (QList<Bucket>{{at(0, 10, 0), 2}, {at(0, 11, 0), 0}, {at(0, 12, 0), 1}}));
    EXPECT_TRUE(eventlens::countEvents({}, eventlens::BucketSize::Day).isEmpty());
    // Too many bars to draw: none, rather than a chart nobody can read.
    EXPECT_TRUE(eventlens::countEvents({at(0, 0, 0), at(0, 0, 0) + 3600LL * eventlens::kMaxBuckets},
                                       eventlens::BucketSize::Hour)
                    .isEmpty());
}

TEST_F(EventLensTest, TimelineShowsTheFilteredEvents) {
    eventlens::EventWindow w;
    ASSERT_EQ(w.openFiles({sample(QStringLiteral("a.ugd"), {{kT0, k1}, {kT0 + 60, k2}, {kT0 + 7200, k1}})}), 1);
    // Set after opening, because opening a file picks the width from the span as long as the user
    // has not.
    w.bucketCombo()->setCurrentIndex(w.bucketCombo()->findData(int(eventlens::BucketSize::Hour)));
    auto counts = [&] {
        QList<int> c;
        for (const auto& b : w.timeline()->buckets()) c.append(b.count);
        return c;
    };
    EXPECT_EQ(counts(), (QList<int>{2, 0, 1}));
    w.kindBox(k1)->setChecked(false);
    // The bars run from the first to the last event shown, so the hours of the hidden events leave
    // no zero bars at the ends.
    EXPECT_EQ(counts(), (QList<int>{1}));
    // repaint does nothing on a widget that is not visible, so the window has to be shown first.
    w.show();
    w.timeline()->repaint();  // paints without a crash for both an empty and a full chart
    w.kindBox(k2)->setChecked(false);
    EXPECT_TRUE(w.timeline()->buckets().isEmpty());
    w.timeline()->repaint();
}

TEST_F(EventLensTest, DroppedAndRecentFilesOpen) {
    const QString a = sample(QStringLiteral("a.ugd"), {{kT0, k1}});
    const QString b = sample(QStringLiteral("b.ugd"), {{kT0, k2}, {kT0 + 1, k3}});
    {
        eventlens::EventWindow w;
        w.show();
        QMimeData mime;
        // notes.txt is never written. One row and no message are expected, so a drop passes over a
        // file of another type without a word.
        mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(path(QStringLiteral("notes.txt")))});
        // Qt delivers a drop to the widget that took the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        // The drop may open its files after the event has returned, so the row is waited for.
        ASSERT_TRUE(waitUntil([&] { return w.model()->rowCount() == 1; }));
        EXPECT_TRUE(messages_.texts().isEmpty());
        ASSERT_EQ(w.openFiles({b}), 1);
    }
    // A new window, so its recent list has to come from what the first one stored.
    eventlens::EventWindow w;
    // Emitted by hand in place of a user opening the menu, for entries that are filled in at that
    // moment.
    w.recentMenu()->aboutToShow();
    QStringList entries;
    QAction* first = nullptr;
    for (QAction* act : w.recentMenu()->actions()) {
        if (act->data().isValid()) {
            entries.append(act->data().toString());
            if (!first) first = act;
        }
    }
    // Latest first: b.ugd was opened after the drop of a.ugd. Triggering the first entry therefore
    // gives the two rows of b.ugd.
    EXPECT_EQ(entries, (QStringList{b, a}));
    ASSERT_TRUE(first);
    first->trigger();
    EXPECT_EQ(w.model()->rowCount(), 2);
}

TEST_F(EventLensTest, F1OpensTheViewersHelpPage) {
    eventlens::EventWindow w;
    EXPECT_EQ(pageOpenedByF1(w.menuBar()), QStringLiteral(HXL_HELP_SOURCE_DIR "/eventlens.html"));
}

TEST_F(EventLensTest, EveryControlHasAnAccessibleNameAndEveryMenuAMnemonic) {
    eventlens::EventWindow w;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                             qobject_cast<QDateTimeEdit*>(c) || qobject_cast<QTableView*>(c);
        // The table's own parts (corner button, header) are the table's to name.
        bool part = false;
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) part = part || qobject_cast<QTableView*>(p);
        // The window is never shown here, so isVisible would be false for every control;
        // isVisibleTo tells which ones would appear with it.
        if (!control || part || !c->isVisibleTo(&w)) continue;
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className();
    }
    // A std::function, so that the lambda can call itself for submenus.
    std::function<void(QMenu*)> check = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            // Entries that carry data, as the recent files do, are named after their content and
            // need no mnemonic.
            if (a->isSeparator() || !a->isEnabled() || a->data().isValid()) continue;
            EXPECT_TRUE(a->text().contains(u'&')) << a->text().toStdString();
            if (a->menu()) check(a->menu());
        }
    };
    // One key per mnemonic of the window: a menu's and a field's Alt+letter never clash.
    QMap<QChar, QString> keys;
    // Notes the letter after the first &, in lower case since Alt+F and Alt+f are one key. Text
    // without an &, or with one at the very end, claims no key.
    auto mnemonic = [&keys](const QString& text) {
        const qsizetype at = text.indexOf(u'&');
        if (at < 0 || at + 1 >= text.size()) return;
        const QChar key = text[at + 1].toLower();
        EXPECT_FALSE(keys.contains(key)) << text.toStdString() << " and " << keys.value(key).toStdString();
        keys.insert(key, text);
    };
    // Only the titles in the menu bar share keys with the fields; entries inside a menu are
    // checked for having a mnemonic, not for a unique one.
    for (QAction* top : w.menuBar()->actions()) {
        EXPECT_TRUE(top->text().contains(u'&')) << top->text().toStdString();
        mnemonic(top->text());
        if (top->menu()) check(top->menu());
    }
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->buddy()) mnemonic(l->text());
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) mnemonic(b->text());
}

// Two processes: this one runs the viewer, the real program is the second start.
TEST_F(EventLensTest, ASecondStartHandsItsFileToTheRunningViewerAndEnds) {
    eventlens::EventWindow w;
    // Comes before the second process starts: no viewer is there to hand over to, so this window
    // takes the identity and receives what later starts send.
    const auto start = eventlens::startViewer(w, {});
    ASSERT_FALSE(start.handedOver);
    ASSERT_TRUE(start.identity);
    sample(QStringLiteral("later.ugd"), {{kT0, k1}, {kT0 + 1, k1}, {kT0 + 2, k3}});

    QProcess second;
    // The file is passed by its bare name, which means something only in this folder. This process
    // runs elsewhere, so the name has to be made absolute on the way, as the path check at the end
    // shows.
    second.setWorkingDirectory(dir_.path());
    second.start(QStringLiteral(EVENTLENS_PROGRAM), {QStringLiteral("later.ugd")});
    ASSERT_TRUE(second.waitForStarted(5000));
    // waitForFinished would block the event loop here, and this window needs it to take the
    // handover the second process is making.
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 15000))
        << "the second start should end at once";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return w.model()->rowCount() == 3; }));
    EXPECT_EQ(w.model()->files()[0].path, path(QStringLiteral("later.ugd")));
    EXPECT_TRUE(messages_.texts().isEmpty());
}
