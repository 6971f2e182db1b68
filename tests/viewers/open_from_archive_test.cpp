// SPDX-License-Identifier: GPL-3.0-or-later
// "Open from Archive..." in both viewers: the series listed by sort and filtered, the
// chosen one opened whole (one curve over every grid point, or the event list) under its
// own title, a Cancel during the read; and the dialog's import, export and delete.
#include "engine/archive/archive_store.h"
#include "engine/archive/archive_settings.h"
#include "engine/archive/archived_download.h"
#include "engine/platform/messages.h"
#include "support/door_event_file.h"
#include "support/scoped_config.h"
#include "viewers/chartdesk/chart_export.h"
#include "viewers/chartdesk/chart_window.h"
#include "viewers/common/archive_series_dialog.h"
#include "viewers/core/series_curve.h"
#include "viewers/eventlens/event_model.h"
#include "viewers/eventlens/event_window.h"

#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

// Readings 30 seconds apart that count 0 to 999 and start over, so they fit 16 bits. The recording
// start and the first time begin equal; a caller moves only the first time to add a later piece of
// the same recording. With n = 0 there are no readings, which suits an event series.
archive::ArchivedDownload sampled(const QString& unit, std::int64_t start, std::size_t n) {
    archive::ArchivedDownload d;
    // The names trimmed, as the archive takes them from a download; the channel name padded,
    // as the logger gives it.
    d.group = QStringLiteral("Lab");
    d.unit = unit;
    d.kind = 'V';
    d.interval = 30;
    d.recordingStart = start;
    d.firstTime = start;
    d.unitText = QStringLiteral("V");
    d.pulseState = 0;
    // "North" gives "Lab      / North   "; the curve is later expected to be called "Lab / North".
    d.channelName = QStringLiteral("Lab      / ") + unit.leftJustified(8);
    d.dataFile = QStringLiteral("/x.ovs");
    for (std::size_t k = 0; k < n; ++k) d.raw.push_back(std::int16_t(k % 1000));
    return d;
}

// Runs act once the application's modal dialog is an idle archive dialog.
void whenDialogShown(const std::function<void(viewer::ArchiveSeriesDialog&)>& act) {
    // Has to be called before the dialog is opened: opening it blocks the caller in the dialog's
    // own event loop, and only something already waiting there, like this timer, can still act.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* d = qobject_cast<viewer::ArchiveSeriesDialog*>(QApplication::activeModalWidget());
        // No dialog yet, another kind of dialog, or one still reading its list: look again at the
        // next tick.
        if (!d || d->busy()) return;
        // Stopped before act runs, because act may turn the event loop itself and the timer would
        // fire into it again. It is deleted later since this code runs from its own signal.
        timer->stop();
        timer->deleteLater();
        act(*d);
    });
    timer->start(10);
}

