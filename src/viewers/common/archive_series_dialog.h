// SPDX-License-Identifier: GPL-3.0-or-later
// "Open from Archive...": the archive's series of one sort (sampled or event logs) in a
// list that a text (group or unit) and a time range filter, and the chosen series read
// whole. The archive is the one the program's Archive Settings name; listing and reading
// run off the window thread.
#pragma once

#include "engine/archive/archive_location.h"
#include "engine/archive/archive_store.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace viewer {

enum class SeriesSort { Sampled, Events };

class ArchiveSeriesDialog : public QDialog {
    Q_OBJECT
public:
    ArchiveSeriesDialog(SeriesSort sort, archive::Location location, QWidget* parent = nullptr);

    // Reads the list again (also done once on construction).
    void reload();
    // The series shown after the filters, in the list's order.
    std::vector<std::int64_t> shownSeries() const;
    void selectSeries(std::int64_t id);
    // Accepting reads the selected series; a failure is told and the dialog stays.
    void accept() override;
    // After Accepted: the series read.
    std::optional<archive::SeriesData> takeSeries() { return std::move(chosen_); }

    QLineEdit* textFilter() const { return text_; }
    QCheckBox* rangeBox() const { return range_; }
    QDateTimeEdit* fromEdit() const { return from_; }
    QDateTimeEdit* toEdit() const { return to_; }
    QTreeWidget* list() const { return list_; }
    QString statusText() const;

private:
    void applyFilter();

    SeriesSort sort_;
    archive::Location location_;
    std::vector<archive::SeriesInfo> series_;
    std::optional<archive::SeriesData> chosen_;
    QLineEdit* text_ = nullptr;
    QCheckBox* range_ = nullptr;
    QDateTimeEdit* from_ = nullptr;
    QDateTimeEdit* to_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
};

// The dialog on the program's archive; the series read, or nullopt when cancelled.
std::optional<archive::SeriesData> chooseArchivedSeries(QWidget* parent, SeriesSort sort);

}  // namespace viewer
