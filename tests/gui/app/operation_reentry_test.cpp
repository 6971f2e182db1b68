// SPDX-License-Identifier: GPL-3.0-or-later
// A device operation runs off the window thread while the window goes on handling events:
// the real program window offscreen, slow emulated loggers, scripted message boxes. While
// the operation waits for the logger, a timer on the window thread does what a user could
// do (clicks, keys, menu items, the window's close) and looks at the busy rules; afterwards
// the logger must have seen exactly one operation and the messages must be the usual ones.
#include "engine/device/comm_state.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"
#include "engine/platform/settings.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_menu.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/dialogs/voltage_adjust_dialog.h"
#include "gui/pages/comset_page.h"
#include "gui/pages/getdata_page.h"
#include "gui/pages/recstart_page.h"
#include "desktop/help.h"
#include "gui/res/resource.h"
#include "support/help_pages.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

using loggerlink::Cmd;
using namespace std::chrono_literals;

namespace {

class OperationReentryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // COM1-COM8 absent unless a test puts a logger there; no USB logger.
        for (int n = 1; n <= 8; ++n) map.add("COM" + std::to_string(n), "/nonexistent/ttyCOM" + std::to_string(n));
        map.remove("USB");
        settings::write(settings::kComKind, device::kKindRs232c);
        settings::write(settings::kComportNumber, 1);
        settings::write(settings::kConfirmRecStart, 1);  // no start warning
        previousHelp = platform::setHelpOpener([this](const platform::HelpRequest& r) { helpOpened.push_back(r.topic); });
    }
    void TearDown() override { platform::setHelpOpener(previousHelp); }

    // A logger that takes its time: a start erases a full memory (filled again with
    // fillMemory), a memo write writes.
    emulator::PtyEmulator& logger(int com, std::vector<int> speeds = {4800, 9600, 19200}) {
        auto cfg = emulator::LoggerConfig::hxl30m();
        cfg.speeds = std::move(speeds);
        cfg.eraseFullMemory = 400ms;
        cfg.memoWrite = 300ms;
        auto emu = std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg));
        EXPECT_TRUE(emu->start()) << emu->error();
        EXPECT_TRUE(emu->registerAs(map, "COM" + std::to_string(com)));
        auto& ref = *emu;
        emulators[com] = std::move(emu);
        return ref;
    }
    emulator::PtyEmulator& silentPort(int com) { return logger(com, {1200}); }
    static void fillMemory(emulator::PtyEmulator& emu) {
        emulator::Prefill p;
        p.readings = emulator::kReadingCapacity;
        emu.withLogger([&](emulator::Logger& l) { l.prefill(p); });
    }
    static unsigned requests(emulator::PtyEmulator& emu, Cmd cmd) {
        return emu.withLogger([cmd](emulator::Logger& l) { return l.requestCount(cmd); });
    }

    void openProgram(int pageIndex) {
        ASSERT_TRUE(app.InitInstance());
        frame = app.mainFrame();
        view = frame->view();
        // Every page made before any operation: making the port page probes the ports.
        for (int i : {0, 2, pageIndex}) view->sheet()->setCurrentIndex(i);
        frame->activateWindow();  // where the keys go
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    QWidget* find(int page, int id) {
        for (QWidget* w : view->sheet()->page(page)->findChildren<QWidget*>())
            if (w->property(res::kControlIdProperty).toInt() == id) return w;
        ADD_FAILURE() << "no control " << id;
        return nullptr;
    }
    void userClick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void userClickTab(int index) {
        QTabBar* bar = view->sheet()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    QAction* menuItem(int id) { return app::findMenuAction(frame->menuBar(), id); }

    // Runs `operation`; once `started` says that the logger is at work, `meanwhile` runs
    // once on this thread, inside the operation's wait. Any dialog that comes up is closed
    // again and counted, so that a faulty test fails instead of hanging.
    void whileWaiting(const std::function<bool()>& started, const std::function<void()>& meanwhile,
                      const std::function<void()>& operation) {
        bool done = false;
        QTimer watchdog;  // its own timer: it must fire while `meanwhile` runs
        QWidget* open = QApplication::activeModalWidget();
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d && d != open) {
                ++dialogsOpened;
                d->reject();
            }
        });
        watchdog.start(10);
        QTimer timer;
        timer.setInterval(2);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!platform::waitingOffThread()) return;
            ++ticksWhileWaiting;
            if (done || !started()) return;
            done = true;
            meanwhile();
        });
        timer.start();
        operation();
        timer.stop();
        EXPECT_TRUE(done) << "the operation never waited with the logger at work";
    }

    // What the busy rules lock while an operation runs.
    void expectLockedWithPageButtons(const std::vector<QWidget*>& pageButtons) {
        EXPECT_EQ(view->connection().busy(), 1);
        EXPECT_EQ(view->cursor().shape(), Qt::WaitCursor);
        const QList<QAction*> tops = frame->menuBar()->actions();
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(tops[i]->isEnabled()) << i;
        EXPECT_TRUE(tops[3]->isEnabled());
        EXPECT_FALSE(view->closeButton()->isEnabled());
        for (QWidget* b : pageButtons) EXPECT_FALSE(b->isEnabled()) << b->property(res::kControlIdProperty).toInt();
    }

    // What a user could try while the window still answers.
    void tryEverything(int currentPage) {
        QTest::keyClick(view->sheet()->page(currentPage), Qt::Key_Return);  // the page's default button
        QTest::keyClick(frame, Qt::Key_F1);                                 // help
        QTest::keyClick(frame, Qt::Key_S, Qt::AltModifier);                 // the "&Settings" menu
        userClickTab(currentPage == 0 ? 1 : 0);
        userClick(view->closeButton());
        // Another page's buttons, as though its tab had been chosen: none checks the busy
        // flag ("Download", "Set"), so only the held input keeps them from running.
        view->sheet()->setCurrentIndex(0);
        userClick(find(0, res::getdata::IDC_DOWNLOAD));
        view->sheet()->setCurrentIndex(2);
        userClick(find(2, res::comset::IDC_SET));
        userClick(find(2, res::comset::IDC_AUTO_DETECT));
        view->sheet()->setCurrentIndex(currentPage);
        // Menu items reached without the menu (an accessibility action).
        for (int id : {res::ID_ADJUSTMENT_VOLTAGE, res::ID_MOISTURE_PROBE, res::ID_DOWNLOAD_RECORDED_DATA})
            menuItem(id)->trigger();
        EXPECT_FALSE(frame->close());
        EXPECT_TRUE(frame->closeDeferred());
    }

    void expectClosedAfterwards() {
        EXPECT_TRUE(frame->isVisible());  // the close comes once the operation has returned
        QApplication::processEvents();
        EXPECT_FALSE(frame->isVisible());
    }

    ScopedConfig config;
    ScopedSourceHelp helpPages;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    std::map<int, std::unique_ptr<emulator::PtyEmulator>> emulators;
    platform::ScopedScriptedMessages messages;
    platform::HelpOpener previousHelp;
    std::vector<int> helpOpened;
    int dialogsOpened = 0;
    int ticksWhileWaiting = 0;
    Application app;
    MainWindow* frame = nullptr;
    MainView* view = nullptr;
};

