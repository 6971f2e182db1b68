// SPDX-License-Identifier: GPL-3.0-or-later
// The event viewer's window: the events of the open files in a table that sorts and
// filters by kind and time range, a timeline of event counts per hour or day, and CSV
// export of the rows shown. Files come from the command line, later starts, File > Open,
// the recent-files list and drops.
#pragma once

#include "viewers/common/recent_files.h"
#include <cfileugd/ugd_file.h>
#include "viewers/common/single_viewer.h"
#include "viewers/eventlens/timeline.h"

#include <QMainWindow>
#include <QMap>

#include <cstdint>

class QAction;
class QTimer;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QMenu;
class QTableView;

namespace eventlens {

class EventFilter;
class EventModel;

inline constexpr char kViewerName[] = "EventLens";
inline constexpr char kWindowClass[] = "EventLens_Module";
// In the viewer's section: 1 when CSV files use the system's decimal and list separators.
inline constexpr char kCsvLocaleSetting[] = "CsvLocaleSeparators";

class EventWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EventWindow(QWidget* parent = nullptr);
    ~EventWindow() override;

    // Opens each file in turn; the ones that cannot be read are reported in one message
    // that names each file and why. Returns how many were opened.
    int openFiles(const QStringList& paths);
    // Events that come from no file (an archived series): name keys them, shownName is what
    // the File column and the title show (empty: name).
    void showEvents(const QString& name, const cfileugd::UgdFile& content, const QString& shownName = {});
    // The rows shown, in the order shown. false after telling the user why not.
    bool exportCsv(const QString& path);
    // The shown events as a workbook, one sheet per file.
    bool exportXlsx(const QString& path);

    EventModel* model() const { return model_; }
    EventFilter* filter() const { return filter_; }
    QTableView* table() const { return table_; }
    TimelineView* timeline() const { return timeline_; }
    QCheckBox* kindBox(std::uint8_t code) const { return kindBoxes_.value(code); }
    QCheckBox* rangeBox() const { return rangeBox_; }
    QDateTimeEdit* fromEdit() const { return fromEdit_; }
    QDateTimeEdit* toEdit() const { return toEdit_; }
    QComboBox* bucketCombo() const { return bucketCombo_; }
    QAction* csvLocaleAction() const { return csvLocale_; }
    QMenu* recentMenu() const { return recentMenu_; }
    QAction* kindNamesAction() const { return kindNamesAction_; }
    // Off: opened files stay out of the recent-files list.
    void setRecordsRecentFiles(bool on) { recordsRecent_ = on; }

signals:
    // The count and the timeline have been made anew for the rows shown.
    void summaryUpdated();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // "The events of OPENED are also in ..." when sharing names any; else empty.
    static QString sharedEventsText(const QString& opened, const QStringList& sharing);
    void buildMenus();
    QWidget* buildFilterBar();
    void chooseFiles();
    void chooseExport();
    void chooseXlsxExport();
    void closeAll();
    void rebuildRecentMenu();
    void applyFilter();
    void updateRangeEdits();
    void updateSummary();
    void updateTitle();
    void updateKindBoxes();
    void chooseKindNames();
    void laterRecent(const QStringList& paths);

    int dateOrder_ = 0;
    bool bucketChosen_ = false;  // by the user: the span no longer picks the bars
    QAction* kindNamesAction_ = nullptr;
    viewer::RecentFiles recent_;
    EventModel* model_;
    EventFilter* filter_;
    QTableView* table_ = nullptr;
    TimelineView* timeline_ = nullptr;
    QMap<std::uint8_t, QCheckBox*> kindBoxes_;
    QCheckBox* rangeBox_ = nullptr;
    QDateTimeEdit* fromEdit_ = nullptr;
    QDateTimeEdit* toEdit_ = nullptr;
    QComboBox* bucketCombo_ = nullptr;
    QLabel* summary_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* csvLocale_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    bool recordsRecent_ = true;
    QTimer* recentSave_ = nullptr;
};

// Hands files to a running viewer, or makes window the one that later starts hand theirs to.
viewer::SingleViewerStart startViewer(EventWindow& window, const QStringList& files);

}  // namespace eventlens
