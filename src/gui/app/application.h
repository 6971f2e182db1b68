// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: start-up in its fixed order, and the program-wide
// date-format preference.
#pragma once

#include <QObject>

#include <memory>

class CHXL30Doc;
class MainWindow;

class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // Creates document, frame and view, shows the window, reads the date-format
    // preference and sets the title. False when the window could not be created.
    bool InitInstance();

    MainWindow* mainFrame() const { return frame_.get(); }
    CHXL30Doc* document() const { return doc_.get(); }

    void OnAppAbout();

private:
    void reportSettingsSetAside();

    std::unique_ptr<CHXL30Doc> doc_;
    std::unique_ptr<MainWindow> frame_;
};

namespace app {
// 0 month/day/year, 1 day/month/year, other: year/month/day on the Download page.
int dateFormatPreference();
QString windowTitle();
}  // namespace app
