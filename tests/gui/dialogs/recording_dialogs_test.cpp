// SPDX-License-Identifier: GPL-3.0-or-later
// The Detailed Settings dialog and the warning before a recording start, with real
// widgets offscreen, scripted message boxes and the settings store in a temporary folder.
#include "gui/dialogs/rec_start_check_dialog.h"
#include "gui/dialogs/rec_start_detail_dialog.h"

#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "engine/recording/recording_options.h"
#include "engine/recording/start_command.h"
#include "desktop/help.h"
#include "gui/res/resource.h"
#include "support/accessibility.h"
#include "support/help_pages.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace recording {
// Has to be in the namespace of the type for GoogleTest to find it. It makes a failed EXPECT_PRED2
// below show the values and not a dump of bytes.
void PrintTo(const RecordingOptions& o, std::ostream* os) {
    *os << "{limitsSet " << o.limitsSet << ", " << o.upperLimit << " / " << o.lowerLimit << ", wireless "
        << o.wirelessStartPermitted << "}";
}
}  // namespace recording

namespace {

using recording::kLimitNotSet;
using recording::RecordingOptions;

// The limits are compared exactly, with no tolerance. That works here because the expected values
// are short decimals that give the same double when parsed from the text.
bool same(const RecordingOptions& a, const RecordingOptions& b) {
    return a.limitsSet == b.limitsSet && a.upperLimit == b.upperLimit && a.lowerLimit == b.lowerLimit &&
           a.wirelessStartPermitted == b.wirelessStartPermitted;
}

// Searches all descendants for the id that the dialog stores as a property. Gives null when no
// widget has the id or the one found is of another type.
template <class W>
W* ctl(QWidget* dialog, int id) {
    // A widget without the property reads as 0, so this lookup is only good for ids other than 0.
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->property(res::kControlIdProperty).toInt() == id) return qobject_cast<W*>(w);
    return nullptr;
}

QStringList labelTexts(QWidget* dialog) {
    QStringList texts;
    for (QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text();
    return texts;
}

// Sends the event straight to the widget and returns when it has been handled, so neither an
// active window nor the focus is needed.
void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &event);
}

// Goes key by key, unlike setText(), so the edit treats the text as a user's typing and its length
// limit applies to each character.
void type(QLineEdit* edit, const QString& text) {
    // Printable ASCII keys have the code of their upper-case character.
    for (const QChar c : text) press(edit, c.toUpper().unicode(), QString(c));
}

class DetailDialogTest : public ::testing::Test {
protected:
    // The recording options are one object shared by the whole program, so they are reset before
    // each test and again after it.
    void SetUp() override {
        recording::resetRecordingOptions();
        // The opener captures the fixture, so TearDown has to put the previous one back before the
        // fixture is gone.
        previousHelp_ = platform::setHelpOpener([this](const platform::HelpRequest& r) { help.push_back(r); });
    }
    void TearDown() override {
        platform::setHelpOpener(previousHelp_);
        recording::resetRecordingOptions();
    }

