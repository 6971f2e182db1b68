// SPDX-License-Identifier: GPL-3.0-or-later
// The Communication Port Settings page and its logger search, with real widgets
// offscreen, the settings store in a temporary folder and emulated loggers on ptys.
#include "gui/app/document.h"
#include "engine/platform/settings.h"
#include "gui/app/view.h"
#include "gui/pages/comset_page.h"
#include "engine/device/comm_state.h"
#include "engine/device/comset_rules.h"
#include "gui/app/main_sheet.h"
#include "desktop/help.h"
#include "desktop/message_box.h"
#include "support/accessibility.h"
#include "support/help_pages.h"
#include "support/product_settings.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>
#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <map>
#include <memory>

using namespace res::comset;

namespace {

// Drives the port settings page through its own widgets and checks three results: the controls,
// the message boxes and the stored settings. The fixture first makes COM1-COM8 and USB absent, and
// a test then attaches emulated loggers, usually before openPage() because the page looks for
// usable ports when it is set up. Answers to questions are queued before the action that asks
// them, since the search and Set finish inside the click or call. The last test calls the page's
// rules directly, without widgets. The name below stands for another product's keys, showing
// whether a Set reached beyond the page's own.
constexpr char kSibling[] = "ZKR-83(ENG)";

// A fixture with COM1-COM8 mapped explicitly: each either absent, or an emulated
// logger (silent ones answer only at a speed nobody uses).
class ComsetPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each name gets a path that does not exist, so a port counts as unusable until attach()
        // registers an emulator under the same name.
        for (int n = 1; n <= 8; ++n) map.add("COM" + std::to_string(n), "/nonexistent/ttyCOM" + std::to_string(n));
        map.remove("USB");
    }

    // Starts the emulator before registering it, then keeps it in the fixture's map. The returned
    // reference stays valid after the move because only the owning pointer moves, not the
    // emulator. It ends when the entry is replaced or cleared. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    emulator::PtyEmulator& attach(const std::string& name, emulator::LoggerConfig cfg) {
        auto emu = std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg));
        EXPECT_TRUE(emu->start()) << emu->error();
        EXPECT_TRUE(emu->registerAs(map, name));
        auto& ref = *emu;
        emulators[name] = std::move(emu);
        return ref;
    }
    // The speeds are the ones at which the logger answers. Passing {2400}, for example, leaves the
    // first attempt of a search at 19200 unanswered, so only the fallback finds it.
    emulator::PtyEmulator& logger(int com, std::vector<int> speeds = {4800, 9600, 19200}) {
        auto cfg = emulator::LoggerConfig::hxl30m();
        cfg.speeds = std::move(speeds);
        return attach("COM" + std::to_string(com), cfg);
    }
    // Unlike an absent port, this one can be opened, so its button is enabled and a search spends
    // attempts on it without ever getting a reply.
    emulator::PtyEmulator& silentPort(int com) { return logger(com, {1200}); }

    // As a user opens it: the window is shown, then the page's tab.
    void openPage() {
        view = std::make_unique<MainView>(&doc);
        view->OnInitialUpdate();
        view->show();
        page = qobject_cast<PortSettingsPage*>(view->sheet()->page(2));
        ASSERT_NE(page, nullptr);
        // The page builds its controls only when its tab is first shown, so control ids can be
        // looked up only after this line.
        view->sheet()->setCurrentIndex(2);
        ASSERT_TRUE(page->isPageCreated());
    }
    template <class W = QWidget>
    W* ctl(int id) {
        // The cast gives null both for an unknown id and for a control of another class. The id in
        // the failure message tells which lookup went wrong.
        auto* w = qobject_cast<W*>(page->control(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // Relies on the eight button ids being consecutive: n = 8 gives IDC_COM1 + 7, the COM8 button.
    QRadioButton* comButton(int n) { return ctl<QRadioButton>(IDC_COM1 + n - 1); }
    // Returns the COM number, counted from 1, so 0 is free to mean that no button is checked.
    int selectedComButton() {
        for (int n = 1; n <= 8; ++n)
            if (comButton(n)->isChecked()) return n;
        return 0;
    }
    void chooseSerial() { ctl<QRadioButton>(IDC_VIA_RS232C)->click(); }
    void chooseUsb() { ctl<QRadioButton>(IDC_VIA_USB)->click(); }
    void clickSet() { ctl<QAbstractButton>(IDC_SET)->click(); }
    QString detection() { return ctl<QPlainTextEdit>(IDC_DETECTION_TEXT)->toPlainText(); }

    static int product(const char* title, const char* name) { return storedProductValue(title, name); }
    // The fallback -999 is a value no test stores, so reading it back means the key was never
    // written. That differs from a stored 0, which is the RS-232C kind.
    static int stored(const settings::IntSetting& s) { return ReadSettingInt(s.section, s.name, -999); }

    // Member order matters here. Members are destroyed from last to first, so the view goes before
    // the document it points to, the emulators before the port map, and the temporary settings
    // store last of all.
    ScopedConfig config;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    platform::ScopedScriptedMessages messages;
    std::map<std::string, std::unique_ptr<emulator::PtyEmulator>> emulators;
    CHXL30Doc doc;
    std::unique_ptr<MainView> view;
    // Not owned: the page is taken from the view's sheet, so the pointer is of use only while the
    // view lives.
    PortSettingsPage* page = nullptr;
};

TEST_F(ComsetPageTest, ControlsTextsAndDefaults) {
    openPage();
    const std::pair<int, const char*> texts[] = {
        {IDC_AUTO_DETECT, "Auto Detect"}, {IDC_VIA_USB, "Communicate via USB"},
        {IDC_VIA_RS232C, "Communicate via RS-232C"}, {IDC_USB_ALL_TYPES, "Set USB Port for All Types"},
        {IDC_USE_9PLUS, "Use COM Port 9 or above"}, {IDC_COM_ALL_TYPES, "Set Common COM Port for All Types"},
        {IDC_SET, "Set"}, {IDC_HELP, "Help"}, {IDC_BAUD_19200, "19200bps"}, {IDC_BAUD_9600, "9600bps"},
        {IDC_BAUD_4800, "4800bps"}, {IDC_COM1 + 7, "COM8"},
    };
    for (auto [id, text] : texts) EXPECT_EQ(ctl<QAbstractButton>(id)->text(), QString::fromUtf8(text)) << id;
    EXPECT_EQ(ctl<QLabel>(IDC_DETECTION_LABEL)->text(), QStringLiteral("Detection Results :"));
    EXPECT_EQ(ctl<QLabel>(IDC_PORT_LIST_LABEL)->text(), QStringLiteral("Com Port No."));
    auto* list = ctl<QComboBox>(IDC_PORT_LIST);
    // The list runs from port 9 to port 255, which is 255 - 9 + 1 = 247 entries. Entry i holds
    // port i + 9, so the last index, 246, is 255.
    ASSERT_EQ(list->count(), 247);
    EXPECT_EQ(list->itemText(0), QStringLiteral("9"));
    EXPECT_EQ(list->itemText(246), QStringLiteral("255"));
    // Defaults: USB (nothing stored), both all-types boxes checked, speed box hidden.
    EXPECT_TRUE(ctl<QRadioButton>(IDC_VIA_USB)->isChecked());
    EXPECT_EQ(ctl<QLabel>(IDC_CURRENT_METHOD)->text(), QStringLiteral("Communicate via USB"));
    EXPECT_TRUE(ctl<QCheckBox>(IDC_USB_ALL_TYPES)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(IDC_COM_ALL_TYPES)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(IDC_USB_ALL_TYPES)->isEnabled());
    // Checked and enabled are separate: with USB chosen, the COM box keeps its check mark but
    // cannot be changed.
    EXPECT_FALSE(ctl<QCheckBox>(IDC_COM_ALL_TYPES)->isEnabled());
    EXPECT_FALSE(page->speedBoxVisible());
    expectAccessible(page);
}

TEST_F(ComsetPageTest, HelpOnlyWhileNotBusy) {
    ScopedSourceHelp sourceHelp;
    std::vector<int> topics;
    // The opener captures the local topics list by reference, so the previous one has to be put
    // back before this test returns.
    auto previous = platform::setHelpOpener([&](const platform::HelpRequest& r) { topics.push_back(r.topic); });
    openPage();
    view->connection().SetBusy(1);
    ctl<QAbstractButton>(IDC_HELP)->click();
    ctl<QAbstractButton>(IDC_AUTO_DETECT)->click();  // nothing while busy either
    EXPECT_TRUE(detection().isEmpty());
    view->connection().SetBusy(0);
    ctl<QAbstractButton>(IDC_HELP)->click();
    platform::setHelpOpener(previous);
    // One entry for two Help clicks: the click made while busy opened nothing, and the one after
    // it did.
    EXPECT_EQ(topics, std::vector<int>{10030});
}

TEST_F(ComsetPageTest, NoPortCanBeOpened) {
    openPage();
    EXPECT_EQ(page->state().availableCount, 0);
    chooseSerial();
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(comButton(n)->isEnabled()) << n;
    EXPECT_EQ(selectedComButton(), 0);
    // Set has no port to store: a message, and nothing is written.
    clickSet();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("No COM port can be used.")));
    EXPECT_EQ(stored(settings::kComKind), -999);
    EXPECT_EQ(stored(settings::kComportNumber), -999);
    // Auto Detect makes no attempt.
    page->SearchSerial();
    EXPECT_EQ(detection(), QStringLiteral("HXL-30M is not connected."));
}

