/*
 * Carries out one download against either link library, from the header read to the last block. A
 * single template procedure does the work for serial and USB, and a small adapter per library
 * gives it the same set of calls. Sampled data are cut to the range before the transfer by asking
 * for fewer bytes; an event log is asked for whole and cut while its blocks arrive. The header
 * must be read first, since data kind, interval and start time come from it, and the transfer
 * prepared before blocks are fetched. What the owner needs later goes into the shared
 * DownloadState and the library's reply record.
 */
#include "engine/download/download_procedure.h"

#include "engine/device/code_tables.h"
#include "engine/device/settings_record.h"
#include "engine/device/start_time.h"
#include "engine/download/download_texts.h"
#include "engine/download/header_texts.h"
#include "engine/platform/messages.h"

#include <loggerlink/errors.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <cstdio>

namespace download {
namespace {

using device::StepResult;
using loggerlink::kBlockBytes;

constexpr std::size_t kEntriesPerBlock = kBlockBytes / 4;
// The low 30 bits of an entry are its offset in seconds from the event base time; the top two bits
// are masked off before the addition.
constexpr std::uint32_t kEventOffsetMask = 0x3FFFFFFF;

// Two's-complement wrap of the logger's 32-bit arithmetic, without signed overflow.
std::int32_t Wrap32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// Compares what was asked for with what was granted, after turning a request of 0 into the
// recorded count. With 5000 bytes recorded and granted, a request of 0 gives Unchanged with bytes
// = 5000, while a request of 7200 gives Changed, also with bytes = 5000.
InitResult Settle(std::uint16_t recorded, std::uint16_t& bytes, std::uint32_t granted) {
    if (recorded == 0) return InitResult::NoData;
    if (bytes == 0) bytes = recorded;
    if (bytes == granted) return InitResult::Unchanged;
    bytes = static_cast<std::uint16_t>(granted);
    return InitResult::Changed;
}

// Walks one block's entries in order and relies on later entries being older, because the first
// one before rangeStart ends the whole transfer. The record types differ in where the received
// count is kept, so setCount stores it.
template <class Record, class SetCount>
bool CheckEvents(Record& record, std::int32_t base, std::int32_t rangeStart, int index, SetCount setCount) {
    const std::size_t area = record.u32(Record::kDataRef);
    if (area == 0 || index < 0) return false;  // no data area: nothing to go on with
    const std::size_t first = kEntriesPerBlock * static_cast<std::size_t>(index);
    const std::span<const std::uint8_t> block = record.span(area + 4 * first, kBlockBytes);
    if (block.empty()) return false;
    for (std::size_t k = 0; k < kEntriesPerBlock; ++k) {
        const std::uint32_t entry = loggerlink::getU32(&block[4 * k]);
        // A 0 entry is the end of the list; the received count is left as it stands.
        if (entry == 0) return false;
        std::int32_t t = Wrap32(std::int64_t{base} + (entry & kEventOffsetMask));
        if (t < 0) t = 0;
        if (t < rangeStart) {
            // Counts the bytes of the entries before this one, over all blocks: with 256 entries a
            // block, a stop at k = 3 of block 1 gives (256 + 3) * 4 = 1036.
            setCount(static_cast<std::uint32_t>((first + k) * 4));
            return false;
        }
    }
    return true;
}

// The field's start belongs to the first recorded value; the transfer begins with the
// (recorded - requested) / 2-th. An Endless memory that has filled up no longer holds
// its first value: the header texts work that start out instead. Digits that name no
// time give nothing to count on from; they stay as they stand, and are shown so. Returns
// the corrected start, which the field now holds as digits.
std::optional<std::int32_t> CorrectSampledStart(device::MutableHeaderView h, std::int32_t start, std::uint16_t bytes) {
    const bool filledEndless =
        h.recordingMode() == device::kEndless && h.recordedBytes() == loggerlink::kMemoryCapacityBytes;
    if (filledEndless || h.startField()[0] == 0) return std::nullopt;
    if (start <= 0 && h.startField()[0] != device::kTimeValueForm) return std::nullopt;
    // With 5000 bytes recorded, 2000 requested and an interval of 10 s, (5000 - 2000) / 2 = 1500
    // values are skipped and the start moves on by 15000 s. A transfer of everything skips 0, yet
    // the field is still rewritten as digits.
    const int skipped = (int{h.recordedBytes()} - int{bytes}) / 2;
    const std::int32_t corrected = Wrap32(std::int64_t{start} + std::int64_t{h.interval()} * skipped);
    device::WriteDigitForm(h.startField(), corrected);
    return corrected;
}

struct SerialLink {
    static constexpr bool kUsb = false;
    ZKRCom& com;