    // As the page shows it: modal, its own event loop left to the test.
    RecordingDetailDialog& open(int mode, const RecordingOptions& options) {
        // The options have to be in place before the dialog is built, as its fields start from
        // them. A second call in a test replaces the earlier dialog.
        recording::recordingOptions() = options;
        dialog = std::make_unique<RecordingDetailDialog>(mode);
        // Unlike exec(), open() returns at once, so the test can go on to press the controls
        // itself.
        dialog->open();
        return *dialog;
    }
    // Looks a control up in the dialog now open and records a failure naming the id if it is not
    // there.
    template <class W>
    W* c(int id) {
        W* w = ctl<W>(dialog.get(), id);
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    QLineEdit* upper() { return c<QLineEdit>(res::recdetail::IDC_UPPER_LIMIT); }
    QLineEdit* lower() { return c<QLineEdit>(res::recdetail::IDC_LOWER_LIMIT); }
    QCheckBox* setLimits() { return c<QCheckBox>(res::recdetail::IDC_SET_LIMITS); }
    void clickOk() { c<QPushButton>(res::recdetail::IDOK)->click(); }
    // Limits checked, both texts replaced, then OK.
    void enterLimits(const char* up, const char* low) {
        setLimits()->setChecked(true);
        upper()->setText(QString::fromUtf8(up));
        lower()->setText(QString::fromUtf8(low));
        clickOk();
    }
    // Both parts are needed: a cancelled dialog is hidden as well, and one that refused its
    // entries is still visible.
    bool closedWithOk() const { return !dialog->isVisible() && dialog->result() == QDialog::Accepted; }

    platform::ScopedScriptedMessages messages;
    std::vector<platform::HelpRequest> help;
    ScopedSourceHelp sourceHelp;
    std::unique_ptr<RecordingDetailDialog> dialog;

private:
    // Kept from SetUp to TearDown, so that other tests get the opener they had.
    platform::HelpOpener previousHelp_;
};

TEST_F(DetailDialogTest, ControlsLabelsAndKeyboard) {
    using namespace res::recdetail;
    open(0, {});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Detailed Settings"));
    EXPECT_EQ(dialog->property(res::kControlIdProperty).toInt(), res::IDD_RECSTART_DETAIL);
    EXPECT_TRUE(dialog->isModal());
    const std::pair<int, const char*> buttons[] = {{IDOK, "OK"},          {IDCANCEL, "Cancel"},
                                                   {IDC_HELP, "Help"},    {IDC_WIRELESS_FORBID, "Forbid"},
                                                   {IDC_WIRELESS_PERMIT, "Permit"}, {IDC_SET_LIMITS, "Set Limits"}};
    for (const auto& [id, text] : buttons) EXPECT_EQ(c<QAbstractButton>(id)->text(), QString::fromUtf8(text)) << id;
    // The default button is the one that Enter presses from an edit field.
    EXPECT_TRUE(c<QPushButton>(IDOK)->isDefault());

    const QStringList labels = labelTexts(dialog.get());
    for (const char* text : {"Restrict permmision to start recording or make changes by wireless communication.",
                             "Upper Limits :", "Lower Limits :"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    // Only the group titles are compared as a whole list, so an extra or missing group box fails
    // here.
    QStringList groups;
    for (QGroupBox* g : dialog->findChildren<QGroupBox*>()) groups << g->title();
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Start Wireless Communication"), QStringLiteral("Upper and Lower Limits")}));

    // A buddy ties the label to the control it describes, for screen readers and mnemonics.
    for (QLabel* l : dialog->findChildren<QLabel*>()) EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
    // The units are shown in edit fields, not labels, so they must refuse typing.
    for (const int id : {IDC_UPPER_UNIT, IDC_LOWER_UNIT}) EXPECT_TRUE(c<QLineEdit>(id)->isReadOnly()) << id;
    EXPECT_EQ(upper()->accessibleName(), QStringLiteral("Upper Limits"));
    EXPECT_EQ(c<QLineEdit>(IDC_LOWER_UNIT)->accessibleName(), QStringLiteral("Lower limit unit"));
    // Keys without an '&' in the exact texts.
    EXPECT_EQ(c<QAbstractButton>(IDC_WIRELESS_FORBID)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F));
    // The shortcut is set on the button itself, since the text has no '&' for Qt to derive it
    // from.
    EXPECT_EQ(c<QAbstractButton>(IDC_WIRELESS_PERMIT)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
    EXPECT_EQ(setLimits()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
    expectAccessible(dialog.get());

    setLimits()->setChecked(true);
    // Eight digits are typed and the eighth is dropped: a limit takes 7 characters.
    type(upper(), QStringLiteral("12345678"));
    EXPECT_EQ(upper()->text(), QStringLiteral("1234567"));
}

TEST_F(DetailDialogTest, EventModeHasNoLimitsAndOkSwitchesThemOff) {
    // Opened with limits switched on, 10 and 2, to show that mode 5 overrides what the options
    // hold.
    open(5, {1, 10, 2, 1});
    EXPECT_EQ(c<QLineEdit>(res::recdetail::IDC_UPPER_UNIT)->text(), QString());
    EXPECT_EQ(c<QLineEdit>(res::recdetail::IDC_LOWER_UNIT)->text(), QString());
    // Box and edits are off and empty although limitsSet is 1, and the box cannot be ticked
    // either.
    EXPECT_FALSE(setLimits()->isChecked());
    EXPECT_FALSE(setLimits()->isEnabled());
    EXPECT_FALSE(upper()->isEnabled());
    EXPECT_FALSE(lower()->isEnabled());
    EXPECT_EQ(upper()->text(), QString());
    EXPECT_EQ(lower()->text(), QString());
    EXPECT_TRUE(c<QRadioButton>(res::recdetail::IDC_WIRELESS_PERMIT)->isChecked());

    c<QRadioButton>(res::recdetail::IDC_WIRELESS_FORBID)->click();
    clickOk();
    EXPECT_TRUE(closedWithOk());
    // No limits are checked in this mode, so OK has nothing to refuse.
    EXPECT_TRUE(messages.texts().isEmpty());
    // OK does not just skip the limits, it erases them: 10 and 2 become kLimitNotSet. The wireless
    // choice made above is stored as usual.
    EXPECT_PRED2(same, recording::recordingOptions(), (RecordingOptions{0, kLimitNotSet, kLimitNotSet, 0}));
}

TEST_F(DetailDialogTest, OpensWithUnitsAndTextsOfTheOptions) {
    // The mode sets unit and number format: three decimals for V, one for %, and whole numbers for
    // P. The row with 12.8 shows "   12", cut off rather than rounded and padded to five places.
    // With limitsSet at 0 the edits are empty, whether the stored values are 0.0 or kLimitNotSet.
    const struct { int mode; RecordingOptions options; const char* unit; bool checked; const char* up; const char* low; } cases[] = {
        {0, {1, 1.5, -2, 1}, "V", true, "1.500", "-2.000"},
        {1, {0, 0.0, 0.0, 0}, "V", false, "", ""},  // a logger without limits
        {2, {1, 100.9, 0, 1}, "%", true, "100.9", "0.0"},
        {4, {1, 32000, 12.8, 1}, "P", true, "32000", "   12"},
        {3, {0, kLimitNotSet, kLimitNotSet, 1}, "P", false, "", ""},
    };
    for (const auto& t : cases) {
        // Replaces the dialog of the row before, so no state is carried from one mode to the next.
        open(t.mode, t.options);
        EXPECT_EQ(c<QLineEdit>(res::recdetail::IDC_UPPER_UNIT)->text(), QString::fromUtf8(t.unit)) << t.mode;
        EXPECT_EQ(c<QLineEdit>(res::recdetail::IDC_LOWER_UNIT)->text(), QString::fromUtf8(t.unit)) << t.mode;
        EXPECT_TRUE(setLimits()->isEnabled()) << t.mode;
        EXPECT_EQ(setLimits()->isChecked(), t.checked) << t.mode;
        EXPECT_EQ(upper()->isEnabled(), t.checked) << t.mode;
        EXPECT_EQ(lower()->isEnabled(), t.checked) << t.mode;
        EXPECT_EQ(upper()->text(), QString::fromUtf8(t.up)) << t.mode;
        EXPECT_EQ(lower()->text(), QString::fromUtf8(t.low)) << t.mode;
        // Any value other than 0 selects Permit, and 0 selects Forbid.
        EXPECT_EQ(c<QRadioButton>(res::recdetail::IDC_WIRELESS_PERMIT)->isChecked(), t.options.wirelessStartPermitted != 0);
        EXPECT_EQ(c<QRadioButton>(res::recdetail::IDC_WIRELESS_FORBID)->isChecked(), t.options.wirelessStartPermitted == 0);
    }
}

TEST_F(DetailDialogTest, SetLimitsTogglesTheEditsAndKeepsTheirTexts) {
    open(0, {});
    // Set while the edit is still disabled, to show that switching the limits on does not refill
    // or clear it.
    upper()->setText(QStringLiteral("3"));
    setLimits()->click();
    EXPECT_TRUE(upper()->isEnabled());
    EXPECT_TRUE(lower()->isEnabled());
    EXPECT_EQ(upper()->text(), QStringLiteral("3"));
    // The state follows the box at once, before OK is pressed.
    EXPECT_EQ(dialog->state().setLimits, 1);
    setLimits()->click();
    EXPECT_FALSE(upper()->isEnabled());
    EXPECT_FALSE(lower()->isEnabled());
    EXPECT_EQ(dialog->state().setLimits, 0);
}

TEST_F(DetailDialogTest, OkChecksTheLimitsAgainstTheMeasuringMode) {
    // Mode 0 takes 15 but not 15.5. Mode 2 takes 100.9 with 0, yet refuses 25.5 with 25.2, which
    // are only 0.3 apart. The pulse modes take 32000 but nothing below 0. The stored values are
    // used only in rows that are accepted.
    const struct { int mode; const char* up; const char* low; bool accepted; double storedUp, storedLow; } cases[] = {
        {0, "15", "-15", true, 15, -15},
        {0, "15.5", "-15", false, 0, 0},
        {2, "25.5", "25.2", false, 0, 0},
        {2, "100.9", "0", true, 100.9, 0},
        {3, "32000", "0", true, 32000, 0},
        {4, "32000", "-1", false, 0, 0},
        {1, "1..5", "0", false, 0, 0},  // not a number
    };
    // Limits are off at the start, so a refused entry that was stored all the same would show up
    // as a change.
    const RecordingOptions before{0, kLimitNotSet, kLimitNotSet, 1};
    for (const auto& t : cases) {
        // The messages belong to the fixture and would add up from row to row.
        messages.clear();
        open(t.mode, before);
        enterLimits(t.up, t.low);
        if (t.accepted) {
            EXPECT_TRUE(closedWithOk()) << t.up << " / " << t.low;
            EXPECT_TRUE(messages.texts().isEmpty()) << t.up;
            // OK also sets limitsSet to 1. The last 1 is the wireless permission, which was not
            // touched.
            EXPECT_PRED2(same, recording::recordingOptions(), (RecordingOptions{1, t.storedUp, t.storedLow, 1}));
        } else {
            // A refusal keeps the dialog open, gives the same error text for a bad range and for a
            // text that is no number, and stores neither of the two limits.
            EXPECT_TRUE(dialog->isVisible()) << t.up << " / " << t.low;
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(recording::kLimitsError)}) << t.up;
            EXPECT_PRED2(same, recording::recordingOptions(), before);
            EXPECT_EQ(upper()->text(), QString::fromUtf8(t.up));  // left as typed
        }
    }
}

TEST_F(DetailDialogTest, RefusedEntriesCanBeCorrectedInTheOpenDialog) {
    open(0, {});
    // 15.5 is above the 15 that mode 0 allows.
    enterLimits("15.5", "-15");
    ASSERT_TRUE(dialog->isVisible());
    // Only the upper limit is corrected. The lower one still holds -15 from the refused attempt
    // and is stored with it.
    upper()->setText(QStringLiteral("15"));
    clickOk();
    EXPECT_TRUE(closedWithOk());
    EXPECT_PRED2(same, recording::recordingOptions(), (RecordingOptions{1, 15, -15, 1}));
}

TEST_F(DetailDialogTest, ALimitFromAnotherModeIsShownWholeAndRefusedForItsLength) {
    // Pulse limits accepted earlier, the page since switched to voltage.
    const RecordingOptions before{1, 32000, 0, 1};
    open(0, before);
    // Nine characters, more than an edit takes from typing. The text is not cut, as a shortened
    // number would look like another valid limit.
    EXPECT_EQ(upper()->text(), QStringLiteral("32000.000"));
    clickOk();
    EXPECT_TRUE(dialog->isVisible());
    // The length is checked before the range: 32000 is also too high for this mode, but only the
    // message about the length appears.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter no more than 7 characters.")});
    EXPECT_PRED2(same, recording::recordingOptions(), before);

    // Once shortened, typing is limited again.
    upper()->setFocus();
    // Moves the cursor to the end without selecting, so that each Backspace takes one character.
    upper()->end(false);
    // Three steps leave "32000.", six characters. Of the "123" typed next only the 1 fits, which
    // makes seven.
    for (int i = 0; i < 3; ++i) press(upper(), Qt::Key_Backspace);
    type(upper(), QStringLiteral("123"));
    EXPECT_EQ(upper()->text(), QStringLiteral("32000.1"));
}

TEST_F(DetailDialogTest, CancelAndEscapeChangeNothing) {
    const RecordingOptions before{1, 10, 2, 0};
    open(0, before);
    // Both the radio button and a limit are changed before Cancel, so a partial store of either
    // would be noticed in the check at the end.
    c<QRadioButton>(res::recdetail::IDC_WIRELESS_PERMIT)->click();
    upper()->setText(QStringLiteral("12"));
    c<QPushButton>(res::recdetail::IDCANCEL)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    // The second round starts from the same options and leaves with Escape instead.
    open(0, before);
    setLimits()->click();
    press(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // One comparison covers both rounds: the second open() set the options again, so it speaks for
    // Escape above all.
    EXPECT_PRED2(same, recording::recordingOptions(), before);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DetailDialogTest, EnterInALimitEditIsOk) {
    open(2, {1, 50, 10, 1});
    lower()->setText(QStringLiteral("20"));
    // The key goes to the edit, not to the button, and reaches OK because that is the default
    // button.
    press(lower(), Qt::Key_Return);
    EXPECT_TRUE(closedWithOk());
    EXPECT_PRED2(same, recording::recordingOptions(), (RecordingOptions{1, 50, 20, 1}));
}

TEST_F(DetailDialogTest, HelpOpensItsTopic) {
    open(0, {});
    c<QPushButton>(res::recdetail::IDC_HELP)->click();
    // Must hold before help[0] is read below.
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].topic, 10040);
    EXPECT_EQ(help[0].file, QStringLiteral(HXL_HELP_SOURCE_DIR "/recording-details.html"));
    // Help leaves the dialog open, with the entries still in it.
    EXPECT_TRUE(dialog->isVisible());
}

class CheckDialogTest : public ::testing::Test {
protected:
    // Reads the stored value by section and key, apart from the dialog's own code. -999 means that
    // nothing has been stored yet.
    static int stored() { return ReadSettingInt(QStringLiteral("Settings"), QStringLiteral("ConfirmRecStart"), -999); }

