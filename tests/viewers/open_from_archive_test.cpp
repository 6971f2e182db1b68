// SPDX-License-Identifier: GPL-3.0-or-later
// "Open from Archive..." in both viewers: the series listed by sort and filtered, and the
// chosen one opened whole (one curve over every grid point, or the event list).
#include "engine/archive/archive_store.h"
#include "engine/archive/archive_settings.h"
#include "engine/archive/archived_download.h"
#include "support/scoped_config.h"
#include "viewers/chartdesk/chart_window.h"
#include "viewers/common/archive_series_dialog.h"
#include "viewers/core/series_curve.h"
#include "viewers/eventlens/event_model.h"
#include "viewers/eventlens/event_window.h"

#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidget>

namespace {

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
    d.channelName = QStringLiteral("Lab      / ") + unit.leftJustified(8);
    d.dataFile = QStringLiteral("/x.ovs");
    for (std::size_t k = 0; k < n; ++k) d.raw.push_back(std::int16_t(k % 1000));
    return d;
}

class OpenFromArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        archive::ArchiveStore store(location);
        QString error;
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
        ASSERT_TRUE(store.write(sampled(QStringLiteral("North"), 1'700'000'000, 500), &error));
        // A gap: the curve keeps it.
        archive::ArchivedDownload later = sampled(QStringLiteral("North"), 1'700'000'000, 10);
        later.firstTime += 1000 * 30;
        ASSERT_TRUE(store.write(later, &error));
        ASSERT_TRUE(store.write(sampled(QStringLiteral("South"), 1'710'000'000, 20), &error));
        archive::ArchivedDownload events = sampled(QStringLiteral("Gate"), 1'700'000'000, 0);
        events.kind = archive::kEventKind;
        events.events = {{1'700'000'100, 0}, {1'700'000'200, 1}};
        ASSERT_TRUE(store.write(events, &error));
        archive::ArchiveSettings s;
        s.location = location.target;
        ASSERT_TRUE(archive::writeArchiveSettings(s, &error));
    }
    ScopedConfig config;
    archive::Location location{archive::Location::Kind::SQLite, config.dataDir() + QStringLiteral("/a.sqlite")};
};

TEST_F(OpenFromArchiveTest, ChartDeskOpensAWholeSeriesAsOneCurve) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::Sampled, location);
    ASSERT_EQ(dialog.shownSeries().size(), 2u);  // the event series is EventLens'
    dialog.textFilter()->setText(QStringLiteral("nor"));
    ASSERT_EQ(dialog.shownSeries().size(), 1u);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.statusText().toStdString();
    std::optional<archive::SeriesData> data = dialog.takeSeries();
    ASSERT_TRUE(data);
    chartdesk::ChartWindow window;
    window.showCurve(viewer::seriesCurve(std::move(*data), QStringLiteral("archive")));
    ASSERT_EQ(window.curveCount(), 1);
    const chartdesk::Curve& c = window.curve(0);
    ASSERT_EQ(c.times.size(), 510u);
    EXPECT_EQ(c.times[499] + 30, c.times[0] + 500 * 30);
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
    window.showEvents(viewer::seriesTitle(data->info, 2), viewer::seriesEventFile(*data));
    ASSERT_EQ(window.model()->rowCount(), 2);
    EXPECT_TRUE(viewer::seriesTitle(data->info, 2).startsWith(QStringLiteral("Lab / Gate, events from")))
        << viewer::seriesTitle(data->info, 2).toStdString();
}

TEST_F(OpenFromArchiveTest, AnArchiveOutOfReachIsSaidInTheDialog) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::Sampled,
                                       archive::parseLocation(QStringLiteral("host=/nonexistent-hxl-socket dbname=a")));
    EXPECT_TRUE(dialog.shownSeries().empty());
    EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("cannot be opened"))) << dialog.statusText().toStdString();
}

}  // namespace
