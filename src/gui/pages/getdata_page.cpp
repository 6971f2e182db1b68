/*
 * Builds the download page and connects it to a download job that does the transfer, with the page
 * acting as the job's host and its display. OnCreatePage must run first, because it creates the
 * widgets and the job that nearly everything else dereferences. OnDownload turns the controls into
 * a request; from then on the job calls back: stateChanged locks or frees the controls, saveTarget
 * and fileSaved deal with the files, and finished clears the status area. The display calls arrive
 * on the worker thread and are posted to the page's thread, so they never touch a widget directly.
 * They also bypass state_, whose status texts stay empty.
 */
#include "gui/pages/getdata_page.h"

#include "engine/platform/translations.h"
#include "engine/archive/archive_settings.h"
#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/download/download_job.h"
#include "engine/download/download_procedure.h"
#include "engine/download/download_range.h"
#include "engine/platform/clock.h"
#include "engine/platform/companions.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "engine/platform/thread_handoff.h"
#include "gui/app/application.h"
#include "gui/app/controls.h"
#include "gui/app/document.h"
#include "gui/app/elided_label.h"
#include "gui/app/view.h"
#include "gui/dialogs/getdata_detail_dialog.h"
#include "desktop/save_dialog.h"
#include "desktop/help.h"
#include "gui/res/resource.h"

#include <algorithm>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cstring>

using namespace res::getdata;
using app::tag;

namespace {

constexpr int kHelpTopic = 10020;
// Five characters allow 99999 at most, and a minus sign takes one of them. The limit doesn't keep
// letters out; exchangeIntoState rejects those.
constexpr int kCountMaxLength = 5;
// The framework's own words for a number field that does not hold a whole number.
constexpr char kNotAnInteger[] = QT_TRANSLATE_NOOP("hxl", "Please enter an integer.");
// The measuring modes as the engine composes them (unit and mode), translated whole where
// the page shows them; a composed text not listed here shows as it is.
[[maybe_unused]] constexpr const char* kMeasuringModes[] = {
    QT_TRANSLATE_NOOP("hxl", " V (Instantaneous Value)"), QT_TRANSLATE_NOOP("hxl", " V (Average Value)"),
    QT_TRANSLATE_NOOP("hxl", "Pulse(Rising)"), QT_TRANSLATE_NOOP("hxl", "Pulse(Falling)"),
    QT_TRANSLATE_NOOP("hxl", "Pulse(Event)"), QT_TRANSLATE_NOOP("hxl", "% (Moisture)")};

}  // namespace

// Creates no controls: every widget pointer and job_ stay null until OnCreatePage.
DownloadPage::DownloadPage(QWidget* parent)
    : PropertyPage(res::IDD_GETDATA_PAGE, tr("Download Recorded Data"), parent) {}

// Defaulted here rather than in the header, which only forward-declares
// platform::DialogFileChooser; the unique_ptr holding it needs the complete type to delete it.
DownloadPage::~DownloadPage() = default;

// Takes the two numbers out of the engine's English text and puts them into the translated
// pattern: "120 / 16000 Data" gives 120 and 16000. The pattern is anchored at both ends, so text
// with anything before or after it, or already translated into other words, comes back unchanged.
QString DownloadPage::shownDataCount(const QString& text) {
    static const QRegularExpression count(QStringLiteral("^(\\d+) / (\\d+) Data$"));
    const QRegularExpressionMatch m = count.match(text);
    return m.hasMatch() ? tr("%1 / %2 Data").arg(m.captured(1), m.captured(2)) : text;
}

// The page keeps the bare pointer without owning it, so the chooser must outlive its use here.
// Null brings back the desktop dialogs, as saveTarget picks those when no chooser is set.
void DownloadPage::setFileChooser(download::FileChooser* chooser) { fileChooser_ = chooser; }
void DownloadPage::setClock(const platform::Clock* clock) { clock_ = clock; }
// Falls back to the system clock while none has been set. OnDownload puts the address of the
// result into the request, so a clock that was set must stay alive during the download.
const platform::Clock& DownloadPage::clock() const { return clock_ ? *clock_ : platform::systemClock(); }
// Dereferences view() unchecked, so the page must already belong to a view. OnCreatePage calls
// this to build the job.
device::Connection& DownloadPage::connection() const { return view()->connection(); }
QWidget* DownloadPage::control(int id) const { return app::findControl(this, id); }

