// SPDX-License-Identifier: GPL-3.0-or-later
// The Voltage Adjustment dialog with real widgets offscreen, scripted message boxes and an
// emulated logger on either link: what the user sees and types, and the memo fields the
// logger ends up with.
#include "gui/dialogs/voltage_adjust_dialog.h"

#include "engine/calibration/emulated_logger.h"
#include "engine/calibration/voltage_adjustment.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/view.h"
#include "desktop/help.h"
#include "gui/res/resource.h"
#include "support/accessibility.h"
#include "support/help_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

using namespace res::voltadjust;
using namespace calibration_test;
using calibration::MemoImage;
using calibration::Purpose;
using loggerlink::Cmd;

namespace {

// Bytes 6-11 never written, the moisture equation and bytes 12-63 in use.
MemoImage OthersInUse() {
    MemoImage m = Pattern();
    // Leaves the voltage equation blank. A first send on top of it gives slope 1000 and offset
    // 50000 for a shift of 0.05 V, the same as if slope 1 and offset 0 had been stored.
    for (std::size_t i = 6; i < 12; ++i) m[i] = 0xFF;
    SetFields(m, Purpose::Moisture, 936, -376000);
    return m;
}

// Notes, with every message, whether the three action buttons were locked then.
class LockWatch : public platform::ScriptedMessages {
public:
    explicit LockWatch(std::function<bool()> locked) : locked_(std::move(locked)) {}
    void show(const QString& text, platform::MsgIcon icon) override {
        // Samples the buttons while the dialog is still waiting for its message to return, then
        // lets the base class record the text. Entry i here therefore belongs to text i.
        lockedAt.push_back(locked_());
        ScriptedMessages::show(text, icon);
    }
    std::vector<bool> lockedAt;

private:
    std::function<bool()> locked_;
};

class VoltageAdjustDialogTest : public EmulatedLoggerTest {
protected:
    void SetUp() override {
        EmulatedLoggerTest::SetUp();
        // The base class is set up first. The opener captures this fixture, which is why TearDown
        // puts the previous one back before the fixture is destroyed.
        previousHelp = platform::setHelpOpener([this](const platform::HelpRequest& r) { help.push_back(r); });
    }
    void TearDown() override { platform::setHelpOpener(previousHelp); }

