/*
 * Carries the USB library's calls to one Session opened for the USB line. Impl holds the reply
 * record and the session that works on it, with kLayout giving the offsets of the USB record.
 * Replies are read from the record through GetRecvAllData_USB, while success and failure come from
 * return values and the session's state.
 */
#include "zkrusb/zkrusb.h"

#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>
#include <loggerlink/session.h>

using namespace loggerlink;
using Rec = PC_GET_DATA_ALL_USB;
using u8 = std::uint8_t;
using u16 = std::uint16_t;

namespace {

// The USB record counts event bytes of an event transfer in the data block call itself.
constexpr RecordLayout kLayout{Rec::kHeader,     Rec::kDataRef, Rec::kDataArea,  Rec::kSize - Rec::kDataArea,
                               Rec::kEventBytes, 2,             true,            Rec::kModelCode,
                               Rec::kModelCode,  Rec::kMemo};

}  // namespace

struct ZKRUSB::Impl {
    explicit Impl(PortMap p) : session(Session::Line::Usb, std::move(p), {rec->data(), rec->size()}, kLayout) {}
    // The session is constructed with a pointer into this record, so the record has to come first
    // in the struct; it is then also destroyed last.
    RecordPtr<Rec> rec = allocateZeroedRecord<Rec>();
    Session session;
};

ZKRUSB::ZKRUSB() : ZKRUSB(PortMap::fromEnvironment()) {}
ZKRUSB::ZKRUSB(const PortMap& ports) : d_(std::make_unique<Impl>(ports)) {}
// Needs the full definition of Impl above, which users of the header do not have.
ZKRUSB::~ZKRUSB() = default;

int ZKRUSB::GetLastErrState_USB() const { return d_->session.state(); }
std::string ZKRUSB::GetPortPath_USB() const { return d_->session.portPath(); }
void ZKRUSB::ClearError_USB() { d_->session.setState(kOk); }
void ZKRUSB::ClearCancellFlag_USB() { d_->session.clearCancel(); }
void ZKRUSB::CancelTransfer_USB() { d_->session.cancel(); }

int ZKRUSB::ZkDataGetReq1_USB(std::uint16_t& count) {
    // The session counts in 32 bits and the interface in 16, so the request goes through a wider
    // local. The caller's count is written only on success; after a failure it still holds what
    // was asked for.
    std::uint32_t wide = count;
    const int ok = d_->session.prepareTransfer(wide);
    if (ok) count = static_cast<std::uint16_t>(wide);
    return ok;
}

int ZKRUSB::CommonMCodeGet_USB() { return d_->session.modelCode(); }
int ZKRUSB::ZkHeaderGetAll_USB() { return d_->session.header(); }

int ZKRUSB::ZkDataGet1_USB(int blockBytes, int blockIndex, int retry) { return d_->session.dataBlock(blockBytes, blockIndex, retry); }
int ZKRUSB::ZkMemoGetAll_USB() { return d_->session.memo(); }
int ZKRUSB::ZkMemoSetAll_USB(const std::uint8_t* memo64) { return d_->session.setMemo(memo64); }

int ZKRUSB::ZkDataSetStart_USB(u16 interval, const char* group, const char* unit, const u8* field, u8 r5, u8 kind,
                               u8 method, u8 mode, u8 preheat, u8 r10, u8 r11, u16 upper, u16 lower, u8 wireless,
                               std::uint32_t delay, u8 r16, u8 r17) {
    // The braces fill the start values in order, so this list has to follow the order of the
    // session's structure, not the parameter names.
    return d_->session.start({interval, group, unit, field, r5, kind, method, mode, preheat, r10, r11, upper, lower, wireless, delay, r16, r17});
}

int ZKRUSB::ZkRecStop_USB() { return d_->session.stop(); }

// Closing leaves the error state as the operation before left it.
int ZKRUSB::DllEndFunc_USB() {
    d_->session.close();
    return 1;
}

PC_GET_DATA_ALL_USB* ZKRUSB::GetRecvAllData_USB() { return d_->rec.get(); }
