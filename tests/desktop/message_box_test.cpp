#include "desktop/message_box.h"
#include "engine/platform/thread_handoff.h"

#include "engine/device/download_worker.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Copies of the box's properties, since the box may be gone once the call has returned. The
// defaults differ from the values the tests expect, so a box that was never seen fails the checks.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

// Waits on the UI thread for the next message box, notes what it shows and clicks a button.
void answerNextBox(SeenBox* seen, QMessageBox::StandardButton click) {
    // On the heap, because this function returns before the box exists. The timer deletes itself
    // after its one answer.
    auto* timer = new QTimer;
    // The pointer is captured by value, so what it points to must live until the box has been
    // answered.
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box yet: the timer keeps running and looks again 10 ms later.
        if (!box) return;
        *seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->windowModality()};
        // Only queues the deletion, so the captured values can still be used for the click on the
        // next line.
        timer->deleteLater();
        box->button(click)->click();
    });
    timer->start(10);
}

// Waits for the next message box, notes its buttons' texts and clicks Details, or OK when
// details is false.
void answerNextBoxWithDetails(QStringList* buttons, bool details) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer->deleteLater();
        // OK stays the choice when no Details button is found. The box then closes and the test
        // fails at its checks instead of hanging.
        QAbstractButton* click = box->button(QMessageBox::Ok);
        // The test uses one list for several boxes, and it should hold the buttons of the last one
        // only.
        buttons->clear();
        for (QAbstractButton* b : box->buttons()) {
            buttons->append(b->text());
            if (details && b->text() == QStringLiteral("Details")) click = b;
        }
        click->click();
    });
    timer->start(10);
}

}  // namespace

TEST(QtMessages, DetailsOfferTheViewRegisteredForThem) {
    platform::installMessageBoxes();
    const auto report = platform::MsgDetails::ConnectionReport;
    const QString text = QStringLiteral("HXL-30M is not connected.");
    QStringList buttons;

    // Nothing registered: a plain box.
    platform::setDetailsView(report, {});
    // Started before the call, which blocks until the box has been answered.
    answerNextBoxWithDetails(&buttons, false);
    platform::messages().showWithDetails(text, platform::MsgIcon::Warning, report);
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});

    // Counts how often the view is opened: it must stay 0 after OK and become 1 after Details.
    int opened = 0;
    platform::setDetailsView(report, [&](QWidget*) { ++opened; });
    answerNextBoxWithDetails(&buttons, false);
    platform::messages().showWithDetails(text, platform::MsgIcon::Warning, report);
    EXPECT_TRUE(buttons.contains(QStringLiteral("Details"))) << buttons.join(',').toStdString();
    EXPECT_EQ(opened, 0);  // OK closes the box only

    answerNextBoxWithDetails(&buttons, true);
    platform::messages().showWithDetails(text, platform::MsgIcon::Warning, report);
    EXPECT_EQ(opened, 1);

    // The registered function refers to the local counter, so it must be taken out before the test
    // returns.
    platform::setDetailsView(report, {});
}

TEST(QtMessages, PlainMessagesAreModalWarningsWithTheProgramsCaption) {
    platform::installMessageBoxes();
    SeenBox seen;
    answerNextBox(&seen, QMessageBox::Ok);
    platform::showMessage(QStringLiteral("Failure in opening graph.(rtn = 2)"));
    EXPECT_EQ(seen.title, QStringLiteral("HXL-30/HXL-30M(ENG)"));
    EXPECT_EQ(seen.text, QStringLiteral("Failure in opening graph.(rtn = 2)"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);

    answerNextBox(&seen, QMessageBox::Ok);
    platform::showInfo(QStringLiteral("<b>not markup</b>"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    // text() gives back the string as it was set, so this shows that showInfo neither strips nor
    // escapes the tags.
    EXPECT_EQ(seen.text, QStringLiteral("<b>not markup</b>"));
}

TEST(QtMessages, QuestionsFromAnotherThreadAreAnsweredOnTheUiThread) {
    platform::installMessageBoxes();
    for (auto click : {QMessageBox::Yes, QMessageBox::No}) {
        SeenBox seen;
        answerNextBox(&seen, click);
        // -1 means not answered yet; the loop below ends as soon as the worker stores 0 or 1.
        std::atomic<int> answer{-1};
        // The box has to appear on this thread, so it must handle events until the answer is
        // there. Joining at once would leave nobody to show the box.
        std::thread worker([&] { answer = platform::askYesNo(QStringLiteral("Start?")) ? 1 : 0; });
        while (answer == -1) QApplication::processEvents(QEventLoop::AllEvents, 20);
        worker.join();
        EXPECT_EQ(answer, click == QMessageBox::Yes ? 1 : 0);
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.text, QStringLiteral("Start?"));
    }
}

TEST(QtMessages, ADownloadWorkerWaitingForABoxLetsTheWindowThreadEndItsSession) {
    platform::installMessageBoxes();
    std::atomic<bool> asking{false};
    std::atomic<int> answer{-1};
    {
        device::DownloadSession session;
        device::DeviceCommandBlock block;  // no target: the worker's report goes nowhere
        block.code = device::kCmdDownload;
        ASSERT_TRUE(session.start(device::LinkKind::Serial, block,
                                  [&](const device::DeviceCommandBlock&, device::CancelEvent&) {
                                      asking = true;
                                      answer = platform::askYesNo(QStringLiteral("Replace the file?")) ? 1 : 0;
                                      return device::StepResult::Done;
                                  }));
        // Until the worker is in its wait for the box on this thread.
        while (!asking || platform::sendsWaiting() == 0) std::this_thread::sleep_for(1ms);
        // The session ends on this thread, which handles no event meanwhile (the program's
        // end): the worker gives the box up instead of waiting for this thread forever.
    }
    EXPECT_EQ(answer, 0);  // not asked counts as No
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the box given up never shows
}

TEST(ScriptedMessages, RecordsEveryTextAndAnswersFromItsQueue) {
    platform::MessageService* before = &platform::messages();
    {
        platform::ScopedScriptedMessages scripted;
        EXPECT_EQ(&platform::messages(), &scripted);
        // One answer for two questions. The plain message "one" does not use it up, so "two" gets
        // Yes.
        scripted.answer(true);
        platform::showMessage(QStringLiteral("one"));
        EXPECT_TRUE(platform::askYesNo(QStringLiteral("two")));
        EXPECT_FALSE(platform::askYesNo(QStringLiteral("three")));  // queue empty: No
        platform::showInfo(QStringLiteral("four"));

        EXPECT_EQ(scripted.texts(), (QStringList{"one", "two", "three", "four"}));
        const auto entries = scripted.entries();
        EXPECT_EQ(entries[0].icon, platform::MsgIcon::Warning);
        EXPECT_FALSE(entries[0].question);
        EXPECT_TRUE(entries[1].question);
        EXPECT_EQ(entries[3].icon, platform::MsgIcon::Information);
        scripted.clear();
        EXPECT_TRUE(scripted.texts().isEmpty());
    }
    // The scripted service is in force only while its object lives; afterwards the earlier one is
    // back.
    EXPECT_EQ(&platform::messages(), before);
}
