#include "viewers/chartdesk/chart_window.h"

#include "engine/platform/companions.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "desktop/help.h"
#include "viewers/common/viewer_help.h"
#include "viewers/chartdesk/chart_export.h"
#include "viewers/chartdesk/column_graph.h"
#include "viewers/chartdesk/curve_list_delegate.h"
#include "viewers/chartdesk/parallel_for.h"
#include "viewers/chartdesk/time_ticker.h"
#include "viewers/chartdesk/value_table_model.h"
#include "viewers/core/csv_tables.h"
#include "viewers/core/xlsx_writer.h"
#include "viewers/common/archive_series_dialog.h"
#include "viewers/common/file_drop.h"
#include "viewers/core/series_curve.h"
#include "viewers/core/local_time.h"
#include "viewers/core/curve_statistics.h"
#include "viewers/core/report_content.h"
#include "viewers/report/report_pdf.h"
#include "hxl_version.h"

#include <qcustomplot.h>

#include <QAction>
#include <QTimer>
#include <QColorDialog>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace chartdesk {

namespace {

// Distinct on a white plot and in print; repeats after the last.
const QColor kPalette[] = {QColor(0, 0, 200),   QColor(200, 0, 0),  QColor(0, 140, 0),  QColor(160, 0, 160),
                           QColor(0, 140, 160), QColor(200, 110, 0), QColor(90, 90, 90), QColor(120, 70, 20)};

// Midnight is taken in local time, so that day ticks counted from it fall on local days; 14:30
// gives 00:00 of the same date. Fractions of a second are dropped.
double localMidnightOf(double time) {
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(time));
    return double(QDateTime(t.date(), QTime(0, 0)).toSecsSinceEpoch());
}

// One device pixel wide: the raster engine draws such lines without stroking them into
// shapes first, which is what keeps twenty full curves within a frame.
QPen curvePen(const QColor& colour) {
    QPen pen(colour, 1);
    // A cosmetic pen ignores the painter's scaling, so the line also stays one device pixel wide
    // when printTo scales the plot to a page.
    pen.setCosmetic(true);
    return pen;
}

// Used for both the drag and the drop, so that a file welcomed on entering is also taken when
// released.
const QStringList kSuffixes = {QStringLiteral(".ovs")};

}  // namespace

