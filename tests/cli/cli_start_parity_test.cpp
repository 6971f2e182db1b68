// SPDX-License-Identifier: GPL-3.0-or-later
// One table of recording starts made twice, on the same logger and the same stored
// settings: through the Start Recording page (the real program window offscreen, the
// Detailed Settings dialog filled in and ended with OK) and through hxl30-cli with the
// equivalent flags. The StartCommand each emulator received must agree field by field.
//
// Both run on the wall clock. The start time of an Immediate Start is "now" when the
// command is composed, so it is compared with the moment of each run instead of with the
// other; a programmed start lies days ahead, so its time block agrees exactly, and only
// its delay (start - now) differs by the seconds between the two runs.
#include "cli_runner.h"
#include "engine/device/code_tables.h"
#include "engine/device/comm_state.h"
#include "engine/device/start_time.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "engine/recording/last_used_settings.h"
#include "engine/recording/recording_options.h"
#include "engine/recording/start_date_time.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/dialogs/rec_start_detail_dialog.h"
#include "gui/pages/recstart_page.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <ctime>
#include <functional>
#include <vector>

namespace {

using namespace res::recstart;

// What the user sets in Detailed Settings; empty texts leave "Set Limits" unchecked.
struct Detailed {
    const char* upper = nullptr;
    const char* lower = nullptr;
    int wireless = -1;  // res::recdetail id of the radio button, -1 untouched
};

// One start as the user makes it on the page, and the tool's flags for the same.
struct Case {
    const char* name;
    recording::LastUsedSettings stored;
    QStringList flags;
    std::optional<bool> immediate;       // the start method's radio button
    std::optional<bool> endless;         // the recording mode's radio button
    std::optional<int> intervalRow;
    std::optional<int> mode;             // with "Change" checked
    std::optional<int> preheatRow;
    std::optional<Detailed> detailed;
    bool programmedAhead = false;        // the fields: two days ahead, 08:30:00
};

QString AheadAt() {
    return QDateTime(QDate::currentDate().addDays(2), QTime(8, 30)).toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
}

// Both loggers run for the whole test, and every start through the page comes before the
// first through the tool: under ThreadSanitizer no thread may start in a process that has
// started another one, and the page's device operations start threads.
class StartParity : public ::testing::Test {
protected:
    void SetUp() override {
        emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
        cfg.eraseFullMemory = std::chrono::milliseconds(0);
        usb_ = &loggers.usb(cfg);
        serial_ = &loggers.serial(cfg);
    }
    // The same logger and the same store before each start.
    emulator::PtyEmulator& prepare(const Case& c, bool usb) {
        emulator::PtyEmulator& emu = usb ? *usb_ : *serial_;
        emulator::Prefill p;
        p.dataKind = 'H';  // the logger's own kind, kept while "Change" is unchecked
        EmulatedLoggers::prefill(emu, p);
        recording::SaveLastSettings(c.stored);
        settings::write(settings::kConfirmRecStart, 1);  // the warning has its own tests
        settings::write(settings::kComKind, usb ? device::kKindUsb : device::kKindRs232c);
        settings::write(settings::kComportNumber, 1);
        return emu;
    }
    static std::optional<loggerlink::StartCommand> lastStart(emulator::PtyEmulator& emu) {
        return emu.withLogger([](emulator::Logger& l) { return l.lastStart(); });
    }

    struct Sent {
        std::optional<loggerlink::StartCommand> command;
        std::time_t at = 0;  // when the start was made
        QString messages;  // one per line, as the tool writes them
    };

