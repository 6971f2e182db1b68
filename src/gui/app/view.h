// SPDX-License-Identifier: GPL-3.0-or-later
// The form view of the main window: the page sheet, the "Close" button, the menu
// commands, the busy cursor and the menu locking during device operations.
#pragma once

#include "engine/device/connection.h"

#include <QWidget>

#include <memory>

class CHXL30Doc;
class ZKRCom;
class ZKRUSB;
class PageSheet;
class QPushButton;

class MainView : public QWidget, public device::UiHook {
    Q_OBJECT
public:
    explicit MainView(CHXL30Doc* doc, QWidget* parent = nullptr);
    ~MainView() override;

    // Runs once after the frame is built: communication settings, serial library,
    // busy flag, untitled counter, page context.
    void OnInitialUpdate();

    // A menu command of the main window.
    void OnCommand(int id);

    void EnableMainMenus(bool enable) override;
    void EnableSheetTabs(bool enable);
    void SetPageContext(MainView* view, CHXL30Doc* doc);
    // Shows or removes the wait cursor over the view at once.
    void UpdateBusyCursor(bool busy) override;

    // The communication state and the libraries, owned for the whole run.
    device::Connection& connection() { return *connection_; }

    PageSheet* sheet() const { return sheet_; }
    CHXL30Doc* document() const { return doc_; }
    QPushButton* closeButton() const { return closeButton_; }
    // Numbers the automatic data-file names of this run; the naming raises it.
    int untitledCounter() const { return untitledCounter_; }
    int& untitledCounter() { return untitledCounter_; }

private:
    void requestClose();

    CHXL30Doc* doc_;
    std::unique_ptr<ZKRCom> com_;
    std::unique_ptr<ZKRUSB> usb_;
    std::unique_ptr<device::Connection> connection_;
    PageSheet* sheet_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    int untitledCounter_ = 0;
};
