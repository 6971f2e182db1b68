// SPDX-License-Identifier: GPL-3.0-or-later
// The Moisture Probe Settings dialog as a user works it: the program's window offscreen,
// scripted message boxes, and an emulated logger on a pty as COM1 or as the USB logger,
// whose memo is read back after every send.
#include "gui/dialogs/moisture_probe_dialog.h"

#include "engine/device/comm_state.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/view.h"
#include "desktop/help.h"
#include "gui/res/resource.h"
#include "support/accessibility.h"
#include "support/help_pages.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using namespace res::moisture;
using calibration::MemoImage;

namespace {

// The parameter of the suite: each TEST_P below runs once over either link.
enum class Link { Serial, Usb };
// GoogleTest finds this by argument lookup and prints the name of the link in failure messages
// instead of its raw value.
void PrintTo(Link link, std::ostream* os) { *os << (link == Link::Usb ? "USB" : "serial"); }

const QString kDone = QStringLiteral("Communication successfully completed.");

// Records what the dialog's transfer buttons allowed while each message was up.
class Messages : public platform::ScopedScriptedMessages {
public:
    // The hook runs before the text is recorded and before control goes back to the dialog, so it
    // sees the controls just as they are while the message is up. An empty hook is skipped.
    void show(const QString& text, platform::MsgIcon icon) override {
        if (onShow) onShow();
        ScopedScriptedMessages::show(text, icon);
    }
    std::function<void()> onShow;
};

// Builds a memo with known content. Slope and offset are held in ten-thousandths: 936 and -376000
// stand for Y = 0.0936 X - 37.6000.
MemoImage Memo(std::uint16_t slope, std::int32_t offset) {
    MemoImage m;
    // Each byte gets a value of its own first. From byte 12 on this pattern stays, so a send that
    // disturbed those bytes would show up in a comparison.
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(0x30 + i);  // not ours
    loggerlink::putU16(m.data(), slope);
    // The offset is signed but stored through an unsigned writer. The cast keeps the bit pattern,
    // and moistureFields() casts it back.
    loggerlink::putU32(m.data() + 2, static_cast<std::uint32_t>(offset));
    loggerlink::putU16(m.data() + 6, 1250);  // voltage a = 1.25
    loggerlink::putU32(m.data() + 8, static_cast<std::uint32_t>(-1500000));  // b = -1.5 V
    return m;
}

class MoistureProbeDialogTest : public ::testing::TestWithParam<Link> {
protected:
    // Both names are cleared, so a mapping from the environment cannot lead to real hardware.
    // open() then registers just the one under test.
    void SetUp() override {
        map.remove("USB");
        map.remove("COM1");
    }

