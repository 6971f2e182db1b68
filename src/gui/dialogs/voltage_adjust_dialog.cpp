/*
 * Lets the user enter one or two pairs of current and wanted voltage readings and send them to the
 * logger as an adjustment. state_ holds the mode and the four readings; showState() writes it to
 * the controls and exchangeIntoState() reads it back, refusing text that is not a number. Mode
 * clicks, Send and Close all go through that exchange, while Initialize uses no field. During a
 * transfer the calibration code calls back into lockButtons(), which also sets the flag that
 * reject() checks.
 */
#include "gui/dialogs/voltage_adjust_dialog.h"

#include "engine/platform/translations.h"
#include "engine/calibration/voltage_adjustment.h"
#include "engine/platform/messages.h"
#include "gui/app/controls.h"
#include "desktop/help.h"
#include "gui/res/resource.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace res::voltadjust;
using app::tag;
using calibration::AdjustMode;

namespace {

constexpr int kHelpTopic = 10060;

QLabel* label(const QString& text, int id, QWidget* parent) { return tag(new QLabel(text, parent), id, text); }

}  // namespace

// Keeps a reference to the connection, which must therefore outlive the dialog. The controls start
// from the default state: 1-point, with all readings 0.
VoltageAdjustDialog::VoltageAdjustDialog(device::Connection& connection, QWidget* parent)
    : QDialog(parent), connection_(connection) {
    setProperty(res::kControlIdProperty, res::IDD_VOLTAGE_ADJUST);
    setWindowTitle(tr("Voltage Adjustment"));
    setModal(true);
    buildControls();
    applyFieldRule();
    showState();
}

void VoltageAdjustDialog::buildControls() {
    auto* frame = tag(new QGroupBox(this), IDC_FRAME, tr("Adjustment"));
    onePoint_ = tag(new QRadioButton(tr("1-Point Adjustment"), frame), IDC_ONE_POINT);
    onePoint_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_1));
    twoPoint_ = tag(new QRadioButton(tr("2-Point Adjustment"), frame), IDC_TWO_POINT);
    twoPoint_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_2));
    modeGroup_ = new QButtonGroup(this);
    // The button ids are the AdjustMode values, which lets exchangeIntoState() compare checkedId()
    // with the enum directly.
    modeGroup_->addButton(onePoint_, static_cast<int>(AdjustMode::OnePoint));
    modeGroup_->addButton(twoPoint_, static_cast<int>(AdjustMode::TwoPoint));

    auto* currentHeading = label(tr("Current Reading"), IDC_CURRENT_HEADING, frame);
    auto* adjustedHeading = label(tr("Post-adjusted Reading"), IDC_ADJUSTED_HEADING, frame);
    x1_ = tag(new QLineEdit(frame), IDC_X1, tr("Current Reading, point 1"));
    y1_ = tag(new QLineEdit(frame), IDC_Y1, tr("Post-adjusted Reading, point 1"));
    x2_ = tag(new QLineEdit(frame), IDC_X2, tr("Current Reading, point 2"));
    y2_ = tag(new QLineEdit(frame), IDC_Y2, tr("Post-adjusted Reading, point 2"));

    auto* grid = new QGridLayout(frame);
    grid->addWidget(onePoint_, 0, 0, 1, 3);
    grid->addWidget(twoPoint_, 0, 3, 1, 2);
    grid->addWidget(currentHeading, 1, 0, 1, 2);
    grid->addWidget(adjustedHeading, 1, 3, 1, 2);
    const int unitIds[2][2] = {{IDC_UNIT_X1, IDC_UNIT_Y1}, {IDC_UNIT_X2, IDC_UNIT_Y2}};
    const int arrowIds[2] = {IDC_ARROW_1, IDC_ARROW_2};
    // Row r of this table goes to grid row 2 + r, below the mode buttons and the headings: x2_ and
    // y2_ (r = 1) land in row 3, columns 0 and 3.
    QLineEdit* rows[2][2] = {{x1_, y1_}, {x2_, y2_}};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(rows[r][0], 2 + r, 0);
        grid->addWidget(label(QStringLiteral("V"), unitIds[r][0], frame), 2 + r, 1);
        grid->addWidget(label(QStringLiteral("--->"), arrowIds[r], frame), 2 + r, 2);
        grid->addWidget(rows[r][1], 2 + r, 3);
        grid->addWidget(label(QStringLiteral("V"), unitIds[r][1], frame), 2 + r, 4);
    }
    currentHeading->setBuddy(x1_);
    adjustedHeading->setBuddy(y1_);

    initialize_ = tag(new QPushButton(tr("Initialize"), this), IDC_INITIALIZE);
    send_ = tag(new QPushButton(tr("Send Settings"), this), IDC_SEND);
    close_ = tag(new QPushButton(tr("Close"), this), IDOK);
    close_->setDefault(true);
    help_ = tag(new QPushButton(tr("Help"), this), IDC_HELP);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(initialize_);
    actions->addWidget(send_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(actions);
    layout->addLayout(buttons);

    // idClicked comes from clicks and not from setChecked(), so showState() can set the mode
    // without starting an exchange.
    connect(modeGroup_, &QButtonGroup::idClicked, this, &VoltageAdjustDialog::OnModeClicked);
    connect(send_, &QPushButton::clicked, this, &VoltageAdjustDialog::OnSend);
    connect(initialize_, &QPushButton::clicked, this, &VoltageAdjustDialog::OnInitialize);
    // Goes to OnClose() and not straight to accept(), so that the fields are checked first.
    connect(close_, &QPushButton::clicked, this, &VoltageAdjustDialog::OnClose);
    connect(help_, &QPushButton::clicked, this, [] { platform::ShowHelp(kHelpTopic, 1); });
}

