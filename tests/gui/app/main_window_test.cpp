// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with real widgets on the offscreen platform.
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_menu.h"
#include "gui/app/main_sheet.h"
#include "engine/recording/recording_options.h"
#include "engine/platform/settings.h"
#include "gui/app/view.h"
#include "gui/app/window_placement.h"
#include "desktop/help.h"
#include "desktop/message_box.h"
#include "gui/res/resource.h"
#include "gui/res/strings.h"
#include "engine/platform/window_identity.h"
#include "support/accessibility.h"
#include "support/help_pages.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

namespace {

// Each coordinate and each size is judged on its own, against a desktop of 1024 by 768. An x below
// 0 or above 1024 becomes 0, a y below 0 or above 768 - 30 = 738 becomes 0, and a width or height
// of zero or less becomes 600 or 563. Only the top left corner is tested: a window at y 738 is
// kept although most of it lies below the desktop.
TEST(WindowPlacement, ClampRules) {
    const QSize desktop(1024, 768);
    struct Case {
        QRect stored;
        QRect expected;
    } cases[] = {
        {{0, 0, 600, 563}, {0, 0, 600, 563}},
        {{1025, 40, 600, 563}, {0, 40, 600, 563}},       // right of the desktop
        {{1024, 40, 600, 563}, {1024, 40, 600, 563}},    // on the right edge: kept
        {{-1, 40, 600, 563}, {0, 40, 600, 563}},
        {{10, 738, 600, 563}, {10, 738, 600, 563}},      // bottom minus 30: kept
        {{10, 739, 600, 563}, {10, 0, 600, 563}},        // one more: reset
        {{10, -5, 600, 563}, {10, 0, 600, 563}},
        {{10, 10, 0, -3}, {10, 10, 600, 563}},
        {{10, 10, 5000, 4000}, {10, 10, 5000, 4000}},    // no upper bound
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::clampPlacement(c.stored, desktop), c.expected) << c.stored.x() << "," << c.stored.y();
}

// The tests build the Application themselves, because several must first store settings or files
// that InitInstance reads. Built after the fixture's members, it is also gone before them.
class MainWindowTest : public ::testing::Test {
protected:
    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
};

TEST_F(MainWindowTest, StartsWithDefaultsTitleMenuAndPages) {
    Application app;
    ASSERT_TRUE(app.InitInstance());
    MainWindow* frame = app.mainFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Olvane Recorder for Windows (ZKR-8 US) - HXL-30"));
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(frame->size(), QSize(600, 563));
    // Nothing is stored in the fresh settings, so the preference falls back to 0.
    EXPECT_EQ(app::dateFormatPreference(), 0);

    // Menu: titles, items, ids in order.
    const QList<QAction*> tops = frame->menuBar()->actions();
    // The table that describes the menu is compared with the menu that was built, entry by entry.
    // The sizes are asserted first because the loops index both sides with the same number.
    const auto defs = app::mainMenuDefs();
    ASSERT_EQ(tops.size(), static_cast<int>(defs.size()));
    for (std::size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(tops[int(i)]->text(), QString::fromUtf8(defs[i].title));
        const QList<QAction*> items = tops[int(i)]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<int>(defs[i].items.size()));
        for (std::size_t k = 0; k < defs[i].items.size(); ++k) {
            // An id of 0 marks a separator in the table; it has no text or command to compare.
            if (defs[i].items[k].id == 0) {
                EXPECT_TRUE(items[int(k)]->isSeparator());
                continue;
            }
            EXPECT_EQ(items[int(k)]->text(), QString::fromUtf8(defs[i].items[k].text));
            EXPECT_EQ(items[int(k)]->property("controlId").toInt(), defs[i].items[k].id);
        }
    }
    // Literal texts besides the comparison with the table, which would also pass if the table
    // itself were changed by mistake.
    EXPECT_EQ(tops[0]->text(), QStringLiteral("&Graph"));
    EXPECT_EQ(app::findMenuAction(frame->menuBar(), res::ID_APP_EXIT)->text(), QStringLiteral("Q&uit"));
    EXPECT_EQ(app::findMenuAction(frame->menuBar(), res::ID_COMM_PORT_SETTINGS)->text(),
              QStringLiteral("Commnunication &Port Settings"));
    EXPECT_EQ(app::findMenuAction(frame->menuBar(), res::ID_HELP_SEARCH_TOPIC)->shortcut(), QKeySequence(Qt::Key_F1));