    // The logger on the test's link, then the program's window and the dialog over it.
    void open(emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        // The order matters: the emulator runs and is registered, and the settings name its link,
        // before the program starts and the dialog uses the connection. A failed assertion here
        // leaves open(), not the calling test.
        const bool usb = GetParam() == Link::Usb;
        cfg.usb = usb;
        // No emulated writing time, so a send does not slow the tests down.
        cfg.memoWrite = std::chrono::milliseconds(0);
        emu = std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg));
        ASSERT_TRUE(emu->start()) << emu->error();
        ASSERT_TRUE(emu->registerAs(map, usb ? "USB" : "COM1"));
        settings::write(settings::kComKind, usb ? device::kKindUsb : device::kKindRs232c);
        settings::write(settings::kComportNumber, 1);
        ASSERT_TRUE(app.InitInstance());
        MainView* view = app.mainFrame()->view();
        // The dialog works on the main view's own connection, as it does in the program.
        dialog = std::make_unique<MoistureProbeDialog>(view->connection(), view);
        dialog->show();
    }
    // Looks a control up by its resource id. A missing control or one of another type gives null
    // and a failure that names the id.
    template <class W = QWidget>
    W* ctl(int id) {
        auto* w = qobject_cast<W*>(dialog->control(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    void click(int id) { ctl<QAbstractButton>(id)->click(); }
    QString equation() { return ctl<QLineEdit>(IDC_EQUATION)->text(); }
    // Replaces the whole text at once, without key events, so a field may be given letters as
    // easily as digits.
    void type(int id, const char* text) { ctl<QLineEdit>(id)->setText(QString::fromLatin1(text)); }
    // Taken from the emulator itself, not over the link, so looking at the memo adds nothing to
    // the request counts.
    MemoImage memo() { return emu->withLogger([](auto& l) { return l.memo(); }); }
    void setMemo(const MemoImage& m) { emu->withLogger([&](auto& l) { l.setMemo(m); }); }
    // Counts the write requests that reached the logger. A count of 0 shows more than an unchanged
    // memo does, since a write of equal bytes would leave no trace there.
    unsigned memoWrites() { return emu->withLogger([](auto& l) { return l.requestCount(loggerlink::Cmd::MemoSet); }); }
    // The slope is the unsigned 16-bit field at byte 0, the offset the signed 32-bit field at byte
    // 2.
    std::pair<std::uint16_t, std::int32_t> moistureFields() {
        const MemoImage m = memo();
        return {loggerlink::getU16(m.data()), static_cast<std::int32_t>(loggerlink::getU32(m.data() + 2))};
    }
    // Get Settings, then the adjustment controls opened.
    void readAndOpenAdjustments() {
        // The read has to come first, as the dialog refuses Make Adjustments without one. Messages
        // from the read are cleared, so a test that follows sees just its own.
        click(IDC_GET_SETTINGS);
        click(IDC_MAKE_ADJUSTMENTS);
        ASSERT_TRUE(ctl<QCheckBox>(IDC_MAKE_ADJUSTMENTS)->isChecked());
        messages.clear();
    }
    void expectEnabled(const std::vector<int>& ids, bool on) {
        for (int id : ids) EXPECT_EQ(ctl(id)->isEnabled(), on) << id;
    }
    // The controls in groups that are enabled together: this one and point 1 follow Make
    // Adjustments, while point 2 needs 2-point mode as well.
    const std::vector<int> kModeGroup {IDC_ONE_POINT, IDC_TWO_POINT, IDC_CURRENT_HEADING, IDC_ADJUSTED_HEADING,
                                   IDC_USE_ADJUSTMENT};
    const std::vector<int> kPoint1{IDC_X1, IDC_Y1, IDC_UNIT_X1, IDC_UNIT_Y1, IDC_ARROW_1};
    const std::vector<int> kPoint2{IDC_X2, IDC_Y2, IDC_UNIT_X2, IDC_UNIT_Y2, IDC_ARROW_2};
    // Disabled while a transfer runs and enabled again after it, whether it succeeded or was
    // refused.
    const std::vector<int> kTransfers{IDC_SEND_SETTINGS, IDC_GET_SETTINGS, IDCANCEL};

    ScopedConfig config;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    // Declared before the application, so messages are caught from its start to its end.
    Messages messages;
    // Also outlives the application and the dialog, which hold the connection to it.
    std::unique_ptr<emulator::PtyEmulator> emu;
    Application app;
    // Declared last and so destroyed first: it uses the view and the connection that belong to the
    // application.
    std::unique_ptr<MoistureProbeDialog> dialog;
};

// Test names may hold only letters, digits and underscores, so the parameter is given a plain word
// as its suffix.
INSTANTIATE_TEST_SUITE_P(Links, MoistureProbeDialogTest, ::testing::Values(Link::Serial, Link::Usb),
                         [](const auto& info) { return info.param == Link::Usb ? "Usb" : "Serial"; });

TEST_P(MoistureProbeDialogTest, OpensClosedAndRefusesAdjustingOrSendingBeforeARead) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Moisture Probe Settings"));
    EXPECT_EQ(dialog->property(res::kControlIdProperty).toInt(), res::IDD_MOISTURE_PROBE);
    const std::pair<int, const char*> buttons[] = {
        {IDC_EC10, "EC-10 Default Values"}, {IDC_EC20, "EC-20 Default Values"},
        {IDC_GET_SETTINGS, "Get Settings"}, {IDC_SEND_SETTINGS, "Send Settings"},
        {IDCANCEL, "Close"},                {IDC_HELP, "Help"},
        {IDC_MAKE_ADJUSTMENTS, "Make Adjustments"}, {IDC_ONE_POINT, "1-Point Adjustment"},
        {IDC_TWO_POINT, "2-Point Adjustment"},      {IDC_USE_ADJUSTMENT, "Use Adjustment in Equation"},
    };
    for (auto [id, text] : buttons) EXPECT_EQ(ctl<QAbstractButton>(id)->text(), QString::fromLatin1(text)) << id;
    const std::pair<int, const char*> labels[] = {
        {IDC_CURRENT_HEADING, "Current Reading"}, {IDC_ADJUSTED_HEADING, "Post-adjusted Reading"},
        {IDC_UNIT_X1, "%"}, {IDC_UNIT_Y1, "%"}, {IDC_UNIT_X2, "%"}, {IDC_UNIT_Y2, "%"},
        {IDC_ARROW_1, "--->"}, {IDC_ARROW_2, "--->"},
    };
    for (auto [id, text] : labels) EXPECT_EQ(ctl<QLabel>(id)->text(), QString::fromLatin1(text)) << id;
    EXPECT_EQ(ctl<QGroupBox>(IDC_EQUATION_BOX)->title(), QStringLiteral("Calculation Equation"));
    EXPECT_TRUE(ctl<QLineEdit>(IDC_EQUATION)->isReadOnly());
    EXPECT_TRUE(equation().isEmpty());
    EXPECT_TRUE(ctl<QRadioButton>(IDC_ONE_POINT)->isChecked());
    // The reading fields start at 0, not empty, so they hold valid numbers from the beginning.
    for (int id : {IDC_X1, IDC_Y1, IDC_X2, IDC_Y2}) EXPECT_EQ(ctl<QLineEdit>(id)->text(), QStringLiteral("0")) << id;
    expectEnabled(kModeGroup, false);
    expectEnabled(kPoint1, false);
    expectEnabled(kPoint2, false);
    expectEnabled(kTransfers, true);
    expectAccessible(dialog.get());
    // Declared outside the opener's lambda, which refers to it. The previous opener is put back
    // right after the click.
    std::vector<int> helpTopics;
    ScopedSourceHelp sourceHelp;
    const platform::HelpOpener previous =
        platform::setHelpOpener([&](const platform::HelpRequest& r) { helpTopics.push_back(r.topic); });
    click(IDC_HELP);
    platform::setHelpOpener(previous);
    EXPECT_EQ(helpTopics, std::vector<int>{10070});

    click(IDC_MAKE_ADJUSTMENTS);
    // The click would have ticked the box. The dialog takes the tick back when it refuses, so box
    // and controls stay in step.
    EXPECT_FALSE(ctl<QCheckBox>(IDC_MAKE_ADJUSTMENTS)->isChecked());
    expectEnabled(kModeGroup, false);
    // Defaults load without a read, but do not count as one.
    click(IDC_EC20);
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0695 X - 29.0000"));
    // Refused although an equation is on show: without a read, the dialog does not know the other
    // memo bytes that a send has to keep.
    click(IDC_SEND_SETTINGS);
    // The first text answers the click on Make Adjustments, the second the click on Send. Loading
    // the defaults in between gave no message.
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Before making adjustments, either get settings or send the initial settings. "),
                           QStringLiteral("Before sending the settings, either get settings or send the initial settings.")}));
    EXPECT_EQ(memoWrites(), 0u);
}

