#include "loggerlink/channel.h"

#include "loggerlink/errors.h"

#include <algorithm>

namespace loggerlink {
namespace {

long long lineMs(std::size_t bytes, int bitsPerSecond) {
    const long long bps = std::max(bitsPerSecond, 1);
    return (static_cast<long long>(bytes) * 10 * 1000 + bps - 1) / bps;
}

constexpr std::size_t kQuietCharacters = 4;
constexpr std::chrono::milliseconds kQuietMargin{20};

}  // namespace

std::chrono::milliseconds serialTimeout(std::size_t requestPayload, std::size_t replyPayload,
                                        int bitsPerSecond) {
    const std::size_t bytes = requestPayload + replyPayload + 2 * kFrameOverhead;
    return std::chrono::milliseconds(lineMs(bytes, bitsPerSecond)) + kTurnaround;
}

std::chrono::milliseconds longestReplyTime(int bitsPerSecond) {
    return serialTimeout(0, kMaxPayload, bitsPerSecond);
}

std::chrono::milliseconds quietGap(int bitsPerSecond) {
    return std::chrono::milliseconds(lineMs(kQuietCharacters, bitsPerSecond)) + kQuietMargin;
}

Channel::Channel(std::unique_ptr<Transport> transport) : transport_(std::move(transport)) {}

Channel::~Channel() { close(); }

int Channel::setSpeed(int bitsPerSecond) {
    const int s = transport_->setSpeed(bitsPerSecond);
    if (s == kOk) speed_ = bitsPerSecond;
    return s;
}

int Channel::open(const std::optional<std::string>& path) {
    lastPath_ = path.value_or(std::string());
    if (!path || path->empty()) {
        close();
        setState(kPortAbsent);
        return kPortAbsent;
    }
    if (transport_->isOpen() && *path == openPath_ && !transport_->hungUp()) {
        setState(kOk);
        return kOk;
    }
    if (transport_->isOpen() && *path != openPath_) close();
    const int s = transport_->open(*path);
    openPath_ = s == kOk ? *path : std::string();
    // Another line owes us nothing.
    if (s == kOk && *path != dirtyPath_) dirty_ = false;
    setState(s);
    return s;
}

void Channel::close() {
    if (dirty_ && transport_->isOpen() && !transport_->hungUp() && openPath_ == dirtyPath_) settle(false);
    transport_->close();
    openPath_.clear();
}

int Channel::call(const std::optional<std::string>& path, Cmd cmd, std::span<const std::uint8_t> payload,
                  std::chrono::milliseconds timeout, ReplyLength length, Frame* reply,
                  std::chrono::milliseconds processing) {
    int s = cancel_.load() ? kCancelled : open(path);
    if (s == kOk) {
        s = settle();
        if (s == kOk) {
            s = exchange(cmd, payload, timeout, length, reply);
            if (s == kTimeout || s == kBadData || s == kCancelled) {
                dirty_ = true;
                dirtyPath_ = openPath_;
                // Cancelled, or cut off halfway: the rest of the reply is still to come.
                owed_ = s == kCancelled || (s == kTimeout && decoder_.buffered() > 0);
                settleBy_ = Clock::now() + longestReplyTime(speed_) + processing;
            }
        }
    }
    if (s == kLineDead) {
        dirty_ = false;  // nothing to wait for on a dead line; the next open flushes it
        close();
    }
    setState(s);
    return s;
}

// Reads and drops input until the line has been quiet for a few characters; while a
// reply is owed, first until bytes come again. Never past settleBy_.
int Channel::settle(bool honourCancel) {
    if (!dirty_) return kOk;
    const auto gap = quietGap(speed_);
    std::optional<Clock::time_point> lastByte;
    if (!owed_) lastByte = Clock::now();
    for (;;) {
        if (honourCancel && cancel_.load()) return kCancelled;
        const auto now = Clock::now();
        if ((lastByte && now - *lastByte >= gap) || now >= settleBy_) break;
        auto until = std::min(settleBy_, now + kCancelSlice);
        if (lastByte) until = std::min(until, *lastByte + gap);
        rx_.clear();
        if (const int s = transport_->read(rx_, until); s != kOk) return s;
        if (!rx_.empty()) lastByte = Clock::now();
    }
    dirty_ = false;
    return kOk;
}

int Channel::exchange(Cmd cmd, std::span<const std::uint8_t> payload, std::chrono::milliseconds timeout,
                      ReplyLength length, Frame* reply) {
    const auto deadline = Clock::now() + timeout;
    // Whatever is still queued belongs to an earlier request.
    transport_->flushInput();
    decoder_.reset();
    const std::size_t skippedBefore = decoder_.skipped();

    Frame req;
    req.seq = ++seq_;
    req.cmd = static_cast<std::uint8_t>(cmd);
    req.payload.assign(payload.begin(), payload.end());
    std::vector<std::uint8_t> wire;
    if (!encodeFrame(req, wire)) return kBadArgument;
    if (const int s = transport_->write(wire, deadline); s != kOk) return s;

    const std::uint8_t want = static_cast<std::uint8_t>(req.cmd | kReplyBit);
    bool sawOther = false;
    for (;;) {
        while (auto f = decoder_.next()) {
            if (f->seq != req.seq || f->cmd != want) {
                sawOther = true;  // stale reply of an earlier request, or not ours
                continue;
            }
            if (reply) *reply = std::move(*f);
            const Frame& r = reply ? *reply : *f;
            if (r.status != kStatusOk) return kDeviceStatus;
            return r.payload.size() >= length.min && r.payload.size() <= length.max ? kOk : kBadData;
        }
        if (cancel_.load()) return kCancelled;
        const auto now = Clock::now();
        if (now >= deadline) {
            // Bytes that cannot be our reply are noise. A reply that began and then
            // stopped is silence: the logger stalled, it did not send rubbish.
            const bool noise = sawOther || decoder_.skipped() != skippedBefore;
            return noise ? kBadData : kTimeout;
        }
        rx_.clear();
        if (const int s = transport_->read(rx_, std::min(deadline, now + kCancelSlice)); s != kOk) return s;
        decoder_.feed(rx_);
    }
}

}  // namespace loggerlink
