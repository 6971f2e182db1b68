/*
 * Translates frames and command payloads to bytes and back. A frame is two sync bytes, length,
 * sequence number, command, status, a CRC-8 of those fields, the payload and a CRC-16.
 * FrameDecoder gathers bytes as they arrive, and checkFrame decides whether a frame starts at the
 * current position, so the decoder can find its way back after noise. Encoders and decoders share
 * the same fixed offsets and must change together.
 */
#include "loggerlink/protocol.h"

#include "loggerlink/crc.h"
#include "loggerlink/record.h"

#include <algorithm>
#include <cstring>

namespace loggerlink {

CommandSet commandSetOf(Cmd cmd) {
    switch (cmd) {
    case Cmd::MachineCode: return CommandSet::Older;
    case Cmd::FamilyBytes:
    case Cmd::ModelCode: return CommandSet::Newer;
    default: return CommandSet::Common;
    }
}

// Appends to out, keeping what is there; an oversized payload returns false before out is touched.
bool encodeFrame(const Frame& f, std::vector<std::uint8_t>& out) {
    if (f.payload.size() > kMaxPayload) return false;
    const std::size_t at = out.size();
    out.resize(at + kFrameOverhead + f.payload.size());
    std::uint8_t* p = out.data() + at;
    p[0] = kSync0;
    p[1] = kSync1;
    putU16(p + 2, static_cast<std::uint16_t>(f.payload.size()));
    p[4] = f.seq;
    p[5] = f.cmd;
    p[6] = f.status;
    p[7] = crc8({p + 2, 5});
    if (!f.payload.empty()) std::memcpy(p + kFrameHeaderSize, f.payload.data(), f.payload.size());
    const std::size_t crcAt = kFrameHeaderSize + f.payload.size();
    // Covers everything from the length field to the last payload byte, the CRC-8 included; only
    // the sync bytes are left out.
    putU16(p + crcAt, crc16({p + 2, crcAt - 2}));
    return true;
}

// An oversized payload gives an empty vector.
std::vector<std::uint8_t> encodeFrame(const Frame& f) {
    std::vector<std::uint8_t> out;
    encodeFrame(f, out);
    return out;
}

// NeedMore means the bytes so far could still begin a frame; Invalid comes as soon as they cannot.
// length is written only for Valid.
FrameCheck checkFrame(std::span<const std::uint8_t> b, std::size_t* length) {
    if (b.empty()) return FrameCheck::NeedMore;
    if (b[0] != kSync0) return FrameCheck::Invalid;
    if (b.size() < 2) return FrameCheck::NeedMore;
    if (b[1] != kSync1) return FrameCheck::Invalid;
    if (b.size() < kFrameHeaderSize) return FrameCheck::NeedMore;
    // The header is checked before its length is used; a corrupted length could otherwise keep the
    // decoder waiting for bytes that never come.
    if (crc8(b.subspan(2, 5)) != b[7]) return FrameCheck::Invalid;
    const std::size_t len = getU16(&b[2]);
    if (len > kMaxPayload) return FrameCheck::Invalid;
    const std::size_t total = kFrameOverhead + len;
    if (b.size() < total) return FrameCheck::NeedMore;
    const std::size_t crcAt = kFrameHeaderSize + len;
    if (crc16(b.subspan(2, crcAt - 2)) != getU16(&b[crcAt])) return FrameCheck::Invalid;
    if (length) *length = total;
    return FrameCheck::Valid;
}

void FrameDecoder::feed(std::span<const std::uint8_t> bytes) {
    // Compact before growing so a long session does not keep consumed bytes around.
    if (start_ > 0 && start_ >= buf_.size() / 2) {
        // At least half is consumed by now, so no more bytes move than are dropped: with 100
        // buffered and start_ at 60, 40 move down.
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buf_.insert(buf_.end(), bytes.begin(), bytes.end());
}

// Returns one frame per call, so callers repeat it until it gives nothing; an incomplete frame
// stays buffered for the next feed.
std::optional<Frame> FrameDecoder::next() {
    while (start_ < buf_.size()) {
        std::span<const std::uint8_t> rest(buf_.data() + start_, buf_.size() - start_);
        std::size_t len = 0;
        switch (checkFrame(rest, &len)) {
        case FrameCheck::NeedMore: return std::nullopt;
        case FrameCheck::Invalid:
            // Only one byte is dropped, because a real frame may begin inside the rejected bytes.
            ++start_;
            ++skipped_;
            continue;
        case FrameCheck::Valid: {
            Frame f;
            f.seq = rest[4];
            f.cmd = rest[5];
            f.status = rest[6];
            f.payload.assign(rest.begin() + kFrameHeaderSize, rest.begin() + static_cast<std::ptrdiff_t>(len - kFrameTrailerSize));
            start_ += len;
            return f;
        }
        }
    }
    return std::nullopt;
}

// skipped_ keeps counting across resets, so Channel::exchange compares it with the value it noted
// at the start.
void FrameDecoder::reset() {
    buf_.clear();
    start_ = 0;
}

// The names take 9 bytes each at offsets 2 and 11, the start field 15 bytes at 20, and the last
// byte is at 52. Fields are packed without padding, so startDelay sits at the odd offset 47.
std::vector<std::uint8_t> encodeStartCommand(const StartCommand& c) {
    std::vector<std::uint8_t> out(kStartCommandSize, 0);
    std::uint8_t* p = out.data();
    putU16(p, c.interval);
    std::memcpy(p + 2, c.groupName.data(), 9);
    std::memcpy(p + 11, c.unitName.data(), 9);
    std::memcpy(p + 20, c.startField.data(), 15);
    p[35] = c.reserved5;
    p[36] = c.dataKind;
    p[37] = c.startMethod;
    p[38] = c.recMode;
    p[39] = c.preheat;
    p[40] = c.reserved10;
    p[41] = c.reserved11;
    putU16(p + 42, c.upperLimit);
    putU16(p + 44, c.lowerLimit);
    p[46] = c.wirelessForbidden;
    putU32(p + 47, c.startDelay);
    p[51] = c.reserved16;
    p[52] = c.reserved17;
    return out;
}

// Only the exact size is accepted; field values are copied without a range check.
std::optional<StartCommand> decodeStartCommand(std::span<const std::uint8_t> b) {
    if (b.size() != kStartCommandSize) return std::nullopt;
    StartCommand c;
    const std::uint8_t* p = b.data();
    c.interval = getU16(p);
    std::memcpy(c.groupName.data(), p + 2, 9);
    std::memcpy(c.unitName.data(), p + 11, 9);
    std::memcpy(c.startField.data(), p + 20, 15);
    c.reserved5 = p[35];
    c.dataKind = p[36];
    c.startMethod = p[37];
    c.recMode = p[38];
    c.preheat = p[39];
    c.reserved10 = p[40];
    c.reserved11 = p[41];
    c.upperLimit = getU16(p + 42);
    c.lowerLimit = getU16(p + 44);
    c.wirelessForbidden = p[46];
    c.startDelay = getU32(p + 47);
    c.reserved16 = p[51];
    c.reserved17 = p[52];
    return c;
}

std::vector<std::uint8_t> encodeDataBlockRequest(const BlockRequest& r) {
    std::vector<std::uint8_t> out(5);
    putU16(out.data(), r.index);
    putU16(out.data() + 2, r.size);
    out[4] = r.retry;
    return out;
}

std::optional<BlockRequest> decodeDataBlockRequest(std::span<const std::uint8_t> p) {
    if (p.size() != 5) return std::nullopt;
    return BlockRequest{getU16(p.data()), getU16(p.data() + 2), p[4]};
}

std::vector<std::uint8_t> encodeEventBlockRequest(std::uint16_t index, std::uint8_t retry) {
    std::vector<std::uint8_t> out(3);
    putU16(out.data(), index);
    out[2] = retry;
    return out;
}

// This request carries no size, so the full block size is filled in and both block requests can
// share one type.
std::optional<BlockRequest> decodeEventBlockRequest(std::span<const std::uint8_t> p) {
    if (p.size() != 3) return std::nullopt;
    return BlockRequest{getU16(p.data()), static_cast<std::uint16_t>(kBlockBytes), p[2]};
}

std::size_t maxReplyPayload(Cmd cmd, std::size_t blockBytes) {
    switch (cmd) {
    case Cmd::ModelCode:
    case Cmd::FamilyBytes:
    case Cmd::MachineCode: return 2;
    case Cmd::HeaderGet: return hdr::kSize;
    case Cmd::InitTransfer: return 4 + hdr::kSize;
    // Two bytes precede the block, so a 256-byte request allows 258; larger requests are capped at
    // a full block.
    case Cmd::DataBlock: return 2 + std::min(blockBytes, kBlockBytes);
    case Cmd::EventBlock: return 2 + kBlockBytes;
    case Cmd::MemoGet: return kMemoSize;
    case Cmd::MemoSet:
    case Cmd::StartRec:
    case Cmd::StopRec: return 0;
    }
    // A value outside the listed commands gets the largest payload a frame can hold, so the bound
    // is never too small.
    return kMaxPayload;
}

}  // namespace loggerlink
