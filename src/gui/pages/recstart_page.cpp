/*
 * Builds the start form's widgets and keeps them in step with state_, which sits between the
 * controls and the engine's recording functions. OnCreatePage builds, wires and fills the page in
 * that order; after that, button handlers and a half-second timer drive it. exchangeIntoState
 * copies the controls into state_ and showState writes state_ back over them, so typed input
 * survives only if it was exchanged first. The two combo boxes stay outside this exchange and are
 * read and set directly. Device calls are refused while the connection is busy, and they report
 * their progress through SetPageBusy, which locks the buttons.
 */
#include "gui/pages/recstart_page.h"

#include "engine/platform/translations.h"
#include "engine/device/code_tables.h"
#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/platform/clock.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "engine/recording/recording_options.h"
#include "engine/recording/settings_display.h"
#include "engine/recording/start_page_setup.h"
#include "gui/app/controls.h"
#include "gui/app/application.h"
#include "gui/app/view.h"
#include "gui/dialogs/rec_start_check_dialog.h"
#include "gui/dialogs/rec_start_detail_dialog.h"
#include "desktop/help.h"
#include "gui/res/resource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace res::recstart;

using app::tag;

namespace {

constexpr int kHelpTopic = 10010;
// Two ticks a second, so a change of second reaches the page about half a second late at worst.
constexpr int kTimerPeriodMs = 500;

// Returns a reference, so one mapping serves both directions: exchangeIntoState assigns through it
// and showState reads through it. The return after the switch covers a value outside the
// enumeration, which then lands on the second.
std::string& fieldText(recording::StartFields& f, recording::DateField which) {
    using enum recording::DateField;
    switch (which) {
    case Year: return f.year;
    case Month: return f.month;
    case Day: return f.day;
    case Hour: return f.hour;
    case Minute: return f.minute;
    case Second: return f.second;
    }
    return f.second;
}

// The names are only marked for translation here; InitStartPage passes them through platform::ui
// when it gives each box its accessible name.
const char* fieldName(recording::DateField which) {
    using enum recording::DateField;
    switch (which) {
    case Year: return QT_TRANSLATE_NOOP("hxl", "Start year");
    case Month: return QT_TRANSLATE_NOOP("hxl", "Start month");
    case Day: return QT_TRANSLATE_NOOP("hxl", "Start day");
    case Hour: return QT_TRANSLATE_NOOP("hxl", "Start hour");
    case Minute: return QT_TRANSLATE_NOOP("hxl", "Start minute");
    case Second: return QT_TRANSLATE_NOOP("hxl", "Start second");
    }
    return "";
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Creates no controls: the widget pointers stay null until OnCreatePage runs buildControls.
RecordingPage::RecordingPage(QWidget* parent)
    : PropertyPage(res::IDD_RECSTART_PAGE, tr("Start Recording"), parent) {}

RecordingPage::~RecordingPage() = default;

// The page keeps the bare pointer and does not own it, so the clock must outlive its use here.
// Passing null returns the page to the system clock.
void RecordingPage::setClock(const platform::Clock* clock) { clock_ = clock; }

const platform::Clock& RecordingPage::clock() const { return clock_ ? *clock_ : platform::systemClock(); }

device::Connection& RecordingPage::connection() const { return view()->connection(); }

// Asked afresh on each call, so a handler that needs one answer throughout, such as GetSettings or
// RunStart, keeps it in a local.
bool RecordingPage::usbLink() const { return connection().connectionKind() == device::kKindUsb; }

QWidget* RecordingPage::control(int id) const {
    return app::findControl(this, id);
}

// The timer does not exist before connectHandlers, hence the null test.
bool RecordingPage::timerRunning() const { return timer_ && timer_->isActive(); }

// Creates and lays out the widgets but leaves both combo boxes empty and the radio buttons
// unchecked; InitStartPage fills them in. The widgets get Qt parents, which delete them, so the
// page's pointers need no cleanup.
void RecordingPage::buildControls() {
    // Registration
    auto* registration = tag(new QGroupBox(tr("Registration"), this), IDC_REGISTRATION_GROUP);
    auto* groupLabel = tag(new QLabel(tr("GroupName :"), registration), IDC_GROUP_LABEL);
    auto* unitLabel = tag(new QLabel(tr("Unit Name :"), registration), IDC_UNIT_LABEL);
    auto* note = tag(new QLabel(tr("*Registration Contents is only displayed\nafter pressing \"Get Settings\"."),
                                registration),
                     IDC_REGISTRATION_NOTE);
    groupName_ = tag(new QLineEdit(registration), IDC_GROUP_NAME, tr("GroupName"));
    unitName_ = tag(new QLineEdit(registration), IDC_UNIT_NAME, tr("Unit Name"));
    groupName_->setReadOnly(true);
    unitName_->setReadOnly(true);
    groupLabel->setBuddy(groupName_);
    unitLabel->setBuddy(unitName_);
    auto* regGrid = new QGridLayout(registration);
    regGrid->addWidget(groupLabel, 0, 0);
    regGrid->addWidget(groupName_, 0, 1);
    regGrid->addWidget(unitLabel, 1, 0);
    regGrid->addWidget(unitName_, 1, 1);
    regGrid->addWidget(note, 2, 0, 1, 2);

    // Buttons. The mnemonics avoid the menu bar's letters (G, C, S, H).
    start_ = tag(new QPushButton(tr("Start &Recording"), this), IDC_START_RECORDING);
    start_->setDefault(true);
    start_->setAutoDefault(true);
    getSettings_ = tag(new QPushButton(tr("Ge&t Settings"), this), IDC_GET_SETTINGS);
    stop_ = tag(new QPushButton(tr("Sto&p Recording"), this), IDC_STOP_RECORDING);
    detailed_ = tag(new QPushButton(tr("&Detailed Settings"), this), IDC_DETAILED_SETTINGS);
    help_ = tag(new QPushButton(tr("He&lp"), this), IDC_HELP);

    // Start date and time
    auto* startGroup = tag(new QGroupBox(tr("Recording Start Date/Time"), this), IDC_START_GROUP);
    programmed_ = tag(new QRadioButton(tr("Progr&ammed Start"), startGroup), IDC_PROGRAMMED_START);
    immediate_ = tag(new QRadioButton(tr("&Immediate Start"), startGroup), IDC_IMMEDIATE_START);
    // The ids match State::startMethod. showState reaches this group through programmed_->group(),
    // so both buttons must belong to it.
    auto* startMethods = new QButtonGroup(this);
    startMethods->addButton(programmed_, 0);
    startMethods->addButton(immediate_, 1);
    // A box is known by its position only. Which part of the date or time it holds is decided by
    // StartFieldOrder for the current date format, whenever texts are exchanged.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = tag(new QLineEdit(startGroup), recording::kStartFieldIds[i]);
        // Two digits, or four for the year, and the field's frame.
        // Fixed: a narrower column (a translation) must not cut the year's digits.
        fields_[i]->setFixedWidth(fields_[i]->fontMetrics().horizontalAdvance(i == 2 ? QStringLiteral("00000") : QStringLiteral("000")) + 10);
    }
    dateHint_ = tag(new QLineEdit(startGroup), IDC_DATE_HINT, tr("Date order"));
    dateHint_->setReadOnly(true);
    auto sep = [&](const char* text, int id) {
        auto* l = tag(new QLabel(platform::ui(text), startGroup), id);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(fields_[0]);
    dateRow->addWidget(sep("/", IDC_DATE_SEP1));
    dateRow->addWidget(fields_[1]);
    dateRow->addWidget(sep("/", IDC_DATE_SEP2));
    dateRow->addWidget(fields_[2]);
    dateRow->addWidget(dateHint_);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(fields_[3]);
    timeRow->addWidget(sep(":", IDC_TIME_SEP1));
    timeRow->addWidget(fields_[4]);
    timeRow->addWidget(sep("'", IDC_TIME_SEP2));
    timeRow->addWidget(fields_[5]);
    timeRow->addStretch(1);
    auto* startBox = new QVBoxLayout(startGroup);
    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(programmed_);
    methodRow->addWidget(immediate_);
    startBox->addLayout(methodRow);
    startBox->addLayout(dateRow);
    startBox->addLayout(timeRow);

    // Recording mode and interval
    auto* modeGroup = tag(new QGroupBox(tr("Recording Mode"), this), IDC_MODE_GROUP);
    oneTime_ = tag(new QRadioButton(tr("&One Time"), modeGroup), IDC_ONE_TIME);
    endless_ = tag(new QRadioButton(tr("&Endless"), modeGroup), IDC_ENDLESS);
    // Same arrangement as the start methods: ids 0 and 1 match State::recordingMode, and showState
    // finds the group through oneTime_.
    auto* recModes = new QButtonGroup(this);
    recModes->addButton(oneTime_, 0);
    recModes->addButton(endless_, 1);
    auto* modeRow = new QVBoxLayout(modeGroup);
    modeRow->addWidget(oneTime_);
    modeRow->addWidget(endless_);
    auto* intervalGroup = tag(new QGroupBox(tr("Recording Interval"), this), IDC_INTERVAL_GROUP);
    intervalList_ = tag(new QComboBox(intervalGroup), IDC_INTERVAL_LIST, tr("Recording Interval"));
    (new QVBoxLayout(intervalGroup))->addWidget(intervalList_);

    // Present and finish time: read-only texts; the group titles name them for screen readers.
    auto timeBox = [&](const char* title, int groupId, QLabel*& date, int dateId, QLabel*& time, int timeId) {
        // date and time are references to the page's own pointers, so these assignments set
        // presentDate_, finishDate_ and their time counterparts.
        auto* g = tag(new QGroupBox(platform::ui(title), this), groupId);
        date = tag(new QLabel(g), dateId);
        time = tag(new QLabel(g), timeId);
        date->setAccessibleDescription(platform::ui(title));
        time->setAccessibleDescription(platform::ui(title));
        auto* row = new QHBoxLayout(g);
        row->addWidget(date);
        row->addWidget(time);
        return g;
    };
    QGroupBox* presentGroup =
        timeBox(QT_TRANSLATE_NOOP("hxl", "Present Date/Time"), IDC_PRESENT_GROUP, presentDate_, IDC_PRESENT_DATE, presentTime_, IDC_PRESENT_TIME);
    QGroupBox* finishGroup =
        timeBox(QT_TRANSLATE_NOOP("hxl", "Est. Finish Date/Time"), IDC_FINISH_GROUP, finishDate_, IDC_FINISH_DATE, finishTime_, IDC_FINISH_TIME);

    // Measuring mode
    auto* measuring = tag(new QGroupBox(tr("Measuring Mode"), this), IDC_MEASURING_GROUP);
    change_ = tag(new QCheckBox(tr("Cha&nge"), measuring), IDC_CHANGE);
    auto* voltage = tag(new QGroupBox(tr("Voltage"), measuring), IDC_VOLTAGE_GROUP);
    auto* pulse = tag(new QGroupBox(tr("Pulse"), measuring), IDC_PULSE_GROUP);
    const char* modeTexts[6] = {QT_TRANSLATE_NOOP("hxl", "instantaneo&us value"), QT_TRANSLATE_NOOP("hxl", "a&verage value"), QT_TRANSLATE_NOOP("hxl", "&moisture"), QT_TRANSLATE_NOOP("hxl", "R&ising"), QT_TRANSLATE_NOOP("hxl", "&Falling"), QT_TRANSLATE_NOOP("hxl", "E&vent")};
    // One group spans both boxes. Qt makes radio buttons exclusive by themselves only among
    // siblings, so without it a voltage mode and a pulse mode could be checked together. The
    // button id is the mode number 0-5 that exchangeIntoState reads back.
    modeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        modes_[i] = tag(new QRadioButton(platform::ui(modeTexts[i]), i < 3 ? voltage : pulse), kModeIds[i]);
        modeGroup_->addButton(modes_[i], i);
    }
    // The voltage modes one under another, or in a row like the pulse modes when they take
    // no more room than those: short names (Japanese) keep the page within the window.
    auto rowWidth = [this](int from) {
        // Sums the preferred widths of three neighbouring modes. Spacing is left out, which does
        // not affect the comparison because both rows have two gaps.
        int width = 0;
        for (int i = from; i < from + 3; ++i) width += modes_[i]->sizeHint().width();
        return width;
    };
    // With hints of 60 each for voltage and 70 each for pulse, 180 <= 210 gives a row; at 90 each,
    // 270 > 210 gives a column. This needs the translated texts already set on all six buttons.
    QBoxLayout* voltageBox = rowWidth(0) <= rowWidth(3) ? static_cast<QBoxLayout*>(new QHBoxLayout(voltage))
                                                        : new QVBoxLayout(voltage);
    for (int i = 0; i < 3; ++i) voltageBox->addWidget(modes_[i]);
    auto* pulseBox = new QHBoxLayout(pulse);
    for (int i = 3; i < 6; ++i) pulseBox->addWidget(modes_[i]);
    auto* measuringBox = new QVBoxLayout(measuring);
    measuringBox->addWidget(change_);
    measuringBox->addWidget(voltage);
    measuringBox->addWidget(pulse);

    preheatGroup_ = tag(new QGroupBox(tr("Preheat Time"), this), IDC_PREHEAT_GROUP);
    preheatList_ = tag(new QComboBox(preheatGroup_), IDC_PREHEAT_LIST, tr("Preheat Time"));
    (new QVBoxLayout(preheatGroup_))->addWidget(preheatList_);
    auto* batteryGroup = tag(new QGroupBox(tr("Battery Life"), this), IDC_BATTERY_GROUP);
    battery_ = tag(new QLineEdit(batteryGroup), IDC_BATTERY, tr("Battery Life"));
    battery_->setReadOnly(true);
    battery_->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(batteryGroup))->addWidget(battery_);