TEST_F(ComsetPageTest, StoredPortTwelveUsesTheList) {
    // In this key 0 is RS-232C and 1 is USB. The port key below holds the COM number itself, not
    // an index.
    settings::write(settings::kComKind, 0);
    settings::write(settings::kComportNumber, 12);
    silentPort(2);
    openPage();
    EXPECT_EQ(ctl<QComboBox>(IDC_PORT_LIST)->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(ctl<QCheckBox>(IDC_USE_9PLUS)->isChecked());
    // COM2 can be opened here, yet its button is off too: while the list is in use, availability
    // does not matter for the eight buttons.
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(comButton(n)->isEnabled()) << n;
    EXPECT_TRUE(ctl<QComboBox>(IDC_PORT_LIST)->isEnabled());
    EXPECT_TRUE(ctl<QLabel>(IDC_PORT_LIST_LABEL)->isEnabled());
    EXPECT_EQ(ctl<QLabel>(IDC_CURRENT_METHOD)->text(), QStringLiteral("Communicate via RS-232C"));
    // Unchecking 1067 gives the available buttons back.
    ctl<QCheckBox>(IDC_USE_9PLUS)->click();
    EXPECT_TRUE(comButton(2)->isEnabled());
    EXPECT_FALSE(comButton(1)->isEnabled());
    EXPECT_FALSE(ctl<QComboBox>(IDC_PORT_LIST)->isEnabled());
}

TEST_F(ComsetPageTest, StoredPortUnavailableSelectsFirstAvailable) {
    settings::write(settings::kComKind, 0);
    settings::write(settings::kComportNumber, 3);
    silentPort(2);
    openPage();
    EXPECT_EQ(page->state().availableCount, 1);
    EXPECT_EQ(selectedComButton(), 2);
    // portIndex() counts from 0, so 2 is COM3. The page shows COM2 as its proposal while the
    // connection keeps the stored port.
    EXPECT_EQ(view->connection().portIndex(), 2);  // still COM3 until Set
}

TEST_F(ComsetPageTest, SetUsbForAllTypes) {
    openPage();
    chooseUsb();
    clickSet();
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("All devices have been set to USB Communication."));
    EXPECT_EQ(messages.entries()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(stored(settings::kComKind), 1);
    for (const char* p : device::AllTypesProducts()) {
        EXPECT_EQ(product(p, "ComKind"), 1) << p;
        // A USB Set writes the kind alone. The port number stays unwritten for these products, so
        // no serial choice is made up for them.
        EXPECT_EQ(product(p, "ComportNumber"), -999) << p;
    }
    EXPECT_EQ(stored(settings::kBaudSelect), -999);

    // Without the box: the model's own text, and the sibling keys are left alone.
    messages.clear();
    WriteSettingInt("Settings", "ComKind", 0);
    ctl<QCheckBox>(IDC_USB_ALL_TYPES)->click();
    // Gives the siblings 0 again after the first Set left them at 1. If the next Set still wrote
    // for all types, the sibling's value would turn to 1 and the last check would show it.
    device::WriteForAllTypes(QStringLiteral("ComKind"), 0);
    clickSet();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("HXL-30M Communication has been set to USB")});
    EXPECT_EQ(stored(settings::kComKind), 1);
    EXPECT_EQ(product(kSibling, "ComKind"), 0);
}

