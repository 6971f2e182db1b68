#include "zkrusb/zkrusb.h"

#include <loggerlink/calls.h>
#include <loggerlink/errors.h>
#include <loggerlink/link.h>
#include <loggerlink/portmap.h>
#include <loggerlink/protocol.h>

#include <cstring>

using namespace loggerlink;
using Rec = PC_GET_DATA_ALL_USB;

struct ZKRUSB::Impl {
    explicit Impl(PortMap p) : ports(std::move(p)), link(makeSerialTransport()) {}

    // The device is looked up again whenever it has to be opened, also when the handle
    // kept from an earlier call has hung up: it may have been replugged under another name.
    int run(Cmd cmd, std::span<const std::uint8_t> payload, ReplyLength length, Frame* reply) {
        const auto path = link.isLive() ? openPath : ports.usbPath();
        const int s = link.call(path, cmd, payload, kUsbTimeout, length, reply);
        openPath = link.isOpen() ? path : std::nullopt;
        return s;
    }

    auto runner() {
        return [this](Cmd c, std::span<const std::uint8_t> p, ReplyLength l, Frame* f) { return run(c, p, l, f); };
    }

    int fail(int state) {
        link.setState(state);
        return 0;
    }

    PortMap ports;
    Link link;
    std::optional<std::string> openPath;
    Rec rec;
    std::uint32_t eventBytes = 0;
};

ZKRUSB::ZKRUSB() : ZKRUSB(PortMap::fromEnvironment()) {}
ZKRUSB::ZKRUSB(const PortMap& ports) : d_(std::make_unique<Impl>(ports)) {}
ZKRUSB::~ZKRUSB() = default;

int ZKRUSB::GetLastErrState_USB() const { return d_->link.state(); }
void ZKRUSB::ClearError_USB() { d_->link.setState(kOk); }
void ZKRUSB::ClearCancellFlag_USB() { d_->link.clearCancel(); }
void ZKRUSB::CancelTransfer_USB() { d_->link.raiseCancel(); }

int ZKRUSB::CommonMCodeGet_USB() { return fetchFixed(d_->runner(), Cmd::ModelCode, d_->rec.data() + Rec::kModelCode, 2, true); }
int ZKRUSB::ZkHeaderGetAll_USB() { return fetchFixed(d_->runner(), Cmd::HeaderGet, d_->rec.data() + Rec::kHeader, hdr::kSize, false); }

int ZKRUSB::ZkDataGetReq1_USB(std::uint16_t& count) {
    std::uint8_t req[4];
    putU32(req, count);
    Frame f;
    if (d_->run(Cmd::InitTransfer, req, 4 + hdr::kSize, &f) != kOk) return 0;
    const std::uint32_t granted = getU32(f.payload.data());
    if (granted > kMaxTransferBytes) return d_->fail(kBadData);
    Rec& r = d_->rec;
    std::memcpy(r.data() + Rec::kHeader, f.payload.data() + 4, hdr::kSize);
    r.setU16(Rec::kHeader + hdr::kTransferBytes, static_cast<std::uint16_t>(granted));
    // A new transfer: nothing of an earlier one may be mistaken for its data.
    r.setU16(Rec::kEventBytes, 0);
    r.setU32(Rec::kDataRef, 0);
    std::memset(r.data() + Rec::kDataArea, 0, Rec::kSize - Rec::kDataArea);
    d_->eventBytes = 0;
    count = static_cast<std::uint16_t>(granted);
    return 1;
}

int ZKRUSB::ZkDataGet1_USB(int blockBytes, int blockIndex, int retry) {
    if (!validBlock(blockBytes, blockIndex) || (retry != 0 && retry != 1)) return d_->fail(kBadArgument);
    const BlockRequest br{static_cast<std::uint16_t>(blockIndex), static_cast<std::uint16_t>(blockBytes),
                          static_cast<std::uint8_t>(retry)};
    const std::size_t size = static_cast<std::size_t>(blockBytes);
    Frame f;
    // The logger sends less than asked for when the block reaches past the transfer.
    if (d_->run(Cmd::DataBlock, encodeDataBlockRequest(br), {3, 2 + size}, &f) != kOk) return 0;
    if (getU16(f.payload.data()) != blockIndex) return d_->fail(kBadData);
    Rec& r = d_->rec;
    const std::size_t at = kBlockBytes * static_cast<std::size_t>(blockIndex);
    const std::span<const std::uint8_t> block(f.payload.data() + 2, f.payload.size() - 2);
    std::memcpy(r.data() + Rec::kDataArea + at, block.data(), block.size());
    r.setU32(Rec::kDataRef, Rec::kDataArea);
    // The same call fetches event logs; the header of the prepared transfer says which.
    if (r.u8(Rec::kHeader + hdr::kDataKind) == 'E')
        d_->eventBytes = eventBytesAfterBlock(d_->eventBytes, at / kBlockBytes, block);
    else d_->eventBytes = static_cast<std::uint32_t>(at + block.size());
    r.setU16(Rec::kEventBytes, static_cast<std::uint16_t>(d_->eventBytes));
    return 1;
}

int ZKRUSB::ZkMemoGetAll_USB() { return fetchFixed(d_->runner(), Cmd::MemoGet, d_->rec.data() + Rec::kMemo, kMemoSize, false); }

int ZKRUSB::ZkMemoSetAll_USB(const std::uint8_t* memo64) {
    return memo64 ? sendCommand(d_->runner(), Cmd::MemoSet, {memo64, kMemoSize}) : d_->fail(kBadArgument);
}

int ZKRUSB::ZkDataSetStart_USB(std::uint16_t interval, const char* groupName9, const char* unitName9,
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

int ZKRUSB::ZkRecStop_USB() { return sendCommand(d_->runner(), Cmd::StopRec); }

// Closing leaves the error state as the operation before left it.
int ZKRUSB::DllEndFunc_USB() {
    d_->link.close();
    d_->openPath.reset();
    return 1;
}

PC_GET_DATA_ALL_USB* ZKRUSB::GetRecvAllData_USB() { return &d_->rec; }
