/*
 * Shows the series of a recording archive in a filterable list and opens, imports, exports or
 * deletes them. Archive access goes through storeCall, which runs the work off the window thread
 * while busy_ keeps the controls disabled. reload reads the series into series_, applyFilter
 * builds the rows from it, and updateButtons follows the current row and busy_. A Cancel during a
 * call only sets cancelled_; each caller therefore asks endIfCancelled right after its call,
 * before it shows results or starts another call.
 */
#include "viewers/common/archive_series_dialog.h"

#include "viewers/core/table_file.h"

#include "engine/archive/archive_settings.h"
#include "engine/archive/download_capture.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"
#include "engine/platform/translations.h"
#include "desktop/help.h"
#include "viewers/core/csv_tables.h"
#include "viewers/core/local_time.h"
#include "viewers/core/series_curve.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace viewer {
namespace {

// The order is that of the header labels set in the constructor; kColumns, being last, is the
// number of columns.
enum Column { kId, kGroup, kUnit, kKind, kInterval, kFirst, kLast, kSamples, kDownloads, kDisagreements, kColumns };

// The first entry is also what formatOf falls back to for a format not listed here.
constexpr SeriesExportFormat kExportFormats[] = {
    {SeriesExport::Csv, "as &CSV...", "csv", "CSV files (*.csv)"},
    {SeriesExport::Xlsx, "as &XLSX...", "xlsx", "Workbooks (*.xlsx)"},
    {SeriesExport::Png, "as &PNG...", "png", "PNG images (*.png)"},
};

const SeriesExportFormat& formatOf(SeriesExport format) {
    for (const SeriesExportFormat& f : kExportFormats)
        if (f.format == format) return f;
    return kExportFormats[0];
}

// For Events a series passes when isEventSeries() is true; for Sampled the comparison on the right
// is false, so it passes when isEventSeries() is false too.
bool shows(SeriesSort sort, const archive::SeriesInfo& s) {
    return sort == SeriesSort::All || s.isEventSeries() == (sort == SeriesSort::Events);
}

QString countHeading(SeriesSort sort) {
    switch (sort) {
    case SeriesSort::Sampled: return QCoreApplication::translate("ArchiveSeriesDialog", "Samples");
    case SeriesSort::Events: return QCoreApplication::translate("ArchiveSeriesDialog", "Events");
    case SeriesSort::All: break;
    }
    return QCoreApplication::translate("ArchiveSeriesDialog", "Samples or Events");
}

}  // namespace

// The span refers to the constant table above, so it stays valid for the whole run.
std::span<const SeriesExportFormat> exportFormats() { return kExportFormats; }

