/*
 * Edits the wireless permission and the upper and lower limits used for a recording start.
 * OpenDetailedSettings() turns the current recording options into a starting state, and
 * AcceptDetailedSettings() checks the entries and either refuses them or returns complete new
 * options. Between the two, state_ mirrors the controls: exchangeIntoState() reads them and
 * showState() writes them. The shared recordingOptions() are replaced only in OnOK() after
 * acceptance, so Cancel and a refusal leave them unchanged.
 */
#include "gui/dialogs/rec_start_detail_dialog.h"

#include "engine/platform/translations.h"
#include "engine/platform/messages.h"
#include "engine/recording/detailed_settings.h"
#include "engine/recording/recording_options.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace res::recdetail;

using app::tag;

namespace {

constexpr char kWirelessText[] =
    QT_TRANSLATE_NOOP("hxl", "Restrict permmision to start recording or make changes by wireless communication.");

// QLineEdit cuts a text longer than its limit; a limit shown from another measuring
// mode ("32000.000" in volts) must stay whole so that OK can refuse it for its length.
void setLimitText(QLineEdit* edit, const QString& text) {
    // The limit is raised before the text is set, as the other order would cut it. For the nine
    // characters of "32000.000" the field allows at least 9; a shorter text gets the ordinary
    // kLimitTextMaxLength.
    edit->setMaxLength(std::max<int>(recording::kLimitTextMaxLength, int(text.size())));
    edit->setText(text);
}

}  // namespace

// The measuring mode must be in the state before OnInitDialog(), which uses it to work out the
// texts and the unit, and OnOK() uses the same mode to check them.
RecordingDetailDialog::RecordingDetailDialog(int measuringMode, QWidget* parent) : QDialog(parent) {
    setProperty(res::kControlIdProperty, res::IDD_RECSTART_DETAIL);
    setWindowTitle(tr("Detailed Settings"));
    setModal(true);
    state_.measuringMode = measuringMode;
    buildControls();
    OnInitDialog();
    // Connected after the start-up so that putting the state in does not count as a toggle.
    connect(setLimits_, &QCheckBox::toggled, this, &RecordingDetailDialog::OnSetLimits);
}

void RecordingDetailDialog::buildControls() {
    auto* wirelessBox = new QGroupBox(tr("Start Wireless Communication"), this);
    forbid_ = tag(new QRadioButton(tr("Forbid"), wirelessBox), IDC_WIRELESS_FORBID);
    forbid_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    permit_ = tag(new QRadioButton(tr("Permit"), wirelessBox), IDC_WIRELESS_PERMIT);
    permit_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    // The button ids are the option values themselves, so checkedId() can be stored as the
    // wireless choice without a mapping.
    wirelessGroup_ = new QButtonGroup(this);
    wirelessGroup_->addButton(forbid_, recording::kWirelessForbid);
    wirelessGroup_->addButton(permit_, recording::kWirelessPermit);
    auto* wirelessLabel = new QLabel(platform::ui(kWirelessText), wirelessBox);
    wirelessLabel->setWordWrap(true);
    wirelessLabel->setAccessibleName(wirelessLabel->text());
    wirelessLabel->setBuddy(forbid_);

    auto* limitsBox = new QGroupBox(tr("Upper and Lower Limits"), this);
    setLimits_ = tag(new QCheckBox(tr("Set Limits"), limitsBox), IDC_SET_LIMITS);
    setLimits_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    auto* upperLabel = new QLabel(tr("Upper Limits :"), limitsBox);
    upperText_ = tag(new QLineEdit(limitsBox), IDC_UPPER_LIMIT, tr("Upper Limits"));
    upperUnit_ = tag(new QLineEdit(limitsBox), IDC_UPPER_UNIT, tr("Upper limit unit"));
    auto* lowerLabel = new QLabel(tr("Lower Limits :"), limitsBox);
    lowerText_ = tag(new QLineEdit(limitsBox), IDC_LOWER_LIMIT, tr("Lower Limits"));
    lowerUnit_ = tag(new QLineEdit(limitsBox), IDC_LOWER_UNIT, tr("Lower limit unit"));
    upperLabel->setBuddy(upperText_);
    lowerLabel->setBuddy(lowerText_);
    for (QLabel* l : {upperLabel, lowerLabel}) l->setAccessibleName(l->text());
    // The units are shown in line edits but cannot be typed in; they come from the measuring mode.
    for (QLineEdit* unit : {upperUnit_, lowerUnit_}) {
        unit->setReadOnly(true);
        unit->setMaximumWidth(40);
    }
    for (QLineEdit* edit : {upperText_, lowerText_}) {
        edit->setMaxLength(recording::kLimitTextMaxLength);
        // Back to the typing limit once an over-long text from the start-up is gone.
        connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
            // textEdited comes only from the user's typing, not from setText(), so showing an
            // over-long text does not trigger this. While the text is still too long the raised
            // limit stays, because lowering it at once would cut off the end of what the user is
            // editing.
            if (text.size() <= recording::kLimitTextMaxLength) edit->setMaxLength(recording::kLimitTextMaxLength);
        });
    }

    ok_ = tag(new QPushButton(tr("OK"), this), IDOK);
    ok_->setDefault(true);
    cancel_ = tag(new QPushButton(tr("Cancel"), this), IDCANCEL);
    help_ = tag(new QPushButton(tr("Help"), this), IDC_HELP);

    auto* wirelessRow = new QHBoxLayout;
    wirelessRow->addWidget(forbid_);
    wirelessRow->addWidget(permit_);
    wirelessRow->addStretch();
    auto* wirelessLayout = new QVBoxLayout(wirelessBox);
    wirelessLayout->addLayout(wirelessRow);
    wirelessLayout->addWidget(wirelessLabel);

    auto* limitsGrid = new QGridLayout(limitsBox);
    limitsGrid->addWidget(setLimits_, 0, 0, 1, 3);
    limitsGrid->addWidget(upperLabel, 1, 0);
    limitsGrid->addWidget(upperText_, 1, 1);
    limitsGrid->addWidget(upperUnit_, 1, 2);
    limitsGrid->addWidget(lowerLabel, 2, 0);
    limitsGrid->addWidget(lowerText_, 2, 1);
    limitsGrid->addWidget(lowerUnit_, 2, 2);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok_);
    buttonRow->addWidget(cancel_);
    buttonRow->addWidget(help_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wirelessBox);
    layout->addWidget(limitsBox);
    layout->addLayout(buttonRow);

    connect(ok_, &QPushButton::clicked, this, &RecordingDetailDialog::OnOK);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog stays open while help is requested; no entry is read or stored.
    connect(help_, &QPushButton::clicked, this, [] { platform::ShowHelp(10040, 1); });
}

