#include "zkrcom/zkrcom.h"

#include <loggerlink/calls.h>
#include <loggerlink/errors.h>
#include <loggerlink/link.h>
#include <loggerlink/portmap.h>
#include <loggerlink/protocol.h>

#include <cstring>
#include <optional>
#include <string>

using namespace loggerlink;
using Rec = SerialReplyRecord;

namespace {

constexpr int kDefaultSpeed = 19200;

bool lineSpeed(int bps) { return bps == 2400 || bps == 4800 || bps == 9600 || bps == 19200; }

}  // namespace

struct ZKRCom::Impl {
    explicit Impl(PortMap p) : ports(std::move(p)), link(makeSerialTransport()) {
        link.setSpeed(speed);
    }

    std::optional<std::string> path() const {
        if (port < 1) return std::nullopt;
        return ports.comPath(port);
    }

    // One exchange with a time-out for this line speed. Sets the error state.
    int run(Cmd cmd, std::span<const std::uint8_t> payload, ReplyLength length, Frame* reply) {
        if (port < 1) {
            link.setState(kNotInitialised);
            return kNotInitialised;
        }
        return link.call(path(), cmd, payload, serialTimeout(payload.size(), length.max, speed), length, reply);
    }

    auto runner() {
        return [this](Cmd c, std::span<const std::uint8_t> p, ReplyLength l, Frame* f) { return run(c, p, l, f); };
    }

    int fail(int state) {
        link.setState(state);
        return 0;
    }

    int setSpeed(int bps) {
        if (!lineSpeed(bps)) return 0;
        speed = bps;
        link.setSpeed(bps);
        return 1;
    }

    PortMap ports;
    Link link;
    int port = 0;
    int speed = kDefaultSpeed;
    Rec rec;
    std::uint32_t eventBytes = 0;
};

ZKRCom::ZKRCom() : ZKRCom(PortMap::fromEnvironment()) {}
ZKRCom::ZKRCom(const PortMap& ports) : d_(std::make_unique<Impl>(ports)) {}
ZKRCom::~ZKRCom() = default;

int ZKRCom::DllInitFunc(int portNumber, int bitsPerSecond) {
    if (portNumber < 1 || !lineSpeed(bitsPerSecond)) {
        d_->link.setState(kBadArgument);
        return 1;
    }
    if (portNumber != d_->port) d_->link.close();
    d_->port = portNumber;
    d_->setSpeed(bitsPerSecond);
    d_->link.setState(kOk);
    return 1;
}

// Closing never touches the error state: callers close first and then ask how the
// operation before went.
int ZKRCom::DllEndFunc() {
    d_->link.close();
    return 1;
}

int ZKRCom::CloseComm() {
    d_->link.close();
    return 1;
}

int ZKRCom::BaudRateSetA(int bitsPerSecond) { return d_->setSpeed(bitsPerSecond); }

int ZKRCom::BaudRateSet(int speedCode) {
    static constexpr int kSpeeds[] = {2400, 4800, 9600, 19200};
    if (speedCode < 0 || speedCode > 3) return 0;
    return d_->setSpeed(kSpeeds[speedCode]);
}

int ZKRCom::ZKROpenComm(int portNumber, int, int) {
    if (portNumber < 1) return d_->fail(kBadArgument);
    if (portNumber != d_->port) d_->link.close();
    d_->port = portNumber;
    return d_->link.open(d_->path()) == kOk ? 1 : 0;
}

int ZKRCom::GetLastErrState() const { return d_->link.state(); }
void ZKRCom::ClearError() { d_->link.setState(kOk); }
void ZKRCom::ClearCancellFlag() { d_->link.clearCancel(); }
void ZKRCom::CancelTransfer() { d_->link.raiseCancel(); }

// A failed probe must not leave an older code behind for the caller to accept.
int ZKRCom::ZkMachineCodeGet() { return fetchFixed(d_->runner(), Cmd::MachineCode, d_->rec.data() + Rec::kMachineCode, 2, true); }
int ZKRCom::MachineCodeGet() { return fetchFixed(d_->runner(), Cmd::FamilyBytes, d_->rec.data() + Rec::kMachineCode, 2, true); }
int ZKRCom::Common_MCodeGet() { return fetchFixed(d_->runner(), Cmd::ModelCode, d_->rec.data() + Rec::kModelCode, 2, true); }
int ZKRCom::ZkHeaderGetAll() { return fetchFixed(d_->runner(), Cmd::HeaderGet, d_->rec.data() + Rec::kHeader, hdr::kSize, false); }