// Root in CI is not stopped by permissions, so the store is broken by what is in its place.
TEST_F(ComsetPageTest, ASetTheStoreRefusesShowsOneFailureAndNoSuccess) {
    const QString folder = config.configDir() + QStringLiteral("/olvane");
    const QString file = folder + QStringLiteral("/hkcu.reg");
    struct Case {
        const char* what;
        bool usb;
        bool store;  // break the store file itself rather than its folder
        const char* reason;
    };
    const Case cases[] = {
        {"serial, store is a folder", false, true, "a folder is in the place of the file"},
        {"serial, folder is a file", false, false, "is not a folder"},
        {"usb, store is a folder", true, true, "a folder is in the place of the file"},
    };
    // Opened once, while the store is still intact, so the failures below come from saving and not
    // from loading.
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases leave either a folder or a plain file at this path. Each of the two removals
        // handles one kind and does nothing to the other, so every case starts from an empty
        // place.
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        if (c.store) {
            // Makes a folder named like the store file, together with its parent, so the file
            // itself cannot be written.
            ASSERT_TRUE(QDir().mkpath(file));
        } else {
            // Opening for writing creates an empty file where the settings folder belongs, so no
            // folder can be made there.
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        messages.clear();
        c.usb ? chooseUsb() : chooseSerial();
        // No COM port is usable in this test, so the port must come from the list or Set would
        // stop at its "no port" message before reaching the store. setChecked is used because the
        // serial case runs twice on one page, and a second click would uncheck the box.
        if (!c.usb) ctl<QCheckBox>(IDC_USE_9PLUS)->setChecked(true);
        clickSet();
        // Exactly one message, a warning: a success text after the failure would make it two.
        ASSERT_EQ(messages.entries().size(), 1);
        EXPECT_EQ(messages.entries()[0].icon, platform::MsgIcon::Warning);
        EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("The settings could not be saved to ") + file + u':'))
            << messages.texts()[0].toStdString();
        EXPECT_TRUE(messages.texts()[0].contains(QLatin1String(c.reason))) << messages.texts()[0].toStdString();
    }
}

