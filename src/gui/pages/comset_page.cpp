/*
 * Lets the user choose whether the logger is reached over USB or a COM port, and stores the choice
 * through the view's connection. OnCreatePage() builds the controls, loads the stored port and
 * probes which COM ports can be used, so the page needs its view by then. state_ mirrors the
 * controls: showState() writes it to them and exchangeIntoState() reads it back.
 * applyEnablingRules() decides from the connection kind, the box for high ports and the probe's
 * result which controls can be used. SetCommunication() ties these together when the user presses
 * Set.
 */
#include "gui/pages/comset_page.h"

#include "engine/platform/translations.h"
#include "engine/platform/settings.h"
#include "gui/app/controls.h"
#include "gui/app/view.h"
#include "engine/device/comset_store.h"
#include "engine/device/connection.h"
#include "engine/device/logger_search.h"
#include "desktop/help.h"
#include "desktop/message_box.h"
#include "gui/res/resource.h"

#include <zkrcom/zkrcom.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace res::comset;

using app::tag;

namespace {

// In the order of the speed buttons; selectedSpeed() uses a button's position as the index here.
constexpr int kSpeeds[3] = {19200, 9600, 4800};
// The macro only marks the text for translation; it goes through platform::ui() where it is shown.
constexpr char kNoPortToSet[] =
    QT_TRANSLATE_NOOP("hxl", "No COM port can be used.\nConnect the logger, or choose a port of COM9 or above, then press Set again.");

}  // namespace

PortSettingsPage::PortSettingsPage(QWidget* parent)
    : PropertyPage(res::IDD_COMSET_PAGE, tr("Communication Port Settings"), parent) {
    block_.target = this;
}

PortSettingsPage::~PortSettingsPage() = default;

