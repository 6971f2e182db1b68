// SPDX-License-Identifier: GPL-3.0-or-later
// Settings > Scheduled Downloads: the timer's state and the last collections shown, Apply
// without a user systemd (the real systemctl: it says so and shows the commands) and with
// one (a stand-in), the override it writes passing systemd-analyze verify, and its texts
// whole at the desktop's default font.
#include "gui/dialogs/scheduled_downloads_dialog.h"

#include "engine/collect/collection_log.h"
#include "engine/collect/timer_schedule.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_menu.h"
#include "gui/res/resource.h"
#include "support/accessibility.h"
#include "support/help_pages.h"
#include "support/layout_fit.h"
#include "support/scoped_config.h"
#include "support/systemd_stand_ins.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

// A scratch config with the package's units in it, the state folder of its own.
class ScheduledDownloadsDialogTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the scratch config is already in place when
    // the units are installed.
    ScheduledDownloadsDialogTest() { installShippedUnits(QStringLiteral(HXL_UNITS_DIR)); }
    // The timer unit in the scratch config. One test hands it to systemd-analyze and another
    // deletes it, so both act on the copy that the constructor installed.
    QString timerPath() const { return config.configDir() + QStringLiteral("/systemd/user/hxl30-collect.timer"); }

    // Must stay above the next member, whose initializer calls config.root(); members are built in
    // the order they are declared.
    ScopedConfig config;
    EnvVar state{"XDG_STATE_HOME", config.root() + QStringLiteral("/state")};
    // Collects message box texts. The offline test expects none, because the dialog tells its
    // outcome in its own labels.
    platform::ScopedScriptedMessages messages;
};

TEST_F(ScheduledDownloadsDialogTest, TheSettingsMenuOpensIt) {
    NoUserManager none;
    Application app;
    ASSERT_TRUE(app.InitInstance());
    QAction* item = app::findMenuAction(app.mainFrame()->menuBar(), res::ID_SCHEDULED_DOWNLOADS);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Scheduled &Downloads..."));
    ScheduledDownloadsDialog dialog;
    expectAccessible(&dialog);
    std::vector<QString> pages;
    ScopedSourceHelp sourceHelp;
    // The lambda writes into the local pages through a reference, so the previous opener has to be
    // put back before this test returns.
    const platform::HelpOpener previous =
        platform::setHelpOpener([&](const platform::HelpRequest& r) { pages.push_back(QFileInfo(r.file).fileName()); });
    // Clicks whatever carries the text "&Help". Comparing the result with a list of one page also
    // shows that a single such button exists and opens one page.
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Help")) b->click();
    platform::setHelpOpener(previous);
    EXPECT_EQ(pages, std::vector<QString>{QStringLiteral("scheduled-downloads.html")});
}