TEST_F(ComsetPageTest, SetSerialFromListForAllTypes) {
    openPage();
    chooseSerial();
    ctl<QCheckBox>(IDC_USE_9PLUS)->click();
    // No logger is attached, so a port from the list is stored without having to be available,
    // unlike the eight buttons.
    ctl<QComboBox>(IDC_PORT_LIST)->setCurrentText(QStringLiteral("17"));
    clickSet();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Serial port for all types of devices set as COM17.")});
    EXPECT_EQ(messages.entries()[0].icon, platform::MsgIcon::Information);
    for (const char* p : device::AllTypesProducts()) {
        EXPECT_EQ(product(p, "ComportNumber"), 17) << p;
        EXPECT_EQ(product(p, "ComKind"), 0) << p;
    }
    EXPECT_EQ(stored(settings::kBaudSelect), -999);  // speed box never used
    // The index is the COM number less one: COM17 gives 16.
    EXPECT_EQ(view->connection().portIndex(), 16);
    EXPECT_EQ(view->connection().connectionKind(), 0);
    EXPECT_EQ(ctl<QLabel>(IDC_CURRENT_METHOD)->text(), QStringLiteral("Communicate via RS-232C"));
}

TEST_F(ComsetPageTest, SpeedBoxGestures) {
    silentPort(1);
    openPage();
    chooseSerial();
    ctl<QCheckBox>(IDC_COM_ALL_TYPES)->click();  // own key only

    // Any right double-click selects 19200, even without modifiers; the box stays hidden.
    page->OnRightDoubleClick(Qt::NoModifier, Qt::RightButton);
    EXPECT_FALSE(page->speedBoxVisible());
    EXPECT_TRUE(ctl<QRadioButton>(IDC_BAUD_19200)->isChecked());
    // Modifiers and mouse buttons must match exactly. An added Alt, or the left button held as
    // well, leaves the box hidden; only the precise pair further down shows it.
    page->OnRightDoubleClick(PortSettingsPage::kShowSpeedBox | Qt::AltModifier, Qt::RightButton);
    EXPECT_FALSE(page->speedBoxVisible());
    page->OnRightDoubleClick(PortSettingsPage::kShowSpeedBox, Qt::RightButton | Qt::LeftButton);
    EXPECT_FALSE(page->speedBoxVisible());
    page->OnRightDoubleClick(PortSettingsPage::kShowSpeedBox, Qt::RightButton);
    EXPECT_TRUE(page->speedBoxVisible());
    ctl<QRadioButton>(IDC_BAUD_4800)->click();
    clickSet();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Serial port set as COM1.")});
    EXPECT_EQ(stored(settings::kBaudSelect), 4800);
    EXPECT_EQ(view->connection().baudRate(), 4800);
    EXPECT_EQ(product(kSibling, "ComportNumber"), -999);

    // Hiding the box also puts the speed back to 19200, and the next Set stores that over the
    // 4800. The speed is thus still written after the box has been used, though it is hidden
    // again.
    page->OnRightDoubleClick(PortSettingsPage::kHideSpeedBox, Qt::RightButton);
    EXPECT_FALSE(page->speedBoxVisible());
    EXPECT_TRUE(ctl<QRadioButton>(IDC_BAUD_19200)->isChecked());
    clickSet();
    EXPECT_EQ(stored(settings::kBaudSelect), 19200);
}