void VoltageAdjustDialog::OnModeClicked() {
    // The result is ignored on purpose: the mode is stored before any field is parsed, so the rule
    // below follows the click even when a reading is refused.
    exchangeIntoState();
    applyFieldRule();
}

void VoltageAdjustDialog::OnSend() {
    if (!exchangeIntoState()) return;
    const calibration::Readings readings{state_.x1, state_.y1, state_.x2, state_.y2};
    // The cast relies on OnePoint being 0 and TwoPoint being 1, the two values exchangeIntoState()
    // stores in the mode.
    calibration::SendAdjustment(connection_, static_cast<AdjustMode>(state_.mode), readings,
                                [this](bool locked) { lockButtons(locked); });
}

void VoltageAdjustDialog::OnInitialize() {
    calibration::InitializeAdjustment(connection_, [this](bool locked) { lockButtons(locked); });
}

void VoltageAdjustDialog::OnClose() {
    if (exchangeIntoState()) accept();
}

void VoltageAdjustDialog::applyFieldRule() {
    // Reads the mode from state_, not from the radio buttons, so a new choice has to be exchanged
    // first.
    const bool second = calibration::SecondPointEnabled(static_cast<AdjustMode>(state_.mode));
    x2_->setEnabled(second);
    y2_->setEnabled(second);
}

void VoltageAdjustDialog::reject() {
    // QDialog sends both Esc and the close box through here, and disabling the buttons stops
    // neither, hence the flag.
    if (transferring_) return;
    QDialog::reject();
}

// Passed to both transfers as their callback. Qt stacks override cursors, so each call with true
// needs exactly one with false after it; otherwise the wait cursor stays, or a cursor set
// elsewhere is removed. Help is not in the list and keeps working.
void VoltageAdjustDialog::lockButtons(bool locked) {
    transferring_ = locked;
    for (QPushButton* b : {close_, send_, initialize_}) b->setEnabled(!locked);
    // The cursor says at once that the logger is being talked to.
    if (locked)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void VoltageAdjustDialog::showState() {
    app::checkExclusive(modeGroup_, state_.mode == 1 ? twoPoint_ : onePoint_);
    x1_->setText(QString::fromStdString(calibration::FormatReading(state_.x1)));
    y1_->setText(QString::fromStdString(calibration::FormatReading(state_.y1)));
    x2_->setText(QString::fromStdString(calibration::FormatReading(state_.x2)));
    y2_->setText(QString::fromStdString(calibration::FormatReading(state_.y2)));
}

bool VoltageAdjustDialog::exchangeIntoState() {
    state_.mode = modeGroup_->checkedId() == static_cast<int>(AdjustMode::TwoPoint) ? 1 : 0;
    // The same order as the assignments at the end: values[1] is y1 and values[2] is x2. All four
    // are parsed in 1-point mode too.
    QLineEdit* fields[4] = {x1_, y1_, x2_, y2_};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> v = calibration::ParseReading(fields[i]->text().toStdString());
        if (!v) {
            platform::showMessage(platform::ui(calibration::kEnterNumber));
            fields[i]->setFocus();
            fields[i]->selectAll();
            return false;
        }
        // Collected here first, so that a refusal leaves the old readings whole. With "1.5" in the
        // first field and "abc" in the second, the loop stops at i = 1 and state_.x1 keeps its
        // former value, though the mode is already the new one.
        values[i] = *v;
    }
    state_.x1 = values[0];
    state_.y1 = values[1];
    state_.x2 = values[2];
    state_.y2 = values[3];
    return true;
}

QWidget* VoltageAdjustDialog::control(int id) const { return app::findControl(this, id); }