void PortSettingsPage::buildControls() {
    detectionLabel_ = tag(new QLabel(tr("Detection Results :"), this), IDC_DETECTION_LABEL);
    detectionText_ = tag(new QPlainTextEdit(this), IDC_DETECTION_TEXT, tr("Detection Results"));
    detectionText_->setReadOnly(true);
    detectionText_->setMaximumHeight(60);
    detectionLabel_->setBuddy(detectionText_);
    autoDetect_ = tag(new QPushButton(tr("Auto Detect"), this), IDC_AUTO_DETECT);

    viaUsb_ = tag(new QRadioButton(platform::ui(kViaUsbText), this), IDC_VIA_USB);
    viaRs232c_ = tag(new QRadioButton(platform::ui(kViaRs232cText), this), IDC_VIA_RS232C);
    auto* kindGroup = new QButtonGroup(this);
    kindGroup->addButton(viaUsb_);
    kindGroup->addButton(viaRs232c_);
    usbAllTypes_ = tag(new QCheckBox(tr("Set USB Port for All Types"), this), IDC_USB_ALL_TYPES);

    currentGroup_ = new QGroupBox(tr("Current Communication Method"), this);
    // A read-only text, not a field: it takes no focus, and a screen reader reads it with
    // the group's title as its label.
    currentMethod_ = tag(new QLabel(currentGroup_), IDC_CURRENT_METHOD);
    currentMethod_->setAlignment(Qt::AlignCenter);
    currentMethod_->setAccessibleDescription(tr("Current Communication Method"));
    (new QVBoxLayout(currentGroup_))->addWidget(currentMethod_);

    portGroup_ = tag(new QGroupBox(tr("Possible COM Ports"), this), IDC_PORT_GROUP);
    portButtonGroup_ = new QButtonGroup(this);
    auto* portGrid = new QGridLayout(portGroup_);
    for (int i = 0; i < device::kComButtonCount; ++i) {
        // The control ids are counted up from IDC_COM1, so they must stay consecutive. Button i
        // stands for COM(i + 1) and sits four to a row: i = 5 is COM6, in row 1, column 1.
        portButtons_[i] = tag(new QRadioButton(QStringLiteral("COM%1").arg(i + 1), portGroup_), IDC_COM1 + i);
        // With the index as its id, checkedId() gives the port button's index directly, or -1 when
        // none is checked.
        portButtonGroup_->addButton(portButtons_[i], i);
        portGrid->addWidget(portButtons_[i], i / 4, i % 4);
    }
    use9Plus_ = tag(new QCheckBox(tr("Use COM Port 9 or above"), this), IDC_USE_9PLUS);
    portListLabel_ = tag(new QLabel(tr("Com Port No."), this), IDC_PORT_LIST_LABEL);
    portList_ = tag(new QComboBox(this), IDC_PORT_LIST, tr("Com Port No."));
    portListLabel_->setBuddy(portList_);
    comAllTypes_ = tag(new QCheckBox(tr("Set Common COM Port for All Types"), this), IDC_COM_ALL_TYPES);

    set_ = tag(new QPushButton(tr("Set"), this), IDC_SET);
    set_->setDefault(true);
    set_->setAutoDefault(true);
    help_ = tag(new QPushButton(tr("Help"), this), IDC_HELP);

    baudGroup_ = tag(new QGroupBox(tr("Select BaudRate"), this), IDC_BAUD_GROUP);
    baudButtonGroup_ = new QButtonGroup(this);
    auto* baudRow = new QHBoxLayout(baudGroup_);
    const char* baudTexts[3] = {"19200bps", "9600bps", "4800bps"};
    for (int i = 0; i < 3; ++i) {
        // Relies on consecutive ids as well, starting at IDC_BAUD_19200.
        baudButtons_[i] = tag(new QRadioButton(platform::ui(baudTexts[i]), baudGroup_), IDC_BAUD_19200 + i);
        baudButtonGroup_->addButton(baudButtons_[i], i);
        baudRow->addWidget(baudButtons_[i]);
    }

    // Layout: detection on top, the connection kind beside the current method, then the
    // serial port choice, then the buttons.
    auto* detectRow = new QHBoxLayout;
    detectRow->addWidget(detectionText_, 1);
    detectRow->addWidget(autoDetect_, 0, Qt::AlignTop);

    auto* kindColumn = new QVBoxLayout;
    kindColumn->addWidget(viaUsb_);
    auto* usbAllRow = new QHBoxLayout;
    usbAllRow->addSpacing(20);
    usbAllRow->addWidget(usbAllTypes_);
    kindColumn->addLayout(usbAllRow);
    kindColumn->addWidget(viaRs232c_);
    auto* kindRow = new QHBoxLayout;
    kindRow->addLayout(kindColumn, 1);
    kindRow->addWidget(currentGroup_, 1);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(use9Plus_);
    listRow->addStretch();
    listRow->addWidget(portListLabel_);
    listRow->addWidget(portList_);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(set_);
    buttonRow->addWidget(help_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(detectionLabel_);
    layout->addLayout(detectRow);
    layout->addLayout(kindRow);
    layout->addWidget(portGroup_);
    layout->addLayout(listRow);
    layout->addWidget(comAllTypes_);
    layout->addWidget(baudGroup_);
    layout->addStretch(1);
    layout->addLayout(buttonRow);

    connect(autoDetect_, &QPushButton::clicked, this, &PortSettingsPage::OnAutoDetect);
    connect(set_, &QPushButton::clicked, this, [this] { SetCommunication(true); });
    connect(help_, &QPushButton::clicked, this, [this] {
        // view() is tested first because connection() dereferences it. While the connection is
        // busy, Help does nothing.
        if (view() && connection().busy()) return;
        platform::ShowHelp(10030, 1);
    });
    // The checked state, whatever changed it (a click, the keyboard, an accessibility action).
    connect(use9Plus_, &QCheckBox::toggled, this, [this] { applyEnablingRules(!viaUsb_->isChecked(), true); });
    // Switching the kind toggles both radio buttons, one off and one on. Acting only on the one
    // that went on applies the rules once, with the new kind.
    connect(viaUsb_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) applyEnablingRules(false, false);
    });
    connect(viaRs232c_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) applyEnablingRules(true, false);
    });
    connect(usbAllTypes_, &QCheckBox::clicked, this, [this] { exchangeIntoState(); });
    // toggled also fires when showState() sets the box, so only this one field is written. A full
    // exchange here would read the port button before showState() has set it, and the old choice
    // would replace the new one in state_.
    connect(usbAllTypes_, &QCheckBox::toggled, this, [this](bool on) { state_.allTypesUsb = on; });
}

// Needs a view: the pointer is not tested here.
device::Connection& PortSettingsPage::connection() const { return view()->connection(); }

// The order matters: InitPortList() fills controls that buildControls() creates, and the enabling
// rules need the ports it has probed.
void PortSettingsPage::OnCreatePage() {
    buildControls();
    InitPortList();
    const bool serial = connection().connectionKind() == device::kKindRs232c;
    viaUsb_->setChecked(!serial);
    viaRs232c_->setChecked(serial);
    // Called outright although the radio buttons' handlers do the same. It settles the final state
    // whatever signals came earlier, for instance from use9Plus_ before the kind was set or the
    // ports were probed.
    applyEnablingRules(serial, false);
    // Names the connection's own kind, not the checked button, so it changes after Set and not
    // when the user merely clicks the other kind.
    currentMethod_->setText(platform::ui(serial ? kViaRs232cText : kViaUsbText));
    // Both boxes start checked each time the page is created; showState() then brings that to the
    // controls.
    state_.allTypesCom = true;
    state_.allTypesUsb = true;
    showState();
}