// Get Settings on a fresh logger, the EC-20 defaults, Send: the logger holds the new
// equation and its voltage adjustment and other bytes as they were.
TEST_P(MoistureProbeDialogTest, ProbeDefaultsAreSentOverTheRestOfTheMemo) {
    open();
    click(IDC_GET_SETTINGS);
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0936 X - 37.6000"));  // never written: EC-10

    // A written memo whose slope and offset are both 0 counts as having no equation, so the field
    // is empty. That differs from a memo never written, which gives the EC-10 values.
    const MemoImage before = Memo(0, 0);
    setMemo(before);
    click(IDC_GET_SETTINGS);
    EXPECT_TRUE(equation().isEmpty());
    click(IDC_EC10);
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0936 X - 37.6000"));
    click(IDC_EC20);
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0695 X - 29.0000"));
    EXPECT_EQ(memoWrites(), 0u);  // loading sends nothing

    std::vector<bool> transfersEnabled;
    // Samples the Send button at the moment a message is up, which cannot be done from outside, as
    // click() returns only after the message is gone.
    messages.onShow = [&] { transfersEnabled.push_back(ctl(IDC_SEND_SETTINGS)->isEnabled()); };
    messages.clear();
    click(IDC_SEND_SETTINGS);
    EXPECT_EQ(messages.texts(), QStringList{kDone});
    // One message, and Send was still disabled during it, so a second transfer cannot be started
    // from under the first.
    EXPECT_EQ(transfersEnabled, std::vector<bool>{false});
    // 0.0695 and -29.0000 in ten-thousandths.
    EXPECT_EQ(moistureFields(), (std::pair<std::uint16_t, std::int32_t>{695, -290000}));
    const MemoImage after = memo();
    // The comparison starts at byte 6, past slope and offset, and so covers the voltage fields and
    // the filler pattern.
    EXPECT_TRUE(std::equal(before.begin() + 6, before.end(), after.begin() + 6));
    expectEnabled(kTransfers, true);

    // The next send goes over what the first one wrote.
    click(IDC_EC10);
    click(IDC_SEND_SETTINGS);
    // The second send needs no new Get Settings. The first one left the dialog with a memo that it
    // can write over.
    EXPECT_EQ(moistureFields(), (std::pair<std::uint16_t, std::int32_t>{936, -376000}));
    EXPECT_TRUE(std::equal(before.begin() + 6, before.end(), memo().begin() + 6));
}