    loggerlink::SerialReplyRecord& record() { return *com.GetRecvAllData(); }
    bool readHeader() { return com.ZkHeaderGetAll() != 0; }
    device::MutableHeaderView header() { return device::SerialHeader(record()); }
    InitResult init(std::uint16_t& bytes) { return InitDataTransfer(com, bytes); }
    bool fetch(bool events, int size, int index, int retry) {
        return (events ? com.ZkDataGetEvent(index, retry) : com.ZkDataGet1(size, index, retry)) != 0;
    }
    bool checkEvents(std::int32_t base, std::int32_t rangeStart, int index) {
        return CheckEventBlock(record(), base, rangeStart, index);
    }
};

struct UsbLink {
    static constexpr bool kUsb = true;
    ZKRUSB& usb;

    loggerlink::PC_GET_DATA_ALL_USB& record() { return *usb.GetRecvAllData_USB(); }
    bool readHeader() { return usb.ZkHeaderGetAll_USB() != 0; }
    device::MutableHeaderView header() { return device::UsbHeader(record()); }
    InitResult init(std::uint16_t& bytes) { return InitDataTransfer(usb, bytes); }
    // The USB library fetches event logs with the same call.
    bool fetch(bool, int size, int index, int retry) { return usb.ZkDataGet1_USB(size, index, retry) != 0; }
    bool checkEvents(std::int32_t base, std::int32_t rangeStart, int index) {
        return CheckEventBlock(record(), base, rangeStart, index);
    }
};

template <class Link>
StepResult Run(Link link, std::uint32_t range, device::CancelEvent& cancel, const DownloadEnv& env) {
    // The worker raises the library's cancel flag with the event, so a call that fails
    // while the event is set was ended by the user, not by the line.
    auto failure = [&](StepResult result) { return cancel.isSet() ? StepResult::Cancelled : result; };

    // Clears the value of an earlier download first, as several paths below, such as an event log
    // or a changed byte count, may never set it.
    env.state.setSampledStartTime(std::nullopt);
    if (!link.readHeader()) return failure(StepResult::CommFailed);
    const device::MutableHeaderView h = link.header();
    // The chooser needs the header, so it runs here, before either branch uses the range.
    if (const auto& choose = env.state.rangeChooser()) range = choose(h);
    const bool events = h.dataKind() == 'E';
    std::uint16_t bytes = 0;
    if (!events) {
        const std::optional<RequestBytes> request = ComputeRequestBytes(range, h.startField(), h.interval());
        if (!request) {
            platform::showMessage(QString::fromLatin1(kHardwareDataBroken));
            return StepResult::CommFailed;
        }
        bytes = request->bytes;
        const InitResult init = link.init(bytes);
        if (init == InitResult::NoData) return StepResult::NoData;
        if (init == InitResult::Error) return failure(StepResult::CommFailed);
        // The start is moved on only when the logger sends the count that was asked for; after
        // Changed the field keeps the logger's own start.
        if (init == InitResult::Unchanged)
            env.state.setSampledStartTime(CorrectSampledStart(h, request->start, bytes));
    } else {
        // bytes is still 0 here, which asks for the whole log; the range takes effect in the block
        // loop.
        const InitResult init = link.init(bytes);
        // Done before init is judged, so the field and both event times are set even when the
        // result is NoData or an error.
        const EventRange r = SetEventRangeStart(range, h.elapsedSeconds(), h.startField(), env.clock.now());
        env.state.setEventBaseTime(r.base);
        env.state.setEventRangeStart(r.start);
        if (init == InitResult::NoData) return StepResult::NoData;
        if (init == InitResult::Error) return failure(StepResult::CommFailed);
    }

    std::optional<std::int32_t> computedStart;
    // Comes after the start field was corrected, so the texts are composed from the corrected
    // start. A start worked out by the texts replaces the stored one; otherwise that one stays.
    env.display.showHeader(ComposeHeaderTexts(h, env.dateFormat, env.clock, &computedStart));
    if (computedStart) env.state.setSampledStartTime(computedStart);
    env.display.setProgressRange(0, kProgressMax);
    const int blocks = BlockCount(bytes);
    if (blocks == 0) return StepResult::Done;

    bool cancelled = false;
    bool blockFailed = false;  // USB only: the loop goes on to the next cancel wait
    for (int i = 0; i < blocks; ++i) {
        if (cancel.waitFor(kBlockCancelWait)) {
            cancelled = true;
            break;
        }
        if constexpr (Link::kUsb) {
            if (blockFailed) {
                platform::showMessage(QString::fromLatin1(kCommunicationError));
                return StepResult::Failed;
            }
        }
        const BlockPlan plan = PlanBlock(bytes, i);
        env.display.setProgress(plan.progress);
        if (!events) env.display.setDataCount(DataCountText(plan.doneBytes, bytes));

        bool ok = false;
        // The first call passes retry 0, the two repeats pass 1. The cancel event is looked at
        // before each call, so a cancel stops further tries.
        for (int call = 0; call < kBlockTries && !ok && !cancel.isSet(); ++call)
            ok = link.fetch(events, plan.size, i, call == 0 ? 0 : 1);
        // A block that arrived in full is kept even if a cancel came meanwhile; the next pass
        // notices the cancel, and after the last block the download still ends Done.
        if (!ok && cancel.isSet()) {
            cancelled = true;
            break;
        }
        if (!ok) {
            if constexpr (!Link::kUsb) return StepResult::Failed;
            blockFailed = true;
        }
        // With range 0 no entry is checked and the whole log is kept.
        if (events && range > 0 && !link.checkEvents(env.state.eventBaseTime(), env.state.eventRangeStart(), i)) {
            env.display.setProgress(kProgressMax);
            break;
        }
    }
    // Tested before cancelled: a USB block that failed decides the result even if the user
    // cancelled before the next one.
    if (blockFailed) return StepResult::Failed;
    return cancelled ? StepResult::Cancelled : StepResult::Done;
}

}  // namespace

std::optional<RequestBytes> ComputeRequestBytes(std::uint32_t range, std::span<const std::uint8_t> startField,
                                                std::uint16_t interval) {
    const std::int32_t start = device::StartFieldToTime(startField);
    if (interval == 0) return std::nullopt;
    // In 64 bits: twice a quotient above 2^31 must not wrap to a small request.
    const std::uint64_t bytes = 2 * std::uint64_t{range / interval};
    // A range of 3600 s at an interval of 10 s gives 360 values, 720 bytes. A day at 1 s would
    // need 172800 bytes, too many for the 16-bit count, so 0 is returned to ask for all data.
    return RequestBytes{start, bytes <= loggerlink::kMaxTransferBytes ? static_cast<std::uint16_t>(bytes)
                                                                      : std::uint16_t{0}};
}

InitResult InitDataTransfer(ZKRCom& com, std::uint16_t& bytes) {
    // Goes in as the request and is compared with it afterwards, so bytes must stay untouched
    // until Settle.
    std::uint32_t granted = bytes;
    com.ZkInitDataGet(&granted, 0);
    const loggerlink::SerialReplyRecord& record = *com.GetRecvAllData();
    if (com.GetLastErrState() != loggerlink::kOk) return InitResult::Error;
    return Settle(device::SerialHeader(record).recordedBytes(), bytes, granted);
}

InitResult InitDataTransfer(ZKRUSB& usb, std::uint16_t& bytes) {
    std::uint16_t granted = bytes;
    if (usb.ZkDataGetReq1_USB(granted) != 1) return InitResult::Error;
    const loggerlink::PC_GET_DATA_ALL_USB& record = *usb.GetRecvAllData_USB();
    if (usb.GetLastErrState_USB() != loggerlink::kOk) return InitResult::Error;
    return Settle(device::UsbHeader(record).recordedBytes(), bytes, granted);
}

EventRange SetEventRangeStart(std::uint32_t range, std::uint32_t elapsed, std::span<std::uint8_t> startField,
                              std::time_t now) {
    // With now = 1000000 and elapsed = 7200 the base is 992800. A range of 3600 starts at 996400;
    // a range of 10000 reaches back before the log and starts at the base.
    const std::int64_t now32 = Wrap32(now);
    std::int64_t base = now32 - std::int64_t{elapsed};
    if (base < 0) base = 0;
    std::int64_t rangeStart = base;
    if (range > 0 && range <= now32 - base) {
        rangeStart = now32 - range;
        if (rangeStart < 0) rangeStart = 0;
    }
    device::WriteDigitForm(startField, static_cast<std::int32_t>(rangeStart));
    return {static_cast<std::int32_t>(base), static_cast<std::int32_t>(rangeStart)};
}

bool CheckEventBlock(loggerlink::SerialReplyRecord& record, std::int32_t eventBase, std::int32_t rangeStart,
                     int index) {
    return CheckEvents(record, eventBase, rangeStart, index, [&](std::uint32_t received) {
        record.setU32(loggerlink::SerialReplyRecord::kRecvBytes, received);
    });
}

bool CheckEventBlock(loggerlink::PC_GET_DATA_ALL_USB& record, std::int32_t eventBase, std::int32_t rangeStart,
                     int index) {
    return CheckEvents(record, eventBase, rangeStart, index, [&](std::uint32_t received) {
        // The count fits 16 bits: a transfer has at most 64 blocks, so the largest value is (63 *
        // 256 + 255) * 4 = 65532.
        record.setU16(loggerlink::PC_GET_DATA_ALL_USB::kEventBytes, static_cast<std::uint16_t>(received));
    });
}

int BlockCount(std::uint16_t bytes) { return (bytes + static_cast<int>(kBlockBytes) - 1) / static_cast<int>(kBlockBytes); }

// For 2500 bytes the three blocks ask for 1024, 1024 and 452 bytes, with progress 333, 666 and
// 1000. The index must be below BlockCount(bytes).
BlockPlan PlanBlock(std::uint16_t bytes, int index) {
    const int blocks = BlockCount(bytes);
    constexpr int kFull = static_cast<int>(kBlockBytes);
    if (blocks == 1) return {bytes, kProgressMax, bytes};
    if (index == blocks - 1) {
        const int rest = bytes % kFull;
        // An exact multiple leaves no remainder, so the last block is a full one: 2048 bytes end
        // with 1024, not 0.
        return {rest == 0 ? kFull : rest, kProgressMax, bytes};
    }
    return {kFull, (index + 1) * kProgressMax / blocks, static_cast<std::uint32_t>((index + 1) * kFull)};
}

std::string DataCountText(std::uint32_t doneBytes, std::uint32_t totalBytes) {
    char text[48];
    // A value takes two bytes, so 1024 of 2500 bytes reads "512 / 1250 Data".
    std::snprintf(text, sizeof text, "%d / %d Data", static_cast<int>(doneBytes / 2), static_cast<int>(totalBytes / 2));
    return text;
}

StepResult RunSerialDownload(ZKRCom& com, std::uint32_t range, device::CancelEvent& cancel, const DownloadEnv& env) {
    return Run(SerialLink{com}, range, cancel, env);
}

StepResult RunUsbDownload(ZKRUSB& usb, std::uint32_t range, device::CancelEvent& cancel, const DownloadEnv& env) {
    return Run(UsbLink{usb}, range, cancel, env);
}

device::DownloadStep MakeSerialDownloadStep(ZKRCom& com, DownloadDisplay& display, int dateFormat,
                                            const platform::Clock& clock, std::shared_ptr<DownloadState> state) {
    // Without a state from the caller the step makes its own, so the lambda has one to
    // dereference. Holding it by shared_ptr keeps it alive as long as the step.
    if (!state) state = std::make_shared<DownloadState>();
    return [&com, &display, dateFormat, &clock, state](const device::DeviceCommandBlock& block,
                                                       device::CancelEvent& cancel) {
        return RunSerialDownload(com, block.range, cancel, {display, dateFormat, clock, *state});
    };
}

device::DownloadStep MakeUsbDownloadStep(ZKRUSB& usb, DownloadDisplay& display, int dateFormat,
                                         const platform::Clock& clock, std::shared_ptr<DownloadState> state) {
    if (!state) state = std::make_shared<DownloadState>();
    return [&usb, &display, dateFormat, &clock, state](const device::DeviceCommandBlock& block,
                                                       device::CancelEvent& cancel) {
        // The block's range is read when the step runs, and a chooser set in the state still
        // overrides it.
        return RunUsbDownload(usb, block.range, cancel, {display, dateFormat, clock, *state});
    };
}

}  // namespace download
