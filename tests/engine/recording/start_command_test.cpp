/*
 * Checks how a start command is composed from the page, the options, an optional logger header,
 * the last used settings and the clock, without sending anything. ComposeStartCommand() returns an
 * outcome, messages, the command and the settings to remember, and the tests compare these
 * directly. The fixture holds a page that is ready to start, and a test changes only what it is
 * about. For a programmed start, wrong date fields are reported before wrong limits, and those
 * before a start in the past. A refusal must also leave the remembered preheat and data kind as
 * they were.
 */
#include "engine/recording/start_command.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>

#include "engine/device/local_time_zone.h"
#include "engine/device/start_time.h"

namespace {

using recording::StartOutcome;

// Nine bytes with at most eight characters, zero-filled, so the last byte stays zero.
std::array<char, 9> Name(const char* text) {
    std::array<char, 9> field{};
    for (std::size_t i = 0; text[i] && i < 8; ++i) field[i] = text[i];
    return field;
}

class ComposeStartTest : public ::testing::Test {
protected:
    ComposeStartTest() {
        page_.measuringMode = 0;
        // With the flag at 1 the page's own mode counts, so Compose() can be called without a
        // header.
        page_.changeFlag = 1;
        page_.programmedStart = false;
        page_.endless = false;
        page_.groupName = "GROUP";
        page_.unitName = "UNIT";
        page_.preheatIndex = 2;   // "2 sec."
        page_.intervalIndex = 3;  // 10 seconds
        page_.fields = {"2024", "05", "17", "10", "00", "00"};
        // These differ in all five values from what the page above produces, so a value that was
        // not taken over is noticed.
        lastUsed_ = {60, 1, 0, 5, 'W'};
    }

    // Passes the fixture's current state on each call; leaving out the header stands for a start
    // without a refresh.
    recording::StartComposition Compose(const device::HeaderView* header = nullptr) const {
        return recording::ComposeStartCommand(page_, options_, header, lastUsed_, clock_);
    }

    // A settings header as the refresh before a start read it.
    device::HeaderView Header(char dataKind) {
        headerBytes_.fill(0);
        device::MutableHeaderView(headerBytes_).setDataKind(static_cast<std::uint8_t>(dataKind));
        return device::HeaderView(device::MutableHeaderView(headerBytes_));
    }