int ZKRCom::ZkInitDataGet(std::uint32_t* byteCount, int) {
    if (!byteCount) return d_->fail(kBadArgument);
    std::uint8_t req[4];
    putU32(req, *byteCount);
    Frame f;
    if (d_->run(Cmd::InitTransfer, req, 4 + hdr::kSize, &f) != kOk) return 0;
    const std::uint32_t granted = getU32(f.payload.data());
    if (granted > kMaxTransferBytes) return d_->fail(kBadData);
    Rec& r = d_->rec;
    std::memcpy(r.data() + Rec::kHeader, f.payload.data() + 4, hdr::kSize);
    r.setU16(Rec::kHeader + hdr::kTransferBytes, static_cast<std::uint16_t>(granted));
    // A new transfer: nothing of an earlier one may be mistaken for its data.
    r.setU32(Rec::kRecvBytes, 0);
    r.setU32(Rec::kDataRef, 0);
    std::memset(r.data() + Rec::kDataArea, 0, kMaxTransferBytes + 1);
    d_->eventBytes = 0;
    *byteCount = granted;
    return 1;
}

int ZKRCom::ZkDataGet1(int blockBytes, int blockIndex, int retry) {
    if (!validBlock(blockBytes, blockIndex) || (retry != 0 && retry != 1)) return d_->fail(kBadArgument);
    const BlockRequest br{static_cast<std::uint16_t>(blockIndex), static_cast<std::uint16_t>(blockBytes),
                          static_cast<std::uint8_t>(retry)};
    Frame f;
    // The logger sends less than asked for when the block reaches past the transfer.
    const std::size_t size = static_cast<std::size_t>(blockBytes);
    if (d_->run(Cmd::DataBlock, encodeDataBlockRequest(br), {3, 2 + size}, &f) != kOk) return 0;
    if (getU16(f.payload.data()) != blockIndex) return d_->fail(kBadData);
    Rec& r = d_->rec;
    const std::size_t at = kBlockBytes * static_cast<std::size_t>(blockIndex);
    const std::size_t got = f.payload.size() - 2;
    std::memcpy(r.data() + Rec::kDataArea + at, f.payload.data() + 2, got);
    r.setU32(Rec::kRecvBytes, static_cast<std::uint32_t>(at + got));
    r.setU32(Rec::kDataRef, Rec::kDataArea);
    return 1;
}

int ZKRCom::ZkDataGetEvent(int blockIndex, int retry) {
    if (!validBlock(kBlockBytes, blockIndex) || (retry != 0 && retry != 1)) return d_->fail(kBadArgument);
    Frame f;
    const auto index = static_cast<std::uint16_t>(blockIndex);
    if (d_->run(Cmd::EventBlock, encodeEventBlockRequest(index, static_cast<std::uint8_t>(retry)),
                2 + kBlockBytes, &f) != kOk)
        return 0;
    if (getU16(f.payload.data()) != index) return d_->fail(kBadData);
    Rec& r = d_->rec;
    const std::size_t at = kBlockBytes * index;
    const std::span<const std::uint8_t> block(f.payload.data() + 2, kBlockBytes);
    std::memcpy(r.data() + Rec::kDataArea + at, block.data(), kBlockBytes);
    d_->eventBytes = eventBytesAfterBlock(d_->eventBytes, index, block);
    r.setU32(Rec::kRecvBytes, d_->eventBytes);
    r.setU32(Rec::kDataRef, Rec::kDataArea);
    return 1;
}

int ZKRCom::ZkMemoGetAll() { return fetchFixed(d_->runner(), Cmd::MemoGet, d_->rec.data() + Rec::kMemo, kMemoSize, false); }

int ZKRCom::ZkMemoSetAll(const std::uint8_t* memo64) {
    return memo64 ? sendCommand(d_->runner(), Cmd::MemoSet, {memo64, kMemoSize}) : d_->fail(kBadArgument);
}

int ZKRCom::ZkDataSetStart(std::uint16_t interval, const char* groupName9, const char* unitName9,
                           const std::uint8_t* startField15, std::uint8_t v5, std::uint8_t dataKind,
                           std::uint8_t startMethod, std::uint8_t recMode, std::uint8_t preheat,
                           std::uint8_t v10, std::uint8_t v11, std::uint16_t upperLimit,
                           std::uint16_t lowerLimit, std::uint8_t wirelessForbidden,
                           std::uint32_t startDelay, std::uint8_t v16, std::uint8_t v17) {
    const auto c = makeStartCommand(interval, groupName9, unitName9, startField15, v5, dataKind, startMethod,
                                    recMode, preheat, v10, v11, upperLimit, lowerLimit, wirelessForbidden,
                                    startDelay, v16, v17);
    return c ? sendCommand(d_->runner(), Cmd::StartRec, encodeStartCommand(*c)) : d_->fail(kBadArgument);
}

int ZKRCom::ZkRecStop() { return sendCommand(d_->runner(), Cmd::StopRec); }

SerialReplyRecord* ZKRCom::GetRecvAllData() { return &d_->rec; }
