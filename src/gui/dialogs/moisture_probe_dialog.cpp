/*
 * Edits a moisture equation held in state_ and moves it between the dialog and the logger.
 * GetEquation() fills the equation and lastImage_, LoadProbeDefaults() and ApplyAdjustment()
 * change the equation in the dialog alone, and SendEquation() writes it over lastImage_. Both
 * adjusting and sending are refused until a read has succeeded. Controls and state are kept apart:
 * exchangeIntoState() takes the mode and readings from the controls, showState() puts the state
 * back, and refreshEquationText() must run between a change of the equation and showState().
 */
#include "gui/dialogs/moisture_probe_dialog.h"

#include "engine/platform/translations.h"
#include "engine/platform/messages.h"
#include "gui/app/controls.h"
#include "desktop/help.h"
#include "gui/res/resource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace res::moisture;
using app::tag;

namespace {

constexpr int kHelpTopic = 10070;

QLabel* label(const QString& text, int id, QWidget* parent) {
    auto* l = tag(new QLabel(text, parent), id);
    l->setAccessibleName(text);
    return l;
}

}  // namespace

// Only a reference to the connection is kept, so it must outlive the dialog. The controls are
// built first because OnInitDialog() uses their pointers and the group lists.
MoistureProbeDialog::MoistureProbeDialog(device::Connection& connection, QWidget* parent)
    : QDialog(parent), connection_(connection) {
    setProperty(res::kControlIdProperty, res::IDD_MOISTURE_PROBE);
    setWindowTitle(tr("Moisture Probe Settings"));
    setModal(true);
    buildControls();
    OnInitDialog();
}

