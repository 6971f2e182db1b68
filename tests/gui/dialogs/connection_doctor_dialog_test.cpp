// SPDX-License-Identifier: GPL-3.0-or-later
// The connection report in the program: from the Help menu, and from the Details button of
// the message that a port could not be opened, with real widgets on the offscreen platform.
#include "gui/dialogs/connection_doctor_dialog.h"

#include "engine/device/connection.h"
#include "engine/platform/settings.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_menu.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/pages/recstart_page.h"
#include "desktop/message_box.h"
#include "gui/res/resource.h"
#include "support/help_pages.h"
#include "support/accessibility.h"
#include "support/scoped_config.h"

#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Calls f with each modal window as it comes up, until f returns false.
void onModalWindows(std::function<bool(QWidget*)> f) {
    // The timer has no parent and owns itself. The lambda copies f and last, so both outlive this
    // function, and the timer goes on polling until f returns false.
    auto* timer = new QTimer;
    // Shared, because the lambda's own copies are const, yet the last window seen has to be
    // remembered from one tick to the next.
    auto last = std::make_shared<QWidget*>(nullptr);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        // A modal window stays active over many ticks. Comparing it with the last one gives f a
        // single call for it.
        if (!w || w == *last) return;
        *last = w;
        // The lambda runs inside the timer's own signal, so deletion is left to the event loop.
        if (!f(w)) timer->deleteLater();
    });
    timer->start(10);
}

// Sorted, because the order of the buttons in a message box depends on the platform's layout.
QStringList buttonTexts(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* b : box->buttons()) out << b->text();
    out.sort();
    return out;
}

class ConnectionDoctorDialogTest : public ::testing::Test {
protected:
    // COM1 is mapped to a path that does not exist, so opening the port fails the same way on any
    // machine. Kind 0 with port number 1 selects that entry. USB is unmapped so that a real device
    // cannot answer.
    void SetUp() override {
        map.add("COM1", "/nonexistent/ttyCOM1");
        map.remove("USB");
        settings::write(settings::kComKind, 0);
        settings::write(settings::kComportNumber, 1);
    }

    // Declared first, so it is in place before SetUp writes any settings, and it is destroyed
    // last.
    ScopedConfig config;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
};

TEST_F(ConnectionDoctorDialogTest, HelpMenuItemShowsTheReportAndRunsItAgain) {
    platform::ScopedScriptedMessages messages;
    ScopedSourceHelp sourceHelp;
    std::vector<platform::HelpRequest> helpOpened;
    // The opener captures a local vector by reference, so the previous one is kept here and put
    // back before the test ends.
    const platform::HelpOpener previousOpener =
        platform::setHelpOpener([&](const platform::HelpRequest& r) { helpOpened.push_back(r); });
    Application app;
    ASSERT_TRUE(app.InitInstance());
    QMenuBar* bar = app.mainFrame()->menuBar();
    QAction* item = app::findMenuAction(bar, res::ID_CONNECTION_TROUBLESHOOTING);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Connection &Troubleshooting..."));
    // Right after the help topics, in the Help menu.
    const QList<QAction*> help = bar->actions().last()->menu()->actions();
    // indexOf gives -1 when the action is not in this menu. The two assertions after it keep the
    // index topics + 1 within the list.
    const auto topics = help.indexOf(app::findMenuAction(bar, res::ID_HELP_SEARCH_TOPIC));
    ASSERT_GE(topics, 0);
    ASSERT_LT(topics + 1, help.size());
    EXPECT_EQ(help[topics + 1], item);

    // The texts are copied out inside the callback and compared after trigger() has returned, so
    // the checks do not depend on the dialog still existing.
    QString first, second, copied, title;
    // Has to be set up before trigger(), which does not return until the dialog has closed. The
    // callback runs from the dialog's event loop.
    onModalWindows([&](QWidget* w) {
        auto* dlg = qobject_cast<ConnectionDoctorDialog*>(w);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return false;
        title = dlg->windowTitle();
        EXPECT_EQ(dlg->property("controlId").toInt(), res::IDD_CONNECTION_DOCTOR);
        expectAccessible(dlg);
        first = dlg->reportText();
        settings::write(settings::kComKind, 1);  // the user switches to USB meanwhile
        // Running again reads the settings afresh: the first report speaks of COM1, the second of
        // USB, in the same open dialog.
        dlg->runAgainButton()->click();
        second = dlg->reportText();
        dlg->copyButton()->click();
        copied = QGuiApplication::clipboard()->text();
        dlg->helpButton()->click();
        // Comes last, as it ends the modal dialog and lets trigger() return.
        dlg->closeButton()->click();
        return false;
    });
    item->trigger();

    platform::setHelpOpener(previousOpener);
    EXPECT_EQ(title, QStringLiteral("Connection Troubleshooting"));
    EXPECT_TRUE(first.contains(QStringLiteral("The port map entry COM1 points at /nonexistent/ttyCOM1, which does not exist.")))
        << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("The configured connection is USB"))) << second.toStdString();
    // Copy takes the report now on show, not the one the dialog opened with.
    EXPECT_EQ(copied, second);
    ASSERT_EQ(helpOpened.size(), 1u);
    EXPECT_TRUE(helpOpened[0].file.endsWith(QStringLiteral("/troubleshooting.html"))) << helpOpened[0].file.toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ConnectionDoctorDialogTest, DetailsOfTheNotConnectedMessageOpenTheReport) {
    Application app;
    ASSERT_TRUE(app.InitInstance());
    // Real message boxes this time, not scripted ones, since the test has to press a button in a
    // QMessageBox.
    platform::installMessageBoxes();
    PageSheet* sheet = app.mainFrame()->view()->sheet();
    sheet->setCurrentIndex(1);
    auto* page = qobject_cast<RecordingPage*>(sheet->page(1));
    ASSERT_NE(page, nullptr);
    auto* getSettings = qobject_cast<QAbstractButton*>(page->control(res::recstart::IDC_GET_SETTINGS));
    ASSERT_NE(getSettings, nullptr);

    QString boxText, report;
    QStringList buttons;
    onModalWindows([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxText = box->text();
            buttons = buttonTexts(box);
            // Details is found by its text, while OK further down is found as a standard button.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("Details")) b->click();
            return true;  // the report comes next
        }
        if (auto* dlg = qobject_cast<ConnectionDoctorDialog*>(w)) {
            report = dlg->reportText();
            dlg->closeButton()->click();
        }
        // The report is the last window expected, so the polling ends here.
        return false;
    });
    getSettings->click();  // the serial port cannot be opened

    EXPECT_EQ(boxText, QStringLiteral("HXL-30M is not connected."));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Details"), QStringLiteral("OK")}));
    EXPECT_TRUE(report.contains(QStringLiteral("COM1 points at /nonexistent/ttyCOM1"))) << report.toStdString();
    // The failed attempt has to give the connection back: a count above 0 would mean that it is
    // still taken.
    EXPECT_EQ(app.mainFrame()->view()->connection().busy(), 0);

    // When the port opened, the same message has no Details.
    onModalWindows([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            buttons = buttonTexts(box);
            box->button(QMessageBox::Ok)->click();
        }
        return false;
    });
    // Called directly with a timeout, an error that does not come from opening the port, so there
    // is nothing for a report to explain.
    device::Connection::ShowNotConnected(loggerlink::kTimeout);
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    platform::setMessageService(nullptr);
}

}  // namespace