// Fills the state from the current options and then the controls from the state. The toggled
// signal of the check box is not connected yet, so the enabling decided here is not overridden by
// OnSetLimits().
void RecordingDetailDialog::OnInitDialog() {
    const recording::DetailedSettingsState open =
        recording::OpenDetailedSettings(state_.measuringMode, recording::recordingOptions());
    state_.setLimits = open.setLimits ? 1 : 0;
    // Both limits share one unit.
    state_.upperUnit = state_.lowerUnit = QString::fromStdString(open.unit);
    state_.wirelessChoice = open.wirelessChoice;
    state_.upperText = QString::fromStdString(open.upperText);
    state_.lowerText = QString::fromStdString(open.lowerText);
    // Whether limits can be set at all is decided here once; OnSetLimits() changes only the two
    // edits.
    setLimits_->setEnabled(open.setLimitsEnabled);
    enableLimitEdits(open.editsEnabled);
    showState();
}

// Reads the controls before showState() writes them back, so limits typed earlier survive the
// toggle. Unchecking therefore disables the two texts without clearing them, and checking again
// brings them back.
void RecordingDetailDialog::OnSetLimits() {
    exchangeIntoState();
    enableLimitEdits(state_.setLimits != 0);
    // This sets the check box to the value it already has, which emits no toggled signal, so the
    // slot does not call itself.
    showState();
}

void RecordingDetailDialog::OnOK() {
    exchangeIntoState();
    // The limits go over as typed text, not as numbers; parsing and checking them is left to
    // AcceptDetailedSettings().
    const recording::DetailedSettingsEntry entry{state_.setLimits != 0, state_.upperText.toStdString(),
                                                 state_.lowerText.toStdString(), state_.wirelessChoice};
    const recording::DetailedSettingsResult result =
        recording::AcceptDetailedSettings(state_.measuringMode, entry, recording::recordingOptions());
    // A refusal shows its reason and leaves the dialog open with the entries as typed, ready to be
    // corrected.
    if (!result.accepted()) {
        platform::showMessage(QString::fromStdString(result.refusal));
        return;
    }
    // The options are replaced as a whole, and only here. result.options may be dereferenced
    // because a refused result has already returned.
    recording::recordingOptions() = *result.options;
    accept();
}

// The unit fields are left out, as they are read-only in any case.
void RecordingDetailDialog::enableLimitEdits(bool on) {
    upperText_->setEnabled(on);
    lowerText_->setEnabled(on);
}

// Goes through setLimitText() so that a text longer than the typing limit is shown whole. Setting
// it directly would cut it, and the next exchangeIntoState() would then store the shortened limit.
void RecordingDetailDialog::showState() {
    setLimitText(upperText_, state_.upperText);
    setLimitText(lowerText_, state_.lowerText);
    upperUnit_->setText(state_.upperUnit);
    lowerUnit_->setText(state_.lowerUnit);
    setLimits_->setChecked(state_.setLimits != 0);
    // A choice that is neither forbid nor permit passes a null button, so no radio button is
    // picked for the user.
    app::checkExclusive(wirelessGroup_, state_.wirelessChoice == recording::kWirelessForbid   ? forbid_
                                        : state_.wirelessChoice == recording::kWirelessPermit ? permit_
                                                                                              : nullptr);
}

// Copies the controls without checking anything, so state_ may hold limits that are no valid
// numbers until OnOK() has them checked.
void RecordingDetailDialog::exchangeIntoState() {
    state_.upperText = upperText_->text();
    state_.lowerText = lowerText_->text();
    state_.upperUnit = upperUnit_->text();
    state_.lowerUnit = lowerUnit_->text();
    state_.setLimits = setLimits_->isChecked() ? 1 : 0;
    // checkedId() is -1 while neither button is checked, and that value is passed on to
    // AcceptDetailedSettings() as it is.
    state_.wirelessChoice = wirelessGroup_->checkedId();
}

QWidget* RecordingDetailDialog::control(int id) const {
    return app::findControl(this, id);
}