    Sent throughThePage(const Case& c, bool usb) {
        emulator::PtyEmulator& emu = prepare(c, usb);
        recording::resetRecordingOptions();
        platform::ScopedScriptedMessages messages;
        Application app;
        EXPECT_TRUE(app.InitInstance());
        PageSheet* sheet = app.mainFrame()->view()->sheet();
        auto* page = qobject_cast<RecordingPage*>(sheet->page(1));
        EXPECT_NE(page, nullptr);
        if (!page) return {};
        sheet->setCurrentIndex(1);
        auto ctl = [page](int id) { return page->control(id); };
        auto click = [&ctl](int id) { qobject_cast<QAbstractButton*>(ctl(id))->click(); };

        if (c.intervalRow) qobject_cast<QComboBox*>(ctl(IDC_INTERVAL_LIST))->setCurrentIndex(*c.intervalRow);
        if (c.immediate) click(*c.immediate ? IDC_IMMEDIATE_START : IDC_PROGRAMMED_START);
        if (c.endless) click(*c.endless ? IDC_ENDLESS : IDC_ONE_TIME);
        if (c.programmedAhead) {
            click(IDC_PROGRAMMED_START);
            const QDate day = QDate::currentDate().addDays(2);
            recording::StartFields f{std::to_string(day.year()), std::to_string(day.month()),
                                     std::to_string(day.day()), "8", "30", "0"};
            const auto order = recording::StartFieldOrder(0);
            for (std::size_t i = 0; i < order.size(); ++i) {
                using enum recording::DateField;
                const std::string& text = order[i] == Year    ? f.year
                                          : order[i] == Month ? f.month
                                          : order[i] == Day   ? f.day
                                          : order[i] == Hour  ? f.hour
                                          : order[i] == Minute ? f.minute
                                                               : f.second;
                qobject_cast<QLineEdit*>(ctl(recording::kStartFieldIds[i]))->setText(QString::fromStdString(text));
            }
        }
        if (c.mode) {
            click(IDC_CHANGE);
            click(kModeIds[static_cast<std::size_t>(*c.mode)]);
        }
        if (c.preheatRow) {
            auto* list = qobject_cast<QComboBox*>(ctl(IDC_PREHEAT_LIST));
            EXPECT_TRUE(list->isEnabled());
            list->setCurrentIndex(*c.preheatRow);
        }
        // The clock tick takes the interval row and the fields as the page reads them.
        page->ClockTick();
        if (c.detailed) {
            const Detailed d = *c.detailed;
            QTimer::singleShot(0, [d] {
                auto* dialog = qobject_cast<RecordingDetailDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                if (d.upper) {
                    qobject_cast<QCheckBox*>(dialog->control(res::recdetail::IDC_SET_LIMITS))->setChecked(true);
                    qobject_cast<QLineEdit*>(dialog->control(res::recdetail::IDC_UPPER_LIMIT))->setText(QString::fromUtf8(d.upper));
                    qobject_cast<QLineEdit*>(dialog->control(res::recdetail::IDC_LOWER_LIMIT))->setText(QString::fromUtf8(d.lower));
                }
                if (d.wireless >= 0) qobject_cast<QAbstractButton*>(dialog->control(d.wireless))->click();
                qobject_cast<QAbstractButton*>(dialog->control(res::recdetail::IDOK))->click();
                // A refused OK leaves the dialog open; the test must not hang on it.
                if (dialog->isVisible()) dialog->reject();
            });
            click(IDC_DETAILED_SETTINGS);
        }
        Sent sent;
        sent.at = std::time(nullptr);
        click(IDC_START_RECORDING);
        sent.command = lastStart(emu);
        sent.messages = messages.texts().join(u'\n');
        return sent;
    }

    Sent throughTheTool(const Case& c, bool usb) {
        emulator::PtyEmulator& emu = prepare(c, usb);
        Sent sent;
        sent.at = std::time(nullptr);
        const CliResult r =
            runCli(QStringList{QStringLiteral("start"), QStringLiteral("--port"), usb ? QStringLiteral("USB") : QStringLiteral("COM1")} +
                   c.flags);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        sent.command = lastStart(emu);
        sent.messages = r.errText().trimmed();
        return sent;
    }