TEST_P(MoistureProbeDialogTest, APositiveOffsetShowsWithAPlus) {
    open();
    // 500 is shown as 0.0500 and 25000 as 2.5000, with the sign between the terms taken from the
    // offset.
    setMemo(Memo(500, 25000));
    click(IDC_GET_SETTINGS);
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0500 X + 2.5000"));
}

TEST_P(MoistureProbeDialogTest, AnHxl30HasNoMoistureEquation) {
    open(emulator::LoggerConfig::hxl30());
    const MemoImage before = Memo(500, 25000);
    setMemo(before);
    click(IDC_GET_SETTINGS);
    // The read fails with a single message. The memo set above would give a valid equation, so the
    // empty field comes from the model of the logger, not from its data.
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(equation().isEmpty());
    click(IDC_MAKE_ADJUSTMENTS);  // still not read
    EXPECT_FALSE(ctl<QCheckBox>(IDC_MAKE_ADJUSTMENTS)->isChecked());
    EXPECT_EQ(memo(), before);
    expectEnabled(kTransfers, true);
}

TEST_P(MoistureProbeDialogTest, AdjustmentsChangeTheEquationOnly) {
    open();
    readAndOpenAdjustments();
    expectEnabled(kModeGroup, true);
    expectEnabled(kPoint1, true);
    expectEnabled(kPoint2, false);

    type(IDC_X1, "20");
    type(IDC_Y1, "25");
    click(IDC_USE_ADJUSTMENT);
    // One point shifts the offset by the wanted reading less the current one: 25 - 20 = 5, and
    // -37.6 + 5 = -32.6. The slope stays.
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0936 X - 32.6000"));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(memoWrites(), 0u);

    // Too far: refused, and Send writes the equation as it was.
    type(IDC_X1, "67.9");
    type(IDC_Y1, "0");
    // The shift is 0 - 67.9, which would bring the offset from -32.6 to -100.5, just past the
    // limit of 100.
    click(IDC_USE_ADJUSTMENT);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("The additional offset value exceeds 100(\u00B0C Calculated).")});
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0936 X - 32.6000"));
    click(IDC_SEND_SETTINGS);
    // The accepted first adjustment is sent, -32.6 as -326000. The refused one has left nothing
    // behind.
    EXPECT_EQ(moistureFields(), (std::pair<std::uint16_t, std::int32_t>{936, -326000}));

    click(IDC_TWO_POINT);
    expectEnabled(kPoint2, true);
    messages.clear();
    // Two points with the same X define no line, as the slope would divide by 20 - 20 = 0. Two
    // with the same Y give a slope of 0, which is refused with a text of its own.
    const struct {
        const char *x1, *y1, *x2, *y2, *refusal;
    } refused[] = {
        {"20", "25", "20", "30", "The input value is incorrect and adjustment cannot ocur."},
        {"20", "25", "30", "25", "The slope is 0.0."},
    };
    for (const auto& r : refused) {
        messages.clear();
        type(IDC_X1, r.x1);
        type(IDC_Y1, r.y1);
        type(IDC_X2, r.x2);
        type(IDC_Y2, r.y2);
        click(IDC_USE_ADJUSTMENT);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(r.refusal)});
        EXPECT_EQ(equation(), QStringLiteral("Y = 0.0936 X - 32.6000"));
    }

    // New defaults clear the points in use.
    click(IDC_EC10);
    // In 2-point mode both points are cleared. In 1-point mode only the first is, as a later test
    // shows.
    for (int id : {IDC_X1, IDC_Y1, IDC_X2, IDC_Y2}) EXPECT_EQ(ctl<QLineEdit>(id)->text(), QStringLiteral("0")) << id;
    // The box was ticked, so this click closes the adjustments and disables point 2 too, although
    // 2-point mode is still selected.
    click(IDC_MAKE_ADJUSTMENTS);
    expectEnabled(kModeGroup, false);
    expectEnabled(kPoint1, false);
    expectEnabled(kPoint2, false);
}

