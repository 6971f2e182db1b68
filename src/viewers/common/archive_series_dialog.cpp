#include "viewers/common/archive_series_dialog.h"

#include "engine/archive/archive_settings.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"
#include "viewers/core/local_time.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace viewer {
namespace {

enum Column { kId, kGroup, kUnit, kKind, kInterval, kFirst, kLast, kSamples, kDownloads, kDisagreements, kColumns };

}  // namespace

ArchiveSeriesDialog::ArchiveSeriesDialog(SeriesSort sort, archive::Location location, QWidget* parent)
    : QDialog(parent), sort_(sort), location_(std::move(location)) {
    setWindowTitle(QStringLiteral("Open from Archive"));
    text_ = new QLineEdit(this);
    text_->setPlaceholderText(QStringLiteral("Group or unit"));
    text_->setAccessibleName(QStringLiteral("Group or unit filter"));
    range_ = new QCheckBox(QStringLiteral("&Between"), this);
    from_ = new QDateTimeEdit(this);
    to_ = new QDateTimeEdit(this);
    const QString format = dateTimeFormat(storedDateOrder());
    for (QDateTimeEdit* e : {from_, to_}) {
        e->setDisplayFormat(format);
        e->setCalendarPopup(true);
        e->setEnabled(false);
    }
    from_->setAccessibleName(QStringLiteral("From"));
    to_->setAccessibleName(QStringLiteral("To"));
    to_->setDateTime(QDateTime::currentDateTime());
    from_->setDateTime(QDateTime::currentDateTime().addYears(-1));
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(kColumns);
    list_->setHeaderLabels({QStringLiteral("Series"), QStringLiteral("Group"), QStringLiteral("Unit"),
                            QStringLiteral("Kind"), QStringLiteral("Interval"), QStringLiteral("First"),
                            QStringLiteral("Last"), sort_ == SeriesSort::Events ? QStringLiteral("Events")
                                                                                : QStringLiteral("Samples"),
                            QStringLiteral("Downloads"), QStringLiteral("Disagreements")});
    list_->setAccessibleName(QStringLiteral("Archived series"));
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(text_, 1);
    filters->addWidget(range_);
    filters->addWidget(from_);
    filters->addWidget(new QLabel(QStringLiteral("and"), this));
    filters->addWidget(to_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    resize(900, 420);

    connect(text_, &QLineEdit::textChanged, this, &ArchiveSeriesDialog::applyFilter);
    connect(range_, &QCheckBox::toggled, this, [this](bool on) {
        from_->setEnabled(on);
        to_->setEnabled(on);
        applyFilter();
    });
    connect(from_, &QDateTimeEdit::dateTimeChanged, this, &ArchiveSeriesDialog::applyFilter);
    connect(to_, &QDateTimeEdit::dateTimeChanged, this, &ArchiveSeriesDialog::applyFilter);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &ArchiveSeriesDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &ArchiveSeriesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ArchiveSeriesDialog::reject);
    reload();
}

QString ArchiveSeriesDialog::statusText() const { return status_->text(); }

void ArchiveSeriesDialog::reload() {
    QString error;
    const std::optional<std::vector<archive::SeriesInfo>> all = platform::callOffThread([&] {
        archive::ArchiveStore store(location_);
        return store.open(&error, archive::ArchiveStore::Access::Read) ? store.listSeries(&error) : std::nullopt;
    });
    series_.clear();
    if (!all) {
        status_->setText(error);
    } else {
        for (const archive::SeriesInfo& s : *all)
            if (s.isEventSeries() == (sort_ == SeriesSort::Events)) series_.push_back(s);
        status_->setText(QStringLiteral("%1: %2 series").arg(archive::describeLocation(location_)).arg(series_.size()));
    }
    applyFilter();
}

void ArchiveSeriesDialog::applyFilter() {
    list_->clear();
    const QString text = text_->text().trimmed();
    const qint64 from = from_->dateTime().toSecsSinceEpoch();
    const qint64 to = to_->dateTime().toSecsSinceEpoch();
    const int order = storedDateOrder();
    for (const archive::SeriesInfo& s : series_) {
        if (!text.isEmpty() && !s.group.contains(text, Qt::CaseInsensitive) && !s.unit.contains(text, Qt::CaseInsensitive))
            continue;
        if (range_->isChecked() && (s.last < from || s.first > to)) continue;
        auto* item = new QTreeWidgetItem(list_);
        item->setData(kId, Qt::DisplayRole, qlonglong(s.id));
        item->setText(kGroup, s.group);
        item->setText(kUnit, s.unit);
        item->setText(kKind, QString(QChar::fromLatin1(s.kind)));
        item->setText(kInterval, s.isEventSeries() ? QStringLiteral("---") : QStringLiteral("%1 s").arg(s.interval));
        item->setText(kFirst, localDateTimeText(QDateTime::fromSecsSinceEpoch(s.first), order));
        item->setText(kLast, localDateTimeText(QDateTime::fromSecsSinceEpoch(s.last), order));
        item->setData(kSamples, Qt::DisplayRole, qlonglong(s.samples));
        item->setData(kDownloads, Qt::DisplayRole, s.downloads);
        item->setData(kDisagreements, Qt::DisplayRole, qlonglong(s.disagreements));
    }
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

std::vector<std::int64_t> ArchiveSeriesDialog::shownSeries() const {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) ids.push_back(list_->topLevelItem(i)->data(kId, Qt::DisplayRole).toLongLong());
    return ids;
}

void ArchiveSeriesDialog::selectSeries(std::int64_t id) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->data(kId, Qt::DisplayRole).toLongLong() == id) list_->setCurrentItem(list_->topLevelItem(i));
}

void ArchiveSeriesDialog::accept() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    const std::int64_t id = item->data(kId, Qt::DisplayRole).toLongLong();
    QString error;
    chosen_ = platform::callOffThread([&] {
        archive::ArchiveStore store(location_);
        return store.open(&error, archive::ArchiveStore::Access::Read) ? store.readSeries(id, &error) : std::nullopt;
    });
    if (!chosen_) {
        platform::showMessage(error);
        return;
    }
    QDialog::accept();
}

std::optional<archive::SeriesData> chooseArchivedSeries(QWidget* parent, SeriesSort sort) {
    ArchiveSeriesDialog dialog(sort, archive::readArchiveSettings().resolved(), parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.takeSeries();
}

}  // namespace viewer
