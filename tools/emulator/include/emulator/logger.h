// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated logger itself: memory, recording, settings header, memo, battery. Pure
// request -> reply over loggerlink frames; no I/O, no threads. Time comes from a Clock
// and is applied lazily: every request first brings the logger up to the clock's now.
#pragma once

#include "emulator/logger_clock.h"
#include "emulator/config.h"
#include "loggerlink/protocol.h"
#include "loggerlink/record.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace emulator {

constexpr std::uint32_t kReadingCapacity = 16000;  // 32000 bytes of 2-byte readings
constexpr std::uint32_t kEventCapacity = 8000;     // the same 32000 bytes of 4-byte entries

using Header = std::array<std::uint8_t, loggerlink::hdr::kSize>;
using Memo = std::array<std::uint8_t, loggerlink::kMemoSize>;

class Logger {
public:
    enum class State {
        Idle,       // never started since power-up (factory settings)
        Waiting,    // started, first reading still ahead (start delay / programmed start)
        Recording,
        Full,       // one time recording stopped by a full memory
        Stopped,    // stopped by command; data kept
    };

    // The recording settings as the last start (or prefill) left them.
    struct Settings {
        std::uint16_t interval = 600;
        std::array<char, 9> group{};
        std::array<char, 9> unit{};
        char dataKind = 'V';
        std::uint8_t startMethod = 0;
        std::uint8_t recMode = 0;
        std::uint8_t preheat = 255;
        std::uint16_t upperLimit = 0, lowerLimit = 0;
        std::uint8_t wirelessForbidden = 0;
    };

    explicit Logger(LoggerConfig config = LoggerConfig::hxl30m(),
                    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    const LoggerConfig& config() const { return config_; }

    // One request frame in, its reply out (nothing for frames that are replies
    // themselves). Brings the logger up to the clock first.
    std::optional<loggerlink::Frame> handle(const loggerlink::Frame& request);

    // Runs the logger forward to time t (seconds since 1970): readings, events, battery.
    // Earlier times are ignored: the logger's time never goes back.
    void advanceTo(std::int64_t t);
    void sync() { advanceTo(clock_->now()); }
    std::int64_t now() const { return now_; }

    // Replaces memory and settings with a recording that has been running up to the
    // clock's now (see Prefill). The battery counter is left as it was.
    void prefill(const Prefill& p);

    // ---- inspection, as of the last advance ----
    State state() const { return state_; }
    const Settings& settings() const { return settings_; }
    Header header() const;
    std::vector<std::int16_t> readings() const;   // stored readings, oldest first
    std::vector<std::uint32_t> events() const;    // stored event entries, newest first
    std::uint32_t recordedBytes() const;
    std::int64_t startTime() const { return recStart_; }  // 0 when none
    const Memo& memo() const { return memo_; }
    void setMemo(const Memo& m) { memo_ = m; }
    std::uint32_t battery() const { return battery_; }
    std::optional<loggerlink::StartCommand> lastStart() const { return lastStart_; }
    // A damaged memory, for a reader's error paths: every header sent from now on
    // (HeaderGet, InitTransfer) holds `value` at `offset`, whatever the logger does.
    // Not kept in the state file.
    void damageHeader(std::size_t offset, std::uint8_t value) { damage_[offset] = value; }
    void repairHeader() { damage_.clear(); }
    unsigned requestCount(loggerlink::Cmd cmd) const;  // requests seen per command
    unsigned retryRequests() const { return retries_; } // block requests with retry = 1
    // How long the last request kept the logger working before it could reply (erasing
    // the memory on a start, writing the memo).
    std::chrono::milliseconds busyTime() const { return busy_; }

    // ---- state file ----
    // Saves everything a power cycle keeps (atomically: temp file, then rename).
    bool save(const std::string& path, std::string* error = nullptr) const;
    // Loads a saved state and runs it forward to the clock's now. On failure the logger
    // is unchanged and error says why.
    bool load(const std::string& path, std::string* error = nullptr);
    // The model code a state file was saved by; none when it is no state file.
    static std::optional<std::uint16_t> savedModelCode(const std::string& path);

private:
    loggerlink::Frame reply(const loggerlink::Frame& req, std::uint8_t status,
                            std::vector<std::uint8_t> payload = {}) const;
    bool answers(loggerlink::Cmd cmd) const;
    std::uint8_t startRecording(const loggerlink::StartCommand& c);
    void stopRecording();
    void eraseMemory();
    void prepareTransfer(std::uint32_t requested);
    std::vector<std::uint8_t> block(std::uint16_t index, std::size_t size, bool eventLayout,
                                    std::uint8_t* status) const;
    bool eventMode() const { return settings_.dataKind == 'E'; }
    bool pulseMode() const { return settings_.dataKind == 'H' || settings_.dataKind == 'L'; }
    std::int64_t readingTime(std::uint64_t k) const;
    std::int16_t sample(std::uint64_t k, std::int64_t t);
    void recordReadingsUpTo(std::int64_t t);
    void recordEventsUpTo(std::int64_t t);
    std::int32_t moistureOffset() const;
    std::int16_t moistureFactor() const;
    void persist() const;

    LoggerConfig config_;
    std::shared_ptr<const Clock> clock_;
    std::int64_t now_ = 0;

    State state_ = State::Idle;
    Settings settings_;
    std::int64_t recStart_ = 0;     // start-time of the recording; 0 = none
    std::int64_t startField_ = 0;   // time written into the header's start-time field
    std::int64_t stopTime_ = 0;     // when Full/Stopped began

    std::vector<std::int16_t> ring_ = std::vector<std::int16_t>(kReadingCapacity);
    std::uint64_t readingsTaken_ = 0;
    std::int64_t pulseTotal_ = 0;
    std::vector<std::uint32_t> eventRing_ = std::vector<std::uint32_t>(kEventCapacity);
    std::uint64_t eventsTaken_ = 0;
    std::int64_t nextEvent_ = 0;

    std::uint32_t battery_;
    std::int64_t drainedUpTo_ = 0;  // battery idle drain accounted up to this time
    Memo memo_;

    bool transferReady_ = false;
    std::vector<std::uint8_t> transfer_;
    bool transferIsEvents_ = false;

    std::optional<loggerlink::StartCommand> lastStart_;
    std::map<std::uint8_t, unsigned> requests_;
    std::map<std::size_t, std::uint8_t> damage_;
    unsigned retries_ = 0;
    std::chrono::milliseconds busy_{0};
};

}  // namespace emulator
