#include "viewers/chartdesk/chart_window.h"
#include "viewers/chartdesk/column_graph.h"
#include "viewers/chartdesk/parallel_for.h"

#include "cfileovs/ovs_file.h"
#include "engine/archive/archive_store.h"
#include "engine/device/settings_record.h"
#include "engine/platform/messages.h"
#include "support/help_pages.h"
#include "support/accessibility.h"
#include "csv_parser.h"
#include "support/scoped_config.h"
#include "support/scoped_language.h"
#include "support/wait_for.h"
#include "store_updates.h"
#include "viewers/core/csv_writer.h"

#include <datafile/crc32.h>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QProcess>
#include <QWheelEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>
#include <ctime>

using chartdesk::ChartWindow;
using cfileovs::OvsFile;

namespace {

OvsFile voltageFile(std::vector<std::int16_t> values, std::uint32_t interval = 60) {
    OvsFile f;
    f.channelNo = 1;
    f.channelName = "CH-A";
    f.interval = interval;
    f.unitText = "V";
    f.startTime = {2026, 3, 4, 10, 0, 0, -1, 0};
    f.values = std::move(values);
    f.pulseState = 0;
    return f;
}

double localTime(int y, int mo, int d, int h, int mi) {
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi)).toSecsSinceEpoch());
}

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ChartDeskTest : public ::testing::Test {
protected:
    QString write(const QString& name, const OvsFile& f) {
        const std::vector<std::uint8_t> bytes = cfileovs::encode(f);
        EXPECT_FALSE(bytes.empty()) << cfileovs::validate(f);
        return writeBytes(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    QString writeBytes(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray bytesOf(const OvsFile& f) {
        const auto b = cfileovs::encode(f);
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    }

    ScopedConfig config_;
    platform::ScopedScriptedMessages messages_;
    QTemporaryDir dir_;
    ChartWindow window_;
};

// What the curve shows for a raw value, by the file's data kind.
TEST_F(ChartDeskTest, CurveShowsThePhysicalQuantityOfEachDataKind) {
    struct Case {
        const char* kind;
        std::string unit;
        std::uint8_t pulseState;
        std::uint8_t flag;
        std::int16_t factor;
        std::uint8_t decimals;
        std::int16_t offset;
        std::vector<std::int16_t> raw;
        std::vector<double> shown;
    };
    const Case cases[] = {
        {"voltage instantaneous", "V", 0, 0, 1, 0, 0, {3300, -8190, 0}, {3.3, -8.19, 0}},
        {"voltage average", "V", 1, 0, 1, 0, 0, {1, -1}, {0.001, -0.001}},
        {"moisture", "%", 7, 1, 936, 4, -376, {1000, 0, -200}, {56.0, -37.6, -56.32}},
        {"pulses", "Pulse", 2, 0, 1, 0, 0, {123, 32767, 0}, {123, 32767, 0}},
        // A state of voltage with another unit is no voltage: the raw count.
        {"unknown kind", "x", 0, 0, 1, 0, 0, {3300}, {3300}},
    };
    int n = 0;
    for (const Case& c : cases) {
        OvsFile f = voltageFile(c.raw);
        f.unitText = c.unit;
        f.pulseState = c.pulseState;
        f.conversionFlag = c.flag;
        f.factor = c.factor;
        f.decimals = c.decimals;
        f.offset = c.offset;
        ASSERT_EQ(window_.openFiles({write(QString::number(n) + ".ovs", f)}), 1) << c.kind;
        const QCPGraph* graph = window_.plot()->graph(n);
        ASSERT_EQ(graph->dataCount(), int(c.shown.size())) << c.kind;
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            EXPECT_NEAR(graph->data()->at(int(k))->value, c.shown[k], 1e-9) << c.kind << " sample " << k;
            EXPECT_EQ(graph->data()->at(int(k))->key, localTime(2026, 3, 4, 10, 0) + 60.0 * double(k)) << c.kind;
        }
        EXPECT_EQ(window_.valueAxis(n)->label(), QStringLiteral("CH-A [") + QString::fromStdString(c.unit) + "]");
        ++n;
    }
    EXPECT_TRUE(messages_.texts().isEmpty());
}

TEST_F(ChartDeskTest, BadFilesAreNamedWithTheirReasonAndTheGoodOnesStay) {
    const QString good = write("good.ovs", voltageFile({1000, 2000}));
    QByteArray damaged = bytesOf(voltageFile({1000, 2000}));
    damaged[130] = char(damaged[130] ^ 0x40);
    QByteArray truncated = bytesOf(voltageFile({1000, 2000, 3000}));
    truncated.chop(3);
    QByteArray newer = bytesOf(voltageFile({1000}));
    newer[8] = 2;
    const std::uint32_t crc =
        datafile::crc32({reinterpret_cast<const std::uint8_t*>(newer.constData()), std::size_t(newer.size() - 4)});
    for (int i = 0; i < 4; ++i) newer[newer.size() - 4 + i] = char((crc >> (8 * i)) & 0xff);
    OvsFile empty = voltageFile({});
    empty.channelNo = 0;

    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {writeBytes("damaged.ovs", damaged), "checksum"},
        {writeBytes("truncated.ovs", truncated), "truncated"},
        {writeBytes("foreign.ovs", "Date,Value\n2026/03/04,1.0\n"), "not a voltage/pulse file"},
        {writeBytes("newer.ovs", newer), "layout version 2 is not supported"},
        {write("empty.ovs", empty), "no values"},
        {dir_.filePath("missing.ovs"), "No such file"},
    };
    ASSERT_EQ(window_.openFiles({good}), 1);
    for (const auto& c : cases) {
        messages_.clear();
        EXPECT_EQ(window_.openFiles({c.path}), 0) << c.path.toStdString();
        ASSERT_EQ(messages_.texts().size(), 1);
        const QString text = messages_.texts().front();
        EXPECT_TRUE(text.contains(c.path)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason, Qt::CaseInsensitive)) << text.toStdString();
    }
    // Several at once: one message for all the bad ones, the good ones open.
    messages_.clear();
    EXPECT_EQ(window_.openFiles({cases[0].path, good, cases[1].path}), 1);
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts().front().contains(cases[0].path));
    EXPECT_TRUE(messages_.texts().front().contains(cases[1].path));
    EXPECT_EQ(window_.curveCount(), 2);
    EXPECT_EQ(window_.plot()->graph(1)->dataCount(), 2);
}