TEST_F(ScheduledDownloadsDialogTest, WithoutAUserSystemdItSaysSoAndShowsTheCommands) {
    NoUserManager none;
    // Kind 0 makes the stored connection a serial one, described by the port and speed written
    // next. The test with a user systemd writes 1 and gets the USB wording. Both must be stored
    // before the dialog is built.
    settings::write(settings::kComKind, 0);
    settings::write(settings::kComportNumber, 3);
    settings::write(settings::kBaudSelect, 9600);
    ScheduledDownloadsDialog dialog;
    EXPECT_TRUE(dialog.stateText().startsWith(QStringLiteral(
        "The scheduled download is off; it is set to run every day at 00:00. No systemd of your own runs in this "
        "session (systemctl --user says: offline")))
        << dialog.stateText().toStdString();
    EXPECT_EQ(dialog.loggersText(), QStringLiteral("The logger on COM3 at 9600 bit/s (the stored connection)."));
    EXPECT_FALSE(dialog.enabledBox()->isChecked());
    // What would switch it from the state it is in.
    EXPECT_EQ(dialog.commandsText(), QStringLiteral("systemctl --user daemon-reload\n"
                                                    "systemctl --user enable --now hxl30-collect.timer"));

    // The missing user systemd does not lock Apply. The button stays usable, and the click below
    // still writes the new time although the timer itself can't be switched.
    dialog.enabledBox()->setChecked(true);
    dialog.timeEdit()->setTime(QTime(6, 30));
    ASSERT_TRUE(dialog.applyButton()->isEnabled());
    dialog.applyButton()->click();
    EXPECT_TRUE(dialog.resultText().startsWith(QStringLiteral("No systemd of your own runs in this session")))
        << dialog.resultText().toStdString();
    // The sentence ends in a colon because the commands follow it in their own text, which is
    // checked next.
    EXPECT_TRUE(dialog.resultText().endsWith(QStringLiteral("In a desktop session, run:")));
    EXPECT_TRUE(dialog.commandsText().endsWith(QStringLiteral("enable --now hxl30-collect.timer")));
    // The choice stays as made, and the statement is not made twice.
    EXPECT_TRUE(dialog.enabledBox()->isChecked());
    EXPECT_FALSE(dialog.stateText().contains(QStringLiteral("No systemd"))) << dialog.stateText().toStdString();
    // The time it wrote is what the dialog reads back, and systemd takes the file.
    EXPECT_TRUE(dialog.stateText().contains(QStringLiteral("every day at 06:30"))) << dialog.stateText().toStdString();
    EXPECT_EQ(dialog.timeEdit()->time(), QTime(6, 30));
    // Checks the timer together with the time Apply has just written. The output is compared as
    // well as the status, so a remark printed along with status 0 fails the test too.
    const VerifyResult v = verifyUserUnit(timerPath());
    EXPECT_EQ(v.status, 0) << v.output.toStdString();
    EXPECT_EQ(v.output, QString());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ScheduledDownloadsDialogTest, WithAUserSystemdApplySwitchesTheTimer) {
    settings::write(settings::kComKind, 1);
    {
        SystemctlStandIn systemctl({QStringLiteral("enabled"), QStringLiteral("active")});
        ScheduledDownloadsDialog dialog;
        EXPECT_EQ(dialog.stateText(), QStringLiteral("The scheduled download is on: every day at 00:00."));
        EXPECT_EQ(dialog.loggersText(), QStringLiteral("The USB logger (the stored connection)."));
        EXPECT_TRUE(dialog.enabledBox()->isChecked());
        EXPECT_EQ(dialog.commandsText(), QString());
        // Only the time changes and the box stays ticked, yet Apply is expected to reload the
        // units and to run enable --now again.
        dialog.timeEdit()->setTime(QTime(21, 5));
        dialog.applyButton()->click();
        EXPECT_EQ(dialog.resultText(), QStringLiteral("The scheduled download is on: every day at 21:05."));
        EXPECT_EQ(dialog.commandsText(), QString());
        // Looks for the call anywhere in the record, so the order of the two calls is not checked
        // here.
        EXPECT_TRUE(systemctl.calls().contains(QStringLiteral("--user daemon-reload")));
        EXPECT_TRUE(systemctl.calls().contains(QStringLiteral("--user enable --now hxl30-collect.timer")));
    }
    // The last two arguments choose the systemctl verb that fails and the text it fails with; that
    // text comes back inside the dialog's result below.
    SystemctlStandIn systemctl({QStringLiteral("enabled"), QStringLiteral("active"), QStringLiteral("disable"),
                                QStringLiteral("Failed to disable unit: Access denied")});
    ScheduledDownloadsDialog dialog;
    // 21:05 was applied in the block above. A new dialog finds it again because both share the
    // fixture's config folder.
    EXPECT_EQ(dialog.timeEdit()->time(), QTime(21, 5));
    dialog.enabledBox()->setChecked(false);
    dialog.applyButton()->click();
    // After a failed call the result names the command and its error, and the commands to run by
    // hand appear. They say disable, following the cleared box and not the state the timer is
    // still in.
    EXPECT_EQ(dialog.resultText(), QStringLiteral("systemctl --user disable --now hxl30-collect.timer failed: Failed to "
                                                  "disable unit: Access denied. Run by hand:"));
    EXPECT_EQ(dialog.commandsText(), QStringLiteral("systemctl --user daemon-reload\n"
                                                    "systemctl --user disable --now hxl30-collect.timer"));
}

TEST_F(ScheduledDownloadsDialogTest, NotInstalledLeavesNothingToApply) {
    NoUserManager none;
    // Has to happen before the dialog is built, since its state text is read straight away. Apply
    // is locked by the absent timer and not by the absent systemd: the offline test has the same
    // NoUserManager and finds the button enabled.
    QFile::remove(timerPath());
    ScheduledDownloadsDialog dialog;
    EXPECT_TRUE(dialog.stateText().startsWith(QStringLiteral("The scheduled download is not installed")))
        << dialog.stateText().toStdString();
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
}

// Appends three entries a day apart, oldest first, one for each outcome. ASSERT_TRUE needs a
// function returning void, and a failure leaves this helper but not the test that called it.
void logCollections() {
    const QDateTime t0(QDate(2027, 1, 2), QTime(0, 0), Qt::UTC);
    ASSERT_TRUE(collect::appendCollectionLog({t0, QStringLiteral("LAB-2 / FRIDGE-04 (COM3)"), QStringLiteral("ok"), 1440, {}}));
    ASSERT_TRUE(collect::appendCollectionLog(
        {t0.addDays(1), QStringLiteral("LAB-2 / FRIDGE-04 (COM3)"), QStringLiteral("warning"), 1439,
         {QStringLiteral("The battery is low (20%).")}}));
    ASSERT_TRUE(collect::appendCollectionLog({t0.addDays(2), QStringLiteral("(USB)"), QStringLiteral("failed"), 0,
                                              {QStringLiteral("HXL-30M is not connected.")}}));
}