    // Runs ConfirmStart; `act` gets the dialog it shows, if any, from inside its event loop.
    bool confirm(const std::function<void(StartCheckDialog*)>& act) {
        // Cleared on each call, because one test calls confirm() several times.
        shown = false;
        // Queued before ConfirmStart blocks, so it runs from the event loop of the dialog. When no
        // dialog appears it stays queued.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<StartCheckDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            shown = true;
            act(dlg);
            // Without this, an action that leaves the dialog open would keep ConfirmStart from
            // ever returning.
            if (dlg->isVisible()) dlg->reject();  // never leave a test hanging
        });
        const bool result = StartCheckDialog::ConfirmStart(nullptr);
        // Runs the queued call if no dialog came up to do so. It refers to act, which is valid
        // only until this function returns.
        QApplication::processEvents();
        return result;
    }

    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
    bool shown = false;
};

TEST_F(CheckDialogTest, ControlsTextsAndKeyboard) {
    StartCheckDialog dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Check Recording Start"));
    EXPECT_EQ(dlg.property(res::kControlIdProperty).toInt(), res::IDD_RECSTART_CHECK);
    EXPECT_TRUE(dlg.isModal());
    EXPECT_EQ(labelTexts(&dlg), QStringList{QStringLiteral(
                                    "Warning!\n\nBy starting a new recording session,\nall currently recorded data will be erased.")});
    auto* box = ctl<QCheckBox>(&dlg, res::reccheck::IDC_DO_NOT_SHOW);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Do not show this message\nthe next time a recording session is started."));
    EXPECT_FALSE(box->isChecked());
    // Set explicitly, like the shortcuts of the other dialog, as the text has no '&'.
    EXPECT_EQ(box->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
    auto* ok = ctl<QPushButton>(&dlg, res::reccheck::IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ctl<QPushButton>(&dlg, res::reccheck::IDCANCEL)->text(), QStringLiteral("Cancel"));
    for (QLabel* l : dlg.findChildren<QLabel*>()) EXPECT_NE(l->buddy(), nullptr);
    // Stops the test before element 0 is read from an empty list.
    ASSERT_EQ(dlg.findChildren<QGroupBox*>().size(), 1);
    EXPECT_EQ(dlg.findChildren<QGroupBox*>()[0]->title(), QString());
    // The controls above can be inspected in a dialog that was never shown. It is shown only for
    // the accessibility check.
    dlg.show();
    expectAccessible(&dlg);
}

TEST_F(CheckDialogTest, OkStoresTheBoxAndCancelStoresNothing) {
    // Each row has the value stored before, the state of the box and the value expected after OK.
    // An unticked box is stored as 0 and not skipped: it creates the entry in the first row and
    // clears a 1 in the last.
    const struct { int before; bool ticked; int after; } cases[] = {{-999, false, 0}, {0, true, 1}, {1, false, 0}};
    for (const auto& t : cases) {
        // -999 marks a row that starts with nothing stored, so no write is made for it.
        if (t.before != -999) {
            ASSERT_EQ(settings::write(settings::kConfirmRecStart, t.before), 0);
        }
        StartCheckDialog dlg;
        dlg.open();
        ctl<QCheckBox>(&dlg, res::reccheck::IDC_DO_NOT_SHOW)->setChecked(t.ticked);
        ctl<QPushButton>(&dlg, res::reccheck::IDOK)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.state().doNotShow, t.ticked ? 1 : 0);
        EXPECT_EQ(stored(), t.after) << t.before << " " << t.ticked;
    }

    // The last row left 0 in the store, so a tick that Cancel wrongly kept would read as 1.
    StartCheckDialog dlg;
    dlg.open();
    ctl<QCheckBox>(&dlg, res::reccheck::IDC_DO_NOT_SHOW)->setChecked(true);
    ctl<QPushButton>(&dlg, res::reccheck::IDCANCEL)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CheckDialogTest, ConfirmStartAsksUntilTheWarningIsSwitchedOff) {
    // Makes the action for confirm(). The inner lambda copies id, since the parameter is gone by
    // the time the action runs.
    const auto click = [](int id) {
        return [id](StartCheckDialog* d) { ctl<QPushButton>(d, id)->click(); };
    };
    // Cancel makes ConfirmStart return false, so the recording does not start, and the store is
    // still without an entry.
    EXPECT_FALSE(confirm(click(res::reccheck::IDCANCEL)));
    EXPECT_TRUE(shown);
    EXPECT_EQ(stored(), -999);

    // OK without a tick stores 0, which still lets the warning come up in the next call.
    EXPECT_TRUE(confirm(click(res::reccheck::IDOK)));
    EXPECT_TRUE(shown);
    EXPECT_EQ(stored(), 0);

    // The tick and OK together: this start goes on, and the stored 1 switches the warning off for
    // later ones.
    EXPECT_TRUE(confirm([](StartCheckDialog* d) {
        ctl<QCheckBox>(d, res::reccheck::IDC_DO_NOT_SHOW)->click();
        ctl<QPushButton>(d, res::reccheck::IDOK)->click();
    }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(stored(), 1);

    // Switched off: no dialog, the start goes on; any non-zero value counts.
    for (const int value : {1, 7, -1}) {
        ASSERT_EQ(settings::write(settings::kConfirmRecStart, value), 0);
        // The action would press Cancel if a dialog came up, and the result would be false. True
        // therefore means that nobody was asked.
        EXPECT_TRUE(confirm(click(res::reccheck::IDCANCEL))) << value;
        EXPECT_FALSE(shown) << value;
    }
}

TEST_F(CheckDialogTest, AChoiceThatCannotBeStoredIsReportedAndTheStartGoesOn) {
    // A folder cannot be created where a file of the same name exists, so the write fails whatever
    // rights the test runs with.
    QFile blocker(QDir(config.configDir()).filePath(QStringLiteral("olvane")));  // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StartCheckDialog dlg;
    dlg.open();
    ctl<QCheckBox>(&dlg, res::reccheck::IDC_DO_NOT_SHOW)->setChecked(true);
    ctl<QPushButton>(&dlg, res::reccheck::IDOK)->click();
    // The failed write does not turn OK into a refusal. The user is told, and the dialog still
    // closes as accepted.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Stops the test before the first text is read if no message came.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("The settings could not be saved to"))) << messages.texts()[0].toStdString();
}

}  // namespace