TEST_F(OperationReentryTest, StartRecordingLetsNothingElseInAndClosesTheWindowAfterwards) {
    auto& emu = logger(1);
    openProgram(1);
    auto* start = qobject_cast<QAbstractButton*>(find(1, res::recstart::IDC_START_RECORDING));
    std::vector<QWidget*> pageButtons;
    for (int id : {res::recstart::IDC_START_RECORDING, res::recstart::IDC_GET_SETTINGS, res::recstart::IDC_STOP_RECORDING,
                   res::recstart::IDC_DETAILED_SETTINGS, res::recstart::IDC_HELP})
        pageButtons.push_back(find(1, id));

    // One start left alone, for what a start asks the logger.
    fillMemory(emu);
    start->click();
    const std::uint64_t oneStart = emu.stats().framesReceived;
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    messages.clear();

    fillMemory(emu);
    whileWaiting([&] { return requests(emu, Cmd::StartRec) == 2; },
                 [&] {
                     expectLockedWithPageButtons(pageButtons);
                     userClick(start);
                     userClick(find(1, res::recstart::IDC_GET_SETTINGS));
                     tryEverything(1);
                 },
                 [&] { start->click(); });

    EXPECT_EQ(emu.stats().framesReceived, 2 * oneStart);
    EXPECT_EQ(requests(emu, Cmd::StartRec), 2u);
    EXPECT_EQ(requests(emu, Cmd::MemoGet), 0u);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    EXPECT_EQ(dialogsOpened, 0);
    EXPECT_TRUE(helpOpened.empty());
    EXPECT_EQ(view->sheet()->currentIndex(), 1);
    EXPECT_GT(ticksWhileWaiting, 20);  // the window went on handling its timer through the erase
    EXPECT_EQ(view->connection().busy(), 0);
    for (QWidget* b : pageButtons) EXPECT_TRUE(b->isEnabled());
    expectClosedAfterwards();
}