// The widgets get their starting values before their signals are connected, so that setting the
// dates does not run applyFilter on a half-built dialog. The first reload comes last, because
// storeCall and updateButtons use the status label, the buttons and the export menu.
ArchiveSeriesDialog::ArchiveSeriesDialog(SeriesSort sort, archive::Location location, QWidget* parent, Purpose purpose)
    : QDialog(parent), sort_(sort), purpose_(purpose), location_(std::move(location)) {
    setWindowTitle(purpose_ == Purpose::Open ? tr("Open from Archive") : tr("Recording Archive"));
    text_ = new QLineEdit(this);
    text_->setPlaceholderText(tr("Group or unit"));
    text_->setAccessibleName(tr("Group or unit filter"));
    range_ = new QCheckBox(tr("&Between"), this);
    from_ = new QDateTimeEdit(this);
    to_ = new QDateTimeEdit(this);
    const QString format = dateTimeFormat(storedDateOrder());
    for (QDateTimeEdit* e : {from_, to_}) {
        e->setDisplayFormat(format);
        e->setCalendarPopup(true);
        e->setEnabled(false);
    }
    from_->setAccessibleName(tr("From"));
    to_->setAccessibleName(tr("To"));
    // The range starts as the year up to now, but takes effect only once the check box is on.
    to_->setDateTime(QDateTime::currentDateTime());
    from_->setDateTime(QDateTime::currentDateTime().addYears(-1));
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(kColumns);
    list_->setHeaderLabels({tr("Series"), tr("Group"), tr("Unit"),
                            tr("Kind"), tr("Interval"), tr("First"),
                            tr("Last"), countHeading(sort_), tr("Downloads"),
                            tr("Disagreements")});
    list_->setAccessibleName(tr("Archived series"));
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setAccessibleName(tr("Archive status"));

    import_ = new QPushButton(tr("&Import Files..."), this);
    export_ = new QPushButton(tr("E&xport"), this);
    delete_ = new QPushButton(tr("&Delete..."), this);
    exportMenu_ = new QMenu(export_);
    export_->setMenu(exportMenu_);
    for (const SeriesExportFormat& f : kExportFormats) {
        QAction* a = exportMenu_->addAction(QLatin1String(f.menuText), this, [this, format = f.format] { chooseExport(format); });
        // The format is kept in the action, so that setImageWriter and updateButtons can find the
        // PNG entry without relying on its position or text.
        a->setData(int(f.format));
        a->setVisible(f.format != SeriesExport::Png);  // until a writer is given
    }
    auto* manage = new QHBoxLayout;
    manage->addWidget(import_);
    manage->addWidget(export_);
    manage->addWidget(delete_);
    manage->addStretch(1);

    buttons_ = new QDialogButtonBox(purpose_ == Purpose::Open ? QDialogButtonBox::Open | QDialogButtonBox::Cancel
                                                              : QDialogButtonBox::Close,
                                    this);
    buttons_->addButton(QDialogButtonBox::Help);
    connect(buttons_, &QDialogButtonBox::helpRequested, this, [] { platform::ShowHelp(platform::kArchiveTopic, 1); });

    auto* filters = new QHBoxLayout;
    filters->addWidget(text_, 1);
    filters->addWidget(range_);
    filters->addWidget(from_);
    filters->addWidget(new QLabel(tr("and"), this));
    filters->addWidget(to_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(list_, 1);
    layout->addLayout(manage);
    layout->addWidget(status_);
    layout->addWidget(buttons_);
    resize(980, 440);

    connect(text_, &QLineEdit::textChanged, this, &ArchiveSeriesDialog::applyFilter);
    connect(range_, &QCheckBox::toggled, this, [this](bool on) {
        from_->setEnabled(on);
        to_->setEnabled(on);
        applyFilter();
    });
    connect(from_, &QDateTimeEdit::dateTimeChanged, this, &ArchiveSeriesDialog::applyFilter);
    connect(to_, &QDateTimeEdit::dateTimeChanged, this, &ArchiveSeriesDialog::applyFilter);
    connect(list_, &QTreeWidget::currentItemChanged, this, &ArchiveSeriesDialog::updateButtons);
    // Only for opening: when managing, accept closes the dialog at once, and a double click on a
    // row would end it.
    if (purpose_ == Purpose::Open) connect(list_, &QTreeWidget::itemDoubleClicked, this, &ArchiveSeriesDialog::accept);
    connect(import_, &QPushButton::clicked, this, &ArchiveSeriesDialog::chooseImport);
    // Series id 0 stands for no current row, here and in the other callers of currentSeries.
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (const std::int64_t id = currentSeries()) deleteSeries(id);
    });
    connect(buttons_, &QDialogButtonBox::accepted, this, &ArchiveSeriesDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &ArchiveSeriesDialog::reject);
    reload();
}

// An empty writer hides the PNG entry again. Whether the visible entry can be chosen is decided
// per series in updateButtons.
void ArchiveSeriesDialog::setImageWriter(SeriesImageWriter writer) {
    imageWriter_ = std::move(writer);
    for (QAction* a : exportMenu_->actions())
        if (a->data().toInt() == int(SeriesExport::Png)) a->setVisible(bool(imageWriter_));
}

QString ArchiveSeriesDialog::statusText() const { return status_->text(); }

// Opens the store and runs work on another thread, and returns once both are done; so work may
// capture the caller's locals by reference. It must not touch widgets. False means that the open
// failed, in which case work was not run, or that work itself returned false; error is theirs to
// fill.
bool ArchiveSeriesDialog::storeCall(const std::function<bool(archive::ArchiveStore&, QString*)>& work, QString* error,
                                    archive::ArchiveStore::Access access) {
    // The dialog's own busy state: what would start another call is off, and Cancel stays
    // on to end the dialog once this call is back.
    busy_ = true;
    // Each call starts without a pending Cancel. A caller that made a second call before
    // endIfCancelled would lose a Cancel pressed during the first.
    cancelled_ = false;
    updateButtons();
    // The earlier status comes back after the call, so a caller sets its own result text only
    // after storeCall has returned.
    const QString before = status_->text();
    status_->setText(tr("Working on the archive %1...").arg(archive::describeLocation(location_)));
    emit storeCallStarted();
    const bool ok = platform::callOffThread([&] {
        // The store is made, used and destroyed inside this function, so it does not outlive the
        // call or move between threads.
        archive::ArchiveStore store(location_);
        return store.open(error, access) && work(store, error);
    });
    busy_ = false;
    status_->setText(before);
    updateButtons();
    return ok;
}

