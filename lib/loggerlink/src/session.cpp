/*
 * Carries out exchanges with the logger and files the replies in a record buffer that belongs to
 * the caller, at the offsets a RecordLayout names. fetch(), send() and the transfer calls go
 * through run(), which settles the device path and the time limits and passes the frame to the
 * channel. They return 1 or 0, and the channel's state tells why. prepareTransfer() comes first in
 * a transfer: it empties the record's transfer fields and sets the granted size and event count
 * that the block calls build on.
 */
#include "loggerlink/session.h"

#include "loggerlink/errors.h"
#include "loggerlink/record.h"

#include <cstring>

namespace loggerlink {
namespace {

using namespace std::chrono_literals;

// Copies at most 8 characters, so the ninth byte stays 0 and ends the name: "LOGGER-001" becomes
// "LOGGER-0". A shorter name is padded with zeros.
void copyName(std::array<char, 9>& to, const char* from) {
    to.fill(0);
    for (std::size_t i = 0; i < 8 && from[i] != '\0'; ++i) to[i] = from[i];
}

bool lineSpeed(int bps) { return bps == 2400 || bps == 4800 || bps == 9600 || bps == 19200; }

// Event bytes received after block `index` arrived, given the count before it: the list
// ends at its first 0 entry, so entries after it (and later blocks) never count.
std::uint32_t eventBytesAfterBlock(std::uint32_t before, std::size_t index, std::span<const std::uint8_t> block) {
    const std::uint32_t blockStart = static_cast<std::uint32_t>(index * kBlockBytes);
    // Example: 10 entries in block 1 give 1024 + 40 = 1064. Block 2 starts at 2048, so the count
    // stays 1064, while block 1 sent again is counted afresh to the same 1064.
    if (before < blockStart) return before;  // the list ended in an earlier block
    std::size_t k = 0;
    while (k + 4 <= block.size() && getU32(block.data() + k) != 0) k += 4;
    return blockStart + static_cast<std::uint32_t>(k);
}

}  // namespace

std::optional<StartCommand> toStartCommand(const StartValues& v) {
    if (!v.groupName9 || !v.unitName9 || !v.startField15) return std::nullopt;
    StartCommand c;
    c.interval = v.interval;
    copyName(c.groupName, v.groupName9);
    copyName(c.unitName, v.unitName9);
    // Copies a fixed number of bytes without looking for a terminator, so the caller's buffer must
    // be at least that long.
    std::memcpy(c.startField.data(), v.startField15, c.startField.size());
    c.reserved5 = v.reserved5;
    c.dataKind = v.dataKind;
    c.startMethod = v.startMethod;
    c.recMode = v.recMode;
    c.preheat = v.preheat;
    c.reserved10 = v.reserved10;
    c.reserved11 = v.reserved11;
    c.upperLimit = v.upperLimit;
    c.lowerLimit = v.lowerLimit;
    c.wirelessForbidden = v.wirelessForbidden;
    c.startDelay = v.startDelay;
    c.reserved16 = v.reserved16;
    c.reserved17 = v.reserved17;
    return c;
}

std::chrono::milliseconds processingAllowance(Cmd cmd) {
    switch (cmd) {
    case Cmd::StartRec: return 3000ms;  // erasing a full memory takes up to about 2 s
    case Cmd::MemoSet: return 600ms;
    default: return 0ms;
    }
}

// The sign of index is tested before the cast, which would turn a negative value into a huge one.
// The last test keeps storeBlock() within kMaxTransferBytes of the start of the data area.
bool validBlock(int size, int index) {
    return size >= 1 && size <= static_cast<int>(kBlockBytes) && index >= 0 &&
           static_cast<std::size_t>(index) * kBlockBytes + static_cast<std::size_t>(size) <= kMaxTransferBytes;
}

Session::Session(Line line, PortMap ports, std::span<std::uint8_t> record, const RecordLayout& layout,
                 std::unique_ptr<Transport> transport)
    : line_(line), ports_(std::move(ports)), record_(record), layout_(layout), channel_(std::move(transport)) {
    channel_.setSpeed(speed_);
}

int Session::fail(int state) {
    channel_.setState(state);
    return 0;
}

void Session::selectPort(int comNumber) {
    // Selecting the same port again keeps an open connection.
    if (comNumber != port_) channel_.close();
    port_ = comNumber;
}

bool Session::setSpeed(int bps) {
    if (!lineSpeed(bps)) return false;
    // Kept here as well as in the channel, because run() works out the serial time-out from it;
    // the two must change together.
    speed_ = bps;
    channel_.setSpeed(bps);
    return true;
}

// Returns a state code (kOk on success), not the 1 or 0 of the transfer calls.
int Session::open() { return channel_.open(path()); }

void Session::close() {
    channel_.close();
    usbPath_.reset();
}

// The USB device is looked up again whenever it has to be opened, also when the handle
// kept from an earlier call has hung up: it may have been replugged under another name.
std::optional<std::string> Session::path() {
    if (line_ == Line::Usb) return channel_.isLive() ? usbPath_ : ports_.usbPath();
    if (port_ < 1) return std::nullopt;
    return ports_.comPath(port_);
}

// Returns the state code of the exchange. A serial session without a selected port is refused
// before anything is sent.
int Session::run(Cmd cmd, std::span<const std::uint8_t> payload, ReplyLength length, Frame* reply) {
    if (line_ == Line::Serial && port_ < 1) {
        setState(kNotInitialised);
        return kNotInitialised;
    }
    const auto p = path();
    const auto processing = processingAllowance(cmd);
    // USB has a fixed limit; on the serial line it depends on the request size, the longest reply
    // and the speed. The logger's own working time is added in the call below.
    const auto line = line_ == Line::Usb ? kUsbTimeout : serialTimeout(payload.size(), length.max, speed_);
    const int s = channel_.call(p, cmd, payload, line + processing, length, reply, processing);
    // The path is remembered only while its handle is open, so that path() can return it without a
    // new lookup.
    if (line_ == Line::Usb) usbPath_ = channel_.isOpen() ? p : std::nullopt;
    return s;
}

int Session::fetch(Cmd cmd, std::size_t offset, std::size_t size, bool clearFirst) {
    // Clearing before the exchange means that a failed call leaves zeros there, not an earlier
    // reply.
    if (clearFirst) std::memset(at(offset), 0, size);
    Frame f;
    if (run(cmd, {}, ReplyLength(size), &f) != kOk) return 0;
    std::memcpy(at(offset), f.payload.data(), size);
    return 1;
}

int Session::send(Cmd cmd, std::span<const std::uint8_t> payload) {
    return run(cmd, payload, ReplyLength(0), nullptr) == kOk ? 1 : 0;
}

int Session::prepareTransfer(std::uint32_t& count) {
    std::uint8_t req[4];
    putU32(req, count);
    Frame f;
    if (run(Cmd::InitTransfer, req, 4 + hdr::kSize, &f) != kOk) return 0;
    const std::uint32_t granted = getU32(f.payload.data());
    // Tested before the record is touched, so a refused count leaves the record and the caller's
    // count as they were.
    if (granted > kMaxTransferBytes) return fail(kBadData);
    std::memcpy(at(layout_.header), f.payload.data() + 4, hdr::kSize);
    // Has to follow the header copy, which would otherwise overwrite this field with the logger's
    // bytes.
    putU16(at(layout_.header + hdr::kTransferBytes), static_cast<std::uint16_t>(granted));
    // A new transfer: nothing of an earlier one may be mistaken for its data.
    std::memset(at(layout_.received), 0, layout_.receivedWidth);
    putU32(at(layout_.dataRef), 0);
    std::memset(at(layout_.dataArea), 0, layout_.dataAreaSize);
    granted_ = granted;
    eventBytes_ = 0;
    count = granted;
    return 1;
}

// The position follows from the index alone, so a repeated block overwrites its first copy. The
// data reference is an offset into the record, not a pointer, and stays 0 until a block has
// arrived.
void Session::storeBlock(std::size_t index, std::span<const std::uint8_t> block, std::uint32_t received) {
    std::memcpy(at(layout_.dataArea + kBlockBytes * index), block.data(), block.size());
    putU32(at(layout_.dataRef), static_cast<std::uint32_t>(layout_.dataArea));
    if (layout_.receivedWidth == 4) putU32(at(layout_.received), received);
    else putU16(at(layout_.received), static_cast<std::uint16_t>(received));
}

int Session::dataBlock(int size, int index, int retry) {
    if (!validBlock(size, index) || (retry != 0 && retry != 1)) return fail(kBadArgument);
    const auto i = static_cast<std::uint16_t>(index);
    const std::size_t first = kBlockBytes * i;
    // Only the block that reaches past the end of the prepared transfer may come back
    // short, and then exactly up to that end; a short block elsewhere is a broken reply.
    std::size_t expect = static_cast<std::size_t>(size);
    // Example: with 2500 bytes granted, block 2 starts at 2048 and 2048 + 1024 passes the end, so
    // 452 bytes are expected. The request still names the full size.
    if (granted_ && first < *granted_ && first + expect > *granted_) expect = *granted_ - first;
    Frame f;
    const BlockRequest br{i, static_cast<std::uint16_t>(size), static_cast<std::uint8_t>(retry)};
    if (run(Cmd::DataBlock, encodeDataBlockRequest(br), 2 + expect, &f) != kOk) return 0;
    // The reply begins with its block number; another block's data is refused before it can reach
    // the record.
    if (getU16(f.payload.data()) != i) return fail(kBadData);
    const std::span<const std::uint8_t> block(f.payload.data() + 2, f.payload.size() - 2);
    // The same call fetches event logs on some lines; the prepared header says which.
    std::uint32_t received = static_cast<std::uint32_t>(first + block.size());
    if (layout_.dataBlockCountsEvents && *at(layout_.header + hdr::kDataKind) == 'E')
        received = eventBytes_ = eventBytesAfterBlock(eventBytes_, i, block);
    storeBlock(i, block, received);
    return 1;
}

// Unlike dataBlock(), this expects a full block whatever size was granted; the end of the list is
// found by its first 0 entry.
int Session::eventBlock(int index, int retry) {
    if (!validBlock(kBlockBytes, index) || (retry != 0 && retry != 1)) return fail(kBadArgument);
    const auto i = static_cast<std::uint16_t>(index);
    Frame f;
    if (run(Cmd::EventBlock, encodeEventBlockRequest(i, static_cast<std::uint8_t>(retry)), 2 + kBlockBytes, &f) != kOk)
        return 0;
    if (getU16(f.payload.data()) != i) return fail(kBadData);
    const std::span<const std::uint8_t> block(f.payload.data() + 2, kBlockBytes);
    eventBytes_ = eventBytesAfterBlock(eventBytes_, i, block);
    storeBlock(i, block, eventBytes_);
    return 1;
}

int Session::setMemo(const std::uint8_t* memo64) {
    // Reads kMemoSize bytes from the pointer, whatever they contain; null is refused without an
    // exchange.
    return memo64 ? send(Cmd::MemoSet, {memo64, kMemoSize}) : fail(kBadArgument);
}

int Session::start(const StartValues& values) {
    const auto c = toStartCommand(values);
    return c ? send(Cmd::StartRec, encodeStartCommand(*c)) : fail(kBadArgument);
}

int Session::stop() { return send(Cmd::StopRec, {}); }

}  // namespace loggerlink