void PortSettingsPage::InitPortList() {
    device::Connection& conn = connection();
    // Starting values only, replaced by ProbeComPorts() below. Checking use9Plus_ in between
    // already runs the enabling rules on them.
    state_.availableCount = device::kComButtonCount;
    state_.available.fill(false);
    // Reset before the load, as doing it afterwards would overwrite a port the load had set.
    conn.setPortIndex(0);
    state_.sectionName = QStringLiteral("Settings");
    state_.portValueName = QStringLiteral("ComportNumber");
    conn.LoadCommSettings();
    conn.InitSerialLibrary();

    portList_->clear();
    for (int n = device::kFirstListedPort; n <= device::kLastListedPort; ++n) portList_->addItem(QString::number(n));
    const int index = conn.portIndex();
    // Indexes below kComButtonCount belong to the radio buttons; the rest belong to the list, less
    // that count. An index of kComButtonCount + 2 therefore selects the list's third entry.
    if (index < device::kComButtonCount) {
        portList_->setCurrentIndex(0);
        use9Plus_->setChecked(false);
    } else {
        // Port 256 has no entry: the list then shows no selection, and Set refuses it.
        portList_->setCurrentIndex(index - device::kComButtonCount < portList_->count() ? index - device::kComButtonCount : -1);
        use9Plus_->setChecked(true);
    }

    // Has to come before the initial button is chosen, which depends on the ports found.
    ProbeComPorts();
    state_.selectedPort = device::InitialPortButton(index, state_.available);
    // The speed box starts hidden with no speed checked, so selectedSpeed() gives 0 until a right
    // double-click checks one.
    setSpeedBoxVisible(false);
    app::checkExclusive(baudButtonGroup_, nullptr);
    showState();
}

// Only disables the buttons of ports that cannot be used. Enabling one again is left to
// applyEnablingRules(), which also weighs the connection kind and the box for high ports.
void PortSettingsPage::ProbeComPorts() {
    const device::PortAvailability ports = device::ProbeComPorts(connection().serial());
    state_.available = ports.available;
    state_.availableCount = ports.count;
    for (int i = 0; i < device::kComButtonCount; ++i)
        if (!ports.available[i]) portButtons_[i]->setEnabled(false);
}

// Gives Set a second chance when the earlier probe found no port, say because the logger was
// plugged in afterwards. If ports were known already, or there are still none, the selection is
// left alone.
void PortSettingsPage::reprobeIfNoneUsable() {
    if (state_.availableCount > 0) return;
    ProbeComPorts();
    if (state_.availableCount == 0) return;
    // A button that is already chosen is kept; only an empty selection (-1) gets a new start.
    if (state_.selectedPort < 0) {
        state_.selectedPort = device::InitialPortButton(connection().portIndex(), state_.available);
        setSelectedPortButton(state_.selectedPort);
    }
    // The probe enables nothing, so the newly found ports become selectable only through this
    // call.
    applyEnablingRules(viaRs232c_->isChecked(), true);
}

// With portsOnly the two "for All Types" boxes are left as they are, which suits changes that
// concern just the ports. The kind is a parameter, but the box for high ports is read from the
// control.
void PortSettingsPage::applyEnablingRules(bool serialChosen, bool portsOnly) {
    const device::ComsetEnabling e = device::ComsetEnablingRules(serialChosen, use9Plus_->isChecked(), state_.available);
    if (!portsOnly) {
        comAllTypes_->setEnabled(e.allTypesCom);
        usbAllTypes_->setEnabled(e.allTypesUsb);
    }
    use9Plus_->setEnabled(e.use9Plus);
    portList_->setEnabled(e.portList);
    portListLabel_->setEnabled(e.portList);
    for (int i = 0; i < device::kComButtonCount; ++i) portButtons_[i]->setEnabled(e.portButtons[i]);
}

void PortSettingsPage::showState() {
    detectionText_->setPlainText(state_.detectionText);
    usbAllTypes_->setChecked(state_.allTypesUsb);
    comAllTypes_->setChecked(state_.allTypesCom);
    setSelectedPortButton(state_.selectedPort);
}

