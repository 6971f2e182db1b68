/*
 * Builds the document and the main window, connects the About request and shows the window. It
 * also holds the date format preference, which is read once at start and served from an atomic.
 */
#include "app/application.h"

#include "app/about_dialog.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "app/view.h"
#include "res/strings.h"

#include <QCoreApplication>

#include <atomic>

namespace app {
namespace {
std::atomic<int> gDateFormat{0};
}

int dateFormatPreference() { return gDateFormat.load(); }

QString windowTitle() {
    return QString::fromUtf8(res::kTitlePrefix) + QString::fromUtf8(res::kDocumentName);
}

}  // namespace app

CHXL30App::CHXL30App() = default;
CHXL30App::~CHXL30App() = default;

bool CHXL30App::InitInstance() {
    // A QSettings object built without arguments finds its store by these two names, so they are
    // set first.
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kCompanyKey));
    QCoreApplication::setApplicationName(QString::fromUtf8(res::kAppTitle));

    doc_ = std::make_unique<CHXL30Doc>();
    // The frame works on the document through a plain pointer, so the document is created first.
    frame_ = std::make_unique<CMainFrame>(doc_.get());
    connect(frame_.get(), &CMainFrame::aboutRequested, this, &CHXL30App::OnAppAbout);
    frame_->view()->OnInitialUpdate();

    frame_->show();
    frame_->repaint();
    const QString title = app::windowTitle();
    app::gDateFormat = settings::readDateFormat();
    frame_->setWindowTitle(title);
    return true;
}

void CHXL30App::OnAppAbout() {
    CAboutDlg dlg(frame_.get());
    // Modal: returns once the dialog is closed.
    dlg.exec();
}
