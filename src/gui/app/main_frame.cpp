#include "gui/app/main_frame.h"

#include "gui/app/input_hold.h"
#include "gui/app/main_menu.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/app/window_placement.h"
#include "gui/pages/getdata_page.h"
#include "desktop/window_listener.h"
#include "gui/res/app_icon.h"
#include "gui/res/resource.h"
#include "gui/res/strings.h"

#include "engine/platform/off_thread.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kStartupFallbackMs = 1000;

// The commands of "&Graph", "&Communication" and "&Settings", which the lock covers.
bool inLockedMenu(int id) {
    const auto menus = app::mainMenuDefs();
    for (std::size_t m = 0; m < 3 && m < menus.size(); ++m)
        for (const app::MenuItemDef& item : menus[m].items)
            if (item.id != 0 && item.id == id) return true;
    return false;
}

}  // namespace

MainWindow::MainWindow(CHXL30Doc* doc, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromUtf8(res::kWindowClassName));

    QSize desktop(600, 563);
    if (QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->geometry().size();
    const QRect place = app::clampPlacement(app::readStoredPlacement(), desktop);
    move(place.topLeft());
    resize(place.size());

    view_ = new MainView(doc, this);
    setCentralWidget(view_);
    app::buildMainMenu(menuBar(), [this](int id) { onCommand(id); });

    identity_ = new platform::WindowIdentity(QString::fromUtf8(res::kWindowClassName), this, this);

    inputHold_ = new app::InputHold(this);
    connect(inputHold_, &app::InputHold::waitFinished, this, &MainWindow::closeIfDeferred);
    // A window that is never painted (started minimised, no display yet) still finishes.
    QTimer::singleShot(kStartupFallbackMs, this, &MainWindow::finishStartup);
}

void MainWindow::finishStartup() {
    if (startupFinished_) return;
    startupFinished_ = true;
    setWindowIcon(res::appIcon());
    identity_->listen();  // a second running copy simply stays unlisted
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !startupQueued_) {
        // Posted: it runs once the whole first frame has been painted and flushed.
        startupQueued_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::finishStartup, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

MainWindow::~MainWindow() = default;

void MainWindow::LockMainMenus(bool locked) {
    menusLocked_ = locked;
    const QList<QAction*> tops = menuBar()->actions();
    for (int i = 0; i < 3 && i < tops.size(); ++i) tops[i]->setEnabled(!locked);
    if (!locked) closeIfDeferred();
}

bool MainWindow::operationRunning() const {
    return platform::offThreadRunning() || (view_ && view_->connection().busy());
}

void MainWindow::closeIfDeferred() {
    if (!closeDeferred_ || operationRunning()) return;
    closeDeferred_ = false;
    // Posted: the operation's last steps return first.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::onCommand(int id) {
    // A locked menu's item reached some other way (an accessibility action) does nothing.
    if (menusLocked_ && inLockedMenu(id)) return;
    switch (id) {
    case res::ID_APP_EXIT: close(); break;
    case res::ID_APP_ABOUT: emit aboutRequested(); break;
    default: view_->OnCommand(id); break;
    }
}

bool MainWindow::downloading() const {
    const auto* page = view_ ? qobject_cast<const DownloadPage*>(view_->sheet()->page(0)) : nullptr;
    return page && page->downloading();
}

void MainWindow::tellWhyNotClosed() {
    if (closeNote_) {
        closeNote_->raise();
        return;
    }
    // Not modal: the user may go on to Cancel Downloading from the page behind it.
    closeNote_ = new QMessageBox(QMessageBox::Information, windowTitle(),
                                 tr("The window closes when the download has ended.\n"
                                                "Press \"Cancel Downloading\" to end the download now."),
                                 QMessageBox::Ok, this);
    closeNote_->setAttribute(Qt::WA_DeleteOnClose);
    closeNote_->setWindowModality(Qt::NonModal);
    closeNote_->show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (operationRunning()) {
        // The page under the operation must outlive it: the window closes once it ends.
        closeDeferred_ = true;
        if (downloading()) tellWhyNotClosed();
        event->ignore();
        return;
    }
    if (menusLocked_) {
        // The window's close command is greyed while the menus are locked (a download);
        // one that comes all the same is kept for the download's end, as the note says.
        if (downloading()) {
            closeDeferred_ = true;
            tellWhyNotClosed();
        }
        event->ignore();
        return;
    }
    app::writePlacement(QRect(frameGeometry().topLeft(), size()));
    QMainWindow::closeEvent(event);
}