TEST_F(OperationReentryTest, TheHeldKeysAndClicksWorkOnceTheOperationHasEnded) {
    logger(1);
    openProgram(1);
    qobject_cast<QAbstractButton*>(find(1, res::recstart::IDC_STOP_RECORDING))->click();
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    // The same input as in the wait, now that nothing runs: the checks above are not empty.
    QTest::keyClick(frame, Qt::Key_F1);
    EXPECT_EQ(helpOpened, std::vector<int>{0});
    userClickTab(0);
    EXPECT_EQ(view->sheet()->currentIndex(), 0);
    EXPECT_TRUE(frame->close());
}

TEST_F(OperationReentryTest, AutoDetectOverSilentPortsAsksOnceAndClosesAfterTheAnswer) {
    auto& com1 = silentPort(1);
    auto& com2 = silentPort(2);
    auto& com3 = logger(3);
    openProgram(2);
    qobject_cast<QRadioButton*>(find(2, res::comset::IDC_VIA_RS232C))->click();
    auto* detect = qobject_cast<QAbstractButton*>(find(2, res::comset::IDC_AUTO_DETECT));
    messages.answer(true);

    whileWaiting([&] { return com2.stats().bytesIgnored > 0; },
                 [&] {
                     expectLockedWithPageButtons({detect, find(2, res::comset::IDC_SET), find(2, res::comset::IDC_HELP)});
                     userClick(detect);
                     detect->click();
                     tryEverything(2);
                 },
                 [&] { detect->click(); });

    EXPECT_EQ(requests(com3, Cmd::MachineCode), 1u);
    EXPECT_EQ(com3.stats().framesReceived, 1u);
    EXPECT_GT(com1.stats().bytesIgnored, 0u);
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Found HXL-30M Unit at COM3 Will Set System.\n\nSet the "
                                                            "Serial Port to COM3?"),
                                             QStringLiteral("Serial port for all types of devices set as COM3.")}));
    EXPECT_EQ(settings::read(settings::kComportNumber), 3);
    EXPECT_EQ(dialogsOpened, 0);
    EXPECT_TRUE(helpOpened.empty());
    expectClosedAfterwards();
}

TEST_F(OperationReentryTest, TheVoltageDialogStaysOpenThroughItsTransfer) {
    auto& emu = logger(1);
    openProgram(1);
    VoltageAdjustDialog dialog(view->connection(), frame);
    dialog.show();
    auto* x1 = qobject_cast<QLineEdit*>(dialog.control(res::voltadjust::IDC_X1));
    auto* y1 = qobject_cast<QLineEdit*>(dialog.control(res::voltadjust::IDC_Y1));
    x1->setText(QStringLiteral("10"));
    y1->setText(QStringLiteral("10.05"));
    auto* send = qobject_cast<QAbstractButton*>(dialog.control(res::voltadjust::IDC_SEND));

    whileWaiting([&] { return requests(emu, Cmd::MemoSet) == 1; },
                 [&] {
                     EXPECT_FALSE(send->isEnabled());
                     EXPECT_FALSE(dialog.control(res::voltadjust::IDOK)->isEnabled());
                     QTest::keyClick(&dialog, Qt::Key_Escape);
                     dialog.reject();  // the window's close box
                     userClick(send);
                     userClick(dialog.control(res::voltadjust::IDC_INITIALIZE));
                 },
                 [&] { send->click(); });

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(requests(emu, Cmd::MemoGet), 1u);
    EXPECT_EQ(requests(emu, Cmd::MemoSet), 1u);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Communication successfully completed.")});
    EXPECT_TRUE(send->isEnabled());
    dialog.reject();  // Esc works again
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