ChartWindow::ChartWindow(QWidget* parent)
    : QMainWindow(parent), recent_(QLatin1String(kViewerName)) {
    setAcceptDrops(true);

    plot_ = new QCustomPlot;
    // It queues a redraw of itself when made; it is drawn when it is first shown anyway.
    QCoreApplication::removePostedEvents(plot_, QEvent::MetaCall);
    plot_->setAccessibleName(tr("Graph"));
    plot_->setAccessibleDescription(tr("Press F6 for the table of the visible values"));
    plot_->setFocusPolicy(Qt::StrongFocus);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Thin unsmoothed lines: many thousand points redraw fast, and a colour stays one colour.
    plot_->setNotAntialiasedElements(QCP::aePlottables);
    // The curve list names the curves; a hidden legend of them is still laid out on every redraw.
    plot_->setAutoAddPlottableToLegend(false);
    plot_->yAxis->setVisible(false);
    canvas_ = new CurveCanvas(plot_);
    auto ticker = QSharedPointer<chartdesk::TimeTicker>::create(viewer::dateFormat(0));
    plot_->xAxis->setTicker(ticker);
    zoneText_ = tr("Local time");
    plot_->xAxis->setLabel(zoneText_);
    // The cursor is a line-wide widget over the plot, not part of the plot: moving it
    // repaints the two columns of pixels it leaves and enters, not the plot's buffers.
    cursorLine_ = new QWidget(plot_);
    cursorLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cursorLine_->setAutoFillBackground(true);
    QPalette cursorColour = cursorLine_->palette();
    cursorColour.setColor(QPalette::Window, Qt::darkGray);
    cursorLine_->setPalette(cursorColour);
    cursorLine_->hide();
    connect(plot_, &QCustomPlot::afterReplot, this, &ChartWindow::placeCursor);
    connect(plot_, &QCustomPlot::beforeReplot, this, [this] { plotStale_ = false; });
    // One paint buffer, not two: each is cleared and copied on every redraw. The overlay
    // holds only the rubber band now, which then redraws the plot as it is dragged.
    plot_->layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    plot_->installEventFilter(this);
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &ChartWindow::onRangeChanged);
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
        // Ctrl+drag draws a rubber band to zoom into; a plain drag pans.
        plot_->setSelectionRectMode((e->modifiers() & Qt::ControlModifier) ? QCP::srmZoom : QCP::srmNone);
    });
    connect(plot_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        if (e->buttons() == Qt::NoButton && !curves_.empty())
            setCursorTime(plot_->xAxis->pixelToCoord(e->position().x()));
    });


    hint_ = new QLabel(tr("No file is open.\n\nOpen a voltage/pulse file (.ovs) with File > Open (Ctrl+O),\n"
                                      "or drop one here."));
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setAccessibleName(tr("No file open"));
    hint_->setAutoFillBackground(true);

    stack_ = new QStackedWidget;
    stack_->addWidget(hint_);
    stack_->addWidget(plot_);

    list_ = new QTreeWidget;
    list_->setAccessibleName(tr("Curves"));
    list_->setRootIsDecorated(false);
    // Every row one line high: a statistics update then lays out no rows.
    list_->setUniformRowHeights(true);
    list_->setItemDelegate(new CurveListDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({tr("Curve"), tr("Unit"), tr("Min"),
                            tr("Max"), tr("Mean"), tr("Cursor"),
                            tr("Excursions"), tr("Time outside")});
    // Each column at least as wide as its heading, which a translation may make longer.
    for (int c = 0; c < kColCount; ++c)
        list_->header()->resizeSection(c, std::max(list_->header()->sectionSize(c), list_->header()->sectionSizeHint(c)));
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (syncing_ || column != kColName) return;
        for (std::size_t i = 0; i < curves_.size(); ++i)
            if (curves_[i].item == item) setCurveShown(int(i), item->checkState(kColName) == Qt::Checked);
    });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &ChartWindow::updateAxisVisibility);
    connect(list_, &QTreeWidget::currentItemChanged, this, &ChartWindow::updateAxisVisibility);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(stack_);
    splitter->addWidget(list_);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    cursorLabel_ = new QLabel;
    cursorLabel_->setAccessibleName(tr("Cursor time"));
    statusLabel_ = new QLabel;
    statusLabel_->setAccessibleName(tr("Visible range"));
    statusBar()->addWidget(statusLabel_, 1);
    statusBar()->addPermanentWidget(cursorLabel_);

    // The store last: the widgets above need the fonts, which load meanwhile, not the store.
    dateFormat_ = viewer::storedDateOrder();
    ticker->setDateFormat(viewer::dateFormat(dateFormat_));
    tableModel_ = new ValueTableModel(dateFormat_, this);

    buildMenus();
    updateTitle();
    showPlotOrHint();
    resize(900, 620);
    // The plot about three and a half times the list's height, whatever the widgets' own
    // size hints; later changes of the window's height go 4 : 1.
    splitter->setSizes({7 * height(), 2 * height()});
}

ChartWindow::~ChartWindow() = default;

bool ChartWindow::recentSavePending() const { return recent_.hasUnsaved() || (recentSave_ && recentSave_->isActive()); }

viewer::SeriesImageWriter ChartWindow::archiveImageWriter() {
    // The size --export-png draws at, whatever this window's plot shows now.
    return [](const archive::SeriesData& series, const QString& path) {
        ImageExport request;
        request.output = path;
        Curve c = viewer::seriesCurve(series, QStringLiteral("archive series %1").arg(series.info.id));
        return exportCurveImage(std::move(c), request);
    };
}

void ChartWindow::laterRecent(const QStringList& paths) { viewer::addRecentSoon(recent_, recentSave_, this, paths); }

void ChartWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &ChartWindow::onOpen);
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    rebuildRecentMenu();
    file->addAction(tr("Open from &Archive..."), this, [this] {
        auto series = viewer::chooseArchivedSeries(this, viewer::SeriesSort::Sampled, archiveImageWriter());
        if (!series) return;
        const QString title = viewer::seriesTitle(series->info, dateFormat_);
        const QString source = QStringLiteral("archive series %1").arg(series->info.id);
        Curve c = viewer::seriesCurve(std::move(*series), source);
        c.title = title;
        showCurve(std::move(c));
    });
    file->addSeparator();
    exportActions_ << file->addAction(tr("Export Visible Range as &CSV..."), this, &ChartWindow::onExportCsv);
    exportActions_ << file->addAction(tr("Export Visible Range as &XLSX..."), this, &ChartWindow::onExportXlsx);
    csvLocale_ = file->addAction(tr("CSV with the System's &Separators"));
    csvLocale_->setCheckable(true);
    exportActions_ << file->addAction(tr("Export Graph as P&NG..."), this, [this] { onExportImage(false); });
    exportActions_ << file->addAction(tr("Export Graph as P&DF..."), this, [this] { onExportImage(true); });
    file->addSeparator();
    exportActions_ << file->addAction(tr("&Report..."), this, &ChartWindow::onExportReport);
    exportActions_ << file->addAction(tr("&Print..."), QKeySequence::Print, this, &ChartWindow::onPrint);
    file->addSeparator();
    file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);

    // The view keys act on the plot and the table only; elsewhere Home and +/- keep their
    // usual meaning.
    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto addViewAction = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = view->addAction(text, this, slot);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        stack_->addAction(a);
        return a;
    };
    // "=" too: the key "+" shares on many keyboards, so no Shift is needed.
    addViewAction(tr("Zoom &In"), QKeySequence(Qt::Key_Plus), [this] { zoom(0.5); })
        ->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    addViewAction(tr("Zoom &Out"), QKeySequence(Qt::Key_Minus), [this] { zoom(2.0); });
    addViewAction(tr("&Whole Range"), QKeySequence(Qt::Key_Home), [this] { showAll(); });
    view->addSeparator();
    QAction* table = view->addAction(tr("Value &Table"), this, &ChartWindow::toggleValueTable);
    table->setShortcut(QKeySequence(Qt::Key_F6));

    QMenu* curve = menuBar()->addMenu(tr("&Curve"));
    curve->addAction(tr("&Show or Hide"), this, [this] {
        if (const int i = currentCurve(); i >= 0) setCurveShown(i, !isCurveShown(i));
    });
    curve->addAction(tr("&Colour..."), this, &ChartWindow::onChooseColour);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    viewer::addViewerHelp(help, QStringLiteral("ChartDesk"), platform::kChartDeskTopic);
}

int ChartWindow::openFiles(const QStringList& paths) {
    QStringList errors;
    const int opened = addFiles(paths, &errors);
    if (!errors.isEmpty())
        platform::showMessage(tr("These files could not be opened:\n") + errors.join(QLatin1Char('\n')));
    return opened;
}

int ChartWindow::addFiles(const QStringList& paths, QStringList* errors) {
    QStringList opened;
    const bool first = curves_.empty();
    // A file a download saved has its logger's limits in the archive; an archive that
    // cannot be read leaves the files without them, as a file alone has none.
    QString archiveError;
    const std::unique_ptr<archive::ArchiveStore> store =
        viewer::openArchiveInUse(QString(), &archiveError);
    {
        const HeldReplot held(*this);
        for (const QString& path : paths) {
            LoadResult r = loadCurve(path);
            if (r.curve && store) {
                if (const auto origin = viewer::originOfFile(*store, path, &archiveError))
                    r.curve->limits = viewer::headerLimits(origin->header);
            }
            if (!r.curve) {
                if (errors) *errors << r.error;
                // A recent entry that no longer opens only misleads.
                if (recordsRecent_ && recent_.files().contains(path)) recent_.remove(path);
                continue;
            }
            addCurve(std::move(*r.curve));
            fitValueAxis(curves_.back());
            opened << path;
        }
        if (!opened.isEmpty()) curvesAdded(first);
    }
    showPlotOrHint();
    // One store update for the batch, once the window has been shown: each update rewrites
    // the whole store.
    if (recordsRecent_ && !opened.isEmpty()) laterRecent(opened);
    rebuildRecentMenu();
    return int(opened.size());
}

// Only the first curves set the time range; later ones join the view the user has chosen.
void ChartWindow::curvesAdded(bool first) {
    if (first) showAll();
    updateTitle();
    // Names in full: "GROUP / UNIT" is wider than the heading.
    list_->resizeColumnToContents(kColName);
    updateAxisVisibility();
    // Called directly because adding curves to an existing view leaves the range as it is: no
    // signal comes, and the new rows would have no statistics.
    onRangeChanged();
}

// Redraws now what is seen; a hidden plot when it is shown, and changes made together once.
void ChartWindow::replot() {
    if (replotHeld_ > 0 || !plot_->isVisible()) {
        // Remembered, not dropped: the release of the last hold or the next Show event does the
        // redraw.
        plotStale_ = true;
        return;
    }
    plot_->replot();
}

// Holds can be nested. They are counted, so an inner one going out of scope draws nothing.
ChartWindow::HeldReplot::HeldReplot(ChartWindow& window) : window_(window) { ++window_.replotHeld_; }

ChartWindow::HeldReplot::~HeldReplot() {
    // The counter is lowered first, as replot() would otherwise still find the plot held. Nothing
    // is drawn when no change asked for it.
    if (--window_.replotHeld_ == 0 && window_.plotStale_) window_.replot();
}