void MoistureProbeDialog::buildControls() {
    auto* probeBox = new QGroupBox(tr("Probe Settings"), this);
    ec10_ = tag(new QPushButton(tr("EC-10 Default Values"), probeBox), IDC_EC10);
    ec20_ = tag(new QPushButton(tr("EC-20 Default Values"), probeBox), IDC_EC20);
    auto* equationBox = tag(new QGroupBox(tr("Calculation Equation"), probeBox), IDC_EQUATION_BOX);
    equation_ = tag(new QLineEdit(equationBox), IDC_EQUATION, tr("Calculation Equation"));
    equation_->setReadOnly(true);

    getSettings_ = tag(new QPushButton(tr("Get Settings"), this), IDC_GET_SETTINGS);
    sendSettings_ = tag(new QPushButton(tr("Send Settings"), this), IDC_SEND_SETTINGS);
    close_ = tag(new QPushButton(tr("Close"), this), IDCANCEL);
    help_ = tag(new QPushButton(tr("Help"), this), IDC_HELP);

    auto* adjustBox = new QGroupBox(tr("Moisture Adjustment"), this);
    makeAdjustments_ = tag(new QCheckBox(tr("Make Adjustments"), adjustBox), IDC_MAKE_ADJUSTMENTS);
    makeAdjustments_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    onePoint_ = tag(new QRadioButton(tr("1-Point Adjustment"), adjustBox), IDC_ONE_POINT);
    onePoint_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_1));
    twoPoint_ = tag(new QRadioButton(tr("2-Point Adjustment"), adjustBox), IDC_TWO_POINT);
    twoPoint_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_2));
    // Owned by the dialog. The ids match the values of state_.mode: 0 for 1-point, 1 for 2-point.
    auto* modes = new QButtonGroup(this);
    modes->addButton(onePoint_, 0);
    modes->addButton(twoPoint_, 1);
    auto* currentHeading = label(tr("Current Reading"), IDC_CURRENT_HEADING, adjustBox);
    auto* adjustedHeading = label(tr("Post-adjusted Reading"), IDC_ADJUSTED_HEADING, adjustBox);
    x1_ = tag(new QLineEdit(adjustBox), IDC_X1, tr("Point 1 current reading"));
    auto* arrow1 = label(QStringLiteral("--->"), IDC_ARROW_1, adjustBox);
    auto* unitX1 = label(QStringLiteral("%"), IDC_UNIT_X1, adjustBox);
    y1_ = tag(new QLineEdit(adjustBox), IDC_Y1, tr("Point 1 post-adjusted reading"));
    auto* unitY1 = label(QStringLiteral("%"), IDC_UNIT_Y1, adjustBox);
    x2_ = tag(new QLineEdit(adjustBox), IDC_X2, tr("Point 2 current reading"));
    auto* unitX2 = label(QStringLiteral("%"), IDC_UNIT_X2, adjustBox);
    auto* arrow2 = label(QStringLiteral("--->"), IDC_ARROW_2, adjustBox);
    y2_ = tag(new QLineEdit(adjustBox), IDC_Y2, tr("Point 2 post-adjusted reading"));
    auto* unitY2 = label(QStringLiteral("%"), IDC_UNIT_Y2, adjustBox);
    useAdjustment_ = tag(new QPushButton(tr("Use Adjustment in Equation"), adjustBox), IDC_USE_ADJUSTMENT);

    // Widgets that are enabled and disabled together. makeAdjustments_ is in none of the lists, so
    // it stays usable while all the rest of the box is off. A new control in the box has to join a
    // list to follow it.
    modeGroup_ = {onePoint_, twoPoint_, currentHeading, adjustedHeading, useAdjustment_};
    point1Group_ = {x1_, y1_, unitX1, unitY1, arrow1};
    point2Group_ = {x2_, y2_, unitX2, unitY2, arrow2};

    auto* probeRow = new QHBoxLayout;
    probeRow->addWidget(ec10_);
    probeRow->addWidget(ec20_);
    auto* equationLayout = new QVBoxLayout(equationBox);
    equationLayout->addWidget(equation_);
    auto* probeLayout = new QVBoxLayout(probeBox);
    probeLayout->addLayout(probeRow);
    probeLayout->addWidget(equationBox);

    auto* transferColumn = new QVBoxLayout;
    for (QPushButton* b : {getSettings_, sendSettings_, close_, help_}) transferColumn->addWidget(b);
    transferColumn->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(probeBox, 1);
    top->addLayout(transferColumn);

    auto* grid = new QGridLayout(adjustBox);
    grid->addWidget(makeAdjustments_, 0, 0, 1, 6);
    grid->addWidget(onePoint_, 1, 0, 1, 3);
    grid->addWidget(twoPoint_, 1, 3, 1, 3);
    grid->addWidget(currentHeading, 2, 0, 1, 2);
    grid->addWidget(adjustedHeading, 2, 3, 1, 2);
    grid->addWidget(x1_, 3, 0);
    grid->addWidget(unitX1, 3, 1);
    grid->addWidget(arrow1, 3, 2);
    grid->addWidget(y1_, 3, 3);
    grid->addWidget(unitY1, 3, 4);
    grid->addWidget(x2_, 4, 0);
    grid->addWidget(unitX2, 4, 1);
    grid->addWidget(arrow2, 4, 2);
    grid->addWidget(y2_, 4, 3);
    grid->addWidget(unitY2, 4, 4);
    grid->addWidget(useAdjustment_, 5, 0, 1, 6);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(adjustBox);

    connect(ec10_, &QPushButton::clicked, this, [this] { LoadProbeDefaults(calibration::Probe::Ec10); });
    connect(ec20_, &QPushButton::clicked, this, [this] { LoadProbeDefaults(calibration::Probe::Ec20); });
    connect(getSettings_, &QPushButton::clicked, this, &MoistureProbeDialog::GetEquation);
    connect(sendSettings_, &QPushButton::clicked, this, &MoistureProbeDialog::SendEquation);
    // Closing takes nothing from the fields, so letters left in one do not hold it open.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [] { platform::ShowHelp(kHelpTopic, 1); });
    // clicked, not toggled: unchecking the box from ToggleAdjustments is no second click.
    connect(makeAdjustments_, &QCheckBox::clicked, this, &MoistureProbeDialog::ToggleAdjustments);
    connect(onePoint_, &QRadioButton::clicked, this, &MoistureProbeDialog::OnOnePoint);
    connect(twoPoint_, &QRadioButton::clicked, this, &MoistureProbeDialog::OnTwoPoint);
    connect(useAdjustment_, &QPushButton::clicked, this, &MoistureProbeDialog::ApplyAdjustment);
}

