// SPDX-License-Identifier: GPL-3.0-or-later
// The wire protocol between the PC and the logger: frames, the frame decoder, command
// codes and payload layouts. Pure: no I/O, no clocks. docs/protocol.md describes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace loggerlink {

// Frame: A5 5A | len u16 | seq | cmd | status | hcrc | payload[len] | crc16 u16
// hcrc = crc8 over len..status; crc16 over len..payload. All little-endian.
constexpr std::uint8_t kSync0 = 0xA5;
constexpr std::uint8_t kSync1 = 0x5A;
constexpr std::size_t kFrameHeaderSize = 8;
constexpr std::size_t kFrameTrailerSize = 2;
constexpr std::size_t kFrameOverhead = kFrameHeaderSize + kFrameTrailerSize;
constexpr std::size_t kMaxPayload = 1100;
constexpr std::uint8_t kReplyBit = 0x80;  // set in the cmd byte of every reply

enum class Cmd : std::uint8_t {
    ModelCode = 21,    // newer set: u16 model code
    FamilyBytes = 37,  // newer set: two family bytes
    MachineCode = 53,  // older set: u16 machine code
    HeaderGet = 0x41,
    InitTransfer = 0x42,
    DataBlock = 0x43,
    EventBlock = 0x44,
    MemoGet = 0x45,
    MemoSet = 0x46,
    StartRec = 0x47,
    StopRec = 0x48,
};

enum class CommandSet { Common, Older, Newer };
CommandSet commandSetOf(Cmd cmd);

enum Status : std::uint8_t {
    kStatusOk = 0,
    kStatusUnknownCommand = 1,  // not in the command sets this logger answers
    kStatusBadRequest = 2,      // malformed payload or out-of-range values
    kStatusNoData = 3,          // block requested outside the prepared transfer
    kStatusNotReady = 4,        // no transfer prepared
};

struct Frame {
    std::uint8_t seq = 0;
    std::uint8_t cmd = 0;  // Cmd value, with kReplyBit on replies
    std::uint8_t status = kStatusOk;
    std::vector<std::uint8_t> payload;
};

// Appends the encoded frame to out. Payloads longer than kMaxPayload are a programming
// error: nothing is appended and false is returned.
bool encodeFrame(const Frame& frame, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> encodeFrame(const Frame& frame);

enum class FrameCheck { Invalid, NeedMore, Valid };
// Looks at the bytes from buf[0]: Invalid when they cannot start a valid frame (skip
// one byte and look again), NeedMore when a frame may be complete with more bytes,
// Valid when buf starts with a whole valid frame of *length bytes.
FrameCheck checkFrame(std::span<const std::uint8_t> buf, std::size_t* length);

// Stream decoder: feed bytes as they arrive, take frames as they complete. Garbage
// and corrupt frames are skipped one byte at a time, so a real frame that starts
// inside rejected bytes is still found.
class FrameDecoder {
public:
    void feed(std::span<const std::uint8_t> bytes);
    std::optional<Frame> next();
    void reset();
    std::size_t buffered() const { return buf_.size() - start_; }
    std::size_t skipped() const { return skipped_; }  // bytes thrown away so far

private:
    std::vector<std::uint8_t> buf_;
    std::size_t start_ = 0;
    std::size_t skipped_ = 0;
};

// ---- payloads ----

// The 17 values of a recording start, as ZkDataSetStart takes them. The reserved bytes
// mean nothing to the logger; they travel as the caller gives them (normally 0).
struct StartCommand {
    std::uint16_t interval = 0;
    std::array<char, 9> groupName{};
    std::array<char, 9> unitName{};
    std::array<std::uint8_t, 15> startField{};
    std::uint8_t reserved5 = 0;
    std::uint8_t dataKind = 0;
    std::uint8_t startMethod = 0;  // 0 immediate, 1 programmed
    std::uint8_t recMode = 0;      // 0 endless, 0x80 one time
    std::uint8_t preheat = 0;
    std::uint8_t reserved10 = 0;
    std::uint8_t reserved11 = 0;
    std::uint16_t upperLimit = 0;
    std::uint16_t lowerLimit = 0;
    std::uint8_t wirelessForbidden = 0;
    std::uint32_t startDelay = 0;
    std::uint8_t reserved16 = 0;
    std::uint8_t reserved17 = 0;

    bool operator==(const StartCommand&) const = default;
};
constexpr std::size_t kStartCommandSize = 53;
std::vector<std::uint8_t> encodeStartCommand(const StartCommand& c);
std::optional<StartCommand> decodeStartCommand(std::span<const std::uint8_t> bytes);

// InitTransfer request: u32 requested bytes (0 = all). Reply: u32 granted bytes, then the
// 70-byte settings header (its offset 64 holds the low 16 bits of the granted count).
// DataBlock request: u16 block index, u16 size, u8 retry. Reply: u16 index, size bytes.
// EventBlock request: u16 block index, u8 retry. Reply: u16 index, 1024 bytes.
struct BlockRequest {
    std::uint16_t index = 0;
    std::uint16_t size = 0;
    std::uint8_t retry = 0;
};
std::vector<std::uint8_t> encodeDataBlockRequest(const BlockRequest& r);
std::optional<BlockRequest> decodeDataBlockRequest(std::span<const std::uint8_t> p);
std::vector<std::uint8_t> encodeEventBlockRequest(std::uint16_t index, std::uint8_t retry);
std::optional<BlockRequest> decodeEventBlockRequest(std::span<const std::uint8_t> p);  // size 1024

// Longest reply payload of a command (for time-outs); block replies use the block size.
std::size_t maxReplyPayload(Cmd cmd, std::size_t blockBytes = 1024);

}  // namespace loggerlink