// Carries out a Cancel that reject put off. It calls QDialog::reject directly, and drops a series
// chosen so far. On true the dialog has ended, and the caller should return without showing
// anything more.
bool ArchiveSeriesDialog::endIfCancelled() {
    if (!cancelled_) return false;
    cancelled_ = false;
    chosen_.reset();
    QDialog::reject();
    return true;
}

// Cancel, Close, Escape and the window's close button all arrive here. During a call the dialog
// has to stay, since the work still refers to its members and the caller's locals. The work is not
// interrupted: what it writes to the archive stays written.
void ArchiveSeriesDialog::reject() {
    if (busy_) {
        cancelled_ = true;
        status_->setText(tr("Cancelled: the dialog closes as soon as the archive answers."));
        return;
    }
    QDialog::reject();
}

void ArchiveSeriesDialog::reload() {
    QString error;
    std::vector<archive::SeriesInfo> all;
    const bool ok = storeCall(
        [&all](archive::ArchiveStore& store, QString* why) {
            // An empty list is a success with no series; only a missing optional is a failed read.
            std::optional<std::vector<archive::SeriesInfo>> s = store.listSeries(why);
            if (s) all = std::move(*s);
            return s.has_value();
        },
        &error, archive::ArchiveStore::Access::Read);
    if (endIfCancelled()) return;
    // Cleared on failure too, so that the list does not go on showing series that could not be
    // read again. Pointers from infoOf end here.
    series_.clear();
    if (!ok) {
        status_->setText(platform::shownMessage(error));
    } else {
        for (const archive::SeriesInfo& s : all)
            if (shows(sort_, s)) series_.push_back(s);
        // Counts the series of the dialog's sort, before the text and date filters. Callers with a
        // message of their own set it after reload, which would overwrite it.
        status_->setText(tr("%1: %2 series").arg(archive::describeLocation(location_)).arg(series_.size()));
    }
    applyFilter();
}

void ArchiveSeriesDialog::applyFilter() {
    // Read before the rows are cleared, so that the same series can be made current again if it
    // passes the filter.
    const std::int64_t current = currentSeries();
    list_->clear();
    const QString text = text_->text().trimmed();
    const qint64 from = from_->dateTime().toSecsSinceEpoch();
    const qint64 to = to_->dateTime().toSecsSinceEpoch();
    const int order = storedDateOrder();
    QTreeWidgetItem* keep = nullptr;
    for (const archive::SeriesInfo& s : series_) {
        if (!text.isEmpty() && !s.group.contains(text, Qt::CaseInsensitive) && !s.unit.contains(text, Qt::CaseInsensitive))
            continue;
        // Keeps a series that overlaps the range, ends included. With 100 to 200, a series from 50
        // to 120 stays, one ending at 100 stays, and one from 210 to 300 goes. If the ends are
        // swapped, 200 to 100, only series covering all of 100 to 200 stay.
        if (range_->isChecked() && (s.last < from || s.first > to)) continue;
        auto* item = new QTreeWidgetItem(list_);
        // Stored as a number, not as text; currentSeries and shownSeries read the id back from
        // this cell.
        item->setData(kId, Qt::DisplayRole, qlonglong(s.id));
        item->setText(kGroup, s.group);
        item->setText(kUnit, s.unit);
        item->setText(kKind, seriesKindText(s.kind));
        item->setText(kInterval, s.isEventSeries() ? QStringLiteral("---") : tr("%1 s").arg(s.interval));
        item->setText(kFirst, localDateTimeText(QDateTime::fromSecsSinceEpoch(s.first), order));
        item->setText(kLast, localDateTimeText(QDateTime::fromSecsSinceEpoch(s.last), order));
        item->setData(kSamples, Qt::DisplayRole, qlonglong(s.samples));
        item->setData(kDownloads, Qt::DisplayRole, s.downloads);
        item->setData(kDisagreements, Qt::DisplayRole, qlonglong(s.disagreements));
        if (s.id == current) keep = item;
    }
    // If the former series is gone or filtered out, the first row becomes current, so a list that
    // has rows also has a series to act on.
    if (!keep && list_->topLevelItemCount() > 0) keep = list_->topLevelItem(0);
    if (keep) list_->setCurrentItem(keep);
    // Called directly, so that the buttons are also right when no row is left to become current.
    updateButtons();
}

