/*
 * Shows event files in a sortable table with a filter bar, a timeline and a status line, and
 * exports the rows shown. Events read by openFiles or handed to showEvents go into model_; filter_
 * sits between it and the table, and the exports and updateSummary read their rows through
 * filter_. The bar's kind and range controls all lead to applyFilter, which sets the filter and
 * then calls updateSummary. A change of the open files reaches updateSummary through the model
 * reset, and its callers then refresh the range edits, the title and the kind boxes.
 */
#include "viewers/eventlens/event_window.h"

#include "engine/platform/messages.h"
#include "desktop/help.h"
#include "viewers/common/viewer_help.h"
#include "engine/platform/settings.h"
#include "viewers/core/csv_tables.h"
#include "viewers/core/xlsx_writer.h"
#include "viewers/common/archive_series_dialog.h"
#include "viewers/common/file_drop.h"
#include "viewers/core/series_curve.h"
#include "viewers/core/local_time.h"
#include "viewers/eventlens/event_filter.h"
#include "viewers/eventlens/event_model.h"
#include "viewers/eventlens/kind_names_dialog.h"

#include <QCoreApplication>
#include <QAction>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace eventlens {

namespace {

// Read on drag enter and on drop, so both judge a file by the same suffixes.
const QStringList kSuffixes = {QStringLiteral(".ugd")};

// Each box gets its own Alt key: 1, 2, 3 or N. Any code beyond the three named kinds gets the text
// for none.
QString kindMnemonic(std::uint8_t code) {
    switch (code) {
    case cfileugd::kKindFirst: return QCoreApplication::translate("EventWindow", "Kind &1");
    case cfileugd::kKindSecond: return QCoreApplication::translate("EventWindow", "Kind &2");
    case cfileugd::kKindThird: return QCoreApplication::translate("EventWindow", "Kind &3");
    default: return QCoreApplication::translate("EventWindow", "&None");
    }
}

}  // namespace