    // Two columns that fit the window at the desktop's usual font. Left: what the
    // recording is; right: the clock, the measuring mode and the buttons.
    auto* left = new QVBoxLayout;
    left->addWidget(registration);
    left->addWidget(startGroup);
    auto* modeAndInterval = new QHBoxLayout;
    modeAndInterval->addWidget(modeGroup);
    modeAndInterval->addWidget(intervalGroup);
    left->addLayout(modeAndInterval);
    auto* preheatAndBattery = new QHBoxLayout;
    preheatAndBattery->addWidget(preheatGroup_);
    preheatAndBattery->addWidget(batteryGroup);
    left->addLayout(preheatAndBattery);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(presentGroup);
    right->addWidget(finishGroup);
    right->addWidget(measuring);
    auto* buttons = new QGridLayout;
    QPushButton* order[] = {start_, getSettings_, stop_, detailed_, help_};
    // Fills two columns row by row: index 0 goes to (0,0), index 3 to (1,1), and Help at index 4
    // stands alone at (2,0).
    for (int i = 0; i < 5; ++i) buttons->addWidget(order[i], i / 2, i % 2);
    right->addLayout(buttons);
    right->addStretch(1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    app::compactLayouts(this);

    // Tab order follows the page's reading order: buttons last.
    QWidget* chain[] = {groupName_, unitName_, programmed_, immediate_, fields_[0], fields_[1], fields_[2],
                        fields_[3], fields_[4], fields_[5], dateHint_, oneTime_, endless_, intervalList_,
                        change_, modes_[0], modes_[1], modes_[2], modes_[3], modes_[4], modes_[5],
                        preheatList_, battery_, start_, getSettings_, stop_, detailed_, help_};
    // setTabOrder links one pair at a time, so the loop starts at 1 and each widget follows its
    // predecessor. A new input control has to be put into the chain to get its place.
    for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// Uses clicked rather than toggled: Qt emits clicked for the user's action but not for setChecked,
// so showState can set the buttons without running these handlers.
void RecordingPage::connectHandlers() {
    connect(getSettings_, &QPushButton::clicked, this, &RecordingPage::GetSettings);
    connect(start_, &QPushButton::clicked, this, &RecordingPage::RunStart);
    connect(stop_, &QPushButton::clicked, this, &RecordingPage::RunStop);
    connect(detailed_, &QPushButton::clicked, this, &RecordingPage::OpenDetailedSettings);
    connect(help_, &QPushButton::clicked, this, [] { platform::ShowHelp(kHelpTopic, 1); });
    connect(programmed_, &QRadioButton::clicked, this, [this] {
        EnableDateFields(true);
        // Puts the new choice into state_ at once; a showState before the next exchange would
        // otherwise check the old button again.
        exchangeIntoState();
    });
    connect(immediate_, &QRadioButton::clicked, this, [this] {
        EnableDateFields(false);
        exchangeIntoState();
    });
    connect(change_, &QCheckBox::clicked, this, [this] {
        // Has to come first, because the next line takes the new check mark from state_.
        exchangeIntoState();
        EnableModeRadios(state_.changeFlag != 0);
        showState();
    });
    for (int i = 0; i < 6; ++i) connect(modes_[i], &QRadioButton::clicked, this, [this, i] { onModeChosen(i); });
    timer_ = new QTimer(this);
    // Only prepared here. InitStartPage starts it once the state that ClockTick reads has been set
    // up.
    timer_->setInterval(kTimerPeriodMs);
    connect(timer_, &QTimer::timeout, this, &RecordingPage::ClockTick);
}

// Event mode closes the interval list. The preheat row is settled in two steps: SetPreheatForMode
// sets the row for the mode's group, then PreheatRowAfterChoosing receives that row together with
// the last used settings and gives the final one. state_ is not touched; the mode gets there with
// the next exchangeIntoState.
void RecordingPage::onModeChosen(int mode) {
    EnableIntervalList(mode != device::kEventMode);
    SetPreheatForMode(recording::PreheatGroupOfMode(mode));
    preheatList_->setCurrentIndex(recording::PreheatRowAfterChoosing(mode, preheatList_->currentIndex(), lastUsed_));
}

// The order matters: the handlers connect to widgets that buildControls creates, and InitStartPage
// uses both the widgets and the timer.
void RecordingPage::OnCreatePage() {
    buildControls();
    connectHandlers();
    InitStartPage();
    // The carriage return is removed after translation, since the lookup text contains it; the
    // line feed stays as the line break.
    modes_[2]->setToolTip(platform::ui(kMoistureTip).remove(QLatin1Char('\r')));
}

// Fills the page from the last used settings and the clock. Both lists are cleared before they are
// filled, so a repeated call does not double their rows. dateFormat_ is set early because the
// hint, the accessible names and showState depend on it.
void RecordingPage::InitStartPage() {
    lastUsed_ = recording::LoadLastSettings();
    dateFormat_ = app::dateFormatPreference();
    state_.dateHint = platform::ui(recording::StartFieldHint(dateFormat_));
    const auto order = recording::StartFieldOrder(dateFormat_);
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->setAccessibleName(platform::ui(fieldName(order[i])));

    preheatList_->clear();
    for (const device::PreheatRow& row : device::PreheatRows())
        preheatList_->addItem(QStringLiteral("  ") + platform::ui(row.text));
    const recording::StartPageState initial = recording::InitialStartPage(lastUsed_, clock());
    // Must follow the filling, since a row can only be selected once it exists, and precede
    // SetPreheatForMode, which works from the current row.
    preheatList_->setCurrentIndex(initial.preheatIndex);

    state_.startMethod = initial.programmedStart ? 0 : 1;
    EnableDateFields(initial.programmedStart);
    state_.recordingMode = initial.endless ? 1 : 0;

    const recording::InitialMode mode = recording::InitialModeOf(lastUsed_.dataKind);
    state_.measuringMode = initial.measuringMode;
    EnableIntervalList(mode.intervalListEnabled);
    SetPreheatForMode(mode.preheat);

    state_.fields = initial.fields;
    // Timeouts are delivered by the event loop, so the first tick comes after this function has
    // finished filling the interval list.
    timer_->start();

    intervalList_->clear();
    for (const device::IntervalRow& row : device::IntervalRows())
        intervalList_->addItem(QStringLiteral("  ") + platform::ui(row.text));
    intervalList_->setCurrentIndex(initial.intervalIndex);
    // Read back from the list instead of copied from initial, so it holds what the combo box
    // accepted: -1 if the row does not exist.
    intervalIndex_ = intervalList_->currentIndex();

    memoryCapacity_ = recording::kMemoryCapacity;
    // The page opens with Change off, so the mode buttons and the preheat list are locked. This
    // comes after SetPreheatForMode, which may have opened the preheat list.
    state_.changeFlag = 0;
    for (QRadioButton* b : modes_) b->setEnabled(false);
    EnablePreheatList(false);
    showState();
}

// Copies the user's input into state_. A pair of radio buttons with neither checked gives -1, and
// checkedId does the same for the measuring mode. The combo boxes are not covered; callers read
// those themselves.
void RecordingPage::exchangeIntoState() {
    state_.changeFlag = change_->isChecked() ? 1 : 0;
    state_.measuringMode = modeGroup_->checkedId();
    state_.startMethod = programmed_->isChecked() ? 0 : immediate_->isChecked() ? 1 : -1;
    state_.recordingMode = oneTime_->isChecked() ? 0 : endless_->isChecked() ? 1 : -1;
    state_.groupName = groupName_->text();
    state_.unitName = unitName_->text();
    const auto order = recording::StartFieldOrder(dateFormat_);
    // If order[0] is Month, the first box goes into fields.month. showState uses the same order,
    // so a text returns to the box it came from. Texts are taken as typed, without a check.
    for (std::size_t i = 0; i < fields_.size(); ++i) fieldText(state_.fields, order[i]) = fields_[i]->text().toStdString();
    // The hint, clock and battery texts are read-only; the state is their only source.
}

// Overwrites the controls with state_, so anything typed since the last exchangeIntoState is lost.
// Handlers that must keep the user's input call that one first.
void RecordingPage::showState() {
    change_->setChecked(state_.changeFlag != 0);
    using app::checkExclusive;
    // An id without a button, such as -1 before setup, yields a null pointer here, the same value
    // the next two calls pass when neither choice is set.
    checkExclusive(modeGroup_, modeGroup_->button(state_.measuringMode));
    checkExclusive(programmed_->group(), state_.startMethod == 0 ? programmed_ : state_.startMethod == 1 ? immediate_ : nullptr);
    checkExclusive(oneTime_->group(), state_.recordingMode == 0 ? oneTime_ : state_.recordingMode == 1 ? endless_ : nullptr);
    auto setText = [](auto* w, const QString& text) {
        if (w->text() != text) w->setText(text);  // keeps the cursor of an unchanged field
    };
    setText(groupName_, state_.groupName);
    setText(unitName_, state_.unitName);
    const auto order = recording::StartFieldOrder(dateFormat_);
    for (std::size_t i = 0; i < fields_.size(); ++i) setText(fields_[i], qs(fieldText(state_.fields, order[i])));
    setText(dateHint_, state_.dateHint);
    setText(presentDate_, state_.presentDate);
    setText(presentTime_, state_.presentTime);
    setText(finishDate_, state_.finishDate);
    setText(finishTime_, state_.finishTime);
    setText(battery_, state_.battery);
}

// Handed to the engine's read, start and stop calls as their busy callback. It locks only the five
// buttons; the fields, the lists and the timer go on working during an operation.
void RecordingPage::SetPageBusy(bool busy) {
    pageState_ = busy ? PageState::Busy : PageState::Idle;
    EnablePageButtons(!busy);
}

void RecordingPage::EnablePageButtons(bool on) {
    for (QPushButton* b : {start_, getSettings_, stop_, detailed_, help_}) b->setEnabled(on);
}

void RecordingPage::EnableDateFields(bool on) {
    for (QLineEdit* f : fields_) f->setEnabled(on);
}

void RecordingPage::EnableIntervalList(bool on) { intervalList_->setEnabled(on); }

// Switches the group box too, because in Qt a child stays disabled for as long as its parent is.
void RecordingPage::EnablePreheatList(bool on) {
    preheatList_->setEnabled(on);
    preheatGroup_->setEnabled(on);
}

// Only the Choosable group opens the list. The row is adjusted even when the list is closed, so
// the displayed value still fits the mode.
void RecordingPage::SetPreheatForMode(recording::PreheatGroup group) {
    EnablePreheatList(group == recording::PreheatGroup::Choosable);
    preheatList_->setCurrentIndex(recording::PreheatRowForGroup(group, preheatList_->currentIndex()));
}

// Locking the modes also closes the preheat list. Unlocking opens it for mode 0 and closes it for
// mode 2; with mode 1 or 3-5 checked the list stays as it was. The checked mode itself does not
// change.
void RecordingPage::EnableModeRadios(bool on) {
    for (int i = 0; i < 3; ++i) modes_[i]->setEnabled(on);
    if (!on)
        EnablePreheatList(false);
    else if (modes_[0]->isChecked())
        EnablePreheatList(true);
    else if (modes_[2]->isChecked())
        EnablePreheatList(false);
    for (int i = 3; i < 6; ++i) modes_[i]->setEnabled(on);
}

void RecordingPage::GetSettings() {
    if (connection().busy()) return;
    const bool usb = usbLink();
    // The link is fixed before the read, so the header is stored under the link the read was begun
    // on. The cast keeps just the header part of the settings. ShowDeviceSettings runs from inside
    // the read, through the second callback.
    const recording::SettingsReadResult result =
        recording::GetSettings(connection(), [this](bool busy) { SetPageBusy(busy); },
                               [this, usb](const recording::LoggerSettings& s) {
                                   (usb ? lastUsbHeader_ : lastSerialHeader_) = static_cast<const recording::LoggerHeader&>(s);
                                   ShowDeviceSettings(s);
                               });
    // A Busy outcome leaves the page as it is; every other outcome, a failed read included,
    // redraws it from state_.
    if (result.outcome != recording::LinkOutcome::Busy) {
        showState();
        repaint();
    }
}

// Puts the logger's settings on the page. The optional values (interval row, start fields, start
// method, preheat list state) leave the page's present value alone when empty; the rest is
// overwritten. The state of the Change box goes into the computation, so it affects what is shown.
void RecordingPage::ShowDeviceSettings(const recording::LoggerSettings& s) {
    preheatCapable_ = s.preheatCapable;
    const recording::SettingsDisplay d =
        recording::DisplayOfSettings(s.view(), s.preheatCapable, change_->isChecked(), clock());
    // Moves the list only. intervalIndex_, which RunStart sends, follows when ClockTick next
    // reports a row.
    if (d.intervalIndex) intervalList_->setCurrentIndex(*d.intervalIndex);
    state_.groupName = qs(d.groupName);
    state_.unitName = qs(d.unitName);
    if (d.start) state_.fields = *d.start;
    if (d.programmedStart) {
        state_.startMethod = *d.programmedStart ? 0 : 1;
        EnableDateFields(*d.programmedStart);
    }
    state_.recordingMode = d.endless ? 1 : 0;
    state_.measuringMode = d.measuringMode;
    // Works on the same options object that RunStart later puts into its request, so reading a
    // logger has a bearing on the next start.
    recording::ApplyToOptions(d, recording::recordingOptions());
    EnableIntervalList(d.intervalListEnabled);
    // The battery text goes through the translation, while the group and unit names above are
    // shown exactly as the logger holds them.
    state_.battery = platform::ui(d.batteryText.c_str());
    preheatList_->setCurrentIndex(d.preheatIndex);
    if (d.preheatListEnabled) preheatList_->setEnabled(*d.preheatListEnabled);
    showState();
}

// Collects the page into a StartRequest, lets the engine start the recording and applies the
// result. A refused warning or a busy connection ends it before anything is sent.
void RecordingPage::RunStart() {
    const bool usb = usbLink();
    // Over the serial link the busy check comes before the warning, over USB after it.
    if (!usb && connection().busy()) return;
    if (!StartCheckDialog::ConfirmStart(this)) return;
    if (usb && connection().busy()) return;
    repaint();
    // Taken after the warning has closed, so the request holds the controls as they stand now.
    exchangeIntoState();

    recording::StartRequest request;
    recording::StartPageState& page = request.page;
    page.measuringMode = state_.measuringMode;
    page.changeFlag = state_.changeFlag;
    // An unset method (-1) counts as an immediate start, and an unset recording mode on the next
    // line as One Time.
    page.programmedStart = state_.startMethod == 0;
    page.endless = state_.recordingMode == 1;
    page.groupName = state_.groupName.toStdString();
    page.unitName = state_.unitName.toStdString();
    page.preheatIndex = preheatList_->currentIndex();
    // The row comes from InitStartPage or the latest ClockTick that reported one, unlike the
    // preheat row above, which is read from its list directly.
    page.intervalIndex = intervalIndex_;
    page.fields = state_.fields;
    request.options = recording::recordingOptions();
    request.lastUsed = lastUsed_;

    const recording::StartResult result =
        recording::StartRecording(connection(), request, clock(), [this](bool busy) { SetPageBusy(busy); });
    applyStartResult(result);
}

// Brings the page in line with what the engine did. Each optional part is applied only if present,
// and a Busy result changes nothing.
void RecordingPage::applyStartResult(const recording::StartResult& result) {
    if (result.outcome == recording::LinkOutcome::Busy) return;
    if (result.refreshed) (usbLink() ? lastUsbHeader_ : lastSerialHeader_) = result.refreshed;
    // Comes before the composition, whose own preheat row, if there is one, has the last word.
    if (result.preheatSwitchedOff) preheatList_->setCurrentIndex(device::kPreheatOffIndex);
    if (const auto& c = result.composition) {
        state_.measuringMode = c->measuringMode;
        // Replaced whatever the composition's outcome, so the page keeps these settings even when
        // that is not Ready.
        lastUsed_ = c->lastUsed;
        // An empty value keeps the earlier time instead of clearing it.
        if (c->programmedStartTime) programmedStartTime_ = c->programmedStartTime;
        // Example: a Ready start in mode 4 sets the Off group, which also closes the list. Mode 0
        // or 2, or any outcome other than Ready, just selects the composition's row and leaves the
        // list open or closed as it was.
        if (c->outcome == recording::StartOutcome::Ready && c->measuringMode != 0 && c->measuringMode != 2)
            SetPreheatForMode(recording::PreheatGroup::Off);
        else
            preheatList_->setCurrentIndex(c->preheatIndex);
    }
    showState();
}

void RecordingPage::RunStop() {
    if (connection().busy()) return;
    // The page takes nothing from the result: no field or header changes, and only the buttons
    // follow the busy callback.
    recording::StopRecording(connection(), [this](bool busy) { SetPageBusy(busy); });
}

void RecordingPage::OpenDetailedSettings() {
    if (connection().busy()) return;
    exchangeIntoState();
    // The exchange above makes the mode current; with no mode checked, -1 becomes 0, so the dialog
    // never receives a negative mode.
    RecordingDetailDialog dialog(std::max(0, state_.measuringMode), this);
    dialog.exec();
}

// Writes to state_ only. paintEvent calls it and then sets the two labels itself.
void RecordingPage::ShowPresentTime() {
    const recording::DateTimeTexts present = recording::PresentTimeTexts(clock(), dateFormat_);
    state_.presentDate = qs(present.date);
    state_.presentTime = qs(present.time);
}

// One round of controls to state_, computation, and back to the controls. The exchange at the
// start is what keeps the showState at the end from wiping out a half-typed date.
void RecordingPage::ClockTick() {
    exchangeIntoState();
    recording::ClockTickInput in;
    in.fields = state_.fields;
    in.programmedStart = state_.startMethod == 0;
    in.endless = state_.recordingMode == 1;
    in.measuringMode = state_.measuringMode;
    // The list's current row goes in, but intervalIndex_ changes only if the result carries a row.
    // The present and programmed start times are optional in the same way, while the finish texts
    // are replaced on each tick.
    in.intervalIndex = intervalList_->currentIndex();
    in.dateFormat = dateFormat_;
    in.memoryCapacity = memoryCapacity_;
    const recording::ClockTickResult r = recording::ClockTick(in, clock());
    if (r.present) {
        state_.presentDate = qs(r.present->date);
        state_.presentTime = qs(r.present->time);
    }
    if (r.programmedStartTime) programmedStartTime_ = r.programmedStartTime;
    if (r.intervalIndex) intervalIndex_ = *r.intervalIndex;
    state_.finishDate = qs(r.finish.date);
    state_.finishTime = qs(r.finish.time);
    showState();
    // Paints at once instead of waiting for the event loop, and so passes through paintEvent,
    // which reads the clock again for the present time.
    repaint();
}

void RecordingPage::paintEvent(QPaintEvent* event) {
    // Only the clock texts: putting the whole state back here could undo a keystroke typed
    // since the last tick, because a field's repaint also repaints the page under it.
    if (isPageCreated()) {
        // The labels are null until the page has been built, so an earlier paint event must not
        // get this far.
        ShowPresentTime();
        presentDate_->setText(state_.presentDate);
        presentTime_->setText(state_.presentTime);
    }
    PropertyPage::paintEvent(event);
}

// Stores 0 for the start confirmation setting and shows a message if the write fails.
void RecordingPage::OnRightButtonDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // Only Shift and Control are compared: Shift with Alt still counts, Shift with Control does
    // not. The buttons must equal the right one exactly, so holding the left button as well rules
    // it out.
    const Qt::KeyboardModifiers keys = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    if (buttons == Qt::RightButton && keys == Qt::ShiftModifier) {
        const long status = settings::write(settings::kConfirmRecStart, 0);
        if (status != 0) platform::showMessage(settings::describeWriteFailure(status));
    }
}

void RecordingPage::mousePressEvent(QMouseEvent* event) {
    // button() is the one that caused this event and buttons() are all those held down, so a left
    // press while the right button is down does not count. The base class receives the event in
    // either case.
    if (event->button() == Qt::RightButton) OnRightButtonDown(event->buttons(), event->modifiers());
    PropertyPage::mousePressEvent(event);
}