// A 2-point adjustment can give a slope the logger cannot hold: Send refuses it.
TEST_P(MoistureProbeDialogTest, ASlopeOutsideItsFieldIsNotSent) {
    open();
    const MemoImage before = Memo(936, -376000);
    setMemo(before);
    readAndOpenAdjustments();
    click(IDC_TWO_POINT);
    // The slope is multiplied by that of the line through the points, and the offset moves by the
    // line's value at X = 0. The first row gives 0.0936 * 100 = 9.36, or 93600 as stored, above
    // the 65535 of an unsigned 16-bit field. The second gives a factor of -1 and a shift of 10, so
    // the slope is negative, which the field cannot hold either.
    const struct {
        const char *x1, *y1, *x2, *y2, *text;
    } cases[] = {
        {"0", "0", "1", "100", "Y = 9.3600 X - 37.6000"},
        {"0", "10", "10", "0", "Y = -0.0936 X - 27.6000"},
    };
    for (const auto& c : cases) {
        // Puts the equation back to the same start, since adjustments build on one another. It
        // also clears the points, so it has to come before the typing.
        click(IDC_EC10);
        type(IDC_X1, c.x1);
        type(IDC_Y1, c.y1);
        type(IDC_X2, c.x2);
        type(IDC_Y2, c.y2);
        click(IDC_USE_ADJUSTMENT);
        EXPECT_EQ(equation(), QString::fromLatin1(c.text));
        messages.clear();
        click(IDC_SEND_SETTINGS);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(calibration::kSlopeOutOfRangeText)});
        // The refusal comes before anything is sent, so the memo is whole and not half written.
        EXPECT_EQ(memo(), before);
        expectEnabled(kTransfers, true);
    }
    EXPECT_EQ(memoWrites(), 0u);
}

