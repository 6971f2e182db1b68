#include "loggerlink/link.h"

#include "loggerlink/errors.h"

#include <algorithm>

namespace loggerlink {

std::chrono::milliseconds serialTimeout(std::size_t requestPayload, std::size_t replyPayload,
                                        int bitsPerSecond) {
    const std::size_t bytes = requestPayload + replyPayload + 2 * kFrameOverhead;
    const long long bps = std::max(bitsPerSecond, 1);
    const long long lineMs = (static_cast<long long>(bytes) * 10 * 1000 + bps - 1) / bps;
    return std::chrono::milliseconds(lineMs) + kTurnaround;
}

Link::Link(std::unique_ptr<Transport> transport) : transport_(std::move(transport)) {}

int Link::open(const std::optional<std::string>& path) {
    if (!path || path->empty()) {
        close();
        setState(kPortAbsent);
        return kPortAbsent;
    }
    if (transport_->isOpen() && *path == openPath_ && !transport_->hungUp()) {
        setState(kOk);
        return kOk;
    }
    const int s = transport_->open(*path);
    openPath_ = s == kOk ? *path : std::string();
    setState(s);
    return s;
}

void Link::close() {
    transport_->close();
    openPath_.clear();
}

int Link::call(const std::optional<std::string>& path, Cmd cmd, std::span<const std::uint8_t> payload,
               std::chrono::milliseconds timeout, ReplyLength length, Frame* reply) {
    int s = cancel_.load() ? kCancelled : open(path);
    if (s == kOk) s = exchange(cmd, payload, timeout, length, reply);
    if (s == kLineDead) close();
    setState(s);
    return s;
}

int Link::exchange(Cmd cmd, std::span<const std::uint8_t> payload, std::chrono::milliseconds timeout,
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
            // Something came, but never the reply: tell a noisy line from a silent one.
            const bool noise = sawOther || decoder_.skipped() != skippedBefore || decoder_.buffered() > 0;
            return noise ? kBadData : kTimeout;
        }
        rx_.clear();
        if (const int s = transport_->read(rx_, std::min(deadline, now + kCancelSlice)); s != kOk) return s;
        decoder_.feed(rx_);
    }
}

}  // namespace loggerlink