TEST_F(ComsetPageTest, SetFromSearchStoresTheButtonsPort) {
    silentPort(5);
    openPage();
    chooseSerial();
    ctl<QCheckBox>(IDC_USE_9PLUS)->click();
    ctl<QComboBox>(IDC_PORT_LIST)->setCurrentText(QStringLiteral("30"));
    // With false, the list is passed over even though its box is checked and it shows 30. The port
    // comes from the selected button, COM5, the only usable one.
    page->SetCommunication(false);
    EXPECT_EQ(stored(settings::kComportNumber), 5);
}

TEST_F(ComsetPageTest, SearchFindsLoggerOnComFourInOrder) {
    auto& com1 = silentPort(1);
    auto& com3 = silentPort(3);
    auto& com4 = logger(4);
    openPage();
    chooseSerial();
    QStringList shown;
    QObject::connect(ctl<QPlainTextEdit>(IDC_DETECTION_TEXT), &QPlainTextEdit::textChanged, page, [&] {
        // Clearing the field emits textChanged too, so empty texts are skipped to keep the first
        // entry the first port searched.
        if (!detection().isEmpty()) shown << detection();
    });
    messages.answer(true);
    ctl<QAbstractButton>(IDC_AUTO_DETECT)->click();

    // COM2 is missing from the sequence because it cannot be opened: the search asks only usable
    // ports, in rising order.
    EXPECT_EQ(shown.mid(0, 3), (QStringList{QStringLiteral("Searching COM1 ..."), QStringLiteral("Searching COM3 ..."),
                                             QStringLiteral("Searching COM4 ...")}));
    EXPECT_EQ(detection(), QStringLiteral("Found HXL-30M Unit at COM4 Will Set System."));
    // COM1 and COM3 were asked at the loaded speed and then at 2400; COM4 answered at once.
    EXPECT_EQ(com1.stats().lastSpeed, 2400);
    EXPECT_EQ(com3.stats().lastSpeed, 2400);
    // Bytes that arrived at a speed the logger does not use are counted as ignored, which proves
    // the silent port was really asked and not just skipped.
    EXPECT_GT(com1.stats().bytesIgnored, 0u);
    EXPECT_EQ(com4.stats().framesReceived, 1u);
    EXPECT_EQ(com4.stats().lastSpeed, 19200);

    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Found HXL-30M Unit at COM4 Will Set System.\n\nSet the Serial Port to COM4?"));
    EXPECT_EQ(texts[1], QStringLiteral("Serial port for all types of devices set as COM4."));
    EXPECT_EQ(stored(settings::kComKind), 0);
    EXPECT_EQ(stored(settings::kComportNumber), 4);
    EXPECT_EQ(product(kSibling, "ComportNumber"), 4);
    EXPECT_EQ(product(kSibling, "ComKind"), 0);
    EXPECT_EQ(selectedComButton(), 4);
    EXPECT_EQ(view->connection().busy(), 0);
    EXPECT_TRUE(ctl<QAbstractButton>(IDC_SET)->isEnabled());
}