void DownloadPage::buildControls() {
    // Downloading range
    auto* range = tag(new QGroupBox(tr("Downloading Range"), this), IDC_RANGE_GROUP);
    allData_ = tag(new QRadioButton(tr("&All Data"), range), IDC_ALL_DATA);
    selectDownload_ = tag(new QRadioButton(tr("Se&lect Download"), range), IDC_SELECT_DOWNLOAD);
    rangeGroup_ = new QButtonGroup(this);
    // The ids 0 and 1 are the values of state_.rangeChoice: exchangeIntoState stores checkedId()
    // there and showState looks the button up by it. Changing an id here means changing
    // chooseRange and computeRange too.
    rangeGroup_->addButton(allData_, 0);
    rangeGroup_->addButton(selectDownload_, 1);
    count_ = tag(new QLineEdit(range), IDC_COUNT, tr("Number of hours or days"));
    count_->setMaxLength(kCountMaxLength);
    count_->setMaximumWidth(60);
    unit_ = tag(new QComboBox(range), IDC_UNIT, tr("Unit of the number"));
    // The order matters: computeRange passes the index, 0 for hours and 1 for days, not the text.
    unit_->addItems({tr("hour"), tr("day")});
    auto* before = tag(new QLabel(tr("before"), range), IDC_BEFORE);
    auto* rangeGrid = new QGridLayout(range);
    rangeGrid->addWidget(allData_, 0, 0, 1, 4);
    rangeGrid->addWidget(selectDownload_, 1, 0);
    rangeGrid->addWidget(count_, 1, 1);
    rangeGrid->addWidget(unit_, 1, 2);
    rangeGrid->addWidget(before, 1, 3);

    download_ = tag(new QPushButton(tr("&Download"), this), IDC_DOWNLOAD);
    download_->setDefault(true);
    download_->setAutoDefault(true);
    cancel_ = tag(new QPushButton(tr("Ca&ncel Downloading"), this), IDC_CANCEL_DOWNLOADING);
    detailed_ = tag(new QPushButton(tr("D&etailed Settings"), this), IDC_DETAILED_SETTINGS);
    help_ = tag(new QPushButton(tr("Hel&p"), this), IDC_HELP);

    // Downloading status: a label and a read-only text per header field, one field a row
    // so that the values have the page's width; a value wider still ends in "..." and
    // keeps its whole text in the tooltip.
    auto* status = tag(new QGroupBox(tr("Downloading Status"), this), IDC_STATUS_GROUP);
    auto* statusGrid = new QGridLayout(status);
    statusGrid->setVerticalSpacing(2);
    int row = 0;
    // Adds one caption and value pair and moves row on, which it captures by reference. After the
    // eight calls below row is 8, so the progress bar goes into row 8, its scale into row 9 and
    // the counts into row 10; another field shifts those three down by itself.
    auto field = [&](const char* label, int id) {
        auto* caption = new QLabel(platform::ui(label), status);
        auto* value = tag(new ElidedLabel(status), id, platform::ui(label));
        statusGrid->addWidget(caption, row, 0);
        statusGrid->addWidget(value, row, 1);
        ++row;
        return value;
    };
    groupName_ = field(QT_TRANSLATE_NOOP("hxl", "Group Name"), IDC_GROUP_NAME);
    unitName_ = field(QT_TRANSLATE_NOOP("hxl", "Remote Unit Name"), IDC_UNIT_NAME);
    startingMethod_ = field(QT_TRANSLATE_NOOP("hxl", "Starting Method :"), IDC_STARTING_METHOD);
    recMode_ = field(QT_TRANSLATE_NOOP("hxl", "Rec. Mode"), IDC_REC_MODE);
    startTime_ = field(QT_TRANSLATE_NOOP("hxl", "Start Date/Time"), IDC_START_TIME);
    interval_ = field(QT_TRANSLATE_NOOP("hxl", "Rec. Interval"), IDC_INTERVAL);
    measuringMode_ = field(QT_TRANSLATE_NOOP("hxl", "Measuring Mode"), IDC_MEASURING_MODE);
    battery_ = field(QT_TRANSLATE_NOOP("hxl", "Battery Life"), IDC_BATTERY);
    statusGrid->setColumnStretch(1, 1);

    progress_ = tag(new QProgressBar(status), IDC_PROGRESS, tr("Download progress"));
    progress_->setRange(0, download::kProgressMax);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    auto* scale = new QHBoxLayout;
    const char* marks[] = {"0", "25", "50", "75", "100%"};
    for (std::size_t i = 0; i < std::size(marks); ++i) {
        // A stretch goes before each label but the first, so the outer two sit at the ends of the
        // bar and the others are spread between them.
        if (i) scale->addStretch(1);
        scale->addWidget(new QLabel(platform::ui(marks[i]), status));
    }
    pulseLabel_ = tag(new QLineEdit(status), IDC_PULSE_LABEL, tr("Pulse total label"));
    pulseTotal_ = tag(new QLineEdit(status), IDC_PULSE_TOTAL, tr("Total Number of Pulses"));
    dataCount_ = tag(new QLineEdit(status), IDC_DATA_COUNT, tr("Data count"));
    for (QLineEdit* e : {pulseLabel_, pulseTotal_, dataCount_}) e->setReadOnly(true);
    // Each box is as wide as the widest text it can get: a full memory's count, the
    // largest total a header holds, so that none of them scrolls its first digits away.
    const std::pair<QLineEdit*, const char*> widest[] = {
        {pulseLabel_, QT_TRANSLATE_NOOP("hxl", "Total Number of Pulses")}, {pulseTotal_, "2147483647"}, {dataCount_, "16000 / 16000 Data"}};
    // The label box gets the English text from a header as well as the translated one.
    for (auto [box, text] : widest)
        box->setMinimumWidth(std::max(app::lineEditWidthFor(*box, shownDataCount(platform::ui(text))),
                                      app::lineEditWidthFor(*box, QString::fromUtf8(text))));
    statusGrid->addWidget(progress_, row, 0, 1, 2);
    statusGrid->addLayout(scale, row + 1, 0, 1, 2);
    auto* counts = new QHBoxLayout;
    counts->addWidget(pulseLabel_, 2);
    counts->addWidget(pulseTotal_, 1);
    counts->addWidget(dataCount_, 1);
    statusGrid->addLayout(counts, row + 2, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(range);
    left->addWidget(status);
    left->addStretch(1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {download_, cancel_, detailed_, help_}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    // clicked is emitted for the user's action but not for setChecked, so setting the buttons from
    // code doesn't come back through this signal.
    connect(allData_, &QRadioButton::clicked, this, [this] { chooseRange(0); });
    connect(selectDownload_, &QRadioButton::clicked, this, [this] { chooseRange(1); });
    connect(download_, &QPushButton::clicked, this, &DownloadPage::OnDownload);
    connect(cancel_, &QPushButton::clicked, this, &DownloadPage::OnCancelDownloading);
    connect(detailed_, &QPushButton::clicked, this, &DownloadPage::OnDetailedSettings);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (!connection().busy()) platform::ShowHelp(kHelpTopic, 1);
    });
}