EventWindow::EventWindow(QWidget* parent)
    : QMainWindow(parent), dateOrder_(viewer::storedDateOrder()), recent_(QLatin1String(kViewerName)),
      model_(new EventModel(this)), filter_(new EventFilter(this)) {
    setAcceptDrops(true);
    model_->setDateOrder(dateOrder_);
    filter_->setSourceModel(model_);

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("events"));
    table_->setAccessibleName(tr("Events"));
    table_->setModel(filter_);
    // Enabling sorting sorts at once by whatever section the header has marked, so the call after
    // it sets the order the table starts in: oldest event first.
    table_->setSortingEnabled(true);
    table_->sortByColumn(EventModel::TimeColumn, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAlternatingRowColors(true);

    timeline_ = new TimelineView;
    timeline_->setObjectName(QStringLiteral("timeline"));
    timeline_->setAccessibleName(tr("Timeline of event counts"));

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(table_);
    splitter->addWidget(timeline_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    // Building the bar must not set off applyFilter or updateSummary, because summary_ is made
    // only further down. That is why buildFilterBar gives its controls their starting values
    // before it connects them.
    layout->addWidget(buildFilterBar());
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    summary_ = new QLabel;
    summary_->setAccessibleName(tr("Events shown"));
    statusBar()->addWidget(summary_);

    // The menus come before updateTitle, which ends in updateKindBoxes and there enables or
    // disables kindNamesAction_. The kind boxes it also writes to exist since buildFilterBar.
    buildMenus();
    // Once per change: a filter change that removes or inserts rows in many runs signals
    // once per run, and each summary reads every shown row. Files opened or closed reset
    // the model; the filter's own changes come through applyFilter.
    connect(filter_, &QAbstractItemModel::modelReset, this, &EventWindow::updateSummary);
    updateSummary();
    updateTitle();
    resize(760, 560);
}

EventWindow::~EventWindow() = default;

void EventWindow::laterRecent(const QStringList& paths) { viewer::addRecentSoon(recent_, recentSave_, this, paths); }

void EventWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open..."), this, &EventWindow::chooseFiles);
    open->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    // Made anew at each opening, so the entries match what recent_ holds at that moment.
    connect(recentMenu_, &QMenu::aboutToShow, this, &EventWindow::rebuildRecentMenu);
    rebuildRecentMenu();
    file->addAction(tr("Open from &Archive..."), this, [this] {
        // A cancelled choice gives no series and changes nothing. The series' id makes the key
        // that stands in for a path, so id 7 becomes "archive series 7", and choosing that series
        // again replaces its rows instead of adding them twice.
        if (const auto series = viewer::chooseArchivedSeries(this, viewer::SeriesSort::Events))
            showEvents(QStringLiteral("archive series %1").arg(series->info.id), viewer::seriesEventFile(*series),
                       viewer::seriesTitle(series->info, dateOrder_));
    });
    file->addSeparator();
    kindNamesAction_ = file->addAction(tr("Name Event &Kinds..."), this, &EventWindow::chooseKindNames);
    // Stays off until updateKindBoxes finds an open file with a logger name, as chooseKindNames
    // has nothing to offer without one.
    kindNamesAction_->setEnabled(false);
    exportAction_ = file->addAction(tr("&Export CSV..."), this, &EventWindow::chooseExport);
    file->addAction(tr("Export &XLSX..."), this, &EventWindow::chooseXlsxExport);
    csvLocale_ = file->addAction(tr("CSV with the System's &Separators"));
    csvLocale_->setCheckable(true);
    // Set before the connection below, so restoring the stored choice does not write it back.
    csvLocale_->setChecked(ReadSettingInt(QLatin1String(kViewerName), QLatin1String(kCsvLocaleSetting), 0) == 1);
    connect(csvLocale_, &QAction::toggled, this, [](bool on) {
        // exportCsv reads the check mark and not the setting, so after a failed write the choice
        // still counts in this window.
        const long status = WriteSettingInt(QLatin1String(kViewerName), QLatin1String(kCsvLocaleSetting), on ? 1 : 0);
        if (status != 0) platform::showMessage(settings::describeWriteFailure(status));
    });
    file->addSeparator();
    file->addAction(tr("&Close All"), this, &EventWindow::closeAll);
    QAction* quit = file->addAction(tr("E&xit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    viewer::addViewerHelp(help, QStringLiteral("EventLens"), platform::kEventLensTopic);
    help->addAction(tr("&About EventLens"), this, [this] {
        QMessageBox::about(this, tr("About EventLens"),
                           tr("EventLens shows the event files (.ugd) saved after a download."));
    });
}

QWidget* EventWindow::buildFilterBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* shown = new QLabel(tr("Show:"));
    row->addWidget(shown);
    // All boxes start checked, which matches the set of kinds EventFilter starts with, so no first
    // applyFilter is needed.
    for (std::uint8_t code : kKindCodes) {
        auto* box = new QCheckBox(kindMnemonic(code));
        box->setChecked(true);
        box->setAccessibleName(tr("Show ") + kindName(code));
        connect(box, &QCheckBox::toggled, this, &EventWindow::applyFilter);
        kindBoxes_.insert(code, box);
        row->addWidget(box);
    }
    row->addSpacing(12);

    rangeBox_ = new QCheckBox(tr("&Limit to"));
    rangeBox_->setAccessibleName(tr("Limit to a time range"));
    fromEdit_ = new QDateTimeEdit;
    toEdit_ = new QDateTimeEdit;
    auto* fromLabel = new QLabel(tr("Fr&om:"));
    auto* toLabel = new QLabel(tr("&To:"));
    fromLabel->setBuddy(fromEdit_);
    toLabel->setBuddy(toEdit_);
    fromEdit_->setAccessibleName(tr("From"));
    toEdit_->setAccessibleName(tr("To"));
    // The edits start disabled because the range box starts unchecked; applyFilter ignores their
    // values until it is checked.
    for (QDateTimeEdit* e : {fromEdit_, toEdit_}) {
        e->setDisplayFormat(viewer::dateTimeFormat(dateOrder_));
        e->setCalendarPopup(true);
        e->setEnabled(false);
        connect(e, &QDateTimeEdit::dateTimeChanged, this, &EventWindow::applyFilter);
    }
    // Unchecking lifts the limit but leaves the chosen times in the edits. They change to the span
    // of the events only at the next updateRangeEdits, when files are opened or closed.
    connect(rangeBox_, &QCheckBox::toggled, this, [this](bool on) {
        fromEdit_->setEnabled(on);
        toEdit_->setEnabled(on);
        applyFilter();
    });
    row->addWidget(rangeBox_);
    row->addWidget(fromLabel);
    row->addWidget(fromEdit_);
    row->addWidget(toLabel);
    row->addWidget(toEdit_);
    row->addSpacing(12);

    bucketCombo_ = new QComboBox;
    // Each entry carries its BucketSize as data, and the code finds entries by that data, so their
    // order and wording can change freely.
    bucketCombo_->addItem(tr("Per minute"), int(BucketSize::Minute));
    bucketCombo_->addItem(tr("Per hour"), int(BucketSize::Hour));
    bucketCombo_->addItem(tr("Per day"), int(BucketSize::Day));
    bucketCombo_->setCurrentIndex(bucketCombo_->findData(int(BucketSize::Day)));
    // activated comes only from the user's choice, while currentIndexChanged also follows
    // setCurrentIndex. So the size picked by updateRangeEdits redraws the timeline without
    // counting as the user's.
    connect(bucketCombo_, &QComboBox::activated, this, [this] { bucketChosen_ = true; });
    bucketCombo_->setAccessibleName(tr("Timeline bars"));
    auto* bucketLabel = new QLabel(tr("Ti&meline:"));
    bucketLabel->setBuddy(bucketCombo_);
    connect(bucketCombo_, &QComboBox::currentIndexChanged, this, &EventWindow::updateSummary);
    row->addWidget(bucketLabel);
    row->addWidget(bucketCombo_);
    row->addStretch(1);
    return bar;
}

int EventWindow::openFiles(const QStringList& paths) {
    QStringList problems;
    QStringList openedPaths;
    QStringList twice;
    int opened = 0;
    for (const QString& path : paths) {
        // The absolute path is the key in the model, so a file named once relative and once in
        // full is one entry and not two.
        const QString abs = QFileInfo(path).absoluteFilePath();
        const cfileugd::ReadResult r = cfileugd::readUgdFile(abs.toStdString());
        if (!r) {
            problems.append(QString::fromStdString(r.error));
            continue;
        }
        // Asked file by file, so overlaps within one batch are found too: with two new files of
        // the same events, the first adds an empty text and the second names the first. The empty
        // texts are taken out before the message.
        twice << sharedEventsText(QFileInfo(abs).fileName(), model_->sharingEvents(abs, *r.file));
        model_->addFile(abs, *r.file);
        openedPaths << abs;
        ++opened;
    }
    // One store update for the batch, once the window has been shown: each update rewrites
    // the whole store.
    if (recordsRecent_ && !openedPaths.isEmpty()) laterRecent(openedPaths);
    // Each addFile has already updated the summary through the model reset; the range edits and
    // the title need only the final state, so they follow once for the batch.
    if (opened) {
        updateRangeEdits();
        updateTitle();
        // A time on one line, not wrapped under its date.
        table_->resizeColumnToContents(EventModel::TimeColumn);
    }
    rebuildRecentMenu();
    twice.removeAll(QString());
    // The messages come last, when the table, the title and the range already show what was
    // opened.
    if (!twice.isEmpty()) platform::showInfo(twice.join(u'\n'));
    if (!problems.isEmpty()) {
        platform::showMessage((problems.size() == 1 ? tr("This file could not be opened as an event file:\n")
                                                    : tr("These files could not be opened as event files:\n")) +
                              problems.join(u'\n'));
    }
    return opened;
}

// The counterpart of openFiles for events already in memory. name takes the place of the path as
// the model's key, and the recent-files list is left alone, since there is no file to open again.
void EventWindow::showEvents(const QString& name, const cfileugd::UgdFile& content, const QString& shownName) {
    const QString twice = sharedEventsText(shownName.isEmpty() ? name : shownName, model_->sharingEvents(name, content));
    model_->addFile(name, content, shownName);
    updateRangeEdits();
    updateTitle();
    if (!twice.isEmpty()) platform::showInfo(twice);
}

QString EventWindow::sharedEventsText(const QString& opened, const QStringList& sharing) {
    if (sharing.isEmpty()) return {};
    // Both texts go into one arg call, which replaces the two places together. With chained calls,
    // a file named "a%2.ugd" would have its own "%2" filled in by the second.
    return tr("The events of %1 are also in %2, which is open: the list shows each of them twice. "
                          "Close All and open one of them to see each event once.")
        .arg(opened, sharing.join(QStringLiteral(", ")));
}

void EventWindow::chooseKindNames() {
    const QStringList loggers = model_->loggers();
    if (loggers.isEmpty()) return;
    KindNamesDialog dialog(loggers, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // This changes the names in the table but sends no reset and no title update, so the labels of
    // the kind boxes need their own call.
    model_->reloadKindNames();
    updateKindBoxes();
}

void EventWindow::updateKindBoxes() {
    // A name on the box when every open logger gives the kind the same one.
    const QStringList loggers = model_->loggers();
    kindNamesAction_->setEnabled(!loggers.isEmpty());
    for (auto it = kindBoxes_.cbegin(); it != kindBoxes_.cend(); ++it) {
        QString shared;
        // With no logger open there is no shared name. When two loggers both call the first kind
        // "Rain & snow", its box reads "Kind &1 (Rain && snow)"; when their names differ, or
        // neither has one, it stays "Kind &1".
        bool same = !loggers.isEmpty();
        for (const QString& logger : loggers) {
            const KindNames& names = model_->kindNamesOf(logger);
            // The list of names is indexed by kind code and may be shorter than the code, which
            // counts as no name.
            const QString name = it.key() < names.names.size() ? names.names[it.key()] : QString();
            // loggers() lists each logger once, so this holds for the first round only, and later
            // rounds compare with its name.
            if (logger == loggers.front()) shared = name;
            else if (name != shared) same = false;
        }
        QString text = kindMnemonic(it.key());
        // The doubled "&" keeps a name from adding a second Alt key to the box. The replacement
        // works on a copy, because the accessible name below needs the name as it was written.
        if (same && !shared.isEmpty()) text += QStringLiteral(" (%1)").arg(QString(shared).replace(u'&', QStringLiteral("&&")));
        it.value()->setText(text);
        it.value()->setAccessibleName(tr("Show ") + (same && !shared.isEmpty() ? shared : kindName(it.key())));
    }
}

bool EventWindow::exportCsv(const QString& path) {
    const viewer::CsvFormat format = viewer::csvFormat(csvLocale_->isChecked());
    QList<viewer::EventCsvRow> events;
    for (int r = 0; r < filter_->rowCount(); ++r) {
        // Row r of the filter is row r of the table, so mapping it back to the model exports just
        // the rows shown, in the order they are sorted.
        const EventModel::Row& row = model_->row(filter_->mapToSource(filter_->index(r, 0)).row());
        events.append({row.time, row.kind, model_->files()[row.file].path, model_->kindText(row)});
    }
    QString error;
    // The same format goes to the table, which is made with it, and to the writer, so the two must
    // not be chosen separately.
    if (!viewer::writeCsvTable(path, viewer::eventCsvTable(events, dateOrder_, format), format, &error)) {
        platform::showMessage(error);
        return false;
    }
    return true;
}

bool EventWindow::exportXlsx(const QString& path) {
    // The shown rows, in the table's order, on one sheet per file.
    std::vector<QList<viewer::EventCsvRow>> perFile(std::size_t(model_->files().size()));
    for (int r = 0; r < filter_->rowCount(); ++r) {
        const EventModel::Row& row = model_->row(filter_->mapToSource(filter_->index(r, 0)).row());
        // row.file is an index into files(), the list perFile was sized by, so the slot exists.
        // Appending keeps the table's order within each file, while the sheets follow the order in
        // which the files were opened.
        perFile[std::size_t(row.file)].append({row.time, row.kind, model_->files()[row.file].path, model_->kindText(row)});
    }
    QList<viewer::XlsxSheet> sheets;
    for (std::size_t f = 0; f < perFile.size(); ++f) {
        // A file whose events are all filtered out gets no sheet.
        if (perFile[f].isEmpty()) continue;
        // Only the last suffix goes: "a.b.ugd" gives "a.b". A file called just ".ugd" leaves
        // nothing, and its path is used instead. An archived series is named by its key here, not
        // by its shown title.
        const QString name = QFileInfo(model_->files()[qsizetype(f)].path).completeBaseName();
        sheets.append({name.isEmpty() ? model_->files()[qsizetype(f)].path : name,
                       viewer::eventCsvTable(std::move(perFile[f]), dateOrder_)});
    }
    // A workbook needs at least one sheet, so with no rows shown it gets one without events.
    if (sheets.isEmpty()) sheets.append({QStringLiteral("Events"), viewer::eventCsvTable({}, dateOrder_)});
    QString error;
    if (!viewer::writeXlsx(path, sheets, &error)) {
        platform::showMessage(error);
        return false;
    }
    return true;
}

void EventWindow::chooseXlsxExport() {
    QString path = QFileDialog::getSaveFileName(this, tr("Export XLSX"), QStringLiteral("events.xlsx"),
                                                tr("Workbook (*.xlsx)"));
    if (path.isEmpty()) return;
    // The suffix is added only where there is none: "events" becomes "events.xlsx", while
    // "events.v2" stays as typed. exportXlsx reports its own failures, so its result is not needed
    // here.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
    exportXlsx(path);
}

void EventWindow::chooseFiles() {
    const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Open Event Files"), {},
                                                            tr("Event files (*.ugd);;All files (*)"));
    if (!paths.isEmpty()) openFiles(paths);
}

void EventWindow::chooseExport() {
    QString path = QFileDialog::getSaveFileName(this, tr("Export CSV"), QStringLiteral("events.csv"),
                                                tr("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    exportCsv(path);
}

void EventWindow::closeAll() {
    // The reset this sends brings the summary to zero events through the filter.
    model_->clear();
    // The next files opened may again choose the timeline's bars by their span.
    bucketChosen_ = false;
    updateRangeEdits();
    updateTitle();
}

void EventWindow::updateTitle() {
    const QString app = QLatin1String(kViewerName);
    const auto n = model_->files().size();
    if (n == 0) setWindowTitle(app);
    else if (n == 1) setWindowTitle(model_->files().front().shownName + QStringLiteral(" - ") + app);
    else setWindowTitle(tr("%1 files - %2").arg(n).arg(app));
    // Called from here because the title is set anew whenever files are opened or closed, and the
    // same change can alter the loggers that label the boxes.
    updateKindBoxes();
}

void EventWindow::rebuildRecentMenu() {
    if (!recentMenu_) return;
    recentMenu_->clear();
    const QStringList files = recent_.files();
    for (int i = 0; i < files.size(); ++i) {
        // "&1 name" gives each entry a number key; "&" in a file name is no mnemonic.
        QString name = QFileInfo(files[i]).fileName();
        name.replace(u'&', QStringLiteral("&&"));
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        a->setToolTip(files[i]);
        a->setData(files[i]);
        connect(a, &QAction::triggered, this, [this, path = files[i]] {
            // An entry is dropped only when the file did not open and is no longer there. One that
            // exists but cannot be read stays in the list.
            if (openFiles({path}) == 0 && !QFileInfo::exists(path)) recent_.remove(path);
        });
    }
    if (files.isEmpty()) recentMenu_->addAction(tr("(none)"))->setEnabled(false);
    else {
        recentMenu_->addSeparator();
        recentMenu_->addAction(tr("&Clear List"), this, [this] { recent_.clear(); });
    }
}

void EventWindow::applyFilter() {
    // With every box unchecked the set is empty and no row passes.
    QSet<std::uint8_t> kinds;
    for (auto it = kindBoxes_.cbegin(); it != kindBoxes_.cend(); ++it)
        if (it.value()->isChecked()) kinds.insert(it.key());
    if (rangeBox_ && rangeBox_->isChecked())
        filter_->setFilter(kinds, fromEdit_->dateTime().toSecsSinceEpoch(), toEdit_->dateTime().toSecsSinceEpoch());
    else
        filter_->setFilter(kinds, std::nullopt, std::nullopt);
    // filter_ announces its own change as a new layout and not as a reset, so the connection made
    // in the constructor does not run and the summary is asked for here.
    updateSummary();
}

void EventWindow::updateRangeEdits() {
    // Until the user limits the range, the edits show the span of everything open.
    if (rangeBox_->isChecked()) return;
    qint64 lo = 0;
    qint64 hi = 0;
    // Rows stand in the order they were added, not by time, so all of them are read. Times 500,
    // 200 and 900 give 200 to 900, a span of 700 seconds for the choice of bars. With no rows both
    // ends stay 0 and the bars are left as they are.
    for (int r = 0; r < model_->rowCount(); ++r) {
        const qint64 t = model_->row(r).time;
        if (r == 0 || t < lo) lo = t;
        if (r == 0 || t > hi) hi = t;
    }
    // Without the blockers, each of the two new values would run applyFilter and so count all the
    // shown rows again.
    const QSignalBlocker a(fromEdit_);
    const QSignalBlocker b(toEdit_);
    fromEdit_->setDateTime(QDateTime::fromSecsSinceEpoch(lo));
    toEdit_->setDateTime(QDateTime::fromSecsSinceEpoch(hi));
    // The combo is not blocked: when the index changes, its signal runs updateSummary, which
    // redraws the timeline with the new bars.
    if (!bucketChosen_ && model_->rowCount() > 0)
        bucketCombo_->setCurrentIndex(bucketCombo_->findData(int(bucketSizeFor(hi - lo))));
}

void EventWindow::updateSummary() {
    const auto size = BucketSize(bucketCombo_->currentData().toInt());
    // Counts only the rows that pass the filter, so the timeline shows the same events as the
    // table.
    const QList<Bucket> buckets = countEvents(filter_->shownTimes(), size);
    timeline_->setBuckets(buckets, size, dateOrder_);
    const auto files = model_->files().size();
    QString text = tr("%1 of %2 events, %3").arg(filter_->rowCount()).arg(model_->rowCount())
                       .arg(files == 1 ? tr("1 file") : tr("%1 files").arg(files));
    // Rows are shown but there are no bars, so the text says why the timeline is empty.
    if (buckets.isEmpty() && filter_->rowCount() > 0) text += tr(" - too long a span for the timeline");
    summary_->setText(text);
    emit summaryUpdated();
}

void EventWindow::dragEnterEvent(QDragEnterEvent* event) {
    // An enter event that is not accepted brings no drop, so other files are refused while still
    // being dragged.
    if (viewer::acceptsDrop(event->mimeData(), kSuffixes)) event->acceptProposedAction();
}

void EventWindow::dropEvent(QDropEvent* event) {
    // The paths are taken out now and copied into the queued call, because the event and its data
    // do not outlast this handler.
    const QStringList files = viewer::droppedFiles(event->mimeData(), kSuffixes);
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    // After the drop has finished, so a message box does not hold the drag source.
    QMetaObject::invokeMethod(this, [this, files] { openFiles(files); }, Qt::QueuedConnection);
}

// The callback keeps a reference to window, so window must live as long as files can still arrive
// from later starts. Those files take the same way as any others, through openFiles.
viewer::SingleViewerStart startViewer(EventWindow& window, const QStringList& files) {
    return viewer::startViewer(QLatin1String(kWindowClass), &window, files,
                               [&window](const QStringList& paths) { window.openFiles(paths); });
}

}  // namespace eventlens