TEST_F(ComsetPageTest, SearchFallsBackTo2400AndUserSaysNo) {
    // Silent at the loaded 19200, so the logger is found only by the second attempt.
    logger(2, {2400});
    silentPort(6);
    openPage();
    chooseSerial();
    messages.answer(false);
    page->SearchSerial();
    EXPECT_EQ(detection(), QStringLiteral("Found HXL-30M Unit at COM2 Will Set System."));
    ASSERT_EQ(messages.texts().size(), 1);  // the question only
    EXPECT_EQ(stored(settings::kComKind), -999);
    EXPECT_EQ(stored(settings::kComportNumber), -999);
    EXPECT_EQ(selectedComButton(), 2);
    EXPECT_EQ(view->connection().portIndex(), 1);
    // The 2400 used to find the logger does not stay: the connection is back at 19200, while its
    // port has moved to COM2 even though the user refused to store it.
    EXPECT_EQ(view->connection().baudRate(), 19200);
}

TEST_F(ComsetPageTest, UsbDetection) {
    auto hxl30 = emulator::LoggerConfig::forModel(0x3304);
    hxl30.usb = true;
    attach("USB", hxl30);
    openPage();
    page->SearchUsb();
    // A logger of another model answers on USB here, and the page reports it as not connected and
    // asks nothing.
    EXPECT_EQ(detection(), QStringLiteral("HXL-30M is not connected."));
    EXPECT_TRUE(messages.texts().isEmpty());

    // The first emulator must go before another one takes the same "USB" name.
    emulators.clear();
    auto cfg = emulator::LoggerConfig::hxl30m();
    cfg.usb = true;
    attach("USB", cfg);
    messages.answer(true);
    page->SearchUsb();
    EXPECT_EQ(detection(), QStringLiteral("Found HXL-30M Unit."));
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Set to USB Communication?"));
    EXPECT_EQ(stored(settings::kComKind), 1);
    EXPECT_EQ(product(kSibling, "ComKind"), 1);
    EXPECT_EQ(view->connection().busy(), 0);

    // The search let the logger go: another program (here a second library) reaches it.
    ZKRUSB other(map);
    EXPECT_EQ(other.CommonMCodeGet_USB(), 1);
    EXPECT_EQ(other.GetLastErrState_USB(), 1);
    // And while the other one holds it, ours reports the busy port.
    EXPECT_EQ(view->connection().usb().CommonMCodeGet_USB(), 0);
    EXPECT_EQ(view->connection().usb().GetLastErrState_USB(), loggerlink::kPortBusy);
}

TEST_F(ComsetPageTest, PageIsSetUpWhenFirstShown) {
    // The value is neither 0 nor 1, so each load of the settings warns once. Counting warnings
    // therefore counts loads.
    WriteSettingInt(settings::kComKind.section, settings::kComKind.name, 2);
    view = std::make_unique<MainView>(&doc);
    view->OnInitialUpdate();
    view->show();  // the sheet shows page 0
    page = qobject_cast<PortSettingsPage*>(view->sheet()->page(2));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isPageCreated());
    EXPECT_EQ(page->control(IDC_SET), nullptr);
    // The view's load warned once; the page has not loaded anything yet.
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(device::kSettingsLostText)});

    // A logger plugged in after start-up, before the tab is first opened, is seen.
    logger(3);
    view->sheet()->setCurrentIndex(2);
    ASSERT_TRUE(page->isPageCreated());
    EXPECT_EQ(messages.texts().size(), 2);  // the page's own load: one warning
    EXPECT_EQ(page->state().availableCount, 1);
    EXPECT_TRUE(comButton(3)->isEnabled());
    EXPECT_EQ(selectedComButton(), 3);
    messages.answer(true);
    page->SearchSerial();
    EXPECT_EQ(detection(), QStringLiteral("Found HXL-30M Unit at COM3 Will Set System."));

    // Switching away and back sets nothing up again.
    view->sheet()->setCurrentIndex(0);
    view->sheet()->setCurrentIndex(2);
    // The four are the view's warning, the page's warning, the search's question and Set's
    // confirmation. A second set-up of the page would add a fifth.
    EXPECT_EQ(messages.texts().size(), 4);  // the question and Set's message, no new warning
}