void ArchiveSeriesDialog::updateButtons() {
    const bool chosen = currentSeries() != 0;
    import_->setEnabled(!busy_);
    export_->setEnabled(!busy_ && chosen);
    delete_->setEnabled(!busy_ && chosen);
    for (QWidget* w : std::initializer_list<QWidget*>{text_, range_, list_}) w->setEnabled(!busy_);
    // The date fields need both: no call running and the check box on. Enabling them with the
    // other filters would undo the check box's state after each call.
    from_->setEnabled(!busy_ && range_->isChecked());
    to_->setEnabled(!busy_ && range_->isChecked());
    // Only the dialog made for opening has this button; otherwise the pointer is null.
    if (QPushButton* open = buttons_->button(QDialogButtonBox::Open)) open->setEnabled(!busy_ && chosen);
    // A picture is of a recording's curve; an event log has none.
    const archive::SeriesInfo* s = infoOf(currentSeries());
    for (QAction* a : exportMenu_->actions())
        if (a->data().toInt() == int(SeriesExport::Png)) a->setEnabled(s && !s->isEventSeries());
}

// The ids in the order of the rows, so only those that pass the filter.
std::vector<std::int64_t> ArchiveSeriesDialog::shownSeries() const {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) ids.push_back(list_->topLevelItem(i)->data(kId, Qt::DisplayRole).toLongLong());
    return ids;
}

std::int64_t ArchiveSeriesDialog::currentSeries() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->data(kId, Qt::DisplayRole).toLongLong() : 0;
}

// Searches all series read, including those filtered out of the list. The pointer goes into
// series_ and is valid until the next reload; null if the id is not there.
const archive::SeriesInfo* ArchiveSeriesDialog::infoOf(std::int64_t id) const {
    for (const archive::SeriesInfo& s : series_)
        if (s.id == id) return &s;
    return nullptr;
}

void ArchiveSeriesDialog::chooseImport() {
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, tr("Import into the Archive"), {},
        tr("Data files (*.ovs *.ugd);;Voltage and pulse files (*.ovs);;Event files (*.ugd);;All files (*)"));
    if (!paths.isEmpty()) importFiles(paths);
}

// True only if every file went in. Files written before a failure or a Cancel stay in the archive.
bool ArchiveSeriesDialog::importFiles(const QStringList& paths) {
    QStringList done;
    QStringList problems;
    QString error;
    // Taken once, so that all files of one import carry the same time.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    // A file that cannot be read is named and the others still go in; a store that fails
    // a write ends the import.
    const bool ok = storeCall(
        [&](archive::ArchiveStore& store, QString* why) {
            for (const QString& path : paths) {
                QString fileError;
                const std::optional<archive::ArchivedDownload> d = archive::readDataFile(path, now, &fileError);
                if (!d) {
                    problems << fileError;
                    continue;
                }
                // Leaves the loop with the store's reason in why; the files already in done are
                // still reported below.
                const std::optional<archive::WriteResult> r = store.write(*d, why);
                if (!r) return false;
                // Gives, for example, "a.ovs: series 7 (new), 120 new" for a series just created,
                // and the same without "(new)" for one that was there before.
                done << tr("%1: series %2%3, %4 new").arg(QFileInfo(path).fileName()).arg(r->seriesId)
                            .arg(r->newSeries ? tr(" (new)") : QString())
                            .arg(r->newSamples);
            }
            return true;
        },
        &error);
    // Has to come before reload, whose own storeCall resets cancelled_.
    if (endIfCancelled()) return false;
    if (!ok) problems << error;
    reload();
    if (!done.isEmpty()) status_->setText(tr("Imported ") + done.join(QStringLiteral("; ")));
    if (!problems.isEmpty()) platform::showMessage(problems.join(u'\n'));
    return problems.isEmpty();
}

void ArchiveSeriesDialog::chooseExport(SeriesExport format) {
    const std::int64_t id = currentSeries();
    if (!id) return;
    const SeriesExportFormat& f = formatOf(format);
    const QString suffix = QLatin1String(f.suffix);
    QString path = QFileDialog::getSaveFileName(this, tr("Export Series %1").arg(id),
                                                QStringLiteral("series-%1.%2").arg(id).arg(suffix),
                                                QLatin1String(f.filter));
    if (path.isEmpty()) return;
    // A name typed without a suffix gets the format's own: "run" becomes "run.csv", while
    // "run.txt" is left as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
    exportSeries(id, format, path);
}