class ChartRenderTest : public ChartDeskTest {
protected:
    void SetUp() override {
        window_.resize(800, 600);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    QImage grabPlot() {
        QCoreApplication::processEvents();
        window_.plot()->replot(QCustomPlot::rpImmediateRefresh);
        return window_.plot()->grab().toImage();
    }
    // Whether a pixel of the colour lies within 3 pixels of the point of time and value.
    static bool colourNear(const QImage& img, const QCPGraph* g, double time, double value, const QColor& colour) {
        const int x = int(std::lround(g->keyAxis()->coordToPixel(time)));
        const int y = int(std::lround(g->valueAxis()->coordToPixel(value)));
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                if (img.rect().contains(x + dx, y + dy) && img.pixelColor(x + dx, y + dy) == colour) return true;
        return false;
    }
};

// A step from 1 V to 3 V: the curve's colour lies on the low level in the first half and on
// the high level in the second, and nowhere once the curve is hidden.
TEST_F(ChartRenderTest, PlotShowsTheCurveWhereItsValuesAre) {
    std::vector<std::int16_t> step(200, 1000);
    std::fill(step.begin() + 100, step.end(), 3000);
    ASSERT_EQ(window_.openFiles({write("step.ovs", voltageFile(step))}), 1);
    const QCPGraph* g = window_.plot()->graph(0);
    const double t0 = localTime(2026, 3, 4, 10, 0);
    const QColor colour = window_.curveColour(0);

    QImage img = grabPlot();
    for (double k : {10.0, 50.0, 90.0}) {
        EXPECT_TRUE(colourNear(img, g, t0 + 60 * k, 1.0, colour)) << "low level at " << k;
        EXPECT_FALSE(colourNear(img, g, t0 + 60 * k, 3.0, colour)) << "no high level at " << k;
    }
    for (double k : {110.0, 150.0, 190.0}) {
        EXPECT_TRUE(colourNear(img, g, t0 + 60 * k, 3.0, colour)) << "high level at " << k;
        EXPECT_FALSE(colourNear(img, g, t0 + 60 * k, 1.0, colour)) << "no low level at " << k;
    }

    const QColor other(10, 200, 30);
    window_.setCurveColour(0, other);
    img = grabPlot();
    EXPECT_TRUE(colourNear(img, g, t0 + 60 * 50, 1.0, other));
    EXPECT_FALSE(colourNear(img, g, t0 + 60 * 50, 1.0, colour));

    window_.setCurveShown(0, false);
    img = grabPlot();
    EXPECT_FALSE(colourNear(img, g, t0 + 60 * 50, 1.0, other));
    EXPECT_EQ(window_.curveList()->topLevelItem(0)->checkState(chartdesk::kColName), Qt::Unchecked);
}

TEST_F(ChartRenderTest, KeysZoomPanAndReturnToTheWholeRange) {
    std::vector<std::int16_t> ramp(101);
    for (int k = 0; k <= 100; ++k) ramp[std::size_t(k)] = std::int16_t(k * 10);
    ASSERT_EQ(window_.openFiles({write("ramp.ovs", voltageFile(ramp))}), 1);
    const double t0 = localTime(2026, 3, 4, 10, 0), t1 = t0 + 6000;
    EXPECT_EQ(window_.visibleFrom(), t0);
    EXPECT_EQ(window_.visibleTo(), t1);

    window_.activateWindow();
    window_.plot()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    QTest::keyClick(window_.plot(), Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(window_.visibleTo() - window_.visibleFrom(), 3000);
    EXPECT_DOUBLE_EQ(window_.visibleFrom(), t0 + 1500);
    QTest::keyClick(window_.plot(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(window_.visibleFrom(), t0 + 1800);
    QTest::keyClick(window_.plot(), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(window_.visibleTo() - window_.visibleFrom(), 6000);
    QTest::keyClick(window_.plot(), Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(window_.visibleTo() - window_.visibleFrom(), 3000);
    QTest::keyClick(window_.plot(), Qt::Key_Home);
    EXPECT_EQ(window_.visibleFrom(), t0);
    EXPECT_EQ(window_.visibleTo(), t1);

    // The statistics follow the visible range: samples 25 to 75 of the ramp.
    window_.setVisibleRange(t0 + 25 * 60, t0 + 75 * 60);
    const QTreeWidgetItem* item = window_.curveList()->topLevelItem(0);
    EXPECT_EQ(item->text(chartdesk::kColMin), "0.250");
    EXPECT_EQ(item->text(chartdesk::kColMax), "0.750");
    EXPECT_EQ(item->text(chartdesk::kColMean), "0.5000");

    // The cursor reads the nearest sample and its local time.
    window_.setCursorTime(t0 + 40 * 60 + 20);
    EXPECT_EQ(item->text(chartdesk::kColCursor), "0.400");
    EXPECT_TRUE(window_.cursorLabel()->text().contains("03/04/2026 10:40:20")) << window_.cursorLabel()->text().toStdString();
    // Its line stands at that time over the plot, and leaves with it from the view.
    ASSERT_TRUE(window_.cursorLine()->isVisible());
    EXPECT_NEAR(window_.cursorLine()->x(), window_.plot()->xAxis->coordToPixel(t0 + 40 * 60 + 20), 1);
    EXPECT_EQ(window_.cursorLine()->height(), window_.plot()->axisRect()->height());
    window_.setVisibleRange(t0 + 50 * 60, t0 + 75 * 60);
    EXPECT_FALSE(window_.cursorLine()->isVisible());
    window_.setVisibleRange(t0 + 25 * 60, t0 + 75 * 60);

    // F6 swaps the plot for the table of the visible values and back.
    QTest::keyClick(window_.plot(), Qt::Key_F6);
    ASSERT_TRUE(window_.valueTableShown());
    const QAbstractItemModel* model = window_.tableView()->model();
    ASSERT_EQ(model->rowCount(), 51);
    EXPECT_EQ(model->index(0, 0).data().toString(), "03/04/2026 10:25:00");
    EXPECT_EQ(model->index(50, 1).data().toString(), "0.750");
    QTest::keyClick(window_.tableView(), Qt::Key_F6);
    EXPECT_FALSE(window_.valueTableShown());
}

// What the user waits for on opening a file is one drawing of the plot; a change made while
// the table stands in for the plot is drawn when the plot comes back (the plot as it is
// painted, not redrawn for the test).
TEST_F(ChartRenderTest, OpeningDrawsThePlotOnceAndAChangeMadeWhileHiddenOnReturn) {
    std::vector<std::int16_t> step(200, 1000);
    std::fill(step.begin() + 100, step.end(), 3000);
    QSignalSpy drawn(window_.plot(), &QCustomPlot::afterReplot);
    ASSERT_EQ(window_.openFiles({write("step.ovs", voltageFile(step))}), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn.count(), 1);

    const double t0 = localTime(2026, 3, 4, 10, 0);
    window_.toggleValueTable();
    window_.setVisibleRange(t0 + 100 * 60, t0 + 199 * 60);
    window_.toggleValueTable();
    QCoreApplication::processEvents();
    const QImage img = window_.plot()->grab().toImage();
    const QCPGraph* g = window_.plot()->graph(0);
    EXPECT_TRUE(colourNear(img, g, t0 + 120 * 60, 3.0, window_.curveColour(0)));
    EXPECT_FALSE(colourNear(img, g, t0 + 120 * 60, 1.0, window_.curveColour(0)));
}

// The plot, not the curve list, has most of the window's height, as the window opens.
TEST_F(ChartRenderTest, ThePlotHasMostOfTheHeight) {
    ASSERT_EQ(window_.openFiles({write("flat.ovs", voltageFile(std::vector<std::int16_t>(50, 1000)))}), 1);
    QCoreApplication::processEvents();
    EXPECT_GT(window_.plot()->height(), 3 * window_.curveList()->height());
}

void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

TEST_F(ChartRenderTest, MouseWheelDragAndRubberBandChangeTheVisibleRange) {
    std::vector<std::int16_t> ramp(101);
    for (int k = 0; k <= 100; ++k) ramp[std::size_t(k)] = std::int16_t(k * 10);
    ASSERT_EQ(window_.openFiles({write("ramp.ovs", voltageFile(ramp))}), 1);
    QCustomPlot* plot = window_.plot();
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QRect area = plot->axisRect()->rect();
    const QPointF mid = area.center();
    const double width = window_.visibleTo() - window_.visibleFrom();

    QWheelEvent wheel(mid, plot->mapToGlobal(mid), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(plot, &wheel);
    EXPECT_LT(window_.visibleTo() - window_.visibleFrom(), width * 0.95);
    EXPECT_GT(window_.visibleTo() - window_.visibleFrom(), width * 0.5);

    // Dragging to the left brings later times into view.
    const double from = window_.visibleFrom();
    sendMouse(plot, QEvent::MouseButtonPress, mid, Qt::LeftButton);
    sendMouse(plot, QEvent::MouseMove, mid - QPointF(100, 0), Qt::LeftButton);
    sendMouse(plot, QEvent::MouseButtonRelease, mid - QPointF(100, 0), Qt::NoButton);
    EXPECT_GT(window_.visibleFrom(), from);

    // Ctrl+drag: the rubber band's times become the visible range.
    const QPointF a(area.left() + area.width() * 0.25, mid.y() - 50), b(area.left() + area.width() * 0.5, mid.y() + 50);
    const double ta = plot->xAxis->pixelToCoord(a.x()), tb = plot->xAxis->pixelToCoord(b.x());
    sendMouse(plot, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::ControlModifier);
    sendMouse(plot, QEvent::MouseMove, b, Qt::LeftButton, Qt::ControlModifier);
    sendMouse(plot, QEvent::MouseButtonRelease, b, Qt::NoButton, Qt::ControlModifier);
    EXPECT_NEAR(window_.visibleFrom(), ta, 60);
    EXPECT_NEAR(window_.visibleTo(), tb, 60);

    // Moving the mouse without a button moves the cursor.
    sendMouse(plot, QEvent::MouseMove, mid, Qt::NoButton);
    EXPECT_TRUE(window_.cursorLabel()->text().startsWith("Cursor: ")) << window_.cursorLabel()->text().toStdString();
    EXPECT_FALSE(window_.curveList()->topLevelItem(0)->text(chartdesk::kColCursor).isEmpty());
}

TEST_F(ChartRenderTest, PngPdfAndPrintHoldThePlot) {
    ASSERT_EQ(window_.openFiles({write("flat.ovs", voltageFile(std::vector<std::int16_t>(50, 2000)))}), 1);
    grabPlot();
    const QString png = dir_.filePath("plot.png");
    ASSERT_TRUE(window_.exportPng(png));
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    const QCPGraph* g = window_.plot()->graph(0);
    EXPECT_TRUE(colourNear(img, g, localTime(2026, 3, 4, 10, 20), 2.0, window_.curveColour(0)));

    auto startsAsPdf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 1000;
    };
    const QString pdf = dir_.filePath("plot.pdf");
    ASSERT_TRUE(window_.exportPdf(pdf));
    EXPECT_TRUE(startsAsPdf(pdf));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir_.filePath("printed.pdf");
    printer.setOutputFileName(printed);
    window_.printTo(printer);
    EXPECT_TRUE(startsAsPdf(printed));

    EXPECT_FALSE(window_.exportPng(dir_.filePath("no/such/folder/plot.png")));
}

// A curve with limits (an archived series has its logger's): dashed lines on its axis, its
// excursions shaded, the curve list's count and time outside for the visible range, and
// the report of what is shown.
TEST_F(ChartRenderTest, LimitsShowAsLinesAndShadesAndCountInTheList) {
    chartdesk::Curve c;
    c.name = QStringLiteral("LAB-A / PUMP-3");
    c.path = QStringLiteral("archive series 1");
    c.unit = QStringLiteral("P");
    c.interval = 60;
    c.limits = {50.0, 10.0};
    const double t0 = localTime(2026, 3, 4, 10, 0);
    const std::vector<double> values = {20, 30, 55, 60, 40, 5, 3, 20, 70, 20};
    for (std::size_t i = 0; i < values.size(); ++i) c.times.push_back(t0 + 60.0 * double(i));
    c.values = values;
    window_.showCurve(c);
    grabPlot();
    QCustomPlot* plot = window_.plot();
    int lines = 0, shades = 0;
    for (int i = 0; i < plot->itemCount(); ++i) {
        if (auto* line = qobject_cast<QCPItemStraightLine*>(plot->item(i))) {
            ++lines;
            EXPECT_EQ(line->point1->valueAxis(), window_.valueAxis(0));
            EXPECT_EQ(line->pen().style(), Qt::DashLine);
        }
        if (qobject_cast<QCPItemRect*>(plot->item(i))) ++shades;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(shades, 3);
    // Both limits lie inside the fitted axis.
    EXPECT_TRUE(window_.valueAxis(0)->range().contains(50));
    EXPECT_TRUE(window_.valueAxis(0)->range().contains(10));

    QTreeWidgetItem* item = window_.curveList()->topLevelItem(0);
    EXPECT_EQ(item->text(chartdesk::kColExcursions), "3");
    EXPECT_EQ(item->text(chartdesk::kColOutside), "0:05:00");
    // The visible range's own: up to 10:06 the first above and the one below (cut at 10:06).
    window_.setVisibleRange(t0, t0 + 360);
    EXPECT_EQ(item->text(chartdesk::kColExcursions), "2");
    EXPECT_EQ(item->text(chartdesk::kColOutside), "0:04:00");

    const QString pdf = dir_.filePath("report.pdf");
    ASSERT_TRUE(window_.exportReport(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString got = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(got.contains(QStringLiteral("Excursions above 1, 0:02:00 in all"))) << got.toStdString();
    EXPECT_TRUE(got.contains(QStringLiteral("Made by ChartDesk")));

    // Hidden, its marks go with it.
    window_.setCurveShown(0, false);
    for (int i = 0; i < plot->itemCount(); ++i) EXPECT_FALSE(plot->item(i)->visible());
    EXPECT_EQ(item->text(chartdesk::kColExcursions), "");
}

// A file a download saved: the archive keeps its settings header, so the file's curve has
// its logger's limits; without that download it has none.
TEST_F(ChartDeskTest, AFileOfAnArchivedDownloadHasItsLoggersLimits) {
    const QString kept = write("kept.ovs", voltageFile({100, 3000, 200}));
    const QString other = write("other.ovs", voltageFile({100, 3000, 200}));
    {
        archive::ArchiveStore store(archive::defaultLocation());
        QString error;
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
        archive::ArchivedDownload d;
        d.kind = 'V';
        d.interval = 60;
        d.channelName = QStringLiteral("CH-A");
        d.unitText = QStringLiteral("V");
        d.header.assign(loggerlink::hdr::kSize, 0);
        const device::MutableHeaderView h(std::span<std::uint8_t, loggerlink::hdr::kSize>(d.header.data(), d.header.size()));
        h.setDataKind('V');
        h.setUpperLimitCode(16384 + 2500);
        h.setLowerLimitCode(16384 + 500);
        d.dataFile = kept;
        d.firstTime = 1'800'000'000;
        d.raw = {100, 3000, 200};
        ASSERT_TRUE(store.write(d, &error)) << error.toStdString();
    }
    ASSERT_EQ(window_.openFiles({kept, other}), 2);
    EXPECT_EQ(window_.curve(0).limits, (chartdesk::Limits{2.5, 0.5}));
    EXPECT_FALSE(window_.curve(1).limits.any());
    EXPECT_EQ(window_.curveList()->topLevelItem(0)->text(chartdesk::kColExcursions), "3");
    EXPECT_EQ(window_.curveList()->topLevelItem(1)->text(chartdesk::kColExcursions), "");
}

// The CSV of the visible range: curves with different intervals share the time column, a
// curve without a sample at a time leaves its field empty, a hidden curve has no column.
TEST_F(ChartDeskTest, CsvExportHoldsTheVisibleRangeOfTheShownCurves) {
    OvsFile slow = voltageFile({100, 200, 300}, 120);
    slow.channelName = "SLOW, A";
    OvsFile fast = voltageFile({1, 2, 3, 4, 5}, 60);
    fast.channelName = "FAST";
    fast.unitText = "Pulse";
    fast.pulseState = 2;
    ASSERT_EQ(window_.openFiles({write("slow.ovs", slow), write("fast.ovs", fast)}), 2);
    const double t0 = localTime(2026, 3, 4, 10, 0);
    window_.setVisibleRange(t0 + 60, t0 + 240);
    auto isoOf = [&](int minutes) { return viewer::isoTime(QDateTime::fromSecsSinceEpoch(qint64(t0) + 60 * minutes)); };

    const QString path = dir_.filePath("visible.csv");
    ASSERT_TRUE(window_.exportCsv(path));
    auto rows = parseCsv(readText(path), u',');
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 5u);
    // The local time column says which: the rows' offset, as their ISO times carry it.
    const QString zone = "Local time (UTC" + isoOf(1).right(6) + ") [MM/dd/yyyy HH:mm:ss]";
    EXPECT_EQ((*rows)[0], QStringList({"Time [ISO 8601]", zone, "SLOW, A [V]", "FAST [Pulse]"}));
    EXPECT_EQ((*rows)[1], QStringList({isoOf(1), "03/04/2026 10:01:00", "", "2"}));
    EXPECT_EQ((*rows)[2], QStringList({isoOf(2), "03/04/2026 10:02:00", "0.200", "3"}));
    EXPECT_EQ((*rows)[4], QStringList({isoOf(4), "03/04/2026 10:04:00", "0.300", "5"}));

    window_.setCurveShown(0, false);
    window_.setVisibleRange(t0 + 150, t0 + 200);
    ASSERT_TRUE(window_.exportCsv(path));
    rows = parseCsv(readText(path), u',');
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].size(), 3);
    EXPECT_EQ((*rows)[1], QStringList({isoOf(3), "03/04/2026 10:03:00", "4"}));

    // A folder that takes no file: the message names it, and nothing else changes.
    EXPECT_FALSE(window_.exportCsv(dir_.filePath("no/such/folder/x.csv")));
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts().front().contains(dir_.filePath("no/such/folder/x.csv")));
}

// Opened files come first in the recent list; a recent file that no longer opens leaves it.
TEST_F(ChartDeskTest, RecentFilesListOpenedFilesAndReopenThem) {
    const QString a = write("a.ovs", voltageFile({1}));
    const QString b = write("b.ovs", voltageFile({2}));
    ASSERT_EQ(window_.openFiles({a, b}), 2);
    QList<QAction*> entries = window_.recentMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->text().endsWith(b));
    EXPECT_TRUE(entries[0]->text().startsWith("&1 "));
    entries[1]->trigger();
    EXPECT_EQ(window_.curveCount(), 3);
    EXPECT_EQ(window_.curve(2).path, a);

    QFile::remove(b);
    window_.recentMenu()->actions()[1]->trigger();
    EXPECT_EQ(window_.curveCount(), 3);
    ASSERT_EQ(window_.recentMenu()->actions().size(), 1);
    EXPECT_TRUE(window_.recentMenu()->actions()[0]->text().endsWith(a));
}

// Past a few curves only the selected curves' value axes take room.
TEST_F(ChartDeskTest, ManyCurvesShowTheSelectedValueAxesOnly) {
    QStringList paths;
    for (int i = 0; i < 6; ++i) paths << write(QString("c%1.ovs").arg(i), voltageFile({std::int16_t(i * 100)}));
    ASSERT_EQ(window_.openFiles(paths.mid(0, chartdesk::kAllAxesUpTo)), chartdesk::kAllAxesUpTo);
    for (int i = 0; i < chartdesk::kAllAxesUpTo; ++i) EXPECT_TRUE(window_.valueAxis(i)->visible()) << i;
    ASSERT_EQ(window_.openFiles(paths.mid(chartdesk::kAllAxesUpTo)), 2);
    window_.selectCurves({1, 4});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window_.valueAxis(i)->visible(), i == 1 || i == 4) << i;
    window_.setCurveShown(4, false);
    EXPECT_FALSE(window_.valueAxis(4)->visible());
}

// In a zone half an hour off UTC, day ticks counted from 1970 would fall at 05:30.
// In German the list's headings are the longest; the axis names its local time translated.
TEST(ChartDeskLanguage, HeadingsShowWholeAndTheAxisIsTranslated) {
    ScopedConfig config;
    ScopedLanguage german(QStringLiteral("de"));
    ASSERT_TRUE(german.loaded());
    QTemporaryDir dir;
    const auto bytes = cfileovs::encode(voltageFile(std::vector<std::int16_t>(24, 500), 3600));
    const QString path = dir.filePath("day.ovs");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    file.close();
    ChartWindow window;
    EXPECT_EQ(window.plot()->xAxis->label(), QStringLiteral("Ortszeit"));
    const QTreeWidget* list = window.curveList();
    EXPECT_EQ(list->headerItem()->text(chartdesk::kColExcursions), QString::fromUtf8("Überschreitungen"));
    for (int c = 0; c < chartdesk::kColCount; ++c)
        EXPECT_GE(list->header()->sectionSize(c),
                  list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(c)))
            << list->headerItem()->text(c).toStdString();
    ASSERT_EQ(window.openFiles({path}), 1);
    EXPECT_TRUE(window.plot()->xAxis->label().startsWith(QStringLiteral("Ortszeit (UTC"))) << window.plot()->xAxis->label().toStdString();
}

TEST(ChartDeskTicks, DayTicksFallOnLocalMidnight) {
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    {
        ScopedConfig config;
        QTemporaryDir dir;
        const auto bytes = cfileovs::encode(voltageFile(std::vector<std::int16_t>(6 * 24, 500), 3600));
        const QString path = dir.filePath("days.ovs");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        file.close();
        ChartWindow window;
        ASSERT_EQ(window.openFiles({path}), 1);
        const QCPAxis* x = window.plot()->xAxis;
        QVector<double> ticks;
        x->ticker()->generate(x->range(), QLocale::c(), 'g', 6, ticks, nullptr, nullptr);
        ASSERT_GE(ticks.size(), 3);
        ASSERT_GE(ticks[1] - ticks[0], 86400.0) << "the range of six days should be ticked by days";
        for (double t : ticks)
            EXPECT_EQ(QDateTime::fromSecsSinceEpoch(qint64(t)).time(), QTime(0, 0))
                << QDateTime::fromSecsSinceEpoch(qint64(t)).toString().toStdString();
    }
    if (oldTz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", oldTz);
    tzset();
}

// Files far from the default 0-5 axis show their curves at once, without Home: every
// curve's own axis fits its data with a little room, also for a file added later.
TEST_F(ChartRenderTest, EveryCurveIsSeenOnOpenOnItsOwnFittedAxis) {
    std::vector<std::int16_t> pulses(120);
    for (int k = 0; k < 120; ++k) pulses[std::size_t(k)] = std::int16_t(13 + (k * 212) / 119);  // 13 .. 225
    OvsFile pulse = voltageFile(pulses);
    pulse.unitText = "Pulse";
    pulse.pulseState = 2;
    OvsFile moisture = voltageFile(std::vector<std::int16_t>(120, 1000));
    moisture.unitText = "%";
    moisture.pulseState = 7;
    moisture.conversionFlag = 1;
    moisture.factor = 936;
    moisture.decimals = 4;
    moisture.offset = -376;  // 56.0 %
    std::vector<std::int16_t> high(120);
    for (int k = 0; k < 120; ++k) high[std::size_t(k)] = std::int16_t(k < 60 ? -8000 : 8000);  // -8 V and 8 V
    ASSERT_EQ(window_.openFiles({write("pulse.ovs", pulse), write("moisture.ovs", moisture)}), 2);
    ASSERT_EQ(window_.openFiles({write("high.ovs", voltageFile(high))}), 1);

    const struct {
        double lo, hi;
    } data[] = {{13, 225}, {56, 56}, {-8, 8}};
    for (int i = 0; i < 3; ++i) {
        const QCPRange r = window_.valueAxis(i)->range();
        EXPECT_LT(r.lower, data[i].lo) << i;
        EXPECT_GT(r.upper, data[i].hi) << i;
        // A little room, not a range that squeezes the curve into a line.
        const double span = std::max(data[i].hi - data[i].lo, std::abs(data[i].lo));
        EXPECT_LT(r.size(), span * 1.5) << i << " " << r.lower << " " << r.upper;
    }

    const QImage img = grabPlot();
    const double t0 = localTime(2026, 3, 4, 10, 0);
    EXPECT_TRUE(colourNear(img, window_.plot()->graph(0), t0 + 60 * 10, 13 + 2120 / 119.0, window_.curveColour(0)));
    EXPECT_TRUE(colourNear(img, window_.plot()->graph(0), t0 + 60 * 110, 13 + 212 * 110 / 119.0, window_.curveColour(0)));
    EXPECT_TRUE(colourNear(img, window_.plot()->graph(2), t0 + 60 * 30, -8, window_.curveColour(2)));
    EXPECT_TRUE(colourNear(img, window_.plot()->graph(2), t0 + 60 * 90, 8, window_.curveColour(2)));

    // Home fits them again after the user moved a value axis.
    window_.valueAxis(0)->setRange(1000, 2000);
    window_.showAll();
    EXPECT_TRUE(window_.valueAxis(0)->range().contains(13) && window_.valueAxis(0)->range().contains(225));
}

// Many samples per pixel column are drawn as one span per column: the same pixels a
// 1-pixel polyline through them covers, a lone spike included.
TEST_F(ChartRenderTest, DenseCurvesLookAsTheirPolyline) {
    std::vector<std::int16_t> wave(16000);
    for (int k = 0; k < 16000; ++k) wave[std::size_t(k)] = std::int16_t(2000 + 1500 * std::sin(k / 700.0) + (k * 7919 % 300));
    wave[8000] = 4900;  // one sample high above its neighbours
    ASSERT_EQ(window_.openFiles({write("dense.ovs", voltageFile(wave))}), 1);
    QCPGraph* columns = window_.plot()->graph(0);
    const QColor colour = window_.curveColour(0);
    const QImage drawn = grabPlot();
    EXPECT_TRUE(colourNear(drawn, columns, localTime(2026, 3, 4, 10, 0) + 60.0 * 8000, 4.9, colour));

    // The library's own line through every sample, on the same axes, for comparison.
    auto* line = new QCPGraph(window_.plot()->xAxis, window_.valueAxis(0));
    line->setData(columns->data());
    line->setPen(columns->pen());
    line->setAdaptiveSampling(false);
    columns->setVisible(false);
    const QImage reference = grabPlot();
    int inDrawn = 0, inReference = 0, inBoth = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const bool a = drawn.pixelColor(x, y) == colour, b = reference.pixelColor(x, y) == colour;
            inDrawn += a;
            inReference += b;
            inBoth += a && b;
        }
    ASSERT_GT(inReference, 1000);
    // Within rounding at the spans' ends.
    EXPECT_GT(inBoth, inReference * 0.9) << inBoth << " of " << inReference;
    EXPECT_GT(inBoth, inDrawn * 0.9) << inBoth << " of " << inDrawn;
}

// Without files the viewer says what to do instead of showing empty 1970 axes; the title
// names the open file, or how many are open.
TEST_F(ChartDeskTest, EmptyViewerShowsAHintAndTheTitleNamesTheFiles) {
    auto* stack = qobject_cast<QStackedWidget*>(window_.plot()->parentWidget());
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentWidget(), window_.emptyHint());
    EXPECT_TRUE(window_.emptyHint()->text().contains("drop", Qt::CaseInsensitive));
    EXPECT_EQ(window_.windowTitle(), "ChartDesk");
    // Exports and print wait for something to export.
    const auto outputs = [this] {
        QList<QAction*> found;
        for (QAction* a : window_.menuBar()->actions().front()->menu()->actions())
            if (a->text().startsWith("Export") || a->text() == "&Print...") found << a;
        return found;
    };
    ASSERT_EQ(outputs().size(), 5);
    for (QAction* a : outputs()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

    ASSERT_EQ(window_.openFiles({write("north field.ovs", voltageFile({1000, 2000}))}), 1);
    for (QAction* a : outputs()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(stack->currentWidget(), window_.plot());
    EXPECT_EQ(window_.windowTitle(), "north field.ovs - ChartDesk");
    ASSERT_EQ(window_.openFiles({write("b.ovs", voltageFile({1000})), write("c.ovs", voltageFile({1000}))}), 2);
    EXPECT_EQ(window_.windowTitle(), "3 files - ChartDesk");
}

// Padded names of the file are trimmed wherever they are shown or exported; a name with
// nothing in it shows the file's name.
TEST_F(ChartDeskTest, PaddedNamesAreTrimmedAndEmptyOnesStandInByTheFileName) {
    OvsFile padded = voltageFile({1000, 2000});
    padded.channelName = "FIELD-07 / PUMP     ";
    OvsFile empty = voltageFile({1000, 2000});
    empty.channelName = " / ";
    ASSERT_EQ(window_.openFiles({write("p.ovs", padded), write("unnamed.ovs", empty)}), 2);
    EXPECT_EQ(window_.valueAxis(0)->label(), "FIELD-07 / PUMP [V]");
    EXPECT_EQ(window_.curveList()->topLevelItem(0)->text(chartdesk::kColName), "FIELD-07 / PUMP");
    EXPECT_EQ(window_.valueAxis(1)->label(), "unnamed.ovs [V]");

    const QString path = dir_.filePath("names.csv");
    ASSERT_TRUE(window_.exportCsv(path));
    const auto rows = parseCsv(readText(path), u',');
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0].mid(2), QStringList({"FIELD-07 / PUMP [V]", "unnamed.ovs [V]"}));
}

// The axis and the cursor say which local time they show, by its offset from UTC, both
// offsets across a clock change; a curve reads nothing outside its own time span.
TEST(ChartDeskZone, AxisAndCursorNameTheZoneAndCurvesReadOnlyInTheirSpan) {
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    {
        ScopedConfig config;
        platform::ScopedScriptedMessages messages;
        QTemporaryDir dir;
        auto write = [&](const char* name, const OvsFile& f) {
            const auto bytes = cfileovs::encode(f);
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
            return file.fileName();
        };
        // 28 March 2026, 12:00 for four days, hourly: summer time begins on the 29th.
        OvsFile days = voltageFile(std::vector<std::int16_t>(96, 1000), 3600);
        days.startTime = {2026, 3, 28, 12, 0, 0, -1, 0};
        OvsFile late = voltageFile(std::vector<std::int16_t>(10, 2000), 3600);
        late.startTime = {2026, 3, 31, 0, 0, 0, -1, 0};
        ChartWindow window;
        ASSERT_EQ(window.openFiles({write("days.ovs", days), write("late.ovs", late)}), 2);
        EXPECT_EQ(window.plot()->xAxis->label(), "Local time (UTC+01:00, UTC+02:00)");

        const double winter = localTime(2026, 3, 28, 15, 0);
        window.setVisibleRange(winter, winter + 3 * 3600);
        EXPECT_EQ(window.plot()->xAxis->label(), "Local time (UTC+01:00)");
        window.setCursorTime(winter + 600);
        EXPECT_TRUE(window.cursorLabel()->text().endsWith("28/03/2026 15:10:00 (UTC+01:00)") ||
                    window.cursorLabel()->text().endsWith("03/28/2026 15:10:00 (UTC+01:00)"))
            << window.cursorLabel()->text().toStdString();
        EXPECT_EQ(window.curveList()->topLevelItem(0)->text(chartdesk::kColCursor), "1.000");
        EXPECT_EQ(window.curveList()->topLevelItem(1)->text(chartdesk::kColCursor), "") << "before its first sample";

        window.setCursorTime(localTime(2026, 3, 31, 2, 0));
        EXPECT_TRUE(window.cursorLabel()->text().endsWith("(UTC+02:00)")) << window.cursorLabel()->text().toStdString();
        EXPECT_EQ(window.curveList()->topLevelItem(1)->text(chartdesk::kColCursor), "2.000");
        // Past the end of the long curve by more than half an interval.
        window.setCursorTime(localTime(2026, 4, 1, 13, 0));
        EXPECT_EQ(window.curveList()->topLevelItem(0)->text(chartdesk::kColCursor), "");
    }
    if (oldTz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", oldTz);
    tzset();
}

// Files opened together are one update of the settings store, not one per recent-files
// entry, and it waits until they are on the screen: each update rewrites the whole store.
TEST_F(ChartDeskTest, OpeningFilesUpdatesTheStoreOnce) {
    const QStringList paths = {write("a.ovs", voltageFile({1})), write("b.ovs", voltageFile({2})),
                               write("c.ovs", voltageFile({3}))};
    StoreUpdates updates;
    ASSERT_TRUE(updates.valid());
    ASSERT_EQ(window_.openFiles(paths), 3);
    // Not before the window has shown them: after a moment, once.
    EXPECT_EQ(updates.take(), 0);
    int written = 0;
    QElapsedTimer waited;
    waited.start();
    while (written == 0 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        written += updates.take();
    }
    // Nothing more is due: the one update was all.
    EXPECT_TRUE(waitFor([this] { return !window_.recentSavePending(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(written + updates.take(), 1);
    const QList<QAction*> entries = window_.recentMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0]->text().endsWith(paths[2]));
    EXPECT_TRUE(entries[2]->text().endsWith(paths[0]));
}

TEST_F(ChartDeskTest, F1OpensTheViewersHelpPage) {
    EXPECT_EQ(pageOpenedByF1(window_.menuBar()), QStringLiteral(HXL_HELP_SOURCE_DIR "/chartdesk.html"));
}

TEST_F(ChartDeskTest, EveryControlIsNamed) {
    ASSERT_EQ(window_.openFiles({write("a.ovs", voltageFile({1}))}), 1);
    window_.show();
    expectAccessible(&window_);
    EXPECT_FALSE(window_.plot()->accessibleName().isEmpty());
    for (QAction* menu : window_.menuBar()->actions()) EXPECT_TRUE(menu->text().contains('&')) << menu->text().toStdString();
}

}  // namespace

namespace {

// Two processes: this one runs the viewer, the real program is the second start, as the
// download's launcher starts it.
TEST_F(ChartDeskTest, ASecondStartHandsItsFileToTheRunningViewerAndEnds) {
    const auto start = chartdesk::startViewer(window_, {});
    ASSERT_FALSE(start.handedOver);
    ASSERT_TRUE(start.identity);
    const QString later = write(QStringLiteral("later file.ovs"), voltageFile({1000, 2000, 3000}));

    QProcess second;
    second.setWorkingDirectory(dir_.path());
    second.start(QStringLiteral(CHARTDESK_PROGRAM), {QStringLiteral("later file.ovs")});
    ASSERT_TRUE(second.waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    while (second.state() != QProcess::NotRunning && waited.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start should end at once";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    while (window_.curveCount() == 0 && waited.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(window_.curveCount(), 1);
    EXPECT_TRUE(messages_.texts().isEmpty());
}

}  // namespace

// Every part runs once, also when frames come from two threads at once or a part asks for
// parts of its own.
TEST(ParallelFor, RunsEveryPartOnceWhateverCallsIt) {
    constexpr int kParts = 500;
    auto frame = [](std::vector<std::atomic<int>>& runs, bool nested) {
        chartdesk::parallelFor(kParts, [&](int i) {
            if (nested && i % 100 == 0) {
                std::atomic<int> inner{0};
                chartdesk::parallelFor(10, [&](int) { ++inner; });
                EXPECT_EQ(inner, 10);
            }
            ++runs[std::size_t(i)];
        });
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> a(kParts), b(kParts);
        std::thread other([&] { frame(b, false); });
        frame(a, round % 2 == 0);
        other.join();
        for (int i = 0; i < kParts; ++i) {
            ASSERT_EQ(a[std::size_t(i)], 1) << "round " << round << " part " << i;
            ASSERT_EQ(b[std::size_t(i)], 1) << "round " << round << " part " << i;
        }
    }
}

namespace {

// Waits up to 5 s for `until` without handling events (a helper thread's state); false
// when it did not come.
bool spinUntil(const std::function<bool()>& until) {
    QElapsedTimer waited;
    waited.start();
    while (!until() && waited.elapsed() < 5000) std::this_thread::yield();
    return until();
}

}  // namespace

// A part that throws, on the caller or on a helper, comes out of the call, and the next
// frame runs on the helpers again (none is left pointing at the thrown frame).
TEST(ParallelFor, APartThatThrowsEndsTheFrameAndTheNextRunsInParallel) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no helpers";
    for (const bool onCaller : {true, false}) {
        SCOPED_TRACE(onCaller ? "thrown on the calling thread" : "thrown on a helper");
        const std::thread::id caller = std::this_thread::get_id();
        // Which thread takes which part is not ours to choose: tried until one was taken
        // where it throws.
        bool thrown = false;
        for (int attempt = 0; attempt < 100 && !thrown; ++attempt) {
            // Every part waits until the caller has one: with more parts than helpers it
            // gets one, and a helper that woke in time has another.
            std::atomic<bool> callerHasOne{false};
            try {
                chartdesk::parallelFor(8, [&](int) {
                    const bool here = std::this_thread::get_id() == caller;
                    if (here) callerHasOne = true;
                    ASSERT_TRUE(spinUntil([&] { return callerHasOne.load(); }));
                    if (here == onCaller) throw std::runtime_error("part failed");
                });
            } catch (const std::runtime_error&) {
                thrown = true;
            }
        }
        ASSERT_TRUE(thrown);
        // Two parts that meet only when they run side by side.
        std::atomic<int> arrived{0};
        std::atomic<int> met{0};
        chartdesk::parallelFor(2, [&](int) {
            ++arrived;
            met += spinUntil([&] { return arrived.load() == 2; }) ? 1 : 0;
        });
        EXPECT_EQ(met, 2) << "the frame after the throw ran serially";
    }
}

// A value far outside the range (a deep zoom of the value axis) still lands on its side
// of the image: below stays below, above stays above.
TEST(ColumnGraph, ValuesFarOutsideADeepZoomStayOnTheirSide) {
    QCPGraphDataContainer data;
    for (int k = 0; k < 8; ++k) data.add(QCPGraphData(k * 0.25, k % 2 ? 1e9 : -1e9));
    chartdesk::ColumnGraph::Columns c;
    c.begin = data.constBegin();
    c.end = data.constEnd();
    c.xScale = 1;
    c.bottom = 300;
    c.yScale = -1e6;  // a millionth of a unit per pixel
    std::vector<chartdesk::ColumnGraph::Span> spans;
    std::vector<QLine> steps;
    chartdesk::ColumnGraph::addColumns(c, spans, steps);
    ASSERT_FALSE(spans.empty());
    for (const auto& s : spans) {
        EXPECT_LT(s.top, 0) << "the greatest value lies above the image";
        EXPECT_GT(s.bottom, 300) << "the least value lies below it";
    }
}

// A long curve made in pieces has exactly the columns and steps of one run over it, with
// gaps, several samples per column and columns that pieces would otherwise cut.
TEST(ColumnGraph, PiecesMakeTheColumnsOfOneRun) {
    QCPGraphDataContainer data;
    std::uint32_t noise = 7;
    for (int k = 0; k < 5000; ++k) {
        noise = noise * 1103515245u + 12345u;
        const bool gap = (k / 50) % 9 == 4 || k % 97 == 0;  // runs of missing values and single ones
        data.add(QCPGraphData(k * 0.37, gap ? std::nan("") : double((noise >> 16) % 500)));
    }
    chartdesk::ColumnGraph::Columns c;
    c.begin = data.constBegin();
    c.end = data.constEnd();
    c.xScale = 1;
    c.bottom = 600;
    c.yScale = -1;
    std::vector<chartdesk::ColumnGraph::Span> wholeSpans;
    std::vector<QLine> wholeSteps;
    chartdesk::ColumnGraph::addColumns(c, wholeSpans, wholeSteps);
    ASSERT_FALSE(wholeSteps.empty()) << "the gaps should give steps";
    auto same = [](const chartdesk::ColumnGraph::Span& a, const chartdesk::ColumnGraph::Span& b) {
        return a.x == b.x && a.top == b.top && a.bottom == b.bottom;
    };
    for (const std::ptrdiff_t size : {1, 2, 7, 500, 4999}) {
        SCOPED_TRACE(size);
        std::vector<chartdesk::ColumnGraph::Span> spans;
        std::vector<QLine> steps;
        const auto pieces = chartdesk::ColumnGraph::pieces(c, size);
        EXPECT_GT(pieces.size(), size < 4999 ? 1u : 0u);
        for (const auto& p : pieces) chartdesk::ColumnGraph::addColumns(p, spans, steps);
        ASSERT_EQ(spans.size(), wholeSpans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) ASSERT_TRUE(same(spans[i], wholeSpans[i])) << "span " << i;
        EXPECT_EQ(steps, wholeSteps);
    }
}

// The statistics of a curve longer than the pieces it is summed in: the least and greatest
// values lie in different pieces, the mean is the whole visible range's.
TEST(ChartDeskStatistics, ALongCurveIsSummedWhole) {
    chartdesk::Curve c;
    c.path = QStringLiteral("archive");
    c.name = QStringLiteral("YEAR");
    c.decimals = 1;
    constexpr int kSamples = 300'000;
    for (int k = 0; k < kSamples; ++k) {
        c.times.push_back(1'772'618'400.0 + 30.0 * k);
        c.values.push_back(k == 70'000 ? -5.0 : k == 250'000 ? 9.0 : double(k % 2));  // mean 0.5 elsewhere
    }
    chartdesk::ChartWindow window;
    window.showCurve(std::move(c));
    const QTreeWidgetItem* item = window.curveList()->topLevelItem(0);
    auto expectStats = [&](const char* min, const char* max, const char* mean) {
        EXPECT_EQ(item->text(chartdesk::kColMin), min);
        EXPECT_EQ(item->text(chartdesk::kColMax), max);
        EXPECT_EQ(item->text(chartdesk::kColMean), mean);
    };
    window.showAll();
    // (sum of the alternating 0/1 samples, less the two replaced, plus -5 and 9) / count
    const double mean = (kSamples / 2 - 0 - 0 + (-5.0) + 9.0) / kSamples;
    expectStats("-5.0", "9.0", qPrintable(QString::number(mean, 'f', 2)));
    // Samples 100000 to 299999 only: the -5 is out of view.
    window.setVisibleRange(1'772'618'400.0 + 30.0 * 100'000, 1'772'618'400.0 + 30.0 * (kSamples - 1));
    expectStats("0.0", "9.0", qPrintable(QString::number((100'000 + 9.0) / 200'000, 'f', 2)));
}
