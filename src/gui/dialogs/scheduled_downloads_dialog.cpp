/*
 * Shows whether and when the daily download timer runs, and lets the user change it. refresh()
 * carries the timer's state to the controls: it reads state_ off the window thread, fills the
 * texts, the box and the time from it and rebuilds the list of collections. apply() carries the
 * user's choice the other way, then calls refresh() too and puts the choice back if the change was
 * not applied. showCommands() picks the commands to display from failedCommands_ and state_, so it
 * has to run after either of them changes.
 */
#include "gui/dialogs/scheduled_downloads_dialog.h"

#include "desktop/help.h"
#include "engine/collect/collection_log.h"
#include "engine/collect/collection_plan.h"
#include "engine/platform/off_thread.h"
#include "gui/res/resource.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kShownCollections = 20;

// An outcome outside these three is returned as it stands in the log, so its row still shows
// something. The context is named by hand because a free function has no tr() of its own.
QString outcomeText(const QString& outcome) {
    if (outcome == QLatin1String("ok")) return QCoreApplication::translate("hxl", "OK");
    if (outcome == QLatin1String("warning")) return QCoreApplication::translate("hxl", "Warning");
    if (outcome == QLatin1String("failed")) return QCoreApplication::translate("hxl", "Failed");
    return outcome;
}

// Makes an empty label; refresh() or showCommands() sets its text later. The parent owns it.
QLabel* wrapped(QWidget* parent, const QString& accessibleName) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAccessibleName(accessibleName);
    return label;
}

}  // namespace

