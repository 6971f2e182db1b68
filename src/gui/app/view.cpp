/*
 * Joins the parts of the main window: it owns the two communication libraries and the connection
 * built on them, holds the page sheet and the close button, and turns menu command ids into page
 * switches, dialogs or companion programs. OnInitialUpdate has to follow construction, since it
 * initialises the connection and gives the pages the context without which they build no controls.
 * Dialogs that talk to the logger borrow the same connection as the pages.
 */
#include "gui/app/view.h"

#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/property_page.h"
#include "gui/dialogs/archive_settings_dialog.h"
#include "gui/dialogs/archive_window.h"
#include "gui/dialogs/connection_doctor_dialog.h"
#include "engine/doctor/logger_answer.h"
#include "gui/dialogs/moisture_probe_dialog.h"
#include "gui/dialogs/scheduled_downloads_dialog.h"
#include "gui/dialogs/voltage_adjust_dialog.h"
#include "engine/platform/companions.h"
#include "engine/recording/recording_options.h"
#include "desktop/help.h"
#include "desktop/message_box.h"
#include "gui/res/resource.h"
#include "gui/res/strings.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

// The connection keeps to the libraries made just before it. Members are destroyed in reverse
// order of declaration, so it also goes before them.
MainView::MainView(CHXL30Doc* doc, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      com_(std::make_unique<ZKRCom>()),
      usb_(std::make_unique<ZKRUSB>()),
      connection_(std::make_unique<device::Connection>(*com_, *usb_, this)) {
    setProperty(res::kControlIdProperty, res::IDD_HXL30_FORM);
    recording::resetRecordingOptions();

    sheet_ = new PageSheet(this);
    closeButton_ = new QPushButton(tr("Close"), this);
    closeButton_->setProperty(res::kControlIdProperty, res::IDC_CLOSE);
    closeButton_->setAccessibleName(tr("Close"));
    closeButton_->setMinimumSize(107, 37);  // 71 x 23 dialog units
    connect(closeButton_, &QPushButton::clicked, this, &MainView::requestClose);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 10);
    layout->addWidget(sheet_, 1);
    layout->addLayout(buttons);
}

// Left to QWidget's destructor, the sheet would be deleted as a child only after the unique_ptr
// members, and with them the connection, were gone.
MainView::~MainView() {
    delete sheet_;  // pages use the connection while they go
    sheet_ = nullptr;
}

// The connection comes first: a page that is already visible builds itself inside SetPageContext.
void MainView::OnInitialUpdate() {
    connection_->InitialUpdate();
    untitledCounter_ = 0;
    SetPageContext(this, doc_);
}

// The page commands only switch the tab; the show event that follows builds a page not opened
// before. Unknown ids are ignored.
void MainView::OnCommand(int id) {
    switch (id) {
    case res::ID_DOWNLOAD_RECORDED_DATA: sheet_->setCurrentIndex(0); break;
    case res::ID_START_RECORDING: sheet_->setCurrentIndex(1); break;
    case res::ID_COMM_PORT_SETTINGS: sheet_->setCurrentIndex(2); break;
    case res::ID_HELP_SEARCH_TOPIC: platform::ShowHelp(0, 0); break;
    case res::ID_CONNECTION_TROUBLESHOOTING: {
        ConnectionDoctorDialog dialog(
            [this] {
                doctor::Environment env = doctor::Environment::current();
                // The environment is read first, because its connection settings are an argument
                // of the query to the logger.
                env.loggerAnswers = doctor::loggerAnswers(*connection_, env.connection);
                return env;
            },
            window());
        dialog.exec();
        break;
    }
    case res::ID_REMOTE_UNIT_REGISTRATION: platform::LaunchUnitEnroll(); break;
    case res::ID_OPEN_MULTI_SCALE_GRAPH: platform::LaunchMultiChart(); break;
    case res::ID_OPEN_EVENT_VIEWER: platform::LaunchEventLens(QString()); break;
    case res::ID_ADJUSTMENT_VOLTAGE: {
        VoltageAdjustDialog dialog(*connection_, window());
        dialog.exec();
        break;
    }
    case res::ID_ARCHIVE_SETTINGS: {
        ArchiveSettingsDialog dialog(window());
        dialog.exec();
        break;
    }
    case res::ID_SCHEDULED_DOWNLOADS: {
        ScheduledDownloadsDialog dialog(window());
        dialog.exec();
        break;
    }
    case res::ID_RECORDING_ARCHIVE: showRecordingArchive(window()); break;
    case res::ID_MOISTURE_PROBE: {
        MoistureProbeDialog dialog(*connection_, window());
        dialog.exec();
        break;
    }
    default: break;
    }
}

// The frame takes the opposite sense, locked instead of enabled. In a window that is not a
// MainWindow only the close button changes.
void MainView::EnableMainMenus(bool enable) {
    if (auto* frame = qobject_cast<MainWindow*>(window())) frame->LockMainMenus(!enable);
    closeButton_->setEnabled(enable);
}

void MainView::EnableSheetTabs(bool enable) { sheet_->EnableTabs(enable); }

void MainView::SetPageContext(MainView* view, CHXL30Doc* doc) {
    for (int i = 0; i < PageSheet::kPageCount; ++i) sheet_->page(i)->SetPageContext(view, doc);
}

// Calls are not counted: one call with false ends the wait cursor, however many with true came
// before.
void MainView::UpdateBusyCursor(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Going through QWidget::close leaves the decision to the main window's closeEvent.
void MainView::requestClose() {
    // Posted, like a close request to the parent frame: the click handler returns first.
    if (QWidget* frame = window()) QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}