    // Declared before clock_, which needs the zone for its local start time.
    LocalTimeZone zone_{kCentralEurope};
    platform::TestClock clock_{Local(2024, 5, 17, 9, 13, 27)};
    recording::StartPageState page_;
    recording::RecordingOptions options_;
    recording::LastUsedSettings lastUsed_;
    std::array<std::uint8_t, 70> headerBytes_{};
};

TEST_F(ComposeStartTest, ImmediateStartSendsNowAndDelayOne) {
    const recording::StartComposition c = Compose();
    ASSERT_EQ(c.outcome, StartOutcome::Ready);
    EXPECT_TRUE(c.messages.empty());

    // Compared as a whole further down, so a field that is wrong but not thought of here also
    // fails the test.
    loggerlink::StartCommand expected;
    expected.interval = 10;
    expected.groupName = Name("GROUP");
    expected.unitName = Name("UNIT");
    expected.startField = device::MakeTimeField(static_cast<std::int32_t>(clock_.now()));
    expected.dataKind = 'V';
    expected.startMethod = 0;
    expected.recMode = 0x80;
    expected.preheat = 2;
    expected.upperLimit = 0;
    expected.lowerLimit = 0;
    expected.wirelessForbidden = 0;
    // An immediate start is sent with a delay of 1 and not 0, together with the present time as
    // its start field.
    expected.startDelay = 1;
    EXPECT_EQ(c.command, expected);
    EXPECT_EQ(c.programmedStartTime, clock_.now());
    EXPECT_EQ(c.lastUsed, (recording::LastUsedSettings{10, 0, 0x80, 2, 'V'}));
    EXPECT_EQ(c.preheatIndex, 2);
}

TEST_F(ComposeStartTest, ProgrammedStartSendsTheFieldsTimeAndTheDelayToIt) {
    page_.programmedStart = true;
    page_.endless = true;
    const recording::StartComposition c = Compose();
    ASSERT_EQ(c.outcome, StartOutcome::Ready);
    const std::time_t start = Local(2024, 5, 17, 10, 0, 0);
    EXPECT_EQ(c.command.startMethod, 1);
    // An endless recording is mode 0; the one-time recording in the test above is 0x80.
    EXPECT_EQ(c.command.recMode, 0);
    EXPECT_EQ(c.command.startField, device::MakeTimeField(static_cast<std::int32_t>(start)));
    EXPECT_EQ(c.command.startDelay, 46u * 60 + 33);  // 09:13:27 to 10:00:00
    EXPECT_EQ(c.programmedStartTime, start);
    EXPECT_EQ(c.lastUsed, (recording::LastUsedSettings{10, 1, 0, 2, 'V'}));
}

TEST_F(ComposeStartTest, ProgrammedStartNotLaterThanNowIsRefused) {
    page_.programmedStart = true;
    // The clock stands at 09:13:27, so the first value is exactly now and the second one second
    // earlier. A start equal to now is refused as well.
    for (const char* second : {"27", "26"}) {
        page_.fields = {"2024", "05", "17", "09", "13", second};
        const recording::StartComposition c = Compose();
        EXPECT_EQ(c.outcome, StartOutcome::StartNotInFuture) << second;
        EXPECT_EQ(c.messages, (std::vector<std::string>{
                                  "Date and time check error\n\n Recording start date shows "
                                  "older than present."}));
        // Interval, method and mode are taken as composed; preheat and kind only on success.
        EXPECT_EQ(c.lastUsed, (recording::LastUsedSettings{10, 1, 0x80, 5, 'W'}));
    }
}

TEST_F(ComposeStartTest, WrongFieldsAreReportedBeforeLimitsAndLimitsBeforeThePast) {
    page_.programmedStart = true;
    // The limits stay wrong through all three steps, which shows that a field error hides them and
    // that they in turn hide a past start.
    options_.upperLimit = 20.0;  // above 15 V
    options_.lowerLimit = 0.0;

    // Each number is within its own range, but 2015 was not a leap year. The date as a whole is
    // wrong, so the message names no field.
    page_.fields = {"2015", "2", "29", "10", "0", "0"};
    recording::StartComposition c = Compose();
    EXPECT_EQ(c.outcome, StartOutcome::FieldsWrong);
    EXPECT_EQ(c.messages, (std::vector<std::string>{"Error in time setting. \nPlease input again."}));
    EXPECT_TRUE(c.enablePageButtons);

    // Minute and second are both wrong and the message is about the second, so the check does not
    // go from the minute down.
    page_.fields = {"2024", "5", "17", "10", "61", "x"};  // only the first wrong field is shown
    c = Compose();
    EXPECT_EQ(c.messages, (std::vector<std::string>{
                              "Date and time (Second) input error\n\n Input between 0 to 59."}));

    page_.fields = {"2020", "5", "17", "10", "0", "0"};  // in the past, limits wrong
    c = Compose();
    EXPECT_EQ(c.outcome, StartOutcome::LimitsWrong);
    EXPECT_EQ(c.messages, (std::vector<std::string>{recording::kLimitsError}));
    EXPECT_TRUE(c.enablePageButtons);
}

TEST_F(ComposeStartTest, EventModeSendsIntervalOneAndNoLimits) {
    page_.measuringMode = 5;
    // The last row of the interval list, chosen so that an interval taken from the page could not
    // be mistaken for 1.
    page_.intervalIndex = 14;  // 60 minutes on the list
    // The values are limitsSet, upper limit, lower limit and wirelessStartPermitted.
    options_ = {1, 5.0, 1.0, 1};
    const recording::StartComposition c = Compose();
    ASSERT_EQ(c.outcome, StartOutcome::Ready);
    EXPECT_EQ(c.command.interval, 1);
    EXPECT_EQ(c.command.upperLimit, 0);
    EXPECT_EQ(c.command.lowerLimit, 0);
    EXPECT_EQ(c.command.dataKind, 'E');
    EXPECT_EQ(c.command.preheat, 255);  // no preheat outside modes 0 and 2
    EXPECT_EQ(c.preheatIndex, device::kPreheatOffIndex);
    EXPECT_EQ(c.lastUsed.interval, 1);
}

TEST_F(ComposeStartTest, LimitCodesByMeasuringMode) {
    // Modes 0 and 1 send volts times 1000 plus 16384, so 5.0 gives 21384 and -15.0 gives 1384.
    // Mode 2 sends ten times the value plus 1000, and modes 3 and 4 the whole part, so 100.7 gives
    // 100. Two zeros mean no limits, but a lower limit of 0 beside an upper one of 5 is a real
    // limit and gets its code, 16384.
    const struct {
        int mode;
        double upper, lower;
        std::uint16_t uc, lc;
    } cases[] = {
        {0, -1000.0, -1000.0, 0, 0},  // switched off in the options
        {0, 0.0, 0.0, 0, 0},          // read as absent from the logger
        {0, 5.0, -1000.0, 0, 0},      // one unset value sends none either
        {0, 5.0, 0.0, 21384, 16384},
        {1, 15.0, -15.0, 31384, 1384},
        {2, 25.5, 25.2, 1255, 1252},
        {3, 32000.0, 0.0, 32000, 0},
        {4, 100.7, 10.2, 100, 10},
    };
    for (const auto& c : cases) {
        page_.measuringMode = c.mode;
        options_.upperLimit = c.upper;
        options_.lowerLimit = c.lower;
        options_.limitsSet = 0;  // not looked at when starting
        const recording::StartComposition r = Compose();
        ASSERT_EQ(r.outcome, StartOutcome::Ready) << c.mode << ' ' << c.upper;
        EXPECT_EQ(r.command.upperLimit, c.uc) << c.mode << ' ' << c.upper;
        EXPECT_EQ(r.command.lowerLimit, c.lc) << c.mode << ' ' << c.upper;
    }
}

TEST_F(ComposeStartTest, LimitsTheCodesCannotCarryAreRefusedAndNothingIsReady) {
    // Further rows: 15.001 V would be code 31385, one above the code for 15 V; equal limits leave
    // no range between them; 32001 is one above the accepted 32000; and a count cannot be
    // negative.
    const struct { int mode; double upper, lower; } cases[] = {
        {2, 100.9, 0.0},  // passes the dialog's whole-number check, not the code check
        {0, 15.001, 0.0},
        {0, 1.0, 1.0},
        {3, 32001.0, 0.0},
        {3, 5.0, -1.0},
    };
    for (const auto& c : cases) {
        page_.measuringMode = c.mode;
        options_ = {1, c.upper, c.lower, 1};
        const recording::StartComposition r = Compose();
        EXPECT_EQ(r.outcome, StartOutcome::LimitsWrong) << c.mode << ' ' << c.upper;
        EXPECT_EQ(r.messages,
                  (std::vector<std::string>{"Error in Upper/Lower Limit setting. \nPlease input again."}));
        // Preheat and data kind are taken over only by a command that is ready, so a refused start
        // does not change them.
        EXPECT_EQ(r.lastUsed.preheat, lastUsed_.preheat);
        EXPECT_EQ(r.lastUsed.dataKind, lastUsed_.dataKind);
    }
}

TEST_F(ComposeStartTest, UnchangedModeSendsTheLoggersKindWithItsLimitRule) {
    page_.changeFlag = 0;
    page_.measuringMode = 0;  // the radio buttons still show voltage
    options_ = {1, 100.0, 10.0, 1};  // 100 V would be refused
    // The header outranks the radio buttons when the mode is unchanged. Its kind 'H' selects the
    // pulse rule, under which 100 and 10 are sent as they are.
    const device::HeaderView pulse = Header('H');
    recording::StartComposition c = Compose(&pulse);
    ASSERT_EQ(c.outcome, StartOutcome::Ready);
    EXPECT_EQ(c.command.dataKind, 'H');
    EXPECT_EQ(c.command.upperLimit, 100);
    EXPECT_EQ(c.command.lowerLimit, 10);
    // The result names mode 3, the one that belongs to the header's kind, and not the page's mode
    // 0.
    EXPECT_EQ(c.measuringMode, 3);
    EXPECT_EQ(c.command.preheat, 255);
    EXPECT_EQ(c.lastUsed.dataKind, 'H');

    // The second moisture code goes back as it came and leaves the page's mode.
    options_ = {1, 25.5, 25.2, 1};
    // Here the limits follow the moisture rule (25.5 gives 1255) although the reported mode
    // remains the page's 0. The mode alone therefore does not tell which rule was used.
    const device::HeaderView moisture = Header('w');
    c = Compose(&moisture);
    ASSERT_EQ(c.outcome, StartOutcome::Ready);
    EXPECT_EQ(c.command.dataKind, 'w');
    EXPECT_EQ(c.command.upperLimit, 1255);
    EXPECT_EQ(c.measuringMode, 0);
}

TEST_F(ComposeStartTest, UnchangedModeWithoutAHeaderIsACommunicationError) {
    page_.changeFlag = 0;
    const recording::StartComposition c = Compose(nullptr);
    EXPECT_EQ(c.outcome, StartOutcome::RefreshFailed);
    EXPECT_EQ(c.messages, (std::vector<std::string>{"Communication error."}));
    // Nothing at all is taken over here, not even the interval and start method that other
    // refusals do pass on.
    EXPECT_EQ(c.lastUsed, lastUsed_);
}

TEST_F(ComposeStartTest, NamesGoOutAsNineBytes) {
    // An empty name is sent as nine zeros, and the ten-letter name is cut to eight so that the
    // ninth byte can remain zero.
    const struct { const char* text; std::array<char, 9> field; } cases[] = {
        {"", {}},
        {"ABCDEFGH", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0}},
        {"ABCDEFGHIJ", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0}},
    };
    for (const auto& c : cases) {
        page_.groupName = c.text;
        page_.unitName = c.text;
        const recording::StartComposition r = Compose();
        ASSERT_EQ(r.outcome, StartOutcome::Ready);
        EXPECT_EQ(r.command.groupName, c.field) << c.text;
        EXPECT_EQ(r.command.unitName, c.field) << c.text;
        // The encoded command has a fixed size whatever the length of the names.
        const std::vector<std::uint8_t> wire = loggerlink::encodeStartCommand(r.command);
        EXPECT_EQ(wire.size(), loggerlink::kStartCommandSize);
    }
}