void ChartWindow::updateTitle() {
    const QString app = QStringLiteral("ChartDesk");
    if (curves_.empty()) setWindowTitle(app);
    else if (curves_.size() == 1) {
        const Curve& c = curves_.front().data;
        setWindowTitle((c.title.isEmpty() ? QFileInfo(c.path).fileName() : c.title) + QStringLiteral(" - ") + app);
    }
    else setWindowTitle(tr("%1 files - %2").arg(curves_.size()).arg(app));
}

// The hint stands in for an empty plot only. Called after the redraws held: a plot shown
// for the first time is drawn then, once.
void ChartWindow::showPlotOrHint() {
    // Nothing to write before a curve is open: an export would hold its headings only.
    for (QAction* a : exportActions_) a->setEnabled(!curves_.empty());
    if (valueTableShown()) return;
    stack_->setCurrentWidget(curves_.empty() ? static_cast<QWidget*>(hint_) : plot_);
}

// The whole curve with a little room, whatever range the time axis shows: a value axis
// fitted inside the visible times of a view not yet set fits to nothing.
void ChartWindow::fitValueAxis(Entry& e) {
    const auto [lo, hi] = std::minmax_element(e.data.values.begin(), e.data.values.end());
    QCPRange r(*lo, *hi);
    // The limits' lines in sight too.
    for (const std::optional<double>& l : {e.data.limits.upper, e.data.limits.lower})
        if (l) r.expand(*l);
    // A flat curve gets a range around its value, and no curve touches the frame.
    const double pad = r.size() > 0 ? r.size() * 0.05 : std::max(1.0, std::abs(r.center()) * 0.1);
    e.axis->setRange(r.lower - pad, r.upper + pad);
}

void ChartWindow::showCurve(Curve curve) {
    // addCurve and showAll read the first and last times, so an empty curve must not get into
    // curves_.
    if (curve.times.empty()) return;
    const bool first = curves_.empty();
    {
        const HeldReplot held(*this);
        addCurve(std::move(curve));
        curvesAdded(first);
    }
    showPlotOrHint();
}

void ChartWindow::addCurve(Curve c) {
    const QColor colour = kPalette[curves_.size() % std::size(kPalette)];
    QCPAxis* axis = plot_->axisRect()->addAxis(QCPAxis::atLeft);
    axis->setLabel(curveHeading(c));
    axis->setLabelColor(colour);
    axis->setTickLabelColor(colour);
    axis->setBasePen(QPen(colour));
    auto* graph = new ColumnGraph(plot_->xAxis, axis);
    canvas_->addGraph(graph);
    graph->setName(c.name);
    graph->setPen(curvePen(colour));
    graph->setData(QVector<double>(c.times.begin(), c.times.end()), QVector<double>(c.values.begin(), c.values.end()),
                   true);

    syncing_ = true;
    auto* item = new QTreeWidgetItem(list_, QStringList{c.name, c.unit});
    item->setCheckState(kColName, Qt::Checked);
    item->setForeground(kColName, colour);
    item->setToolTip(kColName, c.path);
    syncing_ = false;

    // The first file's start day decides the midnight the day ticks count from.
    if (curves_.empty()) {
        auto ticker = plot_->xAxis->ticker();
        ticker->setTickOrigin(localMidnightOf(c.times.front()));
    }
    curves_.push_back({std::move(c), graph, axis, item, {}, {}});
    addLimitMarks(curves_.back());

    QList<QCPAxis*> valueAxes;
    for (const Entry& e : curves_) valueAxes << e.axis;
    plot_->axisRect()->setRangeDragAxes({plot_->xAxis}, valueAxes);
    plot_->axisRect()->setRangeZoomAxes({plot_->xAxis}, valueAxes);
    list_->setCurrentItem(item);
}

// The graph's pen is where the colour is kept. The index is not checked, here or in the other
// methods that take one: it must be from 0 to one less than the number of curves.
QColor ChartWindow::curveColour(int i) const { return curves_[std::size_t(i)].graph->pen().color(); }

void ChartWindow::setCurveColour(int i, const QColor& colour) {
    Entry& e = curves_[std::size_t(i)];
    e.graph->setPen(curvePen(colour));
    for (QCPItemStraightLine* line : e.limitLines) line->setPen(QPen(colour, 1, Qt::DashLine));
    e.axis->setLabelColor(colour);
    e.axis->setTickLabelColor(colour);
    e.axis->setBasePen(QPen(colour));
    e.item->setForeground(kColName, colour);
    replot();
}