    // Sheet: three tabs in order, page 0 selected, "Close" button 1001.
    PageSheet* sheet = frame->view()->sheet();
    // Asserted, since the checks below index the tabs.
    ASSERT_EQ(sheet->count(), 3);
    EXPECT_EQ(sheet->tabText(0), QStringLiteral("Download Recorded Data"));
    EXPECT_EQ(sheet->tabText(1), QStringLiteral("Start Recording"));
    EXPECT_EQ(sheet->tabText(2), QStringLiteral("Communication Port Settings"));
    EXPECT_EQ(sheet->currentIndex(), 0);
    QPushButton* close = frame->view()->closeButton();
    EXPECT_EQ(close->property("controlId").toInt(), res::IDC_CLOSE);
    EXPECT_EQ(close->text(), QStringLiteral("Close"));

    // Recording options reset at construction.
    EXPECT_EQ(recording::recordingOptions().limitsSet, 0);
    EXPECT_EQ(recording::recordingOptions().upperLimit, -1000.0);
    EXPECT_EQ(recording::recordingOptions().lowerLimit, -1000.0);
    EXPECT_EQ(recording::recordingOptions().wirelessStartPermitted, 1);

    expectAccessible(frame);
}

TEST_F(MainWindowTest, MenuCommandsSwitchPages) {
    Application app;
    ASSERT_TRUE(app.InitInstance());
    MainWindow* frame = app.mainFrame();
    PageSheet* sheet = frame->view()->sheet();
    // Begins with page 2 because page 0 is already selected at start: asking for the download page
    // first would pass even if the command did nothing.
    app::findMenuAction(frame->menuBar(), res::ID_COMM_PORT_SETTINGS)->trigger();
    EXPECT_EQ(sheet->currentIndex(), 2);
    app::findMenuAction(frame->menuBar(), res::ID_DOWNLOAD_RECORDED_DATA)->trigger();
    EXPECT_EQ(sheet->currentIndex(), 0);
    app::findMenuAction(frame->menuBar(), res::ID_START_RECORDING)->trigger();
    EXPECT_EQ(sheet->currentIndex(), 1);
}

TEST_F(MainWindowTest, NoItemIsDead) {
    Application app;
    ASSERT_TRUE(app.InitInstance());
    // The calibration items open their dialogs, without a message.
    const std::pair<int, int> dialogs[] = {{res::ID_ADJUSTMENT_VOLTAGE, res::IDD_VOLTAGE_ADJUST},
                                           {res::ID_MOISTURE_PROBE, res::IDD_MOISTURE_PROBE}};
    for (auto [command, dialog] : dialogs) {
        // Stays 0 when no dialog opens, so the comparison with the expected template id fails.
        int opened = 0;
        // Queued before the trigger, which blocks while the dialog is open. The timer fires in the
        // dialog's own event loop, notes its id and closes it, so the trigger can return.
        QTimer::singleShot(0, [&opened] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = d->property(res::kControlIdProperty).toInt();
                d->reject();
            }
        });
        // Drops what start-up or the previous command may have reported; the check below is about
        // this command alone.
        messages.clear();
        app::findMenuAction(app.mainFrame()->menuBar(), command)->trigger();
        EXPECT_EQ(opened, dialog) << command;
        EXPECT_TRUE(messages.texts().isEmpty()) << command;
    }
}

