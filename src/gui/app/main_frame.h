// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: menu bar, the form view as its client, placement memory and the
// window identity by which other programs find it.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

class CHXL30Doc;
class MainView;

namespace app { class InputHold; }
namespace platform { class WindowIdentity; }

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(CHXL30Doc* doc, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainView* view() const { return view_; }

    // Locks the "&Graph", "&Communication" and "&Settings" menus and the window's close
    // command while a device operation runs; "&Help" stays usable.
    void LockMainMenus(bool locked);
    bool mainMenusLocked() const { return menusLocked_; }

    // A device operation is under way (busy, or waiting for the logger): a close then
    // waits for its end, and the window closes after it.
    bool operationRunning() const;
    bool closeDeferred() const { return closeDeferred_; }
    // The note a close during a download leaves open (why the window stays, and how to end
    // the download); null when none is shown.
    QMessageBox* closeRefusedNote() const { return closeNote_; }

    // What the first paint does not need (the window icon, the identity other programs
    // find the window by): done right after that paint, or now if asked first. Runs once.
    void finishStartup();
    bool startupFinished() const { return startupFinished_; }

signals:
    void aboutRequested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onCommand(int id);
    void closeIfDeferred();
    bool downloading() const;
    void tellWhyNotClosed();

    MainView* view_ = nullptr;
    platform::WindowIdentity* identity_ = nullptr;
    app::InputHold* inputHold_ = nullptr;
    bool menusLocked_ = false;
    bool closeDeferred_ = false;
    bool startupQueued_ = false;
    bool startupFinished_ = false;
    QPointer<QMessageBox> closeNote_;
};