// Starts with the adjustment box locked and no read done. The equation text is derived from the
// equation before showState(), which shows only the stored text.
void MoistureProbeDialog::OnInitDialog() {
    state_.mode = 0;
    state_.settingsRead = false;
    enableGroup(modeGroup_, false);
    enableGroup(point1Group_, false);
    enableGroup(point2Group_, false);
    refreshEquationText();
    showState();
}

// Unchecking disables the whole adjustment box but leaves the state and the typed readings as they
// are. Checking is accepted only after a successful read; otherwise the user gets a message and
// the box is unchecked again.
void MoistureProbeDialog::ToggleAdjustments() {
    if (!makeAdjustments_->isChecked()) {
        enableGroup(modeGroup_, false);
        enableGroup(point1Group_, false);
        enableGroup(point2Group_, false);
        return;
    }
    if (!state_.settingsRead) {
        platform::showMessage(platform::ui(calibration::kAdjustBeforeReadText));
        makeAdjustments_->setChecked(false);
        return;
    }
    enableGroup(modeGroup_, true);
    enableGroup(point1Group_, true);
    // Point 2 follows the chosen mode: its fields open only when 2-point is selected.
    enableGroup(point2Group_, !onePoint_->isChecked());
}

// Replaces the equation in the dialog only. Nothing is sent and settingsRead stays as it was, so
// loading defaults does not unlock adjusting or sending.
void MoistureProbeDialog::LoadProbeDefaults(calibration::Probe probe) {
    state_.equation = calibration::ProbeDefaults(probe);
    refreshEquationText();
    if (makeAdjustments_->isChecked()) {
        // Readings entered for the former equation are cleared, but only those of the mode in use.
        // With 1-point chosen, x1 and y1 become 0 while x2 and y2 keep their values; with 2-point
        // all four become 0.
        state_.points.x1 = state_.points.y1 = 0;
        if (!onePoint_->isChecked()) state_.points.x2 = state_.points.y2 = 0;
    }
    showState();
}

// Equation, image and settingsRead change together and only on success. After a failed read the
// earlier equation and image remain, and a settingsRead set by an earlier read stays true.
void MoistureProbeDialog::GetEquation() {
    enableTransfers(false);
    if (const auto read = calibration::GetMoistureEquation(connection_)) {
        state_.equation = read->equation;
        lastImage_ = read->image;
        state_.settingsRead = true;
    }
    // Outside the success branch, so that a failed read also unlocks the buttons and gives the
    // focus back.
    enableTransfers(true);
    refreshEquationText();
    showState();
}

// Works on the equation currently in the dialog and stores the result in its place, so a second
// click adjusts the already adjusted equation. The logger sees nothing of it until SendEquation().
// If a field is not a number or the calculation refuses, the equation stays unchanged.
void MoistureProbeDialog::ApplyAdjustment() {
    if (!exchangeIntoState()) return;
    // The cast relies on state_.mode holding 0 or 1, which exchangeIntoState() has just set from
    // the radio buttons.
    const calibration::AdjustmentResult result =
        calibration::AdjustEquation(state_.equation, calibration::AdjustmentMode(state_.mode), state_.points);
    if (!result.equation) {
        platform::showMessage(result.refusal);
        return;
    }
    state_.equation = *result.equation;
    refreshEquationText();
    showState();
}

// Needs both a successful read and its image; without them the user is told and nothing is
// transferred.
void MoistureProbeDialog::SendEquation() {
    // A send writes back the image it read, so that the voltage adjustment and the bytes
    // that are not ours stay as the logger had them.
    if (!state_.settingsRead || !lastImage_) {
        platform::showMessage(platform::ui(calibration::kSendBeforeReadText));
        return;
    }
    enableTransfers(false);
    // The image that comes back from a successful send becomes the base of the next one, so
    // several sends can follow a single read. After a failure the former image is kept.
    if (const auto sent = calibration::SendMoistureEquation(connection_, *lastImage_, state_.equation))
        lastImage_ = *sent;
    enableTransfers(true);
    showState();
}

