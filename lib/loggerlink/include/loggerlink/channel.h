// SPDX-License-Identifier: GPL-3.0-or-later
// One line to the logger: opens the port when needed, runs request/reply exchanges,
// lets the line settle after an exchange that failed, and keeps the error state and the
// cancel flag.
#pragma once

#include "loggerlink/protocol.h"
#include "loggerlink/transport.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace loggerlink {

// Time-out of one exchange on a serial line: both frames on the wire plus the logger's
// turnaround.
std::chrono::milliseconds serialTimeout(std::size_t requestPayload, std::size_t replyPayload,
                                        int bitsPerSecond);
constexpr std::chrono::milliseconds kTurnaround{300};
// The USB port has no real bit rate.
constexpr std::chrono::milliseconds kUsbTimeout{1500};
// Longest wait between two looks at the cancel flag.
constexpr std::chrono::milliseconds kCancelSlice{50};
// The longest reply there can be at this speed, turnaround included: how long a reply
// the PC gave up on may still be on its way.
std::chrono::milliseconds longestReplyTime(int bitsPerSecond);
// Silence after which a reply in progress is taken to be over: a few characters at the
// line speed and a margin for scheduling.
std::chrono::milliseconds quietGap(int bitsPerSecond);

// Payload lengths a reply may have: exactly one, or a range.
struct ReplyLength {
    ReplyLength(std::size_t exact) : min(exact), max(exact) {}
    ReplyLength(std::size_t lo, std::size_t hi) : min(lo), max(hi) {}
    std::size_t min, max;
};

class Channel {
public:
    explicit Channel(std::unique_ptr<Transport> transport);
    ~Channel();  // closes as close() does
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    int state() const { return state_.load(); }
    void setState(int s) { state_.store(s); }

    void raiseCancel() { cancel_.store(true); }
    void clearCancel() { cancel_.store(false); }

    // Kept for the quiet gap and the settle bound also when the transport refuses it.
    int setSpeed(int bitsPerSecond);
    // Opens path unless it is already open. Sets and returns the state: kOk, or why the
    // port cannot be used (no path: kPortAbsent).
    int open(const std::optional<std::string>& path);
    // Lets the port go. After a failed exchange the line settles first (as before the
    // next request, the cancel flag aside): whoever opens the port next - another run of
    // the program - knows nothing of the reply the logger still owes and would meet it.
    // Waits at most until the settle bound of that failure.
    void close();
    bool isOpen() const { return transport_->isOpen(); }
    // The device path the last open was for, also when it failed ("/dev/ttyUSB0"); empty
    // before the first one and when there was no path to open.
    const std::string& lastPath() const { return lastPath_; }
    // Open, and not left over from a line that has gone away since the last call.
    bool isLive() const { return transport_->isOpen() && !transport_->hungUp(); }

    // One exchange: opens path when needed, waits for the line to settle when the last
    // exchange failed, drops stale input, sends cmd with the next sequence number and
    // waits for its reply. Valid frames for other requests and garbage are skipped. A
    // reply whose payload length is outside `length` is bad data, a non-zero status
    // kDeviceStatus (the reply is still returned). `processing` is the part of `timeout`
    // the logger spends working on the command; a reply given up on may be that much
    // later. A dead line closes the port, so the next call opens it afresh. Sets and
    // returns the state.
    int call(const std::optional<std::string>& path, Cmd cmd, std::span<const std::uint8_t> payload,
             std::chrono::milliseconds timeout, ReplyLength length, Frame* reply,
             std::chrono::milliseconds processing = std::chrono::milliseconds(0));

private:
    int exchange(Cmd cmd, std::span<const std::uint8_t> payload, std::chrono::milliseconds timeout,
                 ReplyLength length, Frame* reply);
    // honourCancel: false when the port is being let go, where the cancel that ended
    // the exchange is the very reason to wait.
    int settle(bool honourCancel = true);

    std::unique_ptr<Transport> transport_;
    std::string openPath_;
    std::string lastPath_;
    std::atomic<int> state_{0};
    std::atomic<bool> cancel_{false};
    std::uint8_t seq_ = 0;
    int speed_ = 19200;
    FrameDecoder decoder_;
    std::vector<std::uint8_t> rx_;

    // After a failed exchange the logger may still be sending its reply, which would
    // run into the next request. `owed_`: the reply has not (wholly) come yet, so wait
    // for it to start; otherwise only for the line to fall quiet.
    bool dirty_ = false;
    bool owed_ = false;
    std::string dirtyPath_;
    Clock::time_point settleBy_{};
};

}  // namespace loggerlink