void DownloadPage::OnCreatePage() {
    buildControls();
    // Set before the job exists, since the job's display calls are posted to this recipient.
    displayRecipient_ = platform::Recipient(this);
    // The cast has to be made here: Host is a private base, so the conversion is allowed inside
    // this class but not inside make_unique.
    job_ = std::make_unique<download::DownloadJob>(connection(), static_cast<download::DownloadJob::Host&>(*this));
    state_.rangeChoice = 0;
    unit_->setCurrentIndex(0);
    state_.count = 1;
    count_->setEnabled(false);
    unit_->setEnabled(false);
    // No range button is checked yet at this point, so the count and unit stay disabled; showState
    // then checks All Data to match.
    EnableDownloadControls(true);
    showState();
}

bool DownloadPage::exchangeIntoState() {
    // The choice is stored even when the count is then refused; only the count keeps its old
    // value.
    state_.rangeChoice = rangeGroup_->checkedId();
    bool ok = false;
    // Spaces around the number are accepted, so " 12 " gives 12, while an empty field, "1.5" or
    // "abc" fails. "-3" passes as a whole number, which leaves the range check to
    // ComputeRangeSeconds.
    const int count = count_->text().trimmed().toInt(&ok);
    if (!ok) return false;
    state_.count = count;
    return true;
}