// A table is read and written within one store call. For a picture that call only reads; the image
// writer runs afterwards on the dialog's own thread. An id that is not in series_ is still tried,
// as the archive decides whether it exists.
bool ArchiveSeriesDialog::exportSeries(std::int64_t id, SeriesExport format, const QString& path) {
    const archive::SeriesInfo* s = infoOf(id);
    if (format == SeriesExport::Png && (!imageWriter_ || (s && s->isEventSeries()))) return false;
    QString error;
    std::optional<archive::SeriesData> data;
    const bool ok = storeCall(
        [&](archive::ArchiveStore& store, QString* why) {
            data = store.readSeries(id, why);
            if (!data) return false;
            if (format == SeriesExport::Png) return true;
            // The table is written here too, off the window thread: a year of readings is large.
            const CsvFormat csv = csvFormat(false);
            // The readings are moved into the table, so data is of no use after this; the picture
            // path has returned above with its data whole.
            const CsvTable table =
                seriesCsvTable(std::move(*data), QStringLiteral("archive series %1").arg(id), storedDateOrder(), csv);
            return writeTableFile(path, table, csv, QStringLiteral("Series %1").arg(id), why);
        },
        &error, archive::ArchiveStore::Access::Read);
    if (endIfCancelled()) return false;
    if (ok && format == SeriesExport::Png) {
        // The writer may wait for another program: busy meanwhile, as during a store call.
        busy_ = true;
        updateButtons();
        // The writer returns its error as text, empty on success. data has a value here, because
        // ok is true only after a successful read.
        error = imageWriter_(*data, path);
        busy_ = false;
        updateButtons();
        // Asked a second time for a Cancel pressed while the writer ran; the picture may have been
        // written by then.
        if (endIfCancelled()) return false;
    } else if (!ok && error.isEmpty()) {
        error = tr("%1 could not be written").arg(path);
    }
    if (ok && error.isEmpty()) {
        status_->setText(tr("Series %1 exported to %2").arg(id).arg(path));
        return true;
    }
    platform::showMessage(error);
    return false;
}

// Asks first, then deletes and reads the list again. Only a series in series_ can be deleted,
// since the question describes it.
bool ArchiveSeriesDialog::deleteSeries(std::int64_t id) {
    const archive::SeriesInfo* s = infoOf(id);
    if (!s) return false;
    // Made before the deletion, because reload replaces series_ and s would then point to nothing;
    // the closing status uses this text again.
    const QString what = tr("series %1 (%2, %3 %4 from %5 %6)")
                             .arg(id)
                             .arg(seriesTitle(*s, storedDateOrder()))
                             .arg(s->samples)
                             .arg(s->isEventSeries() ? tr("events") : tr("readings"))
                             .arg(s->downloads)
                             .arg(s->downloads == 1 ? tr("download") : tr("downloads"));
    if (!platform::askYesNo(tr("Delete %1 from the archive %2?\nThe data files stay; only the archive "
                                           "forgets the series, and this cannot be undone.")
                                .arg(what, archive::describeLocation(location_))))
        return false;
    QString error;
    const bool ok = storeCall([id](archive::ArchiveStore& store, QString* why) { return store.deleteSeries(id, why); },
                              &error);
    // A Cancel does not undo the deletion, so the result returned is the real one and not simply
    // false.
    if (endIfCancelled()) return ok;
    reload();
    if (!ok) {
        platform::showMessage(error);
        return false;
    }
    status_->setText(tr("Deleted %1.").arg(what));
    return true;
}

// When managing there is nothing to hand over, and the dialog closes at once. When opening, the
// chosen series is read first, and the dialog closes only if that succeeds; after an error it
// stays open for another choice.
void ArchiveSeriesDialog::accept() {
    if (purpose_ == Purpose::Manage) {
        QDialog::accept();
        return;
    }
    const std::int64_t id = currentSeries();
    if (!id || busy_) return;
    QString error;
    std::optional<archive::SeriesData> read;
    const bool ok = storeCall(
        [&](archive::ArchiveStore& store, QString* why) {
            read = store.readSeries(id, why);
            return read.has_value();
        },
        &error, archive::ArchiveStore::Access::Read);
    // A Cancel pressed during the read wins: its result is dropped.
    if (endIfCancelled()) return;
    if (!ok) {
        platform::showMessage(error);
        return;
    }
    // Kept in the dialog until the caller fetches it with takeSeries after exec.
    chosen_ = std::move(read);
    QDialog::accept();
}

// Runs the dialog on the archive named in the settings and returns the series read, or nothing if
// the user cancelled. Without an image writer the PNG export stays hidden.
std::optional<archive::SeriesData> chooseArchivedSeries(QWidget* parent, SeriesSort sort, SeriesImageWriter imageWriter) {
    ArchiveSeriesDialog dialog(sort, archive::readArchiveSettings().resolved(), parent);
    if (imageWriter) dialog.setImageWriter(std::move(imageWriter));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.takeSeries();
}

}  // namespace viewer