TEST_F(MainWindowTest, LockedMenusKeepHelpAndBlockClose) {
    Application app;
    ASSERT_TRUE(app.InitInstance());
    MainWindow* frame = app.mainFrame();
    MainView* view = frame->view();
    view->EnableMainMenus(false);
    // The actions stay the same objects while locked, so this list also serves for the check after
    // unlocking. Index 3 is the help menu, the one that must remain usable.
    const QList<QAction*> tops = frame->menuBar()->actions();
    EXPECT_FALSE(tops[0]->isEnabled());
    EXPECT_FALSE(tops[1]->isEnabled());
    EXPECT_FALSE(tops[2]->isEnabled());
    EXPECT_TRUE(tops[3]->isEnabled());
    EXPECT_FALSE(view->closeButton()->isEnabled());
    // close() returns false when the window ignores the close event, so the lock covers the
    // window's own close command and not just the button.
    EXPECT_FALSE(frame->close());  // the window's close command is locked too
    EXPECT_TRUE(frame->isVisible());

    view->EnableMainMenus(true);
    for (QAction* a : tops) EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(view->closeButton()->isEnabled());

    // The tabs have a lock of their own, apart from that of the menus, and are switched
    // separately.
    view->EnableSheetTabs(false);
    EXPECT_FALSE(view->sheet()->tabBar()->isEnabled());
    view->EnableSheetTabs(true);
    EXPECT_TRUE(view->sheet()->tabBar()->isEnabled());

    view->UpdateBusyCursor(true);
    EXPECT_EQ(view->cursor().shape(), Qt::WaitCursor);
    view->UpdateBusyCursor(false);
    EXPECT_NE(view->cursor().shape(), Qt::WaitCursor);
}

TEST_F(MainWindowTest, PlacementIsReadClampedAndWrittenBackAtClose) {
    // Stored before InitInstance, which reads them. The x of 100000 is reset to 0 and the width of
    // 0 becomes the default 600, while y 20 and height 700 are valid and kept: the window opens at
    // (0, 20) with 600 by 700.
    settings::write(settings::kFrameX, 100000);  // beyond any desktop
    settings::write(settings::kFrameY, 20);
    settings::write(settings::kWidth, 0);
    settings::write(settings::kHeight, 700);
    {
        // The Application ends with this block, so the values are read back only after the window
        // has closed and the program object is gone.
        Application app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.mainFrame()->pos(), QPoint(0, 20));
        EXPECT_EQ(app.mainFrame()->size(), QSize(600, 700));
        // Moved and resized to four values that differ from those stored and those clamped, so the
        // checks at the end can only pass if closing wrote the current placement.
        app.mainFrame()->move(30, 40);
        app.mainFrame()->resize(640, 480);
        EXPECT_TRUE(app.mainFrame()->close());
    }
    EXPECT_EQ(settings::read(settings::kFrameX), 30);
    EXPECT_EQ(settings::read(settings::kFrameY), 40);
    EXPECT_EQ(settings::read(settings::kWidth), 640);
    EXPECT_EQ(settings::read(settings::kHeight), 480);
}

TEST_F(MainWindowTest, CloseButtonClosesTheWindow) {
    Application app;
    ASSERT_TRUE(app.InitInstance());
    app.mainFrame()->view()->closeButton()->click();
    EXPECT_TRUE(app.mainFrame()->isVisible());  // posted, not immediate
    // Delivers the close that the button posted; until events are handled the window stays open.
    QApplication::processEvents();
    EXPECT_FALSE(app.mainFrame()->isVisible());
}