TEST_F(ComsetPageTest, KindButtonsFollowTheirCheckedStateWhateverChangedIt) {
    openPage();
    auto* serial = ctl<QRadioButton>(IDC_VIA_RS232C);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(serial);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->actionInterface(), nullptr);
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(serial->isChecked());
    EXPECT_TRUE(ctl(IDC_COM_ALL_TYPES)->isEnabled());
    EXPECT_TRUE(ctl(IDC_USE_9PLUS)->isEnabled());
    EXPECT_FALSE(ctl(IDC_USB_ALL_TYPES)->isEnabled());

    // setChecked emits toggled but not clicked, so the enabling must follow the checked state and
    // not mouse clicks.
    ctl<QRadioButton>(IDC_VIA_USB)->setChecked(true);  // as the keyboard's arrow keys do
    EXPECT_FALSE(ctl(IDC_COM_ALL_TYPES)->isEnabled());
    EXPECT_TRUE(ctl(IDC_USB_ALL_TYPES)->isEnabled());

    // The current method is a text to read, not a field to tab into.
    EXPECT_EQ(ctl(IDC_CURRENT_METHOD)->focusPolicy(), Qt::NoFocus);
}

TEST_F(ComsetPageTest, SetAndAutoDetectLookAgainWhenNoPortWasUsable) {
    openPage();
    chooseSerial();
    clickSet();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("No COM port can be used.")));

    // As the message advises: the logger is connected, Set pressed again.
    logger(2);
    // With no usable port known, Set looks at the ports again before giving up, so the logger
    // attached a line earlier is found without reopening the page.
    clickSet();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Serial port for all types of devices set as COM2."));
    EXPECT_EQ(stored(settings::kComportNumber), 2);
    EXPECT_TRUE(comButton(2)->isEnabled());
    EXPECT_FALSE(comButton(1)->isEnabled());
}

TEST_F(ComsetPageTest, AutoDetectLooksAgainWhenNoPortWasUsable) {
    openPage();
    chooseSerial();
    logger(4);
    messages.answer(false);
    page->SearchSerial();
    EXPECT_EQ(detection(), QStringLiteral("Found HXL-30M Unit at COM4 Will Set System."));
    // The button moves to the port found even though the answer to the question was no.
    EXPECT_EQ(selectedComButton(), 4);
}

TEST(ComsetRules, EnablingTable) {
    // Index 0 is COM1, so COM1, COM3 and COM4 are usable in this table.
    std::array<bool, 8> avail{true, false, true, true, false, false, false, false};
    auto serial = device::ComsetEnablingRules(true, false, avail);
    EXPECT_TRUE(serial.allTypesCom);
    EXPECT_FALSE(serial.allTypesUsb);
    EXPECT_TRUE(serial.use9Plus);
    EXPECT_FALSE(serial.portList);
    EXPECT_EQ(serial.portButtons, avail);
    auto list = device::ComsetEnablingRules(true, true, avail);
    EXPECT_TRUE(list.portList);
    EXPECT_EQ(list.portButtons, (std::array<bool, 8>{}));
    // With USB chosen, the second argument no longer counts: the list stays disabled although the
    // "9 or above" box is checked.
    auto usb = device::ComsetEnablingRules(false, true, avail);
    EXPECT_FALSE(usb.allTypesCom);
    EXPECT_TRUE(usb.allTypesUsb);
    EXPECT_FALSE(usb.use9Plus);
    EXPECT_FALSE(usb.portList);
    EXPECT_EQ(usb.portButtons, (std::array<bool, 8>{}));

    // A usable index is kept. An unusable one, or one beyond the eight buttons such as 20, falls
    // back to the first usable button, and -1 means there is none.
    EXPECT_EQ(device::InitialPortButton(2, avail), 2);
    EXPECT_EQ(device::InitialPortButton(1, avail), 0);
    EXPECT_EQ(device::InitialPortButton(20, avail), 0);
    EXPECT_EQ(device::InitialPortButton(0, std::array<bool, 8>{}), -1);

    // List index 8 gives 8 + 9 = COM17, and button index 2 gives 2 + 1 = COM3. The list counts
    // only when both flags are true; otherwise the button decides.
    EXPECT_EQ(device::ChosenComNumber(true, true, 8, 2), 17);
    EXPECT_EQ(device::ChosenComNumber(false, true, 8, 2), 3);
    EXPECT_EQ(device::ChosenComNumber(true, false, 8, 2), 3);
    EXPECT_EQ(device::ChosenComNumber(true, false, 8, -1), std::nullopt);
    EXPECT_EQ(device::ChosenComNumber(true, true, -1, 2), std::nullopt);
    // The last list index is 246, for COM255. 247 would be COM256, so there is no result, just as
    // for -1.
    EXPECT_EQ(device::ChosenComNumber(true, true, 247, 2), std::nullopt);
}

}  // namespace
