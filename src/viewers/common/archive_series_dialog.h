// SPDX-License-Identifier: GPL-3.0-or-later
// The recording archive in a window: its series (sampled, event logs or both) in a list
// that a text (group or unit) and a time range filter; earlier data files imported, a
// series exported or deleted, and in a viewer the chosen series read whole. The archive is
// the one the program's Archive Settings name. Every store call runs off the window
// thread while the dialog shows itself busy; a Cancel meanwhile wins once the call is back
// (a read's result is dropped).
#pragma once

#include "engine/archive/archive_location.h"
#include "engine/archive/archive_store.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QCheckBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace viewer {

enum class SeriesSort { Sampled, Events, All };

// What a series is exported as. A new format is one more entry here, in exportFormats()
// and in the dialog's writer for it.
enum class SeriesExport { Csv, Xlsx, Png };
struct SeriesExportFormat {
    SeriesExport format;
    const char* menuText;
    const char* suffix;  // without the dot
    const char* filter;
};
std::span<const SeriesExportFormat> exportFormats();

// Draws a series into an image file on the window thread: empty when written, else why not.
// It may wait in a local loop (the dialog shows itself busy meanwhile).
using SeriesImageWriter = std::function<QString(const archive::SeriesData& series, const QString& path)>;

class ArchiveSeriesDialog : public QDialog {
    Q_OBJECT
public:
    // Open: a viewer's chooser, whose Open reads the selected series. Manage: the archive
    // window of the program, which only closes.
    enum class Purpose { Open, Manage };
    ArchiveSeriesDialog(SeriesSort sort, archive::Location location, QWidget* parent = nullptr,
                        Purpose purpose = Purpose::Open);

    // Export as PNG is offered once a writer is given.
    void setImageWriter(SeriesImageWriter writer);

    // Reads the list again (also done once on construction).
    void reload();
    // The series shown after the filters, in the list's order; the current one, or 0.
    std::vector<std::int64_t> shownSeries() const;
    std::int64_t currentSeries() const;

    // The buttons' work, each a store call. The outcome is said in the status line, a
    // failure also in a message.
    // Adds earlier .ovs/.ugd files; true when every one went in.
    bool importFiles(const QStringList& paths);
    // Writes the series into path in the format; true when written.
    bool exportSeries(std::int64_t id, SeriesExport format, const QString& path);
    // Asks first; true when the series was deleted.
    bool deleteSeries(std::int64_t id);

    // Accepting reads the selected series; a failure is told and the dialog stays.
    void accept() override;
    // During a store call: ends the dialog as soon as the call is back.
    void reject() override;
    // After Accepted: the series read.
    std::optional<archive::SeriesData> takeSeries() { return std::move(chosen_); }
    bool busy() const { return busy_; }

    QLineEdit* textFilter() const { return text_; }
    QCheckBox* rangeBox() const { return range_; }
    QDateTimeEdit* fromEdit() const { return from_; }
    QDateTimeEdit* toEdit() const { return to_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* deleteButton() const { return delete_; }
    QMenu* exportMenu() const { return exportMenu_; }
    QString statusText() const;

signals:
    // A store call has started; the test of a Cancel in the middle of one hooks here.
    void storeCallStarted();

private:
    void applyFilter();
    void updateButtons();
    void chooseImport();
    void chooseExport(SeriesExport format);
    const archive::SeriesInfo* infoOf(std::int64_t id) const;
    // Runs work(store) off the window thread on an opened store; false and *error when
    // the store did not open or work failed. After it, cancelled() says whether the
    // dialog was ended meanwhile.
    // access: Read for what only reads (an archive that is not there is not made), Write
    // for an import or a delete.
    bool storeCall(const std::function<bool(archive::ArchiveStore&, QString*)>& work, QString* error,
                   archive::ArchiveStore::Access access = archive::ArchiveStore::Access::Write);
    bool endIfCancelled();

    SeriesSort sort_;
    Purpose purpose_;
    archive::Location location_;
    SeriesImageWriter imageWriter_;
    std::vector<archive::SeriesInfo> series_;
    std::optional<archive::SeriesData> chosen_;
    bool busy_ = false;
    bool cancelled_ = false;
    QLineEdit* text_ = nullptr;
    QCheckBox* range_ = nullptr;
    QDateTimeEdit* from_ = nullptr;
    QDateTimeEdit* to_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* delete_ = nullptr;
    QMenu* exportMenu_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// The dialog on the program's archive; the series read, or nullopt when cancelled.
std::optional<archive::SeriesData> chooseArchivedSeries(QWidget* parent, SeriesSort sort,
                                                        SeriesImageWriter imageWriter = {});

}  // namespace viewer