TEST_F(MainWindowTest, VersionInfoShowsTheAboutBox) {
    Application app;
    ASSERT_TRUE(app.InitInstance());
    QString caption;
    QStringList texts;
    int templateId = 0;
    // The box is modal: look at it and close it from inside its own event loop.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        templateId = dlg->property("controlId").toInt();
        // Labels without text are left out, so the list compared below holds just the wording the
        // user can read.
        for (QLabel* l : dlg->findChildren<QLabel*>())
            if (!l->text().isEmpty()) texts << l->text();
        // Clicking OK closes the box and lets the blocked trigger() below return. The caption, id
        // and texts are therefore copied out beforehand and checked after it.
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) b->click();
    });
    app::findMenuAction(app.mainFrame()->menuBar(), res::ID_APP_ABOUT)->trigger();
    EXPECT_EQ(caption, QStringLiteral("HXL-30M Version Info"));
    EXPECT_EQ(templateId, res::IDD_ABOUTBOX);
    EXPECT_EQ(texts, QStringList{QStringLiteral("HXL-30M Version 2.20(US)")});
}

TEST_F(MainWindowTest, SearchByTopicOpensTheHelpIndex) {
    ScopedSourceHelp sourceHelp;
    std::vector<platform::HelpRequest> opened;
    // Requests for help are collected in the vector instead of being opened. The opener refers to
    // that local vector, so it must not stay installed after the test.
    auto previous = platform::setHelpOpener([&](const platform::HelpRequest& r) { opened.push_back(r); });
    Application app;
    ASSERT_TRUE(app.InitInstance());
    app::findMenuAction(app.mainFrame()->menuBar(), res::ID_HELP_SEARCH_TOPIC)->trigger();
    // Put back before the checks, because the ASSERT below can leave the test early.
    platform::setHelpOpener(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, QStringLiteral(HXL_HELP_SOURCE_DIR "/index.html"));
    EXPECT_EQ(opened[0].topic, 0);
}

TEST_F(MainWindowTest, UnreadableSettingsFileIsReportedAndKept) {
    // Opening a QFile for writing does not create missing directories, so the settings folder is
    // made first.
    QDir().mkpath(config.configDir() + QStringLiteral("/olvane"));
    QFile file(config.configDir() + QStringLiteral("/olvane/hkcu.reg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a settings file\n[[[");
    // Closed so that the text is on disk before the program reads its settings.
    file.close();

    Application app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.mainFrame()->size(), QSize(600, 563));  // defaults
    // One message for the whole start, however many settings are read from the file, and it names
    // the path so that the user can find it.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("The settings file could not be read")));
    EXPECT_TRUE(messages.texts()[0].contains(file.fileName()));
    // Reading leaves the file where it is; the first write moves it aside.
    EXPECT_TRUE(QFile::exists(file.fileName()));
    const QStringList kept = QDir(config.configDir() + QStringLiteral("/olvane")).entryList({QStringLiteral("hkcu.reg.corrupt-*")});
    EXPECT_TRUE(kept.isEmpty()) << kept.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainWindowTest, StartUpReadsTheDateFormatPreference) {
    // The value 1 as a REG_DWORD, lowest byte first. It differs from the default 0, so the check
    // shows that the stored value was read.
    const std::uint8_t one[4] = {1, 0, 0, 0};
    WriteRegistryValue(RegistryRoot::CurrentUser, settings::productSettingsKey(QStringLiteral("Olvane Recorder for Windows")),
                       QStringLiteral("DateFormat"), REG_DWORD, one, 4);
    Application app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app::dateFormatPreference(), 1);
}

TEST_F(MainWindowTest, IconAndIdentityFollowTheFirstPaint) {
    Application app;
    ASSERT_TRUE(app.InitInstance());
    MainWindow* frame = app.mainFrame();
    const QString name = QString::fromUtf8(res::kWindowClassName);
    // Left for after the first frame: not yet there when the start-up returns.
    EXPECT_FALSE(frame->startupFinished());
    EXPECT_FALSE(platform::findWindow(name));

    // Handles events until that work is done, for 5 seconds at most. The assertion after the loop
    // tells a finished start-up from an expired deadline, so the icon and the identity are checked
    // only once they are due.
    QDeadlineTimer deadline(5000);
    while (!frame->startupFinished() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(frame->startupFinished());
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_TRUE(platform::findWindow(name));
}

}  // namespace