class OpenFromArchiveTest : public ::testing::Test {
protected:
    // Four writes make three series, because both North pieces belong to one recording: North with
    // 510 readings, South with 20 and Gate with two events.
    void SetUp() override {
        archive::ArchiveStore store(location);
        QString error;
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
        ASSERT_TRUE(store.write(sampled(QStringLiteral("North"), 1'700'000'000, 500), &error));
        // A gap: the curve keeps it.
        archive::ArchivedDownload later = sampled(QStringLiteral("North"), 1'700'000'000, 10);
        // The first piece covers 500 steps and this one starts at step 1000, so 500 steps between
        // them hold nothing.
        later.firstTime += 1000 * 30;
        ASSERT_TRUE(store.write(later, &error));
        ASSERT_TRUE(store.write(sampled(QStringLiteral("South"), 1'710'000'000, 20), &error));
        archive::ArchivedDownload events = sampled(QStringLiteral("Gate"), 1'700'000'000, 0);
        // The kind makes it an event series; the other fields stay as for readings, with an empty
        // list of them.
        events.kind = archive::kEventKind;
        events.events = {{1'700'000'100, 0}, {1'700'000'200, 1}};
        ASSERT_TRUE(store.write(events, &error));
        archive::ArchiveSettings s;
        // The dialogs made in the tests are given the location directly. The Archive command of a
        // window finds it through these settings.
        s.location = location.target;
        ASSERT_TRUE(archive::writeArchiveSettings(s, &error));
    }
    // Opens the archive anew on each call, so it reports what is stored and not what a dialog
    // remembers. 0 means no such series, which the delete test uses; a listing that fails also
    // ends there.
    std::int64_t idOf(const QString& unit) {
        archive::ArchiveStore store(location);
        QString error;
        EXPECT_TRUE(store.open(&error));
        for (const archive::SeriesInfo& s : store.listSeries(&error).value_or(std::vector<archive::SeriesInfo>{}))
            if (s.unit == unit) return s.id;
        return 0;
    }
    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
    // Uses config, so it has to be declared after it: members are set up in the order of their
    // declaration.
    archive::Location location{archive::Location::Kind::SQLite, config.dataDir() + QStringLiteral("/a.sqlite")};
};

TEST_F(OpenFromArchiveTest, ChartDeskOpensAWholeSeriesAsOneCurve) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::Sampled, location);
    ASSERT_EQ(dialog.shownSeries().size(), 2u);  // the event series is EventLens'
    // Finds "North" although the case differs, and leaves "South" out.
    dialog.textFilter()->setText(QStringLiteral("nor"));
    ASSERT_EQ(dialog.shownSeries().size(), 1u);
    // Nothing is selected by hand; with one series left in the list, accept takes that one. The
    // read is over when the call returns, so the result can be checked at once.
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.statusText().toStdString();
    std::optional<archive::SeriesData> data = dialog.takeSeries();
    ASSERT_TRUE(data);
    chartdesk::ChartWindow window;
    window.showCurve(viewer::seriesCurve(std::move(*data), QStringLiteral("archive")));
    ASSERT_EQ(window.curveCount(), 1);
    const chartdesk::Curve& c = window.curve(0);
    ASSERT_EQ(c.times.size(), 510u);
    // Reading 499 is the last before the gap, one step short of step 500.
    EXPECT_EQ(c.times[499] + 30, c.times[0] + 500 * 30);
    // Point 500 directly follows point 499 in the list though it lies 501 steps later: the gap is
    // kept in the times and not filled with points.
    EXPECT_EQ(c.times[500], c.times[0] + 1000 * 30);  // after the gap
    EXPECT_EQ(c.unit, QStringLiteral("V"));
    EXPECT_EQ(c.name, QStringLiteral("Lab / North"));
    EXPECT_EQ(c.decimals, 3);
    // The curve is on screen, not behind the empty window's hint.
    window.show();
    EXPECT_TRUE(window.plot()->isVisible());
}

TEST_F(OpenFromArchiveTest, EventLensOpensAnEventSeries) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::Events, location);
    ASSERT_EQ(dialog.shownSeries().size(), 1u);
    dialog.accept();
    const std::optional<archive::SeriesData> data = dialog.takeSeries();
    ASSERT_TRUE(data);
    eventlens::EventWindow window;
    // Called with two arguments here; the test further down passes a separate title as the third.
    window.showEvents(viewer::seriesTitle(data->info, 2), viewer::seriesEventFile(*data));
    ASSERT_EQ(window.model()->rowCount(), 2);
    EXPECT_TRUE(viewer::seriesTitle(data->info, 2).startsWith(QStringLiteral("Lab / Gate, events from")))
        << viewer::seriesTitle(data->info, 2).toStdString();
}

TEST_F(OpenFromArchiveTest, AnArchiveOutOfReachIsSaidInTheDialog) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::Sampled,
                                       archive::parseLocation(QStringLiteral("host=/nonexistent-hxl-socket dbname=a")));
    // The list and the status are checked straight after construction, so the dialog has to try
    // the archive, and say that it failed, before its constructor returns.
    EXPECT_TRUE(dialog.shownSeries().empty());
    EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("cannot be opened"))) << dialog.statusText().toStdString();
}