void ChartWindow::addLimitMarks(Entry& e) {
    const chartdesk::Limits& limits = e.data.limits;
    if (!limits.any()) return;
    const QColor colour = e.graph->pen().color();
    for (const std::optional<double>& l : {limits.upper, limits.lower}) {
        if (!l) continue;
        auto* line = new QCPItemStraightLine(plot_);
        for (QCPItemPosition* p : {line->point1, line->point2}) p->setAxes(plot_->xAxis, e.axis);
        line->point1->setCoords(e.data.times.front(), *l);
        line->point2->setCoords(e.data.times.front() + 1, *l);
        line->setPen(QPen(colour, 1, Qt::DashLine));
        line->setSelectable(false);
        e.limitLines.push_back(line);
        e.marks.push_back(line);
    }
    // Each excursion shaded from its limit to the plot's edge, over its time.
    const viewer::ExcursionSummary found = viewer::findExcursions(e.data, {0, e.data.times.size()}, limits);
    const std::size_t n = std::min(found.excursions.size(), kMostShadedExcursions);
    for (std::size_t i = 0; i < n; ++i) {
        const viewer::Excursion& x = found.excursions[i];
        const bool above = x.side == viewer::Excursion::Above;
        auto* shade = new QCPItemRect(plot_);
        for (QCPItemPosition* p : {shade->topLeft, shade->bottomRight}) {
            p->setAxes(plot_->xAxis, e.axis);
            p->setAxisRect(plot_->axisRect());
        }
        // The edge side by the axis rect's height (0 top, 1 bottom), the limit side by value.
        QCPItemPosition* edge = above ? shade->topLeft : shade->bottomRight;
        QCPItemPosition* limit = above ? shade->bottomRight : shade->topLeft;
        edge->setTypeY(QCPItemPosition::ptAxisRectRatio);
        edge->setCoords(above ? x.start : x.end, above ? 0 : 1);
        limit->setCoords(above ? x.end : x.start, above ? *limits.upper : *limits.lower);
        shade->setPen(Qt::NoPen);
        shade->setBrush(above ? QColor(230, 80, 60, 50) : QColor(60, 110, 230, 50));
        shade->setSelectable(false);
        e.marks.push_back(shade);
    }
}

// The graph's own visibility is the record of what is shown; the check box merely follows it.
bool ChartWindow::isCurveShown(int i) const { return curves_[std::size_t(i)].graph->visible(); }

void ChartWindow::setCurveShown(int i, bool shown) {
    Entry& e = curves_[std::size_t(i)];
    e.graph->setVisible(shown);
    for (QCPAbstractItem* m : e.marks) m->setVisible(shown);
    syncing_ = true;
    e.item->setCheckState(kColName, shown ? Qt::Checked : Qt::Unchecked);
    syncing_ = false;
    updateAxisVisibility();
    onRangeChanged();
}

void ChartWindow::selectCurves(const std::vector<int>& indexes) {
    list_->clearSelection();
    for (int i : indexes) curves_[std::size_t(i)].item->setSelected(true);
}

// Returns -1 when no row is current, which callers test before using the index.
int ChartWindow::currentCurve() const {
    for (std::size_t i = 0; i < curves_.size(); ++i)
        if (curves_[i].item == list_->currentItem()) return int(i);
    return -1;
}

void ChartWindow::updateAxisVisibility() {
    // Up to kAllAxesUpTo curves, each visible curve shows its axis. Beyond that only the selected
    // ones do, or the current one when none is selected, so that the axes do not crowd out the
    // plot.
    const bool all = curves_.size() <= std::size_t(kAllAxesUpTo);
    bool anySelected = false;
    for (const Entry& e : curves_) anySelected = anySelected || e.item->isSelected();
    for (const Entry& e : curves_) {
        const bool chosen = all || (anySelected ? e.item->isSelected() : e.item == list_->currentItem());
        e.axis->setVisible(e.graph->visible() && chosen);
    }
    replot();
}

double ChartWindow::visibleFrom() const { return plot_->xAxis->range().lower; }
double ChartWindow::visibleTo() const { return plot_->xAxis->range().upper; }

// A changed range runs onRangeChanged from within setRange, so the statistics are up to date
// before the redraw.
void ChartWindow::setVisibleRange(double from, double to) {
    plot_->xAxis->setRange(from, to);
    replot();
}

