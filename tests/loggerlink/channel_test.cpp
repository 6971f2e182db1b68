/*
 * Exercises Channel over a serial transport against a ScriptedLogger, whose script turns each
 * received request into the bytes to send back. A test passes the logger's path to call(), then
 * checks the result code, the payload, the time taken and the state left behind. The scripts put
 * garbage, damaged frames, late replies or silence on the line. Several tests depend on real time,
 * so their sleeps, time-outs and upper bounds belong together and must be changed together.
 */
#include "loggerlink/scripted_logger.h"

#include <loggerlink/errors.h>
#include <loggerlink/channel.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <thread>

using namespace loggerlink;
using namespace std::chrono_literals;
using testing_support::ScriptedLogger;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each ninth byte, from the first on, is kSync0, so a receiver keeps meeting false frame starts.
// The others follow a fixed sequence that wraps at 256: with seed 1 the second byte is 14 and the
// third 27. The same arguments give the same bytes in each run.
Bytes garbage(std::size_t n, std::uint8_t seed) {
    Bytes g;
    for (std::size_t i = 0; i < n; ++i) g.push_back(i % 9 == 0 ? kSync0 : static_cast<std::uint8_t>(seed + i * 13));
    return g;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cast wraps the number, so a delta of -1 turns 0 into 255.
Frame withSeq(const Frame& req, int delta) {
    Frame f = req;
    f.seq = static_cast<std::uint8_t>(req.seq + delta);
    return f;
}

// Two bytes, the number the calls below pass before the reply argument; the one-byte "short reply"
// ends in kBadData.
const Bytes kCode{0x04, 0x46};

struct Case {
    const char* name;
    std::function<Bytes(const Frame&)> script;
    int expected;
};

// User plus system time of the whole process, all threads together, so only a difference between
// two readings is of use.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

// Both results come from 10 bytes of framing per frame and 10 bits per byte: 1051 bytes are 10510
// bits, which take 2189.6 ms at 4800 bit/s.
TEST(SerialTimeout, FitsBothFramesAtTheLineSpeed) {
    // A 1024-byte block at 4800 bit/s: 15 + 1036 bytes on the wire, 2190 ms, + turnaround.
    EXPECT_EQ(serialTimeout(5, 1026, 4800), 2190ms + kTurnaround);
    // 220 bits at 19200 bit/s take 11.46 ms; rounding down would give less time than the bytes
    // need.
    EXPECT_EQ(serialTimeout(0, 2, 19200), 12ms + kTurnaround);  // 22 bytes, rounded up
}

// What the line may carry, and what one exchange makes of it.
TEST(ChannelExchange, ReplyIsFoundAmongWhateverElseArrives) {
    // Silence gives kTimeout, while bytes without a matching reply give kBadData. Wrong replies
    // sent ahead of the right one carry a payload other than kCode, so taking one of them would
    // show in the payload check.
    const Case cases[] = {
        {"plain reply", [](const Frame& r) { return ScriptedLogger::reply(r, kCode); }, kOk},
        {"300 bytes of garbage first",
         [](const Frame& r) { return garbage(300, 1) + ScriptedLogger::reply(r, kCode); }, kOk},
        {"stale reply of an earlier request first",
         [](const Frame& r) {
             return ScriptedLogger::reply(withSeq(r, -1), {9, 9}) + garbage(40, 2) + ScriptedLogger::reply(r, kCode);
         },
         kOk},
        {"reply to another command first",
         [](const Frame& r) {
             Frame other = r;
             other.cmd = static_cast<std::uint8_t>(Cmd::MachineCode);
             return ScriptedLogger::reply(other, {1, 1}) + ScriptedLogger::reply(r, kCode);
         },
         kOk},
        {"corrupt copy first",
         [](const Frame& r) {
             Bytes bad = ScriptedLogger::reply(r, {7, 7});
             // One flipped bit leaves the length as it was, so the damage has to be noticed from
             // the content.
             bad[9] ^= 0x10;
             return bad + ScriptedLogger::reply(r, kCode);
         },
         kOk},
        {"silence", [](const Frame&) { return Bytes{}; }, kTimeout},
        {"only garbage", [](const Frame&) { return garbage(200, 3); }, kBadData},
        {"only a corrupt reply",
         [](const Frame& r) {
             Bytes bad = ScriptedLogger::reply(r, kCode);
             bad.back() ^= 1;
             return bad;
         },
         kBadData},
        {"only a stale reply", [](const Frame& r) { return ScriptedLogger::reply(withSeq(r, 1), kCode); }, kBadData},
        {"short reply", [](const Frame& r) { return ScriptedLogger::reply(r, {4}); }, kBadData},
        {"logger refuses", [](const Frame& r) { return ScriptedLogger::reply(r, {}, kStatusUnknownCommand); },
         kDeviceStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new logger and channel for each case keep leftover input and sequence numbers from
        // reaching the next one.
        ScriptedLogger logger(c.script);
        Channel link(makeSerialTransport());
        Frame reply;
        const auto t0 = Clock::now();
        EXPECT_EQ(link.call(logger.path(), Cmd::ModelCode, {}, 400ms, 2, &reply), c.expected);
        // The 400 ms limit covers the whole exchange: garbage must not start it anew. The other
        // 200 ms allow for scheduling.
        EXPECT_LT(Clock::now() - t0, 600ms);
        EXPECT_EQ(link.state(), c.expected);
        if (c.expected == kOk) {
            EXPECT_EQ(reply.payload, kCode);
        }
    }
}

TEST(ChannelExchange, EachRequestHasANewSequenceNumber) {
    ScriptedLogger logger([](const Frame& r) { return ScriptedLogger::reply(r, kCode); });
    Channel link(makeSerialTransport());
    // 300 calls are more than the 256 values of the one-byte sequence number, so the step from 255
    // to 0 is covered.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(link.call(logger.path(), Cmd::ModelCode, {}, 500ms, 2, nullptr), kOk);
    const auto reqs = logger.requests();
    ASSERT_EQ(reqs.size(), 300u);
    for (std::size_t i = 1; i < reqs.size(); ++i)
        EXPECT_EQ(reqs[i].seq, static_cast<std::uint8_t>(reqs[i - 1].seq + 1));
    EXPECT_EQ(reqs[0].status, 0);
    EXPECT_EQ(logger.strayBytes(), 0u);
}

// A reply that comes after its request timed out must not answer the next request.
TEST(ChannelExchange, LateReplyNeverAnswersTheNextRequest) {
    // The script refers to n, so n is declared before the logger and outlives it.
    int n = 0;
    ScriptedLogger logger([&n](const Frame& r) {
        if (n++ == 0) {
            std::this_thread::sleep_for(250ms);
            return ScriptedLogger::reply(r, {1, 1});
        }
        return ScriptedLogger::reply(r, kCode);
    });
    Channel link(makeSerialTransport());
    EXPECT_EQ(link.call(logger.path(), Cmd::ModelCode, {}, 100ms, 2, nullptr), kTimeout);
    // The first call gives up at 100 ms and its reply is sent at about 250 ms. This sleep ends
    // near 400 ms, before the second request goes out.
    std::this_thread::sleep_for(300ms);  // the late reply now sits in the input
    Frame reply;
    EXPECT_EQ(link.call(logger.path(), Cmd::ModelCode, {}, 500ms, 2, &reply), kOk);
    EXPECT_EQ(reply.payload, kCode);
}

TEST(ChannelExchange, CancelEndsAWaitAtOnceAndStaysUntilCleared) {
    ScriptedLogger logger([](const Frame&) { return Bytes{}; });
    Channel link(makeSerialTransport());
    std::thread canceller([&link] {
        std::this_thread::sleep_for(200ms);
        link.raiseCancel();
    });
    // The clock starts after the thread, so the measured time can be slightly under 200 ms; the
    // lower bound of 190 ms allows for that.
    const auto t0 = Clock::now();
    EXPECT_EQ(link.call(logger.path(), Cmd::ModelCode, {}, 5s, 2, nullptr), kCancelled);
    const auto took = Clock::now() - t0;
    canceller.join();
    EXPECT_GE(took, 190ms);
    // A waiting call may take up to one kCancelSlice to notice the flag; 50 ms are left for
    // scheduling.
    EXPECT_LT(took, 200ms + kCancelSlice + 50ms);
    EXPECT_EQ(link.call(logger.path(), Cmd::ModelCode, {}, 5s, 2, nullptr), kCancelled);
    link.clearCancel();
    // With the flag cleared, the call waits out its 100 ms again and ends as any unanswered
    // request does.
    EXPECT_EQ(link.call(logger.path(), Cmd::ModelCode, {}, 100ms, 2, nullptr), kTimeout);
}

TEST(ChannelExchange, PulledCableIsReportedFastWithoutSpinning) {
    ScriptedLogger logger([](const Frame&) { return Bytes{}; });
    Channel link(makeSerialTransport());
    std::thread puller([&logger] {
        std::this_thread::sleep_for(300ms);
        // Hangs up while the call is waiting, since the script has sent nothing and the time-out
        // is far off.
        logger.hangUp();
    });
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    EXPECT_EQ(link.call(logger.path(), Cmd::DataBlock, {}, 10s, 2, nullptr), kLineDead);
    const auto took = Clock::now() - t0;
    // Joined before the checks, as destroying a thread that is still joinable ends the program.
    puller.join();
    EXPECT_LT(took, 3s);  // far below the 10 s time-out, with room for a loaded machine
    // A hung-up descriptor is reported as ready at once, so a loop that kept polling it would use
    // processor time until the time-out.
    EXPECT_LT(cpuSeconds() - cpu0, 0.1);
    EXPECT_FALSE(link.isOpen());
    // The pty is gone for good: the next call fails at the open, it does not hang.
    EXPECT_EQ(link.call(logger.path(), Cmd::ModelCode, {}, 1s, 2, nullptr), kPortAbsent);
}

TEST(ChannelExchange, NoPathIsAnAbsentPort) {
    Channel link(makeSerialTransport());
    EXPECT_EQ(link.state(), kNotInitialised);
    // No path at all and a path that does not exist give the same code, so callers need no
    // separate check for an unset port.
    EXPECT_EQ(link.call(std::nullopt, Cmd::ModelCode, {}, 1s, 2, nullptr), kPortAbsent);
    EXPECT_EQ(link.call(std::string("/dev/nonexistent-port"), Cmd::ModelCode, {}, 1s, 2, nullptr), kPortAbsent);
}