// The result of exchangeIntoState() is not needed here: it sets the mode before it looks at the
// readings, so the switch to 1-point holds even when a field is refused.
void MoistureProbeDialog::OnOnePoint() {
    enableGroup(point1Group_, true);
    enableGroup(point2Group_, false);
    exchangeIntoState();
}

// The fields are enabled before the exchange because a refused reading gets the focus, which a
// disabled field cannot take.
void MoistureProbeDialog::OnTwoPoint() {
    enableGroup(point1Group_, true);
    enableGroup(point2Group_, true);
    exchangeIntoState();
}

void MoistureProbeDialog::enableGroup(const QList<QWidget*>& group, bool on) {
    for (QWidget* w : group) w->setEnabled(on);
}

// The Close button arrives here too: it is connected to QDialog::reject, which is virtual.
// transferring_ is therefore the one lock for every way of cancelling the dialog.
void MoistureProbeDialog::reject() {
    if (transferring_) return;
    QDialog::reject();
}

// Call with false before a transfer and with true after it, whatever its outcome. A missing second
// call would leave the dialog impossible to close through reject().
void MoistureProbeDialog::enableTransfers(bool on) {
    transferring_ = !on;
    // The button that started the transfer loses the focus while it is disabled; give it
    // back so that the keyboard user is where they were.
    if (!on) transferFocus_ = focusWidget();
    // Must come after the focus has been noted above, since disabling the focused button moves the
    // focus away.
    for (QPushButton* b : {sendSettings_, getSettings_, close_}) b->setEnabled(on);
    // transferFocus_ is a QPointer, so it reads as null if the widget has been deleted meanwhile.
    // It is cleared after use so that the next transfer notes its own.
    if (on) {
        if (transferFocus_ && transferFocus_->isEnabled()) transferFocus_->setFocus();
        transferFocus_ = nullptr;
    } else {
        // Painted at once, so the user sees the transfer is running.
        repaint();
    }
}

// Changes only the stored text; the field on screen follows at the next showState().
void MoistureProbeDialog::refreshEquationText() { state_.equationText = calibration::EquationText(state_.equation); }

// Writes every field from the state, so text typed since the last exchangeIntoState() is replaced
// by the stored readings. Setting the radio button does not emit clicked, so OnOnePoint() and
// OnTwoPoint() do not run from here.
void MoistureProbeDialog::showState() {
    x1_->setText(calibration::ReadingText(state_.points.x1));
    y1_->setText(calibration::ReadingText(state_.points.y1));
    x2_->setText(calibration::ReadingText(state_.points.x2));
    y2_->setText(calibration::ReadingText(state_.points.y2));
    (state_.mode == 1 ? twoPoint_ : onePoint_)->setChecked(true);
    equation_->setText(state_.equationText);
}

// Takes over the four readings as a whole or not at all; the mode is taken in either case. On the
// first text that is no number the user gets a message, and that field is focused with its text
// selected for retyping.
bool MoistureProbeDialog::exchangeIntoState() {
    state_.mode = twoPoint_->isChecked() ? 1 : 0;
    // All four fields, in either mode: point 2 waits in its disabled fields while
    // 1-point is chosen and comes back unchanged with 2-point.
    struct Field {
        QLineEdit* edit;
        double* value;
    };
    calibration::AdjustmentPoints p = state_.points;  // taken over only when all are numbers
    // The pointers lead into the copy p, not into state_. With 10, 12 and "abc" in x1, y1 and x2,
    // p takes 10 and 12, the third field fails, and state_.points still holds the old values.
    const Field fields[] = {{x1_, &p.x1}, {y1_, &p.y1}, {x2_, &p.x2}, {y2_, &p.y2}};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> v = calibration::ParseReading(fields[i].edit->text());
        if (!v) {
            platform::showMessage(platform::ui(calibration::kNotANumberText));
            fields[i].edit->setFocus();
            fields[i].edit->selectAll();
            return false;
        }
        *fields[i].value = *v;
    }
    state_.points = p;
    return true;
}

QWidget* MoistureProbeDialog::control(int id) const { return app::findControl(this, id); }