TEST_F(ScheduledDownloadsDialogTest, TheLastCollectionsNewestFirst) {
    NoUserManager none;
    {
        // An empty log must give an empty list, not a placeholder row. The scope closes this
        // dialog before anything is logged.
        ScheduledDownloadsDialog empty;
        EXPECT_EQ(empty.collections()->topLevelItemCount(), 0);
    }
    logCollections();
    ScheduledDownloadsDialog dialog;
    QTreeWidget* list = dialog.collections();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Each row holds columns 1 to 3, then one string for each message below it. The order is the
    // reverse of the log, the outcome words are capitalised for display, and messages gain four
    // leading blanks. The "ok" entry has no message, so its list is shorter.
    const QStringList want[] = {
        {"Failed", "0", "(USB)", "    HXL-30M is not connected."},
        {"Warning", "1439", "LAB-2 / FRIDGE-04 (COM3)", "    The battery is low (20%)."},
        {"OK", "1440", "LAB-2 / FRIDGE-04 (COM3)"},
    };
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        QStringList got;
        // Starts at 1 because column 0 is the time, whose text depends on the time zone of the
        // machine; it is checked on its own after the loop.
        for (int c = 1; c < 4; ++c) got << item->text(c);
        for (int m = 0; m < item->childCount(); ++m) got << item->child(m)->text(0);
        EXPECT_EQ(got, want[i]) << i;
    }
    // Row 2 is the oldest entry. It was logged in UTC but is shown in local time: at UTC+9,
    // midnight on 2 January reads 2027-01-02 09:00.
    EXPECT_EQ(list->topLevelItem(2)->text(0),
              QDateTime(QDate(2027, 1, 2), QTime(0, 0), Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// Shown at the desktop's font with its longest texts: the offline statement, an Apply's
// result and commands, a full list.
TEST_F(ScheduledDownloadsDialogTest, EveryTextIsShownWhole) {
    // Set before the dialog is built, so that its widgets are laid out with this font from the
    // start.
    ScopedAppFont font(kDesktopFont);
    NoUserManager none;
    logCollections();
    ScheduledDownloadsDialog dialog;
    dialog.show();
    dialog.enabledBox()->setChecked(true);
    dialog.applyButton()->click();
    // Applying changed the texts, and Qt lays widgets out again through posted events. Handling
    // one event may post another, so several passes run before anything is measured.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // Without the commands on show, the measurements below would be taken with shorter texts than
    // intended.
    ASSERT_FALSE(dialog.commandsText().isEmpty());
    int checked = 0;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Skips hidden widgets and those belonging to a window of their own, whose position says
        // nothing about this dialog's layout.
        if (!w->isVisibleTo(&dialog) || w->window() != &dialog) continue;
        EXPECT_TRUE(dialog.rect().contains(QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size())))
            << w->metaObject()->className() << " lies outside the dialog";
        // Reports the reason and carries on, so one run lists each clipped widget.
        if (const auto why = clipping(w)) ADD_FAILURE() << *why;
        ++checked;
    }
    // Guards against a loop that passes because it skipped nearly everything.
    EXPECT_GT(checked, 10);
    QTreeWidget* list = dialog.collections();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // Asks for 6 pixels beyond the text: one that is 100 pixels wide needs a column of at
        // least 106.
        for (int c = 0; c < list->columnCount(); ++c)
            EXPECT_GE(list->header()->sectionSize(c), list->fontMetrics().horizontalAdvance(item->text(c)) + 6)
                << item->text(c).toStdString();
        // A message is held in column 0 of its child row but is measured against the full width of
        // the list, as it may be longer than the time column is wide.
        for (int m = 0; m < item->childCount(); ++m)
            EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(item->child(m)->text(0)) + 6)
                << item->child(m)->text(0).toStdString();
    }
    // Every row in sight without scrolling.
    EXPECT_LE(list->visualItemRect(list->topLevelItem(2)).bottom(), list->viewport()->height());
    // A picture is saved only when this variable names a folder; otherwise the test leaves none
    // behind.
    const QByteArray shots = qgetenv("HXL_SCREENSHOT_DIR");
    if (!shots.isEmpty()) dialog.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/scheduled-downloads.png"));
}

}  // namespace
