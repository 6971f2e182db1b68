// SPDX-License-Identifier: GPL-3.0-or-later
// The download itself, run as the download worker's step: read the logger's settings
// header, turn the range into a byte count, prepare the transfer, correct the start time
// kept in the reply record, show the header, fetch the data in 1024-byte blocks with
// progress, three tries per block and cancel, and stop an event log at the range start.
// The data stays in the library's reply record, where the page reads it after the
// outcome message.
#pragma once

#include "engine/device/cancel_event.h"
#include "engine/device/download_worker.h"
#include "engine/device/settings_record.h"
#include "engine/download/download_display.h"
#include "engine/platform/clock.h"

#include <loggerlink/record.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class ZKRCom;
class ZKRUSB;

namespace download {

// What a download leaves its owner besides the reply record. Written on the worker
// thread, read by the owner after the outcome message.
class DownloadState {
public:
    // Seconds since 1970 that the entries of the last event-log download count from (the
    // time the log began, by the logger's elapsed seconds); 0 before the first one.
    std::int32_t eventBaseTime() const { return eventBaseTime_.load(); }
    void setEventBaseTime(std::int32_t t) { eventBaseTime_.store(t); }

    // The moments the download wrote into the start-time field as digits, kept as times:
    // in the repeated hour of an autumn clock change the digits name two moments, and
    // reading them back may give the other one.
    //
    // Event log: the start of the range (now - range, or the base time); 0 before the
    // first one.
    std::int32_t eventRangeStart() const { return eventRangeStart_.load(); }
    void setEventRangeStart(std::int32_t t) { eventRangeStart_.store(t); }
    // Sampled data: the time of the first downloaded value when the download worked it
    // out (moved on to the first value of a partial transfer, or counted back from now
    // by the header texts); nullopt when the field still holds the logger's own start.
    std::optional<std::int32_t> sampledStartTime() const {
        const std::int64_t t = sampledStartTime_.load();
        return t == kNoTime ? std::nullopt : std::optional<std::int32_t>(static_cast<std::int32_t>(t));
    }
    void setSampledStartTime(std::optional<std::int32_t> t) { sampledStartTime_.store(t ? *t : kNoTime); }

    // The range chosen from the settings header the download reads first, instead of the
    // one given (a collection's "what is new"); called on the worker thread. Set before
    // the download starts.
    using RangeChooser = std::function<std::uint32_t(const device::HeaderView& header)>;
    void setRangeChooser(RangeChooser choose) { chooseRange_ = std::move(choose); }
    const RangeChooser& rangeChooser() const { return chooseRange_; }

private:
    RangeChooser chooseRange_;
    static constexpr std::int64_t kNoTime = INT64_MIN;
    std::atomic<std::int32_t> eventBaseTime_{0};
    std::atomic<std::int32_t> eventRangeStart_{0};
    std::atomic<std::int64_t> sampledStartTime_{kNoTime};
};

// What one download reports to and reads from besides the library.
struct DownloadEnv {
    DownloadDisplay& display;
    int dateFormat;  // 0 month/day/year, 1 day/month/year, other year/month/day
    const platform::Clock& clock;
    DownloadState& state;
};

// How long the cancel event is waited on before every block (at most 10 ms). A cancel
// also raises the library's own flag, which ends a block in flight at once, so the look
// need not wait: 10 ms a block would add a third of a second to a full download.
inline constexpr std::chrono::milliseconds kBlockCancelWait{0};
inline constexpr int kBlockTries = 3;

// One download of the last `range` seconds (0 = all data). Results:
//   Done        every block fetched, or the event range check ended the transfer
//   Cancelled   the cancel event was seen before a block, or a library call ended while
//               it was set (the worker's library cancel flag ends a block at once)
//   NoData      the logger holds no recorded data
//   Failed      a block failed three times; over USB "Communication error." is shown
//               first unless it was the last block, the range check ended the transfer
//               or a cancel came before the next block
//   CommFailed  the header could not be read, its interval is 0 (the hardware message
//               shown) or the transfer could not be prepared
device::StepResult RunSerialDownload(ZKRCom& com, std::uint32_t range, device::CancelEvent& cancel,
                                     const DownloadEnv& env);
device::StepResult RunUsbDownload(ZKRUSB& usb, std::uint32_t range, device::CancelEvent& cancel,
                                  const DownloadEnv& env);

// The worker's step for Connection::StartSerialDownload / StartUsbDownload, with the
// block's range. Library, display and clock must outlive the download; the state is
// shared with the owner, which reads the event base time after the outcome.
device::DownloadStep MakeSerialDownloadStep(ZKRCom& com, DownloadDisplay& display, int dateFormat,
                                            const platform::Clock& clock, std::shared_ptr<DownloadState> state);
device::DownloadStep MakeUsbDownloadStep(ZKRUSB& usb, DownloadDisplay& display, int dateFormat,
                                         const platform::Clock& clock, std::shared_ptr<DownloadState> state);

// ---- the parts ----

struct RequestBytes {
    std::int32_t start;   // the start-time field as a time (0: none)
    std::uint16_t bytes;  // 0 = all data
};
// Two bytes per interval of the range; a range worth more than 65535 bytes asks for all
// data. nullopt for interval 0.
std::optional<RequestBytes> ComputeRequestBytes(std::uint32_t range, std::span<const std::uint8_t> startField,
                                                std::uint16_t interval);

enum class InitResult : int {
    Unchanged = 0,  // the logger sends `bytes` (for 0: the recorded byte count, now in `bytes`)
    Changed = 1,    // `bytes` now holds what the logger will send instead
    NoData = -1,    // nothing recorded
    Error = -2,     // the preparation failed
};
// Prepares a transfer of `bytes` (0 = all recorded data). Fills the header in the record.
InitResult InitDataTransfer(ZKRCom& com, std::uint16_t& bytes);
InitResult InitDataTransfer(ZKRUSB& usb, std::uint16_t& bytes);

struct EventRange {
    std::int32_t base;   // the event base time: now - elapsed, 0 when negative
    std::int32_t start;  // now - range for a range within the log (0 when negative), else the base
};
// Works out the event range and writes its start into the field as digits.
EventRange SetEventRangeStart(std::uint32_t range, std::uint32_t elapsed, std::span<std::uint8_t> startField,
                              std::time_t now);

// Whether an event transfer goes on after block `index`. It stops at the end of the list
// (a 0 entry, or no data area) and at the first entry older than rangeStart; then the
// received count becomes the bytes of the entries before it. The range start is the
// time SetEventRangeStart worked out, not the digits it wrote.
bool CheckEventBlock(loggerlink::SerialReplyRecord& record, std::int32_t eventBase, std::int32_t rangeStart,
                     int index);
bool CheckEventBlock(loggerlink::PC_GET_DATA_ALL_USB& record, std::int32_t eventBase, std::int32_t rangeStart,
                     int index);

// Blocks of 1024 bytes in a transfer, the last one shorter.
int BlockCount(std::uint16_t bytes);
struct BlockPlan {
    int size;                // bytes to ask for
    int progress;            // 0-1000, shown before the block is fetched
    std::uint32_t doneBytes; // for the data count text
};
BlockPlan PlanBlock(std::uint16_t bytes, int index);
// "%d / %d Data" of values (bytes / 2).
std::string DataCountText(std::uint32_t doneBytes, std::uint32_t totalBytes);

}  // namespace download