ScheduledDownloadsDialog::ScheduledDownloadsDialog(QWidget* parent) : QDialog(parent) {
    setProperty(res::kControlIdProperty, res::IDD_SCHEDULED_DOWNLOADS);
    setWindowTitle(tr("Scheduled Downloads"));

    stateLabel_ = wrapped(this, tr("Schedule state"));
    enabled_ = new QCheckBox(tr("&Download the loggers every day at"), this);
    enabled_->setAccessibleName(tr("Download the loggers every day"));
    time_ = new QTimeEdit(this);
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    time_->setAccessibleName(tr("Time of day"));
    loggers_ = wrapped(this, tr("Loggers read"));
    result_ = wrapped(this, tr("Result of Apply"));
    commandsLead_ = wrapped(this, tr("What the commands do"));
    commands_ = new QLabel(this);
    commands_->setAccessibleName(tr("Commands to run"));
    commands_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    commands_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Plain text keeps Qt from taking characters such as < or & in a command for markup, so what
    // is selected and copied is exactly the command.
    commands_->setTextFormat(Qt::PlainText);

    collections_ = new QTreeWidget(this);
    collections_->setAccessibleName(tr("Last collections"));
    collections_->setRootIsDecorated(false);
    collections_->setIndentation(0);
    collections_->setSelectionMode(QAbstractItemView::NoSelection);
    // The order here is the column order 0 to 3 that refresh() fills.
    collections_->setHeaderLabels(
        {tr("Time"), tr("Outcome"), tr("New readings"), tr("Logger")});
    collections_->header()->setStretchLastSection(true);
    collections_->setMinimumHeight(collections_->fontMetrics().height() * 10);
    noCollections_ = new QLabel(tr("No collection has run yet."), this);

    auto* row = new QHBoxLayout;
    row->addWidget(enabled_);
    row->addWidget(time_);
    row->addStretch();
    auto* form = new QFormLayout;
    auto* loggersLabel = new QLabel(tr("Loggers read:"), this);
    form->addRow(loggersLabel, loggers_);
    auto* lastLabel = new QLabel(tr("&Last collections:"), this);
    lastLabel->setBuddy(collections_);

    // Plain buttons, as in the program's other dialogs (no style icons).
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* refreshButton = buttons->addButton(tr("&Refresh"), QDialogButtonBox::ResetRole);
    refreshButton->setAccessibleName(tr("Refresh"));
    apply_ = buttons->addButton(tr("&Apply"), QDialogButtonBox::ApplyRole);
    apply_->setAccessibleName(tr("Apply"));
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setAccessibleName(tr("Close"));
    QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    help->setAccessibleName(tr("Help"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stateLabel_);
    layout->addLayout(row);
    layout->addLayout(form);
    layout->addWidget(result_);
    layout->addWidget(commandsLead_);
    layout->addWidget(commands_);
    layout->addWidget(lastLabel);
    layout->addWidget(collections_, 1);
    layout->addWidget(noCollections_);
    layout->addWidget(buttons);
    // Room for a collection's row and the longest sentence in three lines.
    setMinimumWidth(fontMetrics().averageCharWidth() * 84);

    connect(apply_, &QPushButton::clicked, this, &ScheduledDownloadsDialog::apply);
    connect(refreshButton, &QPushButton::clicked, this, &ScheduledDownloadsDialog::refresh);
    connect(buttons, &QDialogButtonBox::rejected, this, &ScheduledDownloadsDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { platform::ShowHelp(platform::kScheduledDownloadsTopic, 1); });
    // The commands of a failed Apply belong to the choice made then, so changing the box drops
    // them. Code that sets the box itself blocks this signal, or it would lose them as well.
    connect(enabled_, &QCheckBox::toggled, this, [this] {
        failedCommands_.clear();
        showCommands();
    });
    connect(enabled_, &QCheckBox::toggled, time_, &QWidget::setEnabled);
    refresh();
}

QString ScheduledDownloadsDialog::stateText() const { return stateLabel_->text(); }
QString ScheduledDownloadsDialog::resultText() const { return result_->text(); }
// isHidden() tells whether the label itself was hidden, so the answer is also right before the
// dialog is on screen, when isVisible() would be false for every child.
QString ScheduledDownloadsDialog::commandsText() const { return commands_->isHidden() ? QString() : commands_->text(); }
QString ScheduledDownloadsDialog::loggersText() const { return loggers_->text(); }

void ScheduledDownloadsDialog::refresh() {
    // Apply stays off during the read and comes back below only if the new state permits it.
    apply_->setEnabled(false);
    state_ = platform::callOffThread([] { return collect::readScheduleState(); });
    stateLabel_->setText(collect::describeSchedule(state_));
    {
        // This change mirrors the timer and is not a choice by the user, so the toggled handlers
        // must not run. That is also why the time field's enabling is set by hand below.
        const QSignalBlocker block(enabled_);
        enabled_->setChecked(state_.enabled.value_or(false));
    }
    // An unknown time shows as 00:00, just as an unknown on/off state shows as an unchecked box.
    time_->setTime(state_.timeOfDay.value_or(QTime(0, 0)));
    time_->setEnabled(enabled_->isChecked());
    loggers_->setText(collect::scheduledLoggersText());
    // Only a missing timer or a missing systemctl turns Apply off. With the manager Offline it
    // stays on, and showCommands() offers the commands as well.
    apply_->setEnabled(state_.installed && state_.manager.manager != collect::UserManager::NoSystemctl);
    failedCommands_.clear();
    showCommands();

    collections_->clear();
    for (const collect::CollectionLogEntry& e : collect::readCollectionLog(kShownCollections)) {
        auto* item = new QTreeWidgetItem(collections_);
        // Shown in the user's local time, whatever zone the entry carries.
        item->setText(0, e.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        item->setText(1, outcomeText(e.outcome));
        item->setText(2, QString::number(e.newSamples));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(3, e.logger);
        // Each warning or failure on a line of its own under its collection, across the list.
        for (const QString& message : e.messages) {
            auto* line = new QTreeWidgetItem(item, {QStringLiteral("    ") + collect::shownCollectionMessage(message)});
            // Spanning works only on an item that is already in the tree, which passing the parent
            // to the constructor ensures. Without it the message would be cut to the width of the
            // time column.
            line->setFirstColumnSpanned(true);
        }
        // The root has no expand arrows, so the messages have to be opened here to be seen.
        item->setExpanded(true);
    }
    for (int c = 0; c < collections_->columnCount(); ++c) collections_->resizeColumnToContents(c);
    noCollections_->setVisible(collections_->topLevelItemCount() == 0);
}

void ScheduledDownloadsDialog::apply() {
    // Both values are taken before refresh(), which overwrites the controls with the timer's
    // state.
    const bool on = enabled_->isChecked();
    const QTime when = time_->time();
    apply_->setEnabled(false);
    // The lambda captures copies, so no widget is touched outside the window thread.
    const collect::ScheduleChange change = platform::callOffThread([on, when] { return collect::applySchedule(on, when); });
    // Has to come before the result is set: refresh() clears failedCommands_, and would wipe the
    // commands stored below.
    refresh();
    if (!change.applied) {
        // The choice stays as made, for the commands shown and another try.
        const QSignalBlocker block(enabled_);
        // For example, the user checks the box with 07:30 and the change fails: refresh() has just
        // unchecked it and shown the timer's old time, and these lines bring back the check and
        // 07:30. The signal is blocked, so the time field is enabled by hand.
        enabled_->setChecked(on);
        time_->setEnabled(on);
        time_->setTime(when);
        // The result says why; the state need not say it again.
        stateLabel_->setText(collect::describeSchedule(state_, false));
    }
    result_->setText(change.message);
    failedCommands_ = change.commands;
    showCommands();
    // Taller by the result's lines, rather than squeezing the texts above it.
    if (isVisible()) adjustSize();
    // The wait took the focus off the disabled button; give it back for another try.
    if (apply_->isEnabled()) apply_->setFocus();
}

void ScheduledDownloadsDialog::showCommands() {
    // After a failed Apply its own commands (its result says so); without a user systemd,
    // those that switch the timer from the state it is in.
    QStringList commands = failedCommands_;
    // Stays empty for the commands of a failed Apply, which hides the lead line and leaves the
    // explanation to the result text.
    QString lead;
    if (commands.isEmpty() && state_.installed && state_.manager.manager == collect::UserManager::Offline) {
        // The commands lead to the opposite of the timer's present state, not to what the box
        // says. A timer that is on gets those that switch it off; an unknown state counts as off
        // and gets those that switch it on.
        const bool on = !state_.enabled.value_or(false);
        commands = collect::scheduleCommands(on);
        lead = on ? tr("To switch it on in a desktop session, run:")
                  : tr("To switch it off in a desktop session, run:");
    }
    commands_->setText(commands.join(QLatin1Char('\n')));
    commands_->setVisible(!commands.isEmpty());
    commandsLead_->setText(lead);
    commandsLead_->setVisible(!lead.isEmpty());
    // Labels without text are hidden, since an empty one would still take up room in the layout.
    result_->setVisible(!result_->text().isEmpty());
}
