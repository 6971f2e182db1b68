#include "gui/app/application.h"

#include "gui/app/about_dialog.h"
#include "gui/app/document.h"
#include "gui/app/main_frame.h"
#include "engine/platform/settings.h"
#include "gui/app/view.h"
#include "gui/dialogs/connection_doctor_dialog.h"
#include "desktop/message_box.h"
#include "engine/platform/registry_file.h"
#include "gui/res/strings.h"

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

Application::Application() = default;
Application::~Application() = default;

bool Application::InitInstance() {
    // The company key and the application title name the settings profile (settings.h).
    // They are not handed to Qt as the application name: the title holds a "/", which
    // would turn Qt's default temporary and data paths into subfolders that do not exist.
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kCompanyKey));

    // The messages' Details button opens the connection report, one of this program's
    // dialogs; the message boxes only offer it.
    platform::setDetailsView(platform::MsgDetails::ConnectionReport, [](QWidget* parent) {
        ConnectionDoctorDialog report(&doctor::Environment::current, parent);
        report.setWindowModality(Qt::ApplicationModal);
        report.exec();
    });

    doc_ = std::make_unique<CHXL30Doc>();
    frame_ = std::make_unique<MainWindow>(doc_.get());
    connect(frame_.get(), &MainWindow::aboutRequested, this, &Application::OnAppAbout);
    frame_->view()->OnInitialUpdate();

    frame_->show();
    frame_->repaint();
    const QString title = app::windowTitle();
    app::gDateFormat = settings::readDateFormat();
    frame_->setWindowTitle(title);
    reportSettingsSetAside();
    return true;
}

void Application::reportSettingsSetAside() {
    // An unreadable store, one moved aside, or a damaged one copied aside: say so, once.
    const QString notice = settings::takeStoreNotice();
    if (!notice.isEmpty()) platform::showMessage(notice);
}

void Application::OnAppAbout() {
    AboutDialog dlg(frame_.get());
    dlg.exec();
}