    // Connects to finished before showing the dialog, so no outcome is missed. QDialog::open()
    // returns at once, unlike exec(), which lets a test drive the controls line by line. Tests
    // that need a logger attach it and set its memo first.
    VoltageAdjustDialog& open() {
        dialog = std::make_unique<VoltageAdjustDialog>(conn);
        QObject::connect(dialog.get(), &QDialog::finished, [this](int r) { results.push_back(r); });
        dialog->open();
        return *dialog;
    }
    // Finds a control by its resource id and casts it to the class asked for. A wrong id and a
    // control of another class both come out as null and are reported with the id.
    template <class W = QWidget>
    W* ctl(int id) {
        auto* w = qobject_cast<W*>(dialog->control(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    void click(int id) { ctl<QAbstractButton>(id)->click(); }
    // setText does not consult a validator, so text such as "1.5V" reaches the field unchanged.
    void enter(int id, const char* text) { ctl<QLineEdit>(id)->setText(QString::fromUtf8(text)); }
    bool actionsLocked() {
        return !ctl(IDOK)->isEnabled() && !ctl(IDC_SEND)->isEnabled() && !ctl(IDC_INITIALIZE)->isEnabled();
    }
    // Not the opposite of actionsLocked(): with only some of the three buttons enabled both return
    // false, so either check catches a half-switched set.
    bool actionsFree() {
        return ctl(IDOK)->isEnabled() && ctl(IDC_SEND)->isEnabled() && ctl(IDC_INITIALIZE)->isEnabled();
    }
    // Delivers the key straight to the dialog and returns when it has been handled, so it depends
    // neither on the focus nor on an active window.
    void pressEscape() {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &event);
    }

    std::unique_ptr<VoltageAdjustDialog> dialog;
    std::vector<int> results;  // how the dialog finished, in order
    std::vector<platform::HelpRequest> help;
    ScopedSourceHelp sourceHelp;
    platform::HelpOpener previousHelp;
};

TEST_F(VoltageAdjustDialogTest, ShowsEveryControlWithItsLabelAndTheFieldRule) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Voltage Adjustment"));
    EXPECT_EQ(dialog->property(res::kControlIdProperty).toInt(), res::IDD_VOLTAGE_ADJUST);
    EXPECT_TRUE(dialog->isModal());

    const std::pair<int, const char*> buttons[] = {
        {IDC_ONE_POINT, "1-Point Adjustment"}, {IDC_TWO_POINT, "2-Point Adjustment"}, {IDC_INITIALIZE, "Initialize"},
        {IDC_SEND, "Send Settings"},           {IDOK, "Close"},                       {IDC_HELP, "Help"}};
    for (const auto& [id, text] : buttons) EXPECT_EQ(ctl<QAbstractButton>(id)->text(), QString::fromUtf8(text)) << id;
    const std::pair<int, const char*> labels[] = {
        {IDC_CURRENT_HEADING, "Current Reading"}, {IDC_ADJUSTED_HEADING, "Post-adjusted Reading"},
        {IDC_UNIT_X1, "V"}, {IDC_UNIT_Y1, "V"}, {IDC_UNIT_X2, "V"}, {IDC_UNIT_Y2, "V"},
        {IDC_ARROW_1, "--->"}, {IDC_ARROW_2, "--->"}};
    for (const auto& [id, text] : labels) EXPECT_EQ(ctl<QLabel>(id)->text(), QString::fromUtf8(text)) << id;
    EXPECT_TRUE(ctl<QGroupBox>(IDC_FRAME)->title().isEmpty());
    EXPECT_TRUE(ctl<QPushButton>(IDOK)->isDefault());
    // The button texts checked above contain no ampersand, so Qt derives no shortcut from them;
    // these have to be set separately.
    EXPECT_EQ(ctl<QRadioButton>(IDC_ONE_POINT)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_1));
    EXPECT_EQ(ctl<QRadioButton>(IDC_TWO_POINT)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_2));
    expectAccessible(dialog.get());

    // 1-point, every reading 0, the second point locked.
    EXPECT_TRUE(ctl<QRadioButton>(IDC_ONE_POINT)->isChecked());
    for (int id : {IDC_X1, IDC_Y1, IDC_X2, IDC_Y2}) EXPECT_EQ(ctl<QLineEdit>(id)->text(), QStringLiteral("0")) << id;
    EXPECT_TRUE(ctl(IDC_X1)->isEnabled());
    EXPECT_TRUE(ctl(IDC_Y1)->isEnabled());
    EXPECT_FALSE(ctl(IDC_X2)->isEnabled());
    EXPECT_FALSE(ctl(IDC_Y2)->isEnabled());

    // Goes to 2-point and back, since the second pair of fields must be locked again as well as
    // unlocked. Mode is 1 for 2-point and 0 for 1-point.
    click(IDC_TWO_POINT);
    EXPECT_EQ(dialog->state().mode, 1);
    EXPECT_TRUE(ctl(IDC_X2)->isEnabled());
    EXPECT_TRUE(ctl(IDC_Y2)->isEnabled());
    click(IDC_ONE_POINT);
    EXPECT_EQ(dialog->state().mode, 0);
    EXPECT_FALSE(ctl(IDC_X2)->isEnabled());
    EXPECT_FALSE(ctl(IDC_Y2)->isEnabled());

    click(IDC_HELP);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].topic, 10060);
    // Neither switching modes nor asking for help may raise a message box.
    EXPECT_TRUE(shown().isEmpty());
}

class OverEitherLink : public VoltageAdjustDialogTest, public ::testing::WithParamInterface<Link> {};

// Runs each OverEitherLink test twice, over serial and over USB, with the link's name as the
// suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Links, OverEitherLink, ::testing::Values(Link::Serial, Link::Usb),
                         [](const auto& info) { return LinkName(info.param); });

