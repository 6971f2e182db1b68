#include "gui/app/main_frame.h"

#include "gui/app/main_menu.h"
#include "gui/app/view.h"
#include "gui/app/window_placement.h"
#include "desktop/window_listener.h"
#include "gui/res/app_icon.h"
#include "gui/res/resource.h"
#include "gui/res/strings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

CMainFrame::CMainFrame(CHXL30Doc* doc, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromUtf8(res::kWindowClassName));
    setWindowIcon(res::appIcon());

    QSize desktop(600, 563);
    if (QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->geometry().size();
    const QRect place = app::clampPlacement(app::readStoredPlacement(), desktop);
    move(place.topLeft());
    resize(place.size());

    view_ = new CHXL30View(doc, this);
    setCentralWidget(view_);
    app::buildMainMenu(menuBar(), [this](int id) { onCommand(id); });

    identity_ = new platform::WindowIdentity(QString::fromUtf8(res::kWindowClassName), this, this);
    identity_->listen();  // a second running copy simply stays unlisted
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::LockMainMenus(bool locked) {
    menusLocked_ = locked;
    const QList<QAction*> tops = menuBar()->actions();
    for (int i = 0; i < 3 && i < tops.size(); ++i) tops[i]->setEnabled(!locked);
}

void CMainFrame::onCommand(int id) {
    switch (id) {
    case res::ID_APP_EXIT: close(); break;
    case res::ID_APP_ABOUT: emit aboutRequested(); break;
    default: view_->OnCommand(id); break;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (menusLocked_) {
        // The window's close command is greyed while the logger is being talked to.
        event->ignore();
        return;
    }
    app::writePlacement(QRect(frameGeometry().topLeft(), size()));
    QMainWindow::closeEvent(event);
}