void ChartWindow::showAll() {
    // Starts the wrong way round, so that lo > hi after the loop means that no curve is visible
    // and the range is left alone.
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    for (Entry& e : curves_) {
        fitValueAxis(e);
        // A hidden curve still gets its value axis fitted, ready for when it is shown, but does
        // not widen the time range.
        if (!e.graph->visible()) continue;
        lo = std::min(lo, e.data.times.front());
        hi = std::max(hi, e.data.times.back());
    }
    if (lo > hi) return;
    // One sample at time t would give a range without width; it becomes t - 60 to t + 60, two
    // minutes around the sample.
    if (hi - lo < 1) {  // a single sample
        lo -= 60;
        hi += 60;
    }
    setVisibleRange(lo, hi);
}

void ChartWindow::zoom(double factor) {
    // The middle stays in place: a factor of 0.5 turns 100 to 200 into 125 to 175, and 2.0 turns
    // it into 50 to 250.
    plot_->xAxis->scaleRange(factor, plot_->xAxis->range().center());
    replot();
}

void ChartWindow::pan(double fraction) {
    // The fraction is of the visible width, so the step fits the zoom: with one hour in view, 0.1
    // moves 360 seconds later and -0.1 as much earlier.
    plot_->xAxis->moveRange(plot_->xAxis->range().size() * fraction);
    replot();
}

void ChartWindow::setCursorTime(double time) {
    cursorTime_ = time;
    cursorSet_ = true;
    cursorLabel_->setText(tr("Cursor: ") + timeText(time) + tr(" (") +
                          viewer::utcOffsetsText(qint64(time), qint64(time)) + QLatin1Char(')'));
    for (Entry& e : curves_) {
        // None outside the curve's own span: its nearest sample there is no reading.
        const long k = nearestSample(e.data, time);
        e.item->setText(kColCursor, k < 0 ? QString() : valueText(e.data, e.data.values[std::size_t(k)]));
    }
    placeCursor();
}

void ChartWindow::placeCursor() {
    const QRect area = plot_->axisRect()->rect();
    const int x = int(std::lround(plot_->xAxis->coordToPixel(cursorTime_)));
    // The cursor time is kept while the line is hidden, so the line comes back when that time
    // scrolls into view again.
    if (!cursorSet_ || curves_.empty() || x < area.left() || x > area.right()) {
        cursorLine_->hide();
        return;
    }
    cursorLine_->setGeometry(x, area.top(), 1, area.height());
    cursorLine_->show();
}

// The pointers lead into curves_ and hold only until a curve is added, which may move the entries.
// Use them at once, as visibleTable does.
std::vector<const Curve*> ChartWindow::shownCurves() const {
    std::vector<const Curve*> shown;
    for (const Entry& e : curves_)
        if (e.graph->visible()) shown.push_back(&e.data);
    return shown;
}

// Feeds both the value table and the CSV export, so the two agree: shown curves only, within the
// visible times.
ValueTable ChartWindow::visibleTable() const {
    return valueTable(shownCurves(), visibleFrom(), visibleTo());
}

QString ChartWindow::timeText(double time) const {
    return viewer::localDateTimeText(QDateTime::fromSecsSinceEpoch(qint64(time)), dateFormat_);
}

// Reports a failure itself; exportPng and exportPdf only return false and leave the message to
// onExportImage.
bool ChartWindow::exportCsv(const QString& path) {
    const viewer::CsvFormat format = viewer::csvFormat(csvLocale_->isChecked());
    QString error;
    if (!viewer::writeCsvTable(path, viewer::curveCsvTable(visibleTable(), dateFormat_, format), format, &error)) {
        platform::showMessage(error);
        return false;
    }
    return true;
}

bool ChartWindow::exportXlsx(const QString& path) {
    // One sheet per shown curve, each its visible readings.
    QList<viewer::XlsxSheet> sheets;
    for (const Curve* c : shownCurves())
        sheets.append({c->name, viewer::curveCsvTable(valueTable({c}, visibleFrom(), visibleTo()), dateFormat_, {})});
    QString error;
    if (!viewer::writeXlsx(path, sheets, &error)) {
        platform::showMessage(error);
        return false;
    }
    return true;
}