    ScopedConfig config;
    EmulatedLoggers loggers;
    emulator::PtyEmulator* usb_ = nullptr;
    emulator::PtyEmulator* serial_ = nullptr;
};

TEST_F(StartParity, ThePageAndTheToolSendTheSameStart) {
    const Detailed moistureLimits{"80", "20.5", res::recdetail::IDC_WIRELESS_FORBID};
    const Detailed pulseLimits{"100", "5", -1};
    const Detailed voltageShape{"1", "0", -1};  // checked as volts, sent by the logger's pulse kind
    // Each case names only what the user touches; the rest stays at its default.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    const Case cases[] = {
        {.name = "nothing changed", .stored = {60, 0, 0x80, 2, 'V'}},
        {.name = "interval, one time, immediate",
         .stored = {600, 1, 0, 255, 'V'},
         .flags = {QStringLiteral("--interval"), QStringLiteral("10s"), QStringLiteral("--mode"),
                   QStringLiteral("one-time"), QStringLiteral("--now")},
         .immediate = true, .endless = false, .intervalRow = 3},
        {.name = "instantaneous voltage with preheat",
         .stored = {600, 0, 0, 255, 'H'},
         .flags = {QStringLiteral("--kind"), QStringLiteral("voltage-instant"), QStringLiteral("--preheat"),
                   QStringLiteral("5s")},
         .mode = 0, .preheatRow = 4},
        {.name = "instantaneous voltage after a moisture start keeps 50 msec.",
         .stored = {600, 0, 0, 3, 'W'},
         .flags = {QStringLiteral("--kind"), QStringLiteral("voltage-instant")},
         .mode = 0},
        {.name = "moisture with limits and wireless forbidden",
         .stored = {30, 0, 0, 255, 'V'},
         .flags = {QStringLiteral("--kind"), QStringLiteral("moisture"), QStringLiteral("--upper"),
                   QStringLiteral("80"), QStringLiteral("--lower"), QStringLiteral("20.5"), QStringLiteral("--wireless"),
                   QStringLiteral("forbid")},
         .mode = 2, .detailed = moistureLimits},
        {.name = "event after choosing an interval",
         .stored = {600, 0, 0x80, 255, 'V'},
         .flags = {QStringLiteral("--interval"), QStringLiteral("5m"), QStringLiteral("--kind"), QStringLiteral("event")},
         .intervalRow = 9, .mode = 5},
        {.name = "programmed, endless, falling pulses with limits",
         .stored = {60, 0, 0x80, 255, 'V'},
         .flags = {QStringLiteral("--at"), AheadAt(), QStringLiteral("--mode"), QStringLiteral("endless"),
                   QStringLiteral("--kind"), QStringLiteral("pulse-falling"), QStringLiteral("--upper"),
                   QStringLiteral("100"), QStringLiteral("--lower"), QStringLiteral("5")},
         .endless = true, .mode = 4, .detailed = pulseLimits, .programmedAhead = true},
        {.name = "limits without Change keep the logger's kind",
         .stored = {60, 0, 0, 255, 'V'},
         .flags = {QStringLiteral("--upper"), QStringLiteral("1"), QStringLiteral("--lower"), QStringLiteral("0")},
         .detailed = voltageShape},
        {.name = "last used moisture, left as read",
         .stored = {120, 0, 0x80, 0, 'W'},
         .flags = {QStringLiteral("--wireless"), QStringLiteral("forbid")},
         .detailed = Detailed{nullptr, nullptr, res::recdetail::IDC_WIRELESS_FORBID}},
    };
#pragma GCC diagnostic pop
    std::vector<Sent> pages, tools;
    for (const bool usb : {true, false})
        for (const Case& c : cases) pages.push_back(throughThePage(c, usb));
    for (const bool usb : {true, false})
        for (const Case& c : cases) tools.push_back(throughTheTool(c, usb));
    std::size_t run = 0;
    for (const bool usb : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(usb ? "USB: " : "COM1: ") + c.name);
            const Sent& page = pages[run];
            const Sent& tool = tools[run];
            ++run;
            ASSERT_TRUE(page.command) << page.messages.toStdString();
            ASSERT_TRUE(tool.command) << tool.messages.toStdString();
            const loggerlink::StartCommand& a = *page.command;
            const loggerlink::StartCommand& b = *tool.command;
            EXPECT_EQ(a.interval, b.interval);
            EXPECT_EQ(a.groupName, b.groupName);
            EXPECT_EQ(a.unitName, b.unitName);
            EXPECT_EQ(a.reserved5, b.reserved5);
            EXPECT_EQ(a.dataKind, b.dataKind);
            EXPECT_EQ(a.startMethod, b.startMethod);
            EXPECT_EQ(a.recMode, b.recMode);
            EXPECT_EQ(a.preheat, b.preheat);
            EXPECT_EQ(a.reserved10, b.reserved10);
            EXPECT_EQ(a.reserved11, b.reserved11);
            EXPECT_EQ(a.upperLimit, b.upperLimit);
            EXPECT_EQ(a.lowerLimit, b.lowerLimit);
            EXPECT_EQ(a.wirelessForbidden, b.wirelessForbidden);
            EXPECT_EQ(a.reserved16, b.reserved16);
            EXPECT_EQ(a.reserved17, b.reserved17);
            const std::int32_t startA = device::StartFieldToTime(a.startField);
            const std::int32_t startB = device::StartFieldToTime(b.startField);
            if (a.startMethod == device::kImmediateStart) {
                EXPECT_EQ(a.startDelay, 1u);
                EXPECT_EQ(b.startDelay, 1u);
                EXPECT_NEAR(startA, page.at, 3);
                EXPECT_NEAR(startB, tool.at, 3);
            } else {
                EXPECT_EQ(a.startField, b.startField);
                EXPECT_GT(startA, page.at);
                EXPECT_NEAR(double(a.startDelay), double(startA - page.at), 3.0);
                EXPECT_NEAR(double(b.startDelay), double(startB - tool.at), 3.0);
            }
            // The same messages, in the same words.
            EXPECT_EQ(page.messages, tool.messages);
        }
    }
}

}  // namespace
