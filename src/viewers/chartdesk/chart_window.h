// SPDX-License-Identifier: GPL-3.0-or-later
// The graph viewer's window: every opened voltage/pulse file as a curve with its own value
// axis on one local-time axis, the curve list with show/hide, colour, the statistics of the
// visible range and the cursor reading, and the value table as the plot's text alternative.
#pragma once

#include "viewers/core/curve_data.h"
#include "viewers/core/visible_table.h"
#include "viewers/common/archive_series_dialog.h"
#include "viewers/common/recent_files.h"
#include "viewers/common/single_viewer.h"

#include <QColor>
#include <QMainWindow>
#include <QStringList>

#include <vector>

class QCPAbstractItem;
class QCPAxis;
class QCPItemStraightLine;
class QCPGraph;
class QCustomPlot;
class QAction;
class QTimer;
class QLabel;
class QMenu;
class QPrinter;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace chartdesk {

class CurveCanvas;
class ValueTableModel;

// Columns of the curve list.
// Excursions and time outside are those beyond the curve's limits in the visible range.
enum CurveColumn { kColName, kColUnit, kColMin, kColMax, kColMean, kColCursor, kColExcursions, kColOutside, kColCount };

// At most this many excursions of a curve are shaded (each is an item of the plot).
inline constexpr std::size_t kMostShadedExcursions = 2000;

// Its name in the settings store (recent files).
inline constexpr char kViewerName[] = "ChartDesk";

// Up to this many curves every value axis shows; beyond, those of the selected curves only.
inline constexpr int kAllAxesUpTo = 4;

class ChartWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget* parent = nullptr);
    ~ChartWindow() override;

    // Opens each file as a curve; the files that cannot be shown are named in one message,
    // each with its reason. Returns how many were opened.
    int openFiles(const QStringList& paths);
    // A curve that comes from no file (an archived series).
    void showCurve(Curve curve);
    // The same without a message: the reasons go to *errors. For the command line's export.
    int addFiles(const QStringList& paths, QStringList* errors);
    // Off: opened files stay out of the recent-files list (an export from a script).
    void setRecordsRecentFiles(bool on) { recordsRecent_ = on; }

    int curveCount() const { return int(curves_.size()); }
    const Curve& curve(int i) const { return curves_[std::size_t(i)].data; }
    QColor curveColour(int i) const;
    void setCurveColour(int i, const QColor& colour);
    bool isCurveShown(int i) const;
    void setCurveShown(int i, bool shown);
    void selectCurves(const std::vector<int>& indexes);

    // The time axis range (seconds since 1970) and the view commands of mouse and keys.
    double visibleFrom() const;
    double visibleTo() const;
    void setVisibleRange(double from, double to);
    void showAll();
    void zoom(double factor);  // < 1 zooms in, around the middle
    void pan(double fraction); // of the visible width; positive to later times

    void setCursorTime(double time);
    // The shown curves' values in the visible range.
    ValueTable visibleTable() const;
    // The visible table as CSV, in the separators the File menu's choice asks for; a
    // failure is shown and false.
    bool exportCsv(const QString& path);
    // The visible range as a workbook, one sheet per shown curve.
    bool exportXlsx(const QString& path);
    QAction* csvLocaleAction() const { return csvLocale_; }
    QMenu* recentMenu() const { return recentMenu_; }
    // Opened files still to be saved to the recent list (its save is due shortly).
    bool recentSavePending() const;
    bool exportPng(const QString& path);
    bool exportPdf(const QString& path);
    // The report of the shown curves over the visible range as a PDF; a failure is shown
    // and false.
    bool exportReport(const QString& path);
    void printTo(QPrinter& printer);
    void toggleValueTable();
    bool valueTableShown() const;

    QCustomPlot* plot() const { return plot_; }
    QTreeWidget* curveList() const { return list_; }
    QTableView* tableView() const { return table_; }  // none until first shown
    QLabel* cursorLabel() const { return cursorLabel_; }
    // The cursor's line over the plot, hidden until the cursor is set in the visible range.
    QWidget* cursorLine() const { return cursorLine_; }
    // What an empty viewer shows in place of the plot.
    QLabel* emptyHint() const { return hint_; }
    QCPAxis* valueAxis(int i) const { return curves_[std::size_t(i)].axis; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Export as PNG in the archive dialog: a series drawn as this window draws it.
    static viewer::SeriesImageWriter archiveImageWriter();
    struct Entry {
        Curve data;
        QCPGraph* graph = nullptr;
        QCPAxis* axis = nullptr;
        QTreeWidgetItem* item = nullptr;
        // its limits' lines and its shaded excursions, on its value axis
        std::vector<QCPAbstractItem*> marks;
        std::vector<QCPItemStraightLine*> limitLines;
    };

    // Redraws of the plot made together are one, at the end of the outermost.
    class HeldReplot {
    public:
        explicit HeldReplot(ChartWindow& window);
        ~HeldReplot();
        HeldReplot(const HeldReplot&) = delete;
        HeldReplot& operator=(const HeldReplot&) = delete;

    private:
        ChartWindow& window_;
    };

    void buildMenus();
    void addCurve(Curve c);
    void curvesAdded(bool first);
    void replot();
    void onRangeChanged();
    void fitValueAxis(Entry& e);
    void updateTitle();
    void placeCursor();
    void laterRecent(const QStringList& paths);
    void showPlotOrHint();
    void updateAxisVisibility();
    void updateValueTable();
    QTableView* valueTableView();
    void onOpen();
    void onExportImage(bool pdf);
    void onPrint();
    void onExportCsv();
    void onExportXlsx();
    void onExportReport();
    void addLimitMarks(Entry& e);
    void rebuildRecentMenu();
    QString timeText(double time) const;
    void onChooseColour();
    int currentCurve() const;
    std::vector<const Curve*> shownCurves() const;

    QCustomPlot* plot_;
    QWidget* cursorLine_;
    CurveCanvas* canvas_;
    QTreeWidget* list_;
    QLabel* cursorLabel_;
    QLabel* statusLabel_;
    QStackedWidget* stack_;
    QLabel* hint_;
    QString zoneText_;
    QTableView* table_ = nullptr;
    ValueTableModel* tableModel_;
    QMenu* recentMenu_ = nullptr;
    QAction* csvLocale_ = nullptr;
    QList<QAction*> exportActions_;  // export and print: usable once a curve is open
    viewer::RecentFiles recent_;
    std::vector<Entry> curves_;
    double cursorTime_ = 0;
    bool cursorSet_ = false;
    int dateFormat_ = 0;
    bool syncing_ = false;
    int replotHeld_ = 0;
    bool plotStale_ = false;  // changed since its last redraw
    bool recordsRecent_ = true;
    QTimer* recentSave_ = nullptr;
};

// The one graph viewer: files of later starts are added to window.
viewer::SingleViewerStart startViewer(ChartWindow& window, const QStringList& files);

}  // namespace chartdesk
