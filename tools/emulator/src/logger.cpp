/*
 * Simulates the logger behind the line: its clock, memory, battery and replies. Time is caught up
 * on demand: advanceTo() generates in one go the readings or events that fell due since the last
 * call, and handle() calls sync() before it looks at a command. Readings and events live in two
 * rings indexed by running counters, so the counters also tell which entries survive. Block
 * requests are served from a snapshot that InitTransfer takes through prepareTransfer(), and
 * erasing the memory withdraws it. Changes that must outlast the process go through persist().
 */
#include "emulator/logger.h"

#include "signal.h"

#include <loggerlink/accepted_codes.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace emulator {

using loggerlink::Cmd;
using loggerlink::Frame;
namespace hdr = loggerlink::hdr;

namespace {

bool knownCommand(std::uint8_t c) {
    switch (static_cast<Cmd>(c)) {
    case Cmd::ModelCode: case Cmd::FamilyBytes: case Cmd::MachineCode: case Cmd::HeaderGet:
    case Cmd::InitTransfer: case Cmd::DataBlock: case Cmd::EventBlock: case Cmd::MemoGet:
    case Cmd::MemoSet: case Cmd::StartRec: case Cmd::StopRec: return true;
    }
    return false;
}

// The array starts zeroed and at most 8 characters are copied, so the ninth byte is always a
// terminator: "TEMPERATURE" becomes "TEMPERAT". src must hold a zero or at least 8 readable bytes.
std::array<char, 9> nameField(const char* src) {
    std::array<char, 9> out{};
    std::size_t n = 0;
    while (n < 8 && src[n] != '\0') {
        out[n] = src[n];
        ++n;
    }
    return out;
}

// All 0xFF is how the constructor leaves the memo, so a true result is taken to mean that this
// part was never written and defaults apply.
bool allFF(const std::uint8_t* p, std::size_t n) {
    return std::all_of(p, p + n, [](std::uint8_t b) { return b == 0xFF; });
}

// Battery use in counter units: the idle drain of 1 per 10 s empties a fresh battery in
// two years; each reading and each preheat second costs extra, and so does talking.
constexpr std::uint32_t kIdleDrainSeconds = 10;
// Charged for each recorded event as well.
constexpr std::uint32_t kCostPerReading = 1;
constexpr std::uint32_t kCostPerRequest = 1;
constexpr std::uint32_t kCostOfStart = 50;

}  // namespace