// Overwrites the count field as well as the status texts, so call exchangeIntoState first if typed
// input has to survive.
void DownloadPage::showState() {
    app::checkExclusive(rangeGroup_, rangeGroup_->button(state_.rangeChoice));
    count_->setText(QString::number(state_.count));
    groupName_->setText(state_.groupName);
    unitName_->setText(state_.unitName);
    battery_->setText(state_.battery);
    startTime_->setText(state_.startTime);
    startingMethod_->setText(state_.startingMethod);
    recMode_->setText(state_.recMode);
    interval_->setText(state_.interval);
    measuringMode_->setText(state_.measuringMode);
    dataCount_->setText(state_.dataCount);
    pulseLabel_->setText(state_.pulseLabel);
    pulseTotal_->setText(state_.pulseTotal);
}

void DownloadPage::chooseRange(int choice) {
    count_->setEnabled(choice == 1);
    unit_->setEnabled(choice == 1);
    state_.rangeChoice = choice;
    // Only the choice is pushed: a count typed meanwhile stays as it is.
    app::checkExclusive(rangeGroup_, rangeGroup_->button(choice));
}

void DownloadPage::EnableDownloadControls(bool enable) {
    // The view is optional here, unlike in connection() and saveTarget.
    if (view()) view()->EnableMainMenus(enable);
    for (QWidget* w : {static_cast<QWidget*>(download_), static_cast<QWidget*>(help_),
                       static_cast<QWidget*>(allData_), static_cast<QWidget*>(selectDownload_),
                       static_cast<QWidget*>(detailed_)})
        w->setEnabled(enable);
    // Cancel is the exact opposite of the other buttons: it can be pressed only while they are
    // locked.
    cancel_->setEnabled(!enable);
    // Unlocking the page must not open the count and unit for All Data, so they also depend on the
    // checked button.
    const bool counted = enable && selectDownload_->isChecked();
    count_->setEnabled(counted);
    unit_->setEnabled(counted);
}

// Clearing the members alone would change nothing on screen; showState at the end pushes the empty
// texts over what showHeader and setDataCount wrote into the widgets.
void DownloadPage::ResetDownloadDisplay() {
    state_.groupName.clear();
    state_.unitName.clear();
    state_.battery.clear();
    state_.startTime.clear();
    state_.startingMethod.clear();
    state_.recMode.clear();
    state_.interval.clear();
    state_.measuringMode.clear();
    state_.dataCount.clear();
    state_.pulseLabel.clear();
    state_.pulseTotal.clear();
    progress_->setValue(0);
    showState();
}

// A range of 0 stands for all data. On failure the user has already been shown a message, so the
// caller just stops.
bool DownloadPage::computeRange(std::uint32_t& range) {
    range = 0;
    if (!exchangeIntoState()) {
        platform::showMessage(platform::ui(kNotAnInteger));
        return false;
    }
    if (state_.rangeChoice == 0) return true;
    const std::optional<std::uint32_t> seconds = download::ComputeRangeSeconds(state_.count, unit_->currentIndex());
    if (!seconds) {
        platform::showMessage(platform::ui(download::kInvalidSetting));
        return false;
    }
    range = *seconds;
    return true;
}

void DownloadPage::OnDownload() {
    // Download stays enabled while a USB logger is being identified, so a second click can get
    // here. This check also protects archiver_, which is replaced below and which a running job
    // may still point to.
    if (job_->running()) return;
    std::uint32_t range = 0;
    if (!computeRange(range)) return;
    download::DownloadJob::Request request;
    request.range = range;
    request.dateFormat = app::dateFormatPreference();
    request.clock = &clock();
    // The archive's setting as it is now: the Archive Settings dialog may have changed it.
    archiver_.reset();
    if (const archive::ArchiveSettings a = archive::readArchiveSettings(); a.enabled)
        archiver_.emplace(a.resolved(), a.refusal(), archive::ImportAdvice::Window);
    // The request carries a pointer to the member, not to a local, so the archiver outlives this
    // method. Null means that archiving is turned off.
    request.archiver = archiver_ ? &*archiver_ : nullptr;
    job_->start(request);
}

void DownloadPage::OnCancelDownloading() { job_->cancel(); }

void DownloadPage::OnDetailedSettings() {
    // The dialog's result isn't used: saveTarget reads the action again when a file is to be
    // saved, so the stored setting counts, not the one at the start of the download.
    DownloadDetailDialog dialog(ReadAfterDownloadAction(), this);
    dialog.exec();
}