void PortSettingsPage::exchangeIntoState() {
    state_.detectionText = detectionText_->toPlainText();
    state_.allTypesUsb = usbAllTypes_->isChecked();
    state_.allTypesCom = comAllTypes_->isChecked();
    state_.selectedPort = portButtonGroup_->checkedId();
}

void PortSettingsPage::setSelectedPortButton(int index) {
    // Any index outside the buttons, such as the -1 for no selection, becomes null, so the array
    // is never read out of bounds.
    app::checkExclusive(portButtonGroup_, index >= 0 && index < device::kComButtonCount ? portButtons_[index] : nullptr);
}

// Returns the speed in bps, for example 9600 for the second button, or 0 when none is checked;
// SetCommunication() passes that 0 on unchanged.
int PortSettingsPage::selectedSpeed() const {
    for (int i = 0; i < 3; ++i)
        if (baudButtons_[i]->isChecked()) return kSpeeds[i];
    return 0;
}

void PortSettingsPage::setSpeedBoxVisible(bool visible) {
    baudGroup_->setVisible(visible);
    for (QRadioButton* b : baudButtons_) b->setVisible(visible);
}

// Asks whether the box itself was hidden, so the answer holds even while the page is not on
// screen.
bool PortSettingsPage::speedBoxVisible() const { return !baudGroup_->isHidden(); }

void PortSettingsPage::SetCommunication(bool fromSetButton) {
    // First of all, because the new probe and both store calls work on state_ and not on the
    // controls.
    exchangeIntoState();
    device::Connection& conn = connection();
    const int kind = viaUsb_->isChecked() ? device::kKindUsb : device::kKindRs232c;

    if (kind == device::kKindRs232c) {
        // Only for a Set that relies on the port buttons; with the high ports in use, the list
        // supplies the port and the probe's result does not matter.
        if (fromSetButton && !use9Plus_->isChecked()) reprobeIfNoneUsable();
        // Reads state_.selectedPort after the new probe, which may just have replaced a -1 with a
        // usable button.
        const std::optional<int> com =
            device::ChosenComNumber(fromSetButton, use9Plus_->isChecked(), portList_->currentIndex(), state_.selectedPort);
        if (!com) {
            // Nothing the page shows can be stored; keep the stored choice as it is.
            platform::showMessage(platform::ui(kNoPortToSet));
            return;
        }
        device::StoreSerialConnection(conn, *com, selectedSpeed(), state_.allTypesCom);
    } else {
        device::StoreUsbConnection(conn, state_.allTypesUsb);
    }
    // The kind changes with its own write, whatever the writes after it did.
    const bool serial = conn.connectionKind() == device::kKindRs232c;
    currentMethod_->setText(platform::ui(serial ? kViaRs232cText : kViaUsbText));
}

void PortSettingsPage::OnRightDoubleClick(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    // Runs before any test, so every call checks 19200, even when the box is neither shown nor
    // hidden; from then on selectedSpeed() no longer returns 0.
    app::checkExclusive(baudButtonGroup_, baudButtons_[0]);
    // Exact comparison: a second mouse button held down ends it here, and an extra modifier key
    // matches neither case below.
    if (buttons != Qt::RightButton) return;
    if (modifiers == kShowSpeedBox)
        setSpeedBoxVisible(true);
    else if (modifiers == kHideSpeedBox)
        setSpeedBoxVisible(false);
}

void PortSettingsPage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QWidget* hit = childAt(event->position().toPoint());
        // childAt() gives the innermost widget, which can be an inner part of a control, such as a
        // text field's viewport. Walking up to the page finds the control around it. Over bare
        // page the hit is null and the loop is skipped.
        for (QWidget* w = hit; w && w != this; w = w->parentWidget()) {
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                qobject_cast<QComboBox*>(w)) {
                // On a control the double-click gets just the default handling, so the speed box
                // reacts only to the page's background, labels and group boxes.
                PropertyPage::mouseDoubleClickEvent(event);
                return;
            }
        }
        OnRightDoubleClick(event->modifiers(), event->buttons());
    }
    PropertyPage::mouseDoubleClickEvent(event);
}

QWidget* PortSettingsPage::control(int id) const {
    return app::findControl(this, id);
}

void PortSettingsPage::setDetectionText(const QString& text, bool repaintNow) {
    state_.detectionText = text;
    detectionText_->setPlainText(text);
    // repaint() paints before it returns, where update() would wait for the event loop; a caller
    // about to keep the window thread busy can ask for it.
    if (repaintNow) repaint();
}
