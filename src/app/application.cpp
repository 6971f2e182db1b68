#include "app/application.h"

#include "app/about_dialog.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "app/view.h"
#include "res/strings.h"

#include <QCoreApplication>

#include <atomic>
#include <cstring>

namespace app {
namespace {
std::atomic<int> gDateFormat{0};
}

int dateFormatPreference() { return gDateFormat.load(); }

int readDateFormatPreference() {
    std::uint8_t data[4] = {};
    std::uint32_t type = 0;
    std::uint32_t size = sizeof data;
    const long status = ReadRegistryValue(RegistryRoot::CurrentUser,
                                          settings::productSettingsKey(QString::fromUtf8(settings::kFamilyTitle)),
                                          QStringLiteral("DateFormat"), &type, data, &size);
    if (status != 0 || size != sizeof data) return 0;
    std::int32_t value = 0;
    std::memcpy(&value, data, sizeof value);  // little-endian on every target we build for
    return value;
}

QString windowTitle() {
    return QString::fromUtf8(res::kTitlePrefix) + QString::fromUtf8(res::kDocumentName);
}

}  // namespace app

CHXL30App::CHXL30App() = default;
CHXL30App::~CHXL30App() = default;

bool CHXL30App::InitInstance() {
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kCompanyKey));
    QCoreApplication::setApplicationName(QString::fromUtf8(res::kAppTitle));

    doc_ = std::make_unique<CHXL30Doc>();
    frame_ = std::make_unique<CMainFrame>(doc_.get());
    connect(frame_.get(), &CMainFrame::aboutRequested, this, &CHXL30App::OnAppAbout);
    frame_->view()->OnInitialUpdate();

    frame_->show();
    frame_->repaint();
    const QString title = app::windowTitle();
    app::gDateFormat = app::readDateFormatPreference();
    frame_->setWindowTitle(title);
    return true;
}

void CHXL30App::OnAppAbout() {
    CAboutDlg dlg(frame_.get());
    dlg.exec();
}