void ChartWindow::onExportXlsx() {
    QString path = QFileDialog::getSaveFileName(this, tr("Export Visible Range"), QString(),
                                                tr("Workbook (*.xlsx)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
    exportXlsx(path);
}

void ChartWindow::onExportCsv() {
    QString path = QFileDialog::getSaveFileName(this, tr("Export Visible Range"), QString(),
                                                tr("CSV (*.csv)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    exportCsv(path);
}

void ChartWindow::rebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recent_.files();
    for (int i = 0; i < files.size(); ++i) {
        // The number is the mnemonic; a "&" in a name is shown, not taken as one.
        QString name = files[i];
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The path is captured by value, since the local list of files is gone by the time an
        // entry is chosen.
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), this,
                               [this, path = files[i]] { openFiles({path}); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

void ChartWindow::onRangeChanged() {
    const double from = visibleFrom(), to = visibleTo();
    // In pieces, so that a year's series is summed on several cores too.
    constexpr std::size_t kPieceSamples = 65536;
    struct Piece {
        std::size_t curve;
        SampleRange range;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        const SampleRange r = samplesIn(curves_[i].data, from, to);
        for (std::size_t first = r.first; first < r.last; first += kPieceSamples)
            pieces.push_back({i, {first, std::min(r.last, first + kPieceSamples)}});
    }
    std::vector<Stats> partial(pieces.size());
    chartdesk::parallelFor(int(pieces.size()), [&](int k) {
        const Piece& p = pieces[std::size_t(k)];
        partial[std::size_t(k)] = statsOf(curves_[p.curve].data, p.range);
    });
    // The excursions need a curve's visible run whole: one part each.
    std::vector<viewer::ExcursionSummary> outside(curves_.size());
    chartdesk::parallelFor(int(curves_.size()), [&](int i) {
        const Curve& c = curves_[std::size_t(i)].data;
        if (c.limits.any()) outside[std::size_t(i)] = viewer::findExcursions(c, samplesIn(c, from, to), c.limits);
    });
    std::vector<Stats> stats(curves_.size());
    std::vector<double> sums(curves_.size(), 0.0);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        Stats& s = stats[pieces[k].curve];
        const Stats& p = partial[k];
        s.min = s.count ? std::min(s.min, p.min) : p.min;
        s.max = s.count ? std::max(s.max, p.max) : p.max;
        s.count += p.count;
        sums[pieces[k].curve] += p.mean * double(p.count);
    }
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        Entry& e = curves_[i];
        Stats& s = stats[i];
        if (s.count) s.mean = sums[i] / double(s.count);
        const bool have = s.count > 0 && e.graph->visible();
        e.item->setText(kColMin, have ? valueText(e.data, s.min) : QString());
        e.item->setText(kColMax, have ? valueText(e.data, s.max) : QString());
        e.item->setText(kColMean, have ? QString::number(s.mean, 'f', e.data.decimals + 1) : QString());
        const viewer::ExcursionSummary& x = outside[i];
        const bool limited = have && e.data.limits.any();
        e.item->setText(kColExcursions, limited ? QString::number(x.excursions.size()) : QString());
        e.item->setText(kColOutside, limited ? report::durationText(x.timeAbove + x.timeBelow) : QString());
    }
    // Which local time the axis is in, over the visible range (both offsets across a clock change).
    // The axis in the user's language; the exports keep the English label.
    const QString zone = curves_.empty() ? tr("Local time")
                                         : tr("Local time (%1)").arg(viewer::utcOffsetsText(qint64(from), qint64(to)));
    if (zone != zoneText_) {
        zoneText_ = zone;
        plot_->xAxis->setLabel(zone);
    }
    statusLabel_->setText(curves_.empty() ? QString()
                                          : timeText(from) + QStringLiteral(" - ") +
                                                timeText(to));
    if (valueTableShown()) updateValueTable();
}

void ChartWindow::updateValueTable() { tableModel_->setTable(visibleTable()); }

void ChartWindow::toggleValueTable() {
    const bool toTable = !valueTableShown();
    if (toTable) updateValueTable();
    stack_->setCurrentWidget(toTable ? static_cast<QWidget*>(valueTableView()) : curves_.empty() ? static_cast<QWidget*>(hint_) : plot_);
    // The focus follows the page, so that the arrow keys go to what is now in view.
    stack_->currentWidget()->setFocus();
}

// table_ is null until the table is first asked for.
bool ChartWindow::valueTableShown() const { return table_ && stack_->currentWidget() == table_; }

// Made when first shown: most views never show it, and a window is shown sooner without it.
QTableView* ChartWindow::valueTableView() {
    if (!table_) {
        table_ = new QTableView;
        table_->setModel(tableModel_);
        table_->setAccessibleName(tr("Visible values"));
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->installEventFilter(this);
        stack_->addWidget(table_);
    }
    return table_;
}

// Written at the plot's present size in the window, so the picture has the proportions seen on the
// screen.
bool ChartWindow::exportPng(const QString& path) { return plot_->savePng(path, plot_->width(), plot_->height()); }

bool ChartWindow::exportPdf(const QString& path) { return plot_->savePdf(path, plot_->width(), plot_->height()); }

bool ChartWindow::exportReport(const QString& path) {
    viewer::Report report;
    report.made = QDateTime::currentDateTime();
    report.version = QStringLiteral(HXL_VERSION);
    report.from = visibleFrom();
    report.to = visibleTo();
    for (const Entry& e : curves_)
        if (e.graph->visible()) report.curves.push_back(viewer::shownReportCurve(e.data));
    viewer::analyse(report);
    report::PdfOptions options;
    options.pageSize = report::pageSizeFor(QLocale::system());
    options.dateOrder = dateFormat_;
    options.madeBy = QStringLiteral("ChartDesk");
    const QString error = report::writeReportPdf(report, path, options);
    if (error.isEmpty()) return true;
    platform::showMessage(error);
    return false;
}

void ChartWindow::onExportReport() {
    QString path = QFileDialog::getSaveFileName(this, tr("Report"), QString(), tr("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    exportReport(path);
}

void ChartWindow::printTo(QPrinter& printer) {
    // Set before the page rectangle is read, which depends on the orientation.
    printer.setPageOrientation(QPageLayout::Landscape);
    QCPPainter painter(&printer);
    // The smaller ratio of page to plot becomes the scale, so that the whole plot fits: a plot of
    // 900 by 450 on a page of 6000 by 3600 compares 6.67 with 8, takes 6.67 and fills 6000 by
    // 3000.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Drawn at the screen size, then scaled to the page, so fonts keep their proportion.
    const double scale = std::min(page.width() / double(plot_->width()), page.height() / double(plot_->height()));
    // Each call switches on one flag and leaves the others, so both modes hold together.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.scale(scale, scale);
    plot_->toPainter(&painter, plot_->width(), plot_->height());
}

void ChartWindow::onOpen() {
    const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Open"), QString(),
                                                            tr("Voltage/pulse files (*.ovs *.OVS)"));
    if (!paths.isEmpty()) openFiles(paths);
}

void ChartWindow::onExportImage(bool pdf) {
    const QString ext = pdf ? QStringLiteral("pdf") : QStringLiteral("png");
    QString path = QFileDialog::getSaveFileName(this, tr("Export Graph"), QString(),
                                                (pdf ? tr("PDF (*.pdf)") : tr("PNG (*.png)")));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + ext;
    if (!(pdf ? exportPdf(path) : exportPng(path)))
        platform::showMessage(tr("Cannot write ") + path + QLatin1Char('.'));
}

void ChartWindow::onPrint() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) printTo(printer);
}

void ChartWindow::onChooseColour() {
    const int i = currentCurve();
    if (i < 0) return;
    const QColor c = QColorDialog::getColor(curveColour(i), this, tr("Curve Colour"));
    if (c.isValid()) setCurveColour(i, c);
}

bool ChartWindow::eventFilter(QObject* watched, QEvent* event) {
    // Makes up for a redraw asked for while the plot was hidden. During a hold it is left to the
    // release, so that the plot is not drawn halfway through a batch.
    if (event->type() == QEvent::Show && watched == plot_ && plotStale_ && replotHeld_ == 0) plot_->replot();
    if (event->type() == QEvent::KeyPress && (watched == plot_ || watched == table_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys in the table are not used here and go on to the table, where the arrows move
        // between cells.
        if (watched == plot_) {
            switch (key->key()) {
            case Qt::Key_Left: pan(-0.1); return true;
            case Qt::Key_Right: pan(0.1); return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
                // The value axes move together by a tenth of their own range: on Up, 0 to 50
                // becomes 5 to 55, so the curves slide down in the picture.
                for (Entry& e : curves_)
                    e.axis->moveRange(e.axis->range().size() * (key->key() == Qt::Key_Up ? 0.1 : -0.1));
                replot();
                return true;
            default: break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ChartWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers the drop only if the drag was accepted here.
    if (viewer::acceptsDrop(event->mimeData(), kSuffixes)) event->acceptProposedAction();
}

void ChartWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = viewer::droppedFiles(event->mimeData(), kSuffixes);
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    openFiles(paths);
}

// The handler keeps a reference to the window, so the window must live as long as the handler can
// be called.
viewer::SingleViewerStart startViewer(ChartWindow& window, const QStringList& files) {
    return viewer::startViewer(QLatin1String(platform::kMultiChartClass), &window, files,
                               [&window](const QStringList& paths) { window.openFiles(paths); });
}

}  // namespace chartdesk
