/*
 * Checks how a running program is found by name and its window brought to the front. A
 * WindowIdentity listens at a path under XDG_RUNTIME_DIR; findWindow only asks whether someone is
 * there, while bringToFront also makes the listener emit raiseRequested. Both sides live in this
 * process, so the tests must handle events before they see a raise.
 */
#include "desktop/window_listener.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Handles events until the condition holds or the time is up. The condition is asked once more at
// the end, so one met at the last moment still counts.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class WindowIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        // A folder of its own keeps the tests from finding, or disturbing, a program that really
        // runs under this name.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }
    void TearDown() override {
        // qgetenv gives an empty value for an unset variable, so empty is restored as unset.
        if (saved_.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved_);
    }

    QTemporaryDir runtime_;
    QByteArray saved_;
    const QString name_ = QStringLiteral("HXL30M_Module");
};

}  // namespace

TEST_F(WindowIdentityTest, ARunningWindowIsFoundAndBroughtToTheFront) {
    EXPECT_FALSE(platform::findWindow(name_));
    EXPECT_FALSE(platform::bringToFront(name_));

    QWidget window;
    QWidget other;
    platform::WindowIdentity identity(name_, &window);
    ASSERT_TRUE(identity.listen());
    EXPECT_EQ(platform::windowIdentityPath(name_), runtime_.path() + u'/' + name_);
    const auto perms = QFile::permissions(platform::windowIdentityPath(name_));
    // Only the owner may have access, since whoever can connect could raise the window.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    EXPECT_TRUE(platform::findWindow(name_));
    EXPECT_FALSE(platform::findWindow(QStringLiteral("UnitEnroll_Module")));

    // Minimized and behind another window, so that both effects of the raise can be seen.
    window.showMinimized();
    other.show();
    other.activateWindow();
    int raised = 0;
    QObject::connect(&identity, &platform::WindowIdentity::raiseRequested, [&] { ++raised; });
    EXPECT_TRUE(platform::bringToFront(name_));
    ASSERT_TRUE(waitUntil([&] { return raised == 1; }));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }));
    // Probes that only look do not raise.
    EXPECT_TRUE(platform::findWindow(name_));
    // The condition never holds, so this simply handles events for 100 ms, time for an unwanted
    // raise to arrive.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(raised, 1);
}

TEST_F(WindowIdentityTest, ASecondProgramCannotTakeARunningOnesName) {
    auto first = std::make_unique<platform::WindowIdentity>(name_, nullptr);
    ASSERT_TRUE(first->listen());
    platform::WindowIdentity second(name_, nullptr);
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(platform::findWindow(name_));

    int raised = 0;
    QObject::connect(first.get(), &platform::WindowIdentity::raiseRequested, [&] { ++raised; });
    // The refused second program must not have cut off the first, which still gets the request.
    EXPECT_TRUE(platform::bringToFront(name_));
    EXPECT_TRUE(waitUntil([&] { return raised == 1; }));

    first.reset();  // the program ends
    EXPECT_FALSE(platform::findWindow(name_));
    // The refused object can try again and gets the name once it is free.
    EXPECT_TRUE(second.listen());
    EXPECT_TRUE(platform::findWindow(name_));
}

TEST_F(WindowIdentityTest, ASocketLeftByAProgramThatEndedIsReplaced) {
    // An ordinary file takes the place of the dead socket: the path exists but nobody answers
    // there.
    QFile leftover(platform::windowIdentityPath(name_));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    EXPECT_FALSE(platform::findWindow(name_));
    platform::WindowIdentity identity(name_, nullptr);
    EXPECT_TRUE(identity.listen());
    EXPECT_TRUE(platform::findWindow(name_));
}