TEST_F(OpenFromArchiveTest, ACancelDuringTheReadWinsAndNothingOpens) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::Sampled, location);
    // The click arrives while the read runs off the window thread.
    QObject::connect(&dialog, &viewer::ArchiveSeriesDialog::storeCallStarted, &dialog,
                     [&dialog] { QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection); });
    dialog.accept();
    // The dialog stays rejected even if the read still finishes, and no series may be left to
    // take.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.takeSeries());
}

TEST_F(OpenFromArchiveTest, ASeriesOpensUnderItsOwnTitleWithItsMeasuringModeNamed) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::Sampled, location);
    ASSERT_GT(dialog.list()->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.list()->topLevelItem(0)->text(3), QStringLiteral("Voltage (Instantaneous Value)"));
    // The case of the letter matters: 'V' is the instantaneous value, 'v' the average.
    EXPECT_EQ(viewer::seriesKindText('v'), QStringLiteral("Voltage (Average Value)"));
    EXPECT_EQ(viewer::seriesKindText('H'), QStringLiteral("Pulse (Rising)"));
    EXPECT_EQ(viewer::seriesKindText('w'), QStringLiteral("Moisture"));

    chartdesk::ChartWindow chart;
    QAction* open = nullptr;
    // The command is looked for in the first menu of the bar, by a word of its text.
    for (QAction* a : chart.menuBar()->actions().front()->menu()->actions())
        if (a->text().contains(QStringLiteral("Archive"))) open = a;
    ASSERT_NE(open, nullptr);
    // Set up before the trigger, which does not return until the dialog has closed.
    whenDialogShown([](viewer::ArchiveSeriesDialog& d) {
        d.textFilter()->setText(QStringLiteral("South"));
        d.accept();
    });
    open->trigger();
    ASSERT_EQ(chart.curveCount(), 1);
    EXPECT_TRUE(chart.windowTitle().startsWith(QStringLiteral("Lab / South, Voltage (Instantaneous Value) every 30 s")))
        << chart.windowTitle().toStdString();

    // EventLens names the series in its File column, and says when a file of the same
    // events is open beside it.
    QTemporaryDir dir;
    const QString gate = dir.filePath(QStringLiteral("gate.ugd"));
    // The same times and kinds as the Gate series in the archive, so the window has a reason to
    // say that the events are open twice.
    ASSERT_TRUE(writeDoorEventFile(gate, {1'700'000'100, 1'700'000'200}, {0, 1}, 2023, 11, 14));
    eventlens::EventWindow events;
    ASSERT_EQ(events.openFiles({gate}), 1);
    ASSERT_TRUE(messages.entries().empty());
    viewer::ArchiveSeriesDialog chooser(viewer::SeriesSort::Events, location);
    chooser.accept();
    const std::optional<archive::SeriesData> log = chooser.takeSeries();
    ASSERT_TRUE(log);
    const QString title = viewer::seriesTitle(log->info, 2);
    // The first argument identifies the entry, while the third is the text the File column shows.
    events.showEvents(QStringLiteral("archive series %1").arg(log->info.id), viewer::seriesEventFile(*log), title);
    // Two events from the file and two from the archive: the series is added beside the file, and
    // equal events are not merged.
    ASSERT_EQ(events.model()->rowCount(), 4);
    QStringList shown;
    for (int r = 0; r < 4; ++r) shown << events.model()->index(r, eventlens::EventModel::FileColumn).data().toString();
    // Counted rather than compared in order, since the times are equal in pairs and the order of
    // the two sources is not the point.
    EXPECT_EQ(shown.count(title), 2) << shown.join(u'|').toStdString();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("also in gate.ugd")))
        << messages.entries()[0].text.toStdString();
}