TEST_P(OverEitherLink, SendsWhatTheFieldsSayWithTheButtonsLockedMeanwhile) {
    attach(GetParam());
    setLoggerMemo(OthersInUse());
    open();
    LockWatch watch([this] { return actionsLocked(); });
    // The watch takes the place of the fixture's messages for both sends, so the texts are read
    // from it afterwards. The fixture's service is put back below, while the watch still exists.
    platform::setMessageService(&watch);

    // One point gives only a shift: 10.05 - 10.00 = 0.05 V. The slope stays 1. The memo holds the
    // slope in thousandths and the offset in millionths, hence 1000 and 50000.
    enter(IDC_X1, "10.00");
    enter(IDC_Y1, "10.05");
    click(IDC_SEND);
    EXPECT_EQ(SlopeField(loggerMemo(), Purpose::Voltage), 1000);
    EXPECT_EQ(OffsetField(loggerMemo(), Purpose::Voltage), 50000);

    // Now on top of b = 0.05 V: g = 1.2, b = 0.1 + 0.05.
    click(IDC_TWO_POINT);
    enter(IDC_X1, "0");
    enter(IDC_Y1, "0.1");
    enter(IDC_X2, "10");
    enter(IDC_Y2, "12.1");
    click(IDC_SEND);
    platform::setMessageService(&messages);

    const MemoImage after = loggerMemo();
    // (12.1 - 0.1) / (10 - 0) = 1.2, stored as 1200. The earlier offset is added as it stands and
    // not multiplied by the new slope: 0.1 + 0.05 = 0.15, stored as 150000, where scaling it would
    // give 160000.
    EXPECT_EQ(SlopeField(after, Purpose::Voltage), 1200);
    EXPECT_EQ(OffsetField(after, Purpose::Voltage), 150000);
    // The voltage equation occupies bytes 6 to 11. Both sends must leave the rest of the memo as
    // it was, including the moisture equation.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < 6 || i >= 12) {
            EXPECT_EQ(after[i], OthersInUse()[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(watch.texts(), QStringList(2, QString::fromLatin1(calibration::kCommunicationSucceeded)));
    // One entry for each send: the buttons were still locked when the success message came up, and
    // are free once it has returned.
    EXPECT_EQ(watch.lockedAt, (std::vector<bool>{true, true}));
    EXPECT_TRUE(actionsFree());
    // The fields keep what was typed.
    EXPECT_EQ(ctl<QLineEdit>(IDC_Y2)->text(), QStringLiteral("12.1"));
    EXPECT_TRUE(results.empty());
}

TEST_P(OverEitherLink, InitializeKeepsTheMoistureEquation) {
    attach(GetParam());
    MemoImage before = OthersInUse();
    // Starts from slope 1.25 and offset -1.5 V, so that a reset to 1000 and 0 is a visible change.
    // The expected image is a copy of this one with just those two fields replaced, so comparing
    // whole images covers the other bytes too.
    SetFields(before, Purpose::Voltage, 1250, -1500000);
    setLoggerMemo(before);
    open();

    click(IDC_INITIALIZE);
    MemoImage expected = before;
    SetFields(expected, Purpose::Voltage, 1000, 0);
    EXPECT_EQ(loggerMemo(), expected);
    EXPECT_EQ(shown(), QStringList{Info(calibration::kCommunicationSucceeded)});
    EXPECT_TRUE(actionsFree());
}

TEST_P(OverEitherLink, ARefusalSendsNothingAndFreesTheButtons) {
    attach(GetParam());
    setLoggerMemo(OthersInUse());
    open();

    click(IDC_TWO_POINT);
    enter(IDC_X1, "0");
    enter(IDC_Y1, "0");
    enter(IDC_X2, "10");
    // The slope would be (21 - 0) / (10 - 0) = 2.1, which is refused as out of range.
    enter(IDC_Y2, "21");
    click(IDC_SEND);
    EXPECT_EQ(shown(), QStringList{Warn(calibration::kSlopeRange)});
    // Counts the write commands that reached the emulated logger, so a write that happened to
    // leave the memo unchanged would show up as well.
    EXPECT_EQ(count(Cmd::MemoSet), 0u);
    EXPECT_EQ(loggerMemo(), OthersInUse());
    EXPECT_TRUE(actionsFree());
}

TEST_F(VoltageAdjustDialogTest, LettersInAReadingFieldKeepTheDialogOpenAndSendNothing) {
    attach(Link::Serial);
    open();
    enter(IDC_Y1, "1.5V");

    // Close checks the fields just as Send does. On bad text it warns, stays open without emitting
    // finished, and puts the focus on the field at fault.
    click(IDOK);
    EXPECT_EQ(shown(), QStringList{Warn(calibration::kEnterNumber)});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(dialog->focusWidget(), ctl(IDC_Y1));

    // Drops the warning from Close, so that the next check sees only what Send shows.
    messages.clear();
    click(IDC_SEND);
    EXPECT_EQ(shown(), QStringList{Warn(calibration::kEnterNumber)});
    // Stricter than counting writes: no frame of any kind has arrived, so neither opening the
    // dialog nor the refused Send talked to the logger.
    EXPECT_EQ(emu->stats().framesReceived, 0u);
    EXPECT_TRUE(actionsFree());

    // Escape closes without looking at the fields.
    messages.clear();
    pressEscape();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(results, std::vector<int>{QDialog::Rejected});
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(VoltageAdjustDialogTest, CloseTakesTheFieldsWhenTheyAreNumbers) {
    open();
    // Unlocks the second point, as Y2 is disabled in 1-point mode. No logger is attached, because
    // closing sends nothing.
    click(IDC_TWO_POINT);
    // Blanks around a number and exponent notation are both accepted: -3e-1 is read as -0.3.
    enter(IDC_X1, " 1.25 ");
    enter(IDC_Y2, "-3e-1");
    click(IDOK);
    EXPECT_EQ(results, std::vector<int>{QDialog::Accepted});
    // Exact comparison works here: 1.25 has an exact binary form, and -3e-1 and -0.3 round to the
    // same double.
    EXPECT_EQ(dialog->state().x1, 1.25);
    EXPECT_EQ(dialog->state().y2, -0.3);
    EXPECT_TRUE(shown().isEmpty());
}

// From the program's menu, over USB: the dialog uses the view's connection.
TEST_F(VoltageAdjustDialogTest, OpensFromTheMenuAndSendsThroughTheWindowsConnection) {
    attach(Link::Usb);
    setLoggerMemo(OthersInUse());
    Application app;
    ASSERT_TRUE(app.InitInstance());

    bool handled = false;
    // Queued before the command below, which does not return while its dialog is open, so this
    // runs from inside the dialog's own event loop. If no such dialog is active, handled stays
    // false and the test fails.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<VoltageAdjustDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        handled = true;
        // Looks controls up on d, because ctl() searches the fixture's own dialog and none was
        // opened in this test.
        qobject_cast<QLineEdit*>(d->control(IDC_X1))->setText(QStringLiteral("5"));
        qobject_cast<QLineEdit*>(d->control(IDC_Y1))->setText(QStringLiteral("4.5"));
        qobject_cast<QPushButton*>(d->control(IDC_SEND))->click();
        qobject_cast<QPushButton*>(d->control(IDOK))->click();
        if (d->isVisible()) d->reject();  // never leave a test hanging
    });
    // Returns once the dialog has closed, so the memo can be read right after it. The shift is 4.5
    // - 5 = -0.5 V, stored as -500000 with the slope still 1000.
    app.mainFrame()->view()->OnCommand(res::ID_ADJUSTMENT_VOLTAGE);

    EXPECT_TRUE(handled);
    EXPECT_EQ(SlopeField(loggerMemo(), Purpose::Voltage), 1000);
    EXPECT_EQ(OffsetField(loggerMemo(), Purpose::Voltage), -500000);
    EXPECT_EQ(shown(), QStringList{Info(calibration::kCommunicationSucceeded)});
}

}  // namespace