// battery_ reads config_, not the moved-from parameter, so config_ must stay declared before
// battery_ in the class. A null clock is replaced by the wall clock.
Logger::Logger(LoggerConfig config, std::shared_ptr<const Clock> clock)
    : config_(std::move(config)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      battery_(config_.battery) {
    memo_.fill(0xFF);
    now_ = clock_->now();
    // Idle drain counts from here, so time before construction costs nothing.
    drainedUpTo_ = now_;
}

// Refused requests are counted too. A command never received gives 0 without adding an entry to
// the map.
unsigned Logger::requestCount(Cmd cmd) const {
    const auto it = requests_.find(static_cast<std::uint8_t>(cmd));
    return it == requests_.end() ? 0 : it->second;
}

// ---- time ----

std::int64_t Logger::readingTime(std::uint64_t k) const {
    // A pulse reading counts the interval that ends at its time stamp.
    const std::uint64_t slot = pulseMode() ? k + 1 : k;
    // With a start at 1000 and an interval of 60, reading 0 is stamped 1000, or 1060 in pulse
    // mode.
    return recStart_ + static_cast<std::int64_t>(slot) * settings_.interval;
}

// Time only moves forward: a clock that was set back changes nothing until it passes now_ again.
void Logger::advanceTo(std::int64_t t) {
    if (t <= now_) return;
    // Subtracting the two quotients, rather than dividing the difference, keeps the total
    // independent of how often this is called. Going from 1005 to 1009 adds 100 - 100 = 0, and
    // from 1009 to 1012 adds 101 - 100 = 1.
    const std::int64_t drained = t / kIdleDrainSeconds - drainedUpTo_ / kIdleDrainSeconds;
    battery_ += static_cast<std::uint32_t>(std::max<std::int64_t>(0, drained));
    drainedUpTo_ = t;
    // Waiting is included because the two record functions themselves notice that the start has
    // come and change the state.
    if (state_ == State::Waiting || state_ == State::Recording) {
        if (eventMode())
            recordEventsUpTo(t);
        else
            recordReadingsUpTo(t);
    }
    now_ = t;
}

std::int16_t Logger::sample(std::uint64_t k, std::int64_t t) {
    double v = signal::rawSample(settings_.dataKind, config_.seed, k, t, settings_.interval);
    if (settings_.dataKind == 'V' || settings_.dataKind == 'v') {
        // The logger applies the voltage adjustment kept in its memo (a in 0.001, b in uV).
        if (!allFF(memo_.data() + 6, 6)) {
            // Bytes 6-7 hold a, bytes 8-11 hold b as a signed number. With 1002 and -2000 stored,
            // a raw 5000 becomes 5010 - 2 = 5008. Without the check above, erased bytes would act
            // as a factor of 65.535.
            const double a = loggerlink::getU16(memo_.data() + 6) * 0.001;
            const double b = static_cast<std::int32_t>(loggerlink::getU32(memo_.data() + 8)) * 0.001;
            v = a * v + b;
        }
    }
    // Clamping before the cast pins large values at the 16-bit limits; otherwise they would wrap
    // and change sign.
    return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

void Logger::recordReadingsUpTo(std::int64_t t) {
    const std::int64_t first = readingTime(0);
    // In pulse mode the first reading is due one interval after the start, so the state stays
    // Waiting until then.
    if (t < first) return;
    state_ = State::Recording;
    // Number of readings due by t, counted from the start of the recording. With first at 1000,
    // interval 60 and t at 1130 it is 130 / 60 + 1 = 3, for 1000, 1060 and 1120. The interval must
    // not be zero; startRecording() and prefill() see to that.
    std::uint64_t target = static_cast<std::uint64_t>((t - first) / settings_.interval) + 1;
    const bool oneTime = settings_.recMode != 0;
    if (oneTime) target = std::min<std::uint64_t>(target, kReadingCapacity);
    if (target <= readingsTaken_) return;

    // Only the newest 16000 can survive; older ones are accounted for, not generated.
    const std::uint64_t from = std::max(readingsTaken_, target > kReadingCapacity ? target - kReadingCapacity : 0);
    // Skipped readings are never sampled, so the pulse total gets the average count for each. With
    // 10000 taken and a target of 50000, from is 34000 and 24000 readings are estimated this way.
    if (pulseMode())
        pulseTotal_ += std::llround(static_cast<double>(from - readingsTaken_) * signal::meanPulses(settings_.interval));
    // k is the running number of the reading, not its slot: reading 16000 goes into slot 0 and
    // replaces the oldest one.
    for (std::uint64_t k = from; k < target; ++k) {
        const std::int16_t v = sample(k, readingTime(k));
        ring_[k % kReadingCapacity] = v;
        if (pulseMode()) pulseTotal_ += v;
    }
    std::uint32_t perReading = kCostPerReading;
    // A preheat of 255 adds nothing, 0 counts as one unit, and other values add themselves, so a
    // preheat of 5 makes each reading cost 6.
    if (config_.hasPreheat && settings_.preheat != 255) perReading += settings_.preheat == 0 ? 1 : settings_.preheat;
    // Uses readingsTaken_ before it is updated, so readings that were skipped above are paid for
    // as well.
    battery_ += static_cast<std::uint32_t>((target - readingsTaken_) * perReading);
    readingsTaken_ = target;

    if (oneTime && readingsTaken_ == kReadingCapacity) {
        state_ = State::Full;
        // The recording ended with its last reading, which may lie long before t.
        stopTime_ = readingTime(kReadingCapacity - 1);
    }
}

void Logger::recordEventsUpTo(std::int64_t t) {
    if (t < recStart_) return;
    if (state_ == State::Waiting) {
        state_ = State::Recording;
        // Gap i leads up to event i, so the first event comes one gap after the start. prefill()
        // relies on this when it adds up gaps.
        nextEvent_ = recStart_ + signal::eventGap(config_.seed, 0);
    }
    const bool oneTime = settings_.recMode != 0;
    // Over a long stretch only the newest 8000 entries survive: skip ahead to a window
    // that still holds several memories' worth of events.
    const std::int64_t window = 4 * std::int64_t{kEventCapacity} * signal::kMeanEventSpacing;
    // A one-time recording keeps its oldest events, so it must generate them all and never skips.
    if (!oneTime && t - nextEvent_ > window) {
        nextEvent_ = t - window;
        // An odd count such as 7 becomes 8. Skipped events are not counted, so after a skip
        // eventsTaken_ numbers the entries but no longer totals them.
        eventsTaken_ += (eventsTaken_ % 2);  // keep rising/falling pairs in step
    }
    while (nextEvent_ <= t) {
        // The memory is full and another event is due: the one that no longer fits sets the stop
        // time.
        if (oneTime && eventsTaken_ == kEventCapacity) {
            state_ = State::Full;
            stopTime_ = nextEvent_;
            return;
        }
        // An entry is the event kind in the top two bits and the seconds since the start in the
        // lower 30. Kind 1 at 100 seconds gives 0x40000064.
        const std::uint32_t offset = static_cast<std::uint32_t>(nextEvent_ - recStart_) & 0x3FFFFFFFu;
        eventRing_[eventsTaken_ % kEventCapacity] = (signal::eventKind(config_.seed, eventsTaken_) << 30) | offset;
        ++eventsTaken_;
        battery_ += kCostPerReading;
        // eventsTaken_ has already been raised, so this is the gap before the next event.
        nextEvent_ += signal::eventGap(config_.seed, eventsTaken_);
    }
    if (oneTime && eventsTaken_ == kEventCapacity) {
        state_ = State::Full;
        stopTime_ = t;
    }
}

// ---- recording control ----

std::uint8_t Logger::startRecording(const loggerlink::StartCommand& c) {
    // All checks come before the first change, so a refused start leaves the old recording and its
    // settings untouched.
    const char kind = static_cast<char>(c.dataKind);
    if (!loggerlink::isIntervalCode(c.interval)) return loggerlink::kStatusBadRequest;
    if (std::string_view("VvWwHLE").find(kind) == std::string_view::npos) return loggerlink::kStatusBadRequest;
    if ((kind == 'W' || kind == 'w') && !config_.hasMoisture) return loggerlink::kStatusBadRequest;
    if (c.startMethod > 1 || (c.recMode != 0 && c.recMode != 0x80)) return loggerlink::kStatusBadRequest;
    if (!loggerlink::isPreheatCode(c.preheat)) return loggerlink::kStatusBadRequest;

    lastStart_ = c;
    // A new recording erases the old one; the flash takes its time over every sector in use.
    busy_ = std::chrono::milliseconds(config_.eraseFullMemory.count() * recordedBytes() / loggerlink::kMemoryCapacityBytes);
    // Must follow the busy time, which depends on the counters cleared here: a half-full memory
    // takes half of eraseFullMemory.
    eraseMemory();

    settings_.interval = c.interval;
    settings_.group = nameField(c.groupName.data());
    settings_.unit = nameField(c.unitName.data());
    settings_.dataKind = kind;
    settings_.startMethod = c.startMethod;
    settings_.recMode = c.recMode;
    // A model without preheat stores 255 whatever the client sent, which also keeps preheat out of
    // the battery cost.
    settings_.preheat = config_.hasPreheat ? c.preheat : 255;
    settings_.upperLimit = kind == 'E' ? 0 : c.upperLimit;
    settings_.lowerLimit = kind == 'E' ? 0 : c.lowerLimit;
    settings_.wirelessForbidden = c.wirelessForbidden ? 1 : 0;

    // The logger counts the delay on its own clock; what it writes as the start time is
    // the moment it will really begin.
    recStart_ = now_ + c.startDelay;
    startField_ = recStart_;
    stopTime_ = 0;
    state_ = State::Waiting;
    battery_ += kCostOfStart;
    // Catches up at once, so with no delay an ordinary recording already holds reading 0 when the
    // reply is built.
    if (eventMode()) recordEventsUpTo(now_); else recordReadingsUpTo(now_);
    return loggerlink::kStatusOk;
}

// Clears the contents but not the settings, state or start time, which the callers set afterwards.
// Dropping the transfer makes block requests answer "not ready" until the next InitTransfer.
void Logger::eraseMemory() {
    std::fill(ring_.begin(), ring_.end(), 0);
    std::fill(eventRing_.begin(), eventRing_.end(), 0);
    readingsTaken_ = eventsTaken_ = 0;
    pulseTotal_ = 0;
    transferReady_ = false;
    transfer_.clear();
}

// Has no effect unless a recording is waiting or running, so a second stop, or one after the
// memory filled up, keeps the earlier stop time.
void Logger::stopRecording() {
    if (state_ == State::Waiting || state_ == State::Recording) {
        state_ = State::Stopped;
        stopTime_ = now_;
    }
}

// Builds a past recording by placing its start before now and running the normal recording code
// over that stretch, so the contents follow the same rules as a live recording.
void Logger::prefill(const Prefill& p) {
    sync();
    // The run below charges for its readings; this value is put back at the end so the invented
    // past costs no battery.
    const std::uint32_t battery = battery_;
    const char kind = p.dataKind;
    const bool events = kind == 'E';
    const std::uint16_t interval = events ? 1 : (p.interval ? p.interval : 60);
    const bool oneTime = p.recMode != 0;
    const std::uint32_t cap = events ? kEventCapacity : kReadingCapacity;
    const std::uint32_t n = oneTime ? std::min(p.readings, cap) : p.readings;
    const std::int64_t now = now_;

    eraseMemory();
    settings_ = Settings{};
    settings_.interval = interval;
    settings_.group = nameField(p.group.c_str());
    settings_.unit = nameField(p.unit.c_str());
    settings_.dataKind = kind;
    settings_.startMethod = p.startMethod;
    settings_.recMode = p.recMode;
    settings_.preheat = config_.hasPreheat ? p.preheat : 255;
    settings_.upperLimit = events ? 0 : p.upperLimit;
    settings_.lowerLimit = events ? 0 : p.lowerLimit;
    settings_.wirelessForbidden = p.wirelessForbidden ? 1 : 0;

    // Place the start so that exactly n readings (events) lie before now.
    if (events) {
        std::int64_t span = 0;
        for (std::uint64_t i = 0; i < n; ++i) span += signal::eventGap(config_.seed, i);
        // The last event lands at now - 1. For two events with gaps 5 and 7 the start is now - 13
        // and the events fall at now - 8 and now - 1.
        recStart_ = now - span - 1;
    } else {
        const std::int64_t sinceLast = interval / 3;
        // The newest reading lies a third of an interval back, so the next is not due at once. For
        // 3 readings at 60 s the start is now - 140, giving now - 140, now - 80 and now - 20.
        recStart_ = now - sinceLast - static_cast<std::int64_t>(n ? n - 1 : 0) * interval;
        // Pulse readings are stamped one slot later, so an earlier start keeps the same time
        // stamps.
        if (pulseMode()) recStart_ -= interval;
        if (n == 0) recStart_ = now + interval;  // nothing yet: first reading still ahead
    }
    startField_ = recStart_;
    state_ = State::Waiting;
    stopTime_ = 0;
    lastStart_.reset();

    // Run the recording from its start to now.
    now_ = recStart_ - 1;
    drainedUpTo_ = now;
    if (events) {
        recordEventsUpTo(now - 1);  // event n would fall at now or later
    } else {
        recordReadingsUpTo(now);
    }
    // Has to be set before stopRecording(), which takes now_ as the stop time.
    now_ = now;
    if (!p.recording) stopRecording();
    battery_ = battery;
    persist();
}

// ---- memory ----

std::uint32_t Logger::recordedBytes() const {
    if (eventMode()) return static_cast<std::uint32_t>(std::min<std::uint64_t>(eventsTaken_, kEventCapacity) * 4);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(readingsTaken_, kReadingCapacity) * 2);
}

// Oldest first. After 16005 readings this walks numbers 5 to 16004, and the modulo finds their
// slots across the wrap.
std::vector<std::int16_t> Logger::readings() const {
    const std::uint64_t stored = std::min<std::uint64_t>(readingsTaken_, kReadingCapacity);
    std::vector<std::int16_t> out;
    out.reserve(stored);
    for (std::uint64_t k = readingsTaken_ - stored; k < readingsTaken_; ++k) out.push_back(ring_[k % kReadingCapacity]);
    return out;
}

// Newest first, the opposite of readings(); prepareTransfer() depends on both orders.
std::vector<std::uint32_t> Logger::events() const {
    const std::uint64_t stored = std::min<std::uint64_t>(eventsTaken_, kEventCapacity);
    std::vector<std::uint32_t> out;
    out.reserve(stored);
    for (std::uint64_t i = 0; i < stored; ++i) out.push_back(eventRing_[(eventsTaken_ - 1 - i) % kEventCapacity]);
    return out;
}

void Logger::prepareTransfer(std::uint32_t requested) {
    const std::uint32_t recorded = recordedBytes();
    const std::uint32_t unit = eventMode() ? 4 : 2;
    // A request of 0 means everything recorded; a larger request than that is cut down to it.
    std::uint32_t granted = requested == 0 ? recorded : std::min(requested, recorded);
    // Only whole entries go out: asking for 5 bytes grants 4, and asking for 1 byte of readings is
    // raised to 2 below.
    granted -= granted % unit;
    if (granted == 0 && requested != 0 && recorded != 0) granted = unit;  // at least one reading

    transfer_.assign(granted, 0);
    transferIsEvents_ = eventMode();
    if (transferIsEvents_) {
        const std::vector<std::uint32_t> all = events();  // newest first, as they go out
        for (std::uint32_t i = 0; i < granted / 4; ++i) loggerlink::putU32(&transfer_[4 * i], all[i]);
    } else {
        // The newest readings, oldest first among them.
        const std::vector<std::int16_t> all = readings();
        // With 100 readings stored and 40 bytes granted, this is 80, so readings 80 to 99 are
        // sent.
        const std::size_t first = all.size() - granted / 2;
        for (std::uint32_t i = 0; i < granted / 2; ++i)
            loggerlink::putU16(&transfer_[2 * i], static_cast<std::uint16_t>(all[first + i]));
    }
    // Set even for an empty transfer, so block requests then get "no data" and not "not ready".
    transferReady_ = true;
}

// index counts in steps of kBlockBytes whatever size is asked for, so a smaller size returns just
// the beginning of that block. The payload starts with the index.
std::vector<std::uint8_t> Logger::block(std::uint16_t index, std::size_t size, bool eventLayout,
                                        std::uint8_t* status) const {
    const std::size_t off = std::size_t{index} * loggerlink::kBlockBytes;
    if (off >= transfer_.size()) {
        *status = loggerlink::kStatusNoData;
        return {};
    }
    const std::size_t n = std::min(size, transfer_.size() - off);
    // An event block is always full length, with zeros after the last entry; a data block is
    // simply shorter at the end of the transfer.
    std::vector<std::uint8_t> out(2 + (eventLayout ? loggerlink::kBlockBytes : n), 0);
    loggerlink::putU16(out.data(), index);
    std::memcpy(out.data() + 2, transfer_.data() + off, n);
    *status = loggerlink::kStatusOk;
    return out;
}

// ---- header ----

std::int32_t Logger::moistureOffset() const {
    // Memo bytes 0-1 hold the factor and bytes 2-5 the offset. Both defaults hold only while all
    // six bytes are still 0xFF.
    return allFF(memo_.data(), 6) ? -376000 : static_cast<std::int32_t>(loggerlink::getU32(memo_.data() + 2));
}

std::int16_t Logger::moistureFactor() const {
    return allFF(memo_.data(), 6) ? 936 : static_cast<std::int16_t>(loggerlink::getU16(memo_.data()));
}

Header Logger::header() const {
    Header h{};
    std::uint8_t* p = h.data();
    loggerlink::putU16(p + hdr::kInterval, settings_.interval);
    std::memcpy(p + hdr::kGroupName, settings_.group.data(), 9);
    std::memcpy(p + hdr::kUnitName, settings_.unit.data(), 9);
    // A start field of 0 leaves the zeroed bytes as they are.
    if (startField_ != 0) {
        if (config_.startFieldForm == StartFieldForm::TimeValue) {
            p[hdr::kStartTime] = 0xF0;
            loggerlink::putU32(p + hdr::kStartTime + 1, static_cast<std::uint32_t>(startField_));
        } else {
            const std::time_t t = static_cast<std::time_t>(startField_);
            std::tm tm{};
            localtime_r(&t, &tm);
            char digits[16] = {};
            std::strftime(digits, sizeof digits, "%Y%m%d%H%M%S", &tm);
            // Copies the 14 digits without the terminator, which would spill into the byte after
            // the field. The digits are in the host's local time.
            std::memcpy(p + hdr::kStartTime, digits, 14);
        }
    }
    p[hdr::kDataKind] = static_cast<std::uint8_t>(settings_.dataKind);
    p[hdr::kSeriesCode] = static_cast<std::uint8_t>(config_.seriesCode);

    std::uint32_t value = 0;
    // Pulse total and moisture offset share the same four header bytes, written in three pieces
    // below: 0x00012345 goes out as 0x2345, 0x01 and 0x00.
    if (pulseMode()) value = static_cast<std::uint32_t>(std::min<std::int64_t>(pulseTotal_, 0x7FFFFFFF));
    if (settings_.dataKind == 'W' || settings_.dataKind == 'w') {
        value = static_cast<std::uint32_t>(moistureOffset());
        loggerlink::putU16(p + hdr::kMoistureFactor, static_cast<std::uint16_t>(moistureFactor()));
    }
    loggerlink::putU16(p + hdr::kValueLow, static_cast<std::uint16_t>(value));
    p[hdr::kValueByte2] = static_cast<std::uint8_t>(value >> 16);
    p[hdr::kValueByte3] = static_cast<std::uint8_t>(value >> 24);

    loggerlink::putU32(p + hdr::kBattery, battery_);
    p[hdr::kStartMethod] = settings_.startMethod;
    p[hdr::kRecMode] = settings_.recMode;

    std::int64_t elapsed = 0;
    // For events this is the time since the start, for readings the time since the newest one.
    if (eventMode()) {
        if (state_ != State::Idle && state_ != State::Waiting) elapsed = now_ - recStart_;
    } else if (readingsTaken_ > 0) {
        elapsed = now_ - readingTime(readingsTaken_ - 1);
    }
    loggerlink::putU32(p + hdr::kElapsed, static_cast<std::uint32_t>(std::max<std::int64_t>(0, elapsed)));
    p[hdr::kPreheat] = settings_.preheat;
    loggerlink::putU16(p + hdr::kLowerLimit, settings_.lowerLimit);
    loggerlink::putU16(p + hdr::kUpperLimit, settings_.upperLimit);
    p[hdr::kWireless] = settings_.wirelessForbidden;
    loggerlink::putU16(p + hdr::kTransferBytes, static_cast<std::uint16_t>(transferReady_ ? transfer_.size() : 0));
    loggerlink::putU16(p + hdr::kRecordedBytes, static_cast<std::uint16_t>(recordedBytes()));
    // Applied last so that a configured damage byte wins over the real field; offsets past the end
    // are ignored.
    for (const auto& [offset, value] : damage_)
        if (offset < h.size()) h[offset] = value;
    return h;
}

// ---- requests ----

bool Logger::answers(Cmd cmd) const {
    // CommandSets::Both differs from Older and Newer, so it passes both comparisons.
    switch (loggerlink::commandSetOf(cmd)) {
    case loggerlink::CommandSet::Common: return true;
    case loggerlink::CommandSet::Older: return config_.commandSets != CommandSets::Newer;
    case loggerlink::CommandSet::Newer: return config_.commandSets != CommandSets::Older;
    }
    return false;
}

// Echoes the sequence number of the request. A payload goes out only with an ok status, so callers
// may pass one along with an error.
Frame Logger::reply(const Frame& req, std::uint8_t status, std::vector<std::uint8_t> payload) const {
    Frame f;
    f.seq = req.seq;
    f.cmd = static_cast<std::uint8_t>(req.cmd | loggerlink::kReplyBit);
    f.status = status;
    if (status == loggerlink::kStatusOk) f.payload = std::move(payload);
    return f;
}

std::optional<Frame> Logger::handle(const Frame& req) {
    // Frames that are themselves replies get no answer and are neither counted nor charged.
    if (req.cmd & loggerlink::kReplyBit) return std::nullopt;
    sync();
    // The busy time belongs to one request; only MemoSet and StartRec set it again below.
    busy_ = std::chrono::milliseconds(0);
    ++requests_[req.cmd];
    battery_ += kCostPerRequest;
    if (!knownCommand(req.cmd)) return reply(req, loggerlink::kStatusUnknownCommand);
    const Cmd cmd = static_cast<Cmd>(req.cmd);
    if (!answers(cmd)) return reply(req, loggerlink::kStatusUnknownCommand);

    const auto& in = req.payload;
    std::vector<std::uint8_t> out;
    switch (cmd) {
    case Cmd::ModelCode:
        out.resize(2);
        loggerlink::putU16(out.data(), config_.modelCode);
        return reply(req, loggerlink::kStatusOk, out);
    case Cmd::FamilyBytes:
        return reply(req, loggerlink::kStatusOk, {config_.familyBytes[0], config_.familyBytes[1]});
    case Cmd::MachineCode:
        out.resize(2);
        loggerlink::putU16(out.data(), config_.machineCode);
        return reply(req, loggerlink::kStatusOk, out);
    case Cmd::HeaderGet: {
        const Header h = header();
        return reply(req, loggerlink::kStatusOk, {h.begin(), h.end()});
    }
    case Cmd::InitTransfer: {
        if (in.size() != 4) return reply(req, loggerlink::kStatusBadRequest);
        prepareTransfer(loggerlink::getU32(in.data()));
        // Taken after prepareTransfer() so that the header already shows the new transfer size.
        const Header h = header();
        out.resize(4);
        loggerlink::putU32(out.data(), static_cast<std::uint32_t>(transfer_.size()));
        out.insert(out.end(), h.begin(), h.end());
        return reply(req, loggerlink::kStatusOk, out);
    }
    case Cmd::DataBlock: {
        const auto r = loggerlink::decodeDataBlockRequest(in);
        if (!r || r->size == 0 || r->size > loggerlink::kBlockBytes) return reply(req, loggerlink::kStatusBadRequest);
        if (r->retry) ++retries_;
        if (!transferReady_) return reply(req, loggerlink::kStatusNotReady);
        std::uint8_t status = 0;
        // Does not look at transferIsEvents_: event memory can be read through DataBlock too, in
        // the plain layout. EventBlock refuses a transfer of readings.
        out = block(r->index, r->size, false, &status);
        return reply(req, status, out);
    }
    case Cmd::EventBlock: {
        const auto r = loggerlink::decodeEventBlockRequest(in);
        if (!r) return reply(req, loggerlink::kStatusBadRequest);
        if (r->retry) ++retries_;
        if (!transferReady_) return reply(req, loggerlink::kStatusNotReady);
        if (!transferIsEvents_) return reply(req, loggerlink::kStatusBadRequest);
        std::uint8_t status = 0;
        out = block(r->index, loggerlink::kBlockBytes, true, &status);
        return reply(req, status, out);
    }
    case Cmd::MemoGet:
        return reply(req, loggerlink::kStatusOk, {memo_.begin(), memo_.end()});
    case Cmd::MemoSet:
        if (in.size() != loggerlink::kMemoSize) return reply(req, loggerlink::kStatusBadRequest);
        std::copy(in.begin(), in.end(), memo_.begin());
        busy_ = config_.memoWrite;
        persist();
        return reply(req, loggerlink::kStatusOk);
    case Cmd::StartRec: {
        const auto c = loggerlink::decodeStartCommand(in);
        if (!c) return reply(req, loggerlink::kStatusBadRequest);
        const std::uint8_t status = startRecording(*c);
        if (status == loggerlink::kStatusOk) persist();
        return reply(req, status);
    }
    case Cmd::StopRec:
        // The answer is ok even when nothing was recording.
        stopRecording();
        persist();
        return reply(req, loggerlink::kStatusOk);
    }
    return reply(req, loggerlink::kStatusUnknownCommand);
}

// Called after a memo write, an accepted start, a stop and a prefill. With no state file
// configured nothing is saved.
void Logger::persist() const {
    if (!config_.stateFile.empty()) save(config_.stateFile);
}

}  // namespace emulator