TEST_F(OpenFromArchiveTest, TheArchiveWindowImportsExportsAndDeletesAfterAsking) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::All, location, nullptr,
                                       viewer::ArchiveSeriesDialog::Purpose::Manage);
    // Kept so that the series added by the import can be told from the three that were there.
    const std::vector<std::int64_t> before = dialog.shownSeries();
    ASSERT_EQ(before.size(), 3u);
    QTemporaryDir dir;

    // Import: a file that is no data file is named, the good one still goes in.
    const QString door = dir.filePath(QStringLiteral("door.ugd"));
    ASSERT_TRUE(writeDoorEventFile(door, {1'720'000'000, 1'720'000'060, 1'720'000'090}, {0, 0, 2}, 2024, 7, 3));
    const QString junk = dir.filePath(QStringLiteral("junk.ovs"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a data file");
    }
    // One bad file makes the result false, yet the good one is stored: the list grows from 3 to 4.
    EXPECT_FALSE(dialog.importFiles({door, junk}));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("junk.ovs"))) << messages.entries()[0].text.toStdString();
    EXPECT_EQ(dialog.shownSeries().size(), 4u);
    EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("door.ugd: series"))) << dialog.statusText().toStdString();
    std::int64_t doorId = 0;
    // The import does not return an id, so the new series is the one that was not listed before.
    for (const std::int64_t id : dialog.shownSeries())
        if (std::find(before.begin(), before.end(), id) == before.end()) doorId = id;

    // Export: CSV of the events, PNG of a curve once a writer is given.
    const QString csv = dir.filePath(QStringLiteral("door.csv"));
    ASSERT_TRUE(dialog.exportSeries(doorId, viewer::SeriesExport::Csv, csv)) << dialog.statusText().toStdString();
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count('\n'), 4);  // the heading and three events
    const std::int64_t north = idOf(QStringLiteral("North"));
    const QString png = dir.filePath(QStringLiteral("north.png"));
    EXPECT_FALSE(dialog.exportSeries(north, viewer::SeriesExport::Png, png));  // no writer yet
    // The dialog cannot draw a curve itself. The writer turns the series it is handed into a
    // curve, saves the picture, and its result decides whether the export succeeded.
    dialog.setImageWriter([](const archive::SeriesData& s, const QString& path) {
        chartdesk::ImageExport request;
        request.output = path;
        request.size = {400, 300};
        return chartdesk::exportCurveImage(viewer::seriesCurve(s, QStringLiteral("archive")), request);
    });
    ASSERT_TRUE(dialog.exportSeries(north, viewer::SeriesExport::Png, png)) << dialog.statusText().toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(400, 300));
    // A folder that does not exist: told, nothing written.
    messages.clear();
    EXPECT_FALSE(dialog.exportSeries(north, viewer::SeriesExport::Csv, dir.filePath(QStringLiteral("no/x.csv"))));
    EXPECT_EQ(messages.entries().size(), 1u);

    // Delete: No keeps the series, Yes takes it out of the archive.
    messages.clear();
    // The answer is laid ready before the call, because deleteSeries asks its question while it
    // runs.
    messages.answer(false);
    EXPECT_FALSE(dialog.deleteSeries(north));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].question);
    // 500 and 10 readings: the question counts both pieces of the recording.
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("510 readings"))) << messages.entries()[0].text.toStdString();
    // Looked up in the archive itself, so the No is checked against what is stored.
    EXPECT_EQ(idOf(QStringLiteral("North")), north);
    messages.answer(true);
    EXPECT_TRUE(dialog.deleteSeries(north));
    EXPECT_EQ(idOf(QStringLiteral("North")), 0);
    // The three from the start and the imported one, less the one deleted.
    EXPECT_EQ(dialog.shownSeries().size(), 3u);
}

}  // namespace