// The page's controls and the sheet's tabs by the job's state: the serial link locks the
// page while it asks for the logger, both links lock it from the transfer to the end of
// the save; the tabs are locked while the transfer runs.
void DownloadPage::updateState() {
    using enum download::JobState;
    const download::JobState s = job_->state();
    const bool transferring = s == Transferring || s == Cancelling;
    // Identifying over USB gives false for both flags, so controls and tabs stay usable. The same
    // state over the serial link locks the controls but not the tabs, and so does Saving;
    // Transferring and Cancelling lock both.
    const bool locked = (s == Identifying && !job_->overUsb()) || transferring || s == Saving;
    EnableDownloadControls(!locked);
    if (view()) view()->EnableSheetTabs(!transferring);
}

// The argument is ignored because updateState asks the job itself.
void DownloadPage::stateChanged(download::JobState) { updateState(); }

download::SaveTarget DownloadPage::saveTarget(int) {
    // Created at the first save and then kept, because the target only borrows the pointer.
    if (!desktopChooser_) desktopChooser_ = std::make_unique<platform::DialogFileChooser>(this);
    download::SaveTarget target;
    target.action = ReadAfterDownloadAction();
    target.untitledCounter = &view()->untitledCounter();
    target.chooser = fileChooser_ ? fileChooser_ : desktopChooser_.get();
    return target;
}

download::ChannelRecord* DownloadPage::channel() { return &document()->channel(); }

void DownloadPage::fileSaved(const download::SavedFile& file, const download::SaveTarget& target) {
    // A voltage or pulse file is handed on whatever the action is, with the action passed along;
    // for the other kinds the choice to save only is checked here.
    if (file.kind == download::kVoltagePulseFile)
        platform::ShowGraphAfterDownload(file.names.path, target.action);
    else if (target.action != download::kActionSaveOnly)
        platform::LaunchEventLens(file.names.path);
}

void DownloadPage::finished(const download::JobOutcome& outcome) {
    // Without a completed transfer, whatever the status area shows is left standing.
    if (!outcome.transferred()) return;
    ResetDownloadDisplay();
    using Kind = download::JobOutcome::Kind;
    if (outcome.kind == Kind::Saved || outcome.kind == Kind::NotSaved) activateWindow();
}

// The display calls come from the worker thread; the widgets are touched on this one,
// in the order the calls came, before the outcome message posted after them.
void DownloadPage::showHeader(const download::HeaderTexts& t) {
    // The texts are captured by value, because the lambda runs later on the page's thread, when
    // the caller's reference may no longer be valid. Names, start time and pulse total are shown
    // as they come, without a translation lookup.
    platform::postTo(displayRecipient_, [this, t] {
        groupName_->setText(QString::fromStdString(t.groupName));
        unitName_->setText(QString::fromStdString(t.unitName));
        // The names of methods, modes and intervals are the engine's English ones.
        startingMethod_->setText(platform::ui(t.startingMethod.c_str()));
        recMode_->setText(platform::ui(t.recordingMode.c_str()));
        startTime_->setText(QString::fromStdString(t.startDateTime));
        interval_->setText(platform::ui(t.interval.c_str()));
        measuringMode_->setText(platform::ui(t.measuringMode.c_str()));
        battery_->setText(platform::ui(t.battery.c_str()));
        pulseLabel_->setText(platform::ui(t.pulseLabel.c_str()));
        pulseTotal_->setText(QString::fromStdString(t.pulseTotal));
    });
}

void DownloadPage::setProgressRange(int low, int high) {
    // Replaces the range from 0 to kProgressMax that buildControls set.
    platform::postTo(displayRecipient_, [this, low, high] { progress_->setRange(low, high); });
}

void DownloadPage::setProgress(int position) {
    platform::postTo(displayRecipient_, [this, position] { progress_->setValue(position); });
}

void DownloadPage::setDataCount(const std::string& text) {
    // The text is converted while the capture is initialised, so on the calling thread; only the
    // finished string crosses over, and only setText runs on the page's thread.
    platform::postTo(displayRecipient_, [this, t = shownDataCount(QString::fromStdString(text))] {
        dataCount_->setText(t);
    });
}