TEST_P(MoistureProbeDialogTest, LettersInAReadingField) {
    open();
    readAndOpenAdjustments();
    type(IDC_X1, "20");
    type(IDC_Y1, "2O");  // a letter O
    click(IDC_USE_ADJUSTMENT);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter a number.")});
    // The focus goes to the field at fault, so the user can correct it at once.
    EXPECT_EQ(dialog->focusWidget(), ctl(IDC_Y1));
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0936 X - 37.6000"));

    // Point 2 is exchanged in 1-point mode too: letters there stop the switch and the
    // adjustment alike, until the field holds a number again.
    type(IDC_Y1, "25");
    click(IDC_TWO_POINT);
    type(IDC_X2, "abc");
    messages.clear();
    // The switch is refused with a message, as the fields are read before the mode changes.
    click(IDC_ONE_POINT);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter a number.")});
    messages.clear();
    click(IDC_USE_ADJUSTMENT);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter a number.")});
    // Point 1 alone, 20 to 25, would have given -32.6. The old offset shows that letters in point
    // 2 stopped the whole adjustment.
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0936 X - 37.6000"));
}

// 1-point mode keeps the readings of point 2: the defaults and the adjustment leave them.
TEST_P(MoistureProbeDialogTest, OnePointKeepsThePointTwoReadings) {
    open();
    readAndOpenAdjustments();
    click(IDC_TWO_POINT);
    type(IDC_X1, "10");
    type(IDC_Y1, "12");
    type(IDC_X2, "20");
    type(IDC_Y2, "25");
    click(IDC_ONE_POINT);
    click(IDC_EC10);
    // The defaults clear only the point in use, so point 2 keeps 20 and 25.
    const char* afterDefaults[] = {"0", "0", "20", "25"};
    const int ids[] = {IDC_X1, IDC_Y1, IDC_X2, IDC_Y2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ctl<QLineEdit>(ids[i])->text(), QLatin1String(afterDefaults[i])) << ids[i];

    type(IDC_X1, "20");
    type(IDC_Y1, "25");
    click(IDC_USE_ADJUSTMENT);
    // The offset moves by 25 - 20 = 5 from point 1 alone. Had point 2 been used, the slope would
    // have been worked out anew.
    EXPECT_EQ(equation(), QStringLiteral("Y = 0.0936 X - 32.6000"));
    EXPECT_EQ(ctl<QLineEdit>(IDC_X2)->text(), QStringLiteral("20"));
    EXPECT_EQ(ctl<QLineEdit>(IDC_Y2)->text(), QStringLiteral("25"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Closing takes nothing from the fields: letters in one do not hold the dialog open.
TEST_P(MoistureProbeDialogTest, LettersDoNotHoldCloseOrEscape) {
    open();
    // Each way takes the dialog as an argument, because the loop makes a new one for each round.
    const std::pair<const char*, std::function<void(MoistureProbeDialog&)>> ways[] = {
        {"Close", [](MoistureProbeDialog& d) { qobject_cast<QAbstractButton*>(d.control(IDCANCEL))->click(); }},
        {"Esc", [](MoistureProbeDialog& d) { QTest::keyClick(d.control(IDC_X1), Qt::Key_Escape); }},
        {"close box", [](MoistureProbeDialog& d) { d.close(); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        // A closed dialog is not used again: the assignment destroys the one before, and the new
        // one starts without a read.
        dialog = std::make_unique<MoistureProbeDialog>(app.mainFrame()->view()->connection(), app.mainFrame()->view());
        dialog->show();
        readAndOpenAdjustments();
        type(IDC_X1, "twenty");
        close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        // The three ways end alike, as a cancel, and none of them asks for a number first.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

}  // namespace
