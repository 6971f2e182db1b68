/*
 * Carries the serial library's calls to one Session. Each ZKRCom owns an Impl with the reply
 * record and the session; the session gets the record's memory and kLayout, which holds the
 * record's offsets. Exchanges run through the session, and the caller reads the replies through
 * GetRecvAllData. DllInitFunc or ZKROpenComm selects the port that later exchanges use.
 */
#include "zkrcom/zkrcom.h"

#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>
#include <loggerlink/session.h>

using namespace loggerlink;
using Rec = SerialReplyRecord;
using u8 = std::uint8_t;
using u16 = std::uint16_t;

namespace {

constexpr RecordLayout kLayout{Rec::kHeader, Rec::kDataRef,    Rec::kDataArea,    kMaxTransferBytes + 1, Rec::kRecvBytes,
                               4,            false,            Rec::kMachineCode, Rec::kModelCode,       Rec::kMemo};

}  // namespace

struct ZKRCom::Impl {
    explicit Impl(PortMap p) : session(Session::Line::Serial, std::move(p), {rec->data(), rec->size()}, kLayout) {}
    // Must stay declared before session: members are built in declaration order, and session's
    // initialiser already reads rec's address and size.
    RecordPtr<Rec> rec = allocateZeroedRecord<Rec>();
    Session session;
};

ZKRCom::ZKRCom() : ZKRCom(PortMap::fromEnvironment()) {}
ZKRCom::ZKRCom(const PortMap& ports) : d_(std::make_unique<Impl>(ports)) {}
// Defaulted here rather than in the header because unique_ptr can delete Impl only where its
// definition is complete.
ZKRCom::~ZKRCom() = default;

int ZKRCom::DllInitFunc(int portNumber, int bitsPerSecond) {
    // The port is tested first, so port 0 leaves the speed untouched. A refused call still returns
    // 1; only the error state tells it from a success.
    if (portNumber < 1 || !d_->session.setSpeed(bitsPerSecond)) {
        d_->session.setState(kBadArgument);
        return 1;
    }
    d_->session.selectPort(portNumber);
    d_->session.setState(kOk);
    return 1;
}

// Closing never touches the error state: callers close first and then ask how the
// operation before went.
int ZKRCom::DllEndFunc() {
    d_->session.close();
    return 1;
}

int ZKRCom::CloseComm() { return DllEndFunc(); }

int ZKRCom::BaudRateSetA(int bitsPerSecond) { return d_->session.setSpeed(bitsPerSecond) ? 1 : 0; }

int ZKRCom::BaudRateSet(int speedCode) {
    static constexpr int kSpeeds[] = {2400, 4800, 9600, 19200};
    // The range test comes before the lookup, so code 2 gives 9600 while -1 or 4 returns 0 without
    // reading the table.
    return speedCode >= 0 && speedCode <= 3 ? BaudRateSetA(kSpeeds[speedCode]) : 0;
}

int ZKRCom::ZKROpenComm(int portNumber, int, int) {
    if (portNumber < 1) return d_->session.fail(kBadArgument);
    d_->session.selectPort(portNumber);
    return d_->session.open() == kOk ? 1 : 0;
}

int ZKRCom::GetLastErrState() const { return d_->session.state(); }
std::string ZKRCom::GetPortPath() const { return d_->session.portPath(); }
void ZKRCom::ClearError() { d_->session.setState(kOk); }
void ZKRCom::ClearCancellFlag() { d_->session.clearCancel(); }
void ZKRCom::CancelTransfer() { d_->session.cancel(); }

int ZKRCom::ZkMachineCodeGet() { return d_->session.machineCode(); }
int ZKRCom::MachineCodeGet() { return d_->session.familyBytes(); }
int ZKRCom::Common_MCodeGet() { return d_->session.modelCode(); }
int ZKRCom::ZkHeaderGetAll() { return d_->session.header(); }

int ZKRCom::ZkInitDataGet(std::uint32_t* byteCount, int) {
    // A null pointer ends as kBadArgument before anything is dereferenced.
    return byteCount ? d_->session.prepareTransfer(*byteCount) : d_->session.fail(kBadArgument);
}

int ZKRCom::ZkDataGet1(int blockBytes, int blockIndex, int retry) { return d_->session.dataBlock(blockBytes, blockIndex, retry); }
int ZKRCom::ZkDataGetEvent(int blockIndex, int retry) { return d_->session.eventBlock(blockIndex, retry); }
int ZKRCom::ZkMemoGetAll() { return d_->session.memo(); }
int ZKRCom::ZkMemoSetAll(const std::uint8_t* memo64) { return d_->session.setMemo(memo64); }

int ZKRCom::ZkDataSetStart(u16 interval, const char* group, const char* unit, const u8* field, u8 r5, u8 kind, u8 method,
                           u8 mode, u8 preheat, u8 r10, u8 r11, u16 upper, u16 lower, u8 wireless,
                           std::uint32_t delay, u8 r16, u8 r17) {
    // The values are matched by position alone; swapping neighbours of one type, such as r10 and
    // r11, would still compile.
    return d_->session.start({interval, group, unit, field, r5, kind, method, mode, preheat, r10, r11, upper, lower, wireless, delay, r16, r17});
}

int ZKRCom::ZkRecStop() { return d_->session.stop(); }

SerialReplyRecord* ZKRCom::GetRecvAllData() { return d_->rec.get(); }
