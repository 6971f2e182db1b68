// SPDX-License-Identifier: GPL-3.0-or-later
// The companion programs from the main window's menu and after a download, with a
// companion's window identity listening in this process where a running one is needed.
#include "engine/platform/companions.h"

#include "engine/platform/messages.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_menu.h"
#include "desktop/window_listener.h"
#include "gui/res/resource.h"
#include "support/fake_companions.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QWidget>

#include <functional>

namespace {

// Handles pending events, at most 20 ms a call, until done() holds or ms have passed. Raise
// requests and window state changes arrive as events, so a plain sleep here would never see them.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition that came true in the last slice still counts
    // although the deadline has expired.
    return done();
}

// A companion program's main window, running and known by its class.
class RunningCompanion {
public:
    // The identity is given the address of window_, and the lambda counts into raised_ for as long
    // as identity_ lives. The object must therefore stay where it was built; its QWidget member
    // already rules out copying.
    explicit RunningCompanion(const char* windowClass) : identity_(QString::fromLatin1(windowClass), &window_) {
        QObject::connect(&identity_, &platform::WindowIdentity::raiseRequested, [this] { ++raised_; });
    }
    bool listen() {
        // Minimized at first, so isFront() is false until a raise request has really restored the
        // window.
        window_.showMinimized();
        return identity_.listen();
    }
    int raised() const { return raised_; }
    bool isFront() const { return !window_.isMinimized() && window_.isVisible(); }

private:
    // Declared before identity_, so it is built first and destroyed last: the identity holds a
    // pointer to it.
    QWidget window_;
    platform::WindowIdentity identity_;
    int raised_ = 0;
};

class CompanionsTest : public ::testing::Test {
protected:
    void trigger(int id) { app::findMenuAction(app_.mainFrame()->menuBar(), id)->trigger(); }
    void startApp() { ASSERT_TRUE(app_.InitInstance()); }

    // The order matters: settings, scripted messages and program directory exist before app_ is
    // built and outlive it.
    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
    ScopedProgramDirectory programDir;
    Application app_;
};

}  // namespace

TEST_F(CompanionsTest, MenuStartsACompanionOnlyWhileNoneRunsAndElseBringsItToTheFront) {
    startApp();
    const struct {
        int command;
        const char* program;
        const char* windowClass;
    } cases[] = {
        {res::ID_REMOTE_UNIT_REGISTRATION, platform::kUnitEnrollProgram, platform::kUnitEnrollClass},
        {res::ID_OPEN_MULTI_SCALE_GRAPH, platform::kMultiChartProgram, platform::kMultiChartClass},
    };
    for (const auto& c : cases) {
        // A new log for each case, so the count of one start below belongs to this command alone.
        ScopedStartLog log(false);
        trigger(c.command);
        ASSERT_EQ(log.starts().size(), 1u) << c.program;
        EXPECT_EQ(log.starts()[0].program, programDir.filePath(QString::fromLatin1(c.program)));
        EXPECT_TRUE(log.starts()[0].arguments.isEmpty()) << c.program;

        // Created only after the first trigger, which had to find no running companion. It ends
        // with the loop pass, so the next case begins without one again.
        RunningCompanion running(c.windowClass);
        ASSERT_TRUE(running.listen());
        // Drops the start made above; the empty log further down then proves that the second
        // trigger started nothing.
        log.clear();
        trigger(c.command);
        EXPECT_TRUE(waitUntil([&] { return running.raised() == 1; })) << c.program;
        EXPECT_TRUE(running.isFront()) << c.program;
        EXPECT_TRUE(log.starts().empty()) << c.program;
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(CompanionsTest, MenuOpensTheEventViewerWithoutAFile) {
    startApp();
    programDir.addRecorder(QString::fromLatin1(platform::kEventLensProgram));
    trigger(res::ID_OPEN_EVENT_VIEWER);
    const auto runs = programDir.runs(QString::fromLatin1(platform::kEventLensProgram), 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].workingDirectory, programDir.path());
    EXPECT_EQ(runs[0].arguments, QStringList());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(CompanionsTest, MenuReportsAMissingCompanionWithTheShellsResult) {
    startApp();
    trigger(res::ID_REMOTE_UNIT_REGISTRATION);
    trigger(res::ID_OPEN_MULTI_SCALE_GRAPH);
    trigger(res::ID_OPEN_EVENT_VIEWER);
    // No companion was put into the program directory, so each start fails. The texts come in the
    // order of the triggers; the first two carry the result, the event viewer's does not.
    EXPECT_EQ(messages.texts(), QStringList({
                                    QStringLiteral("Failure in opening Remote Unit Registration.(rtn = 2)"),
                                    QStringLiteral("Failure in opening graph.(rtn = 2)"),
                                    QStringLiteral("Failure to open Event Window."),
                                }));
    EXPECT_TRUE(app_.mainFrame()->isVisible());
}

TEST_F(CompanionsTest, AfterADownloadARunningGraphComesToTheFrontAndStillGetsTheFile) {
    const QString graph = QString::fromLatin1(platform::kMultiChartProgram);
    programDir.addRecorder(graph);
    RunningCompanion running(platform::kMultiChartClass);
    ASSERT_TRUE(running.listen());
    const QString file = config.dataDir() + QStringLiteral("/HXL-30 0001.ovs");

    // The path has a blank in its file name, so it is passed in quotes. The recorded run must show
    // it as one argument with the quotes gone.
    EXPECT_EQ(platform::ShowGraphAfterDownload(u'"' + file + u'"', 0), 1);
    EXPECT_TRUE(waitUntil([&] { return running.raised() == 1; }));
    EXPECT_EQ(platform::ShowGraphAfterDownload(u'"' + file + u'"', 2), 1);
    EXPECT_TRUE(waitUntil([&] { return running.raised() == 2; }));
    const auto runs = programDir.runs(graph, 2);
    ASSERT_EQ(runs.size(), 2u);
    for (const RecordedRun& run : runs) {
        EXPECT_EQ(run.workingDirectory, programDir.path());
        EXPECT_EQ(run.arguments, QStringList{file});
    }

    // Begun after the two real runs, so it can hold only what the third call starts. With 1 as the
    // second argument the call still returns 1, but neither starts the graph nor raises it.
    ScopedStartLog log;
    EXPECT_EQ(platform::ShowGraphAfterDownload(u'"' + file + u'"', 1), 1);
    // The condition never holds, so this simply handles events for 100 ms. A raise request sent by
    // mistake gets the time to arrive before the count is checked to be still 2.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(log.starts().empty());
    EXPECT_EQ(running.raised(), 2);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}