TEST_F(ComposeStartTest, WirelessForbiddenIsSentAsOne) {
    // The option is a permission and the command field a prohibition, so 0 is sent as 1.
    options_.wirelessStartPermitted = 0;
    EXPECT_EQ(Compose().command.wirelessForbidden, 1);
}

TEST_F(ComposeStartTest, PageValuesOutsideTheTablesAreRefused) {
    // The plus sign turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one list.
    for (auto broken : {+[](recording::StartPageState& p) { p.intervalIndex = 15; },
                        +[](recording::StartPageState& p) { p.preheatIndex = 12; },
                        +[](recording::StartPageState& p) { p.measuringMode = 6; }}) {
        // The page is restored after each pass, so the refusal comes from one bad value at a time.
        recording::StartPageState saved = page_;
        broken(page_);
        EXPECT_EQ(Compose().outcome, StartOutcome::InvalidPage);
        page_ = saved;
    }
}

TEST_F(ComposeStartTest, ClockBeyond32BitsIsRefused) {
    // The first second that no longer fits a signed 32-bit time, 2147483648. The cast comes before
    // the addition so that the sum is formed in time_t and does not overflow an int.
    clock_.set(static_cast<std::time_t>(INT32_MAX) + 1);
    EXPECT_EQ(Compose().outcome, StartOutcome::ClockOutOfRange);
}

}  // namespace
