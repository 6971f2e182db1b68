/*
 * Turns the page, the options and the last header into one start command, or into a refusal with
 * its outcome. A single StartComposition is filled step by step: the measuring mode is settled
 * first, because interval, limits, preheat and data kind depend on it, and then the times and
 * limits are worked out. A failed check returns the composition as far as it has got, so values
 * already placed in lastUsed reach the caller even with a refusal. Rows chosen on the page are
 * looked up only after their indexes were checked.
 */
#include "engine/recording/start_command.h"

#include <algorithm>
#include <climits>

#include "engine/device/code_tables.h"
#include "engine/device/limit_codes.h"
#include "engine/device/start_time.h"

namespace recording {
namespace {

// Up to 8 characters, the rest of the 9 bytes zero.
std::array<char, device::kNameFieldSize> NameField(const std::string& text) {
    // Zeroing the field first fills the bytes after a short name; an empty name gives nothing but
    // zeros.
    std::array<char, device::kNameFieldSize> field{};
    std::copy_n(text.begin(), std::min(text.size(), device::kNameMaxLength), field.begin());
    return field;
}

// Works on its own copy and keeps what was composed so far; a null message leaves the list as it
// is, for outcomes without a text.
StartComposition Refuse(StartComposition c, StartOutcome outcome, const char* message) {
    c.outcome = outcome;
    if (message) c.messages.emplace_back(message);
    return c;
}

bool ValidIndex(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

StartComposition ComposeStartCommand(const StartPageState& page, const RecordingOptions& options,
                                     const device::HeaderView* lastHeader,
                                     const LastUsedSettings& lastUsed,
                                     const platform::Clock& clock) {
    StartComposition c;
    c.measuringMode = page.measuringMode;
    c.preheatIndex = page.preheatIndex;
    c.lastUsed = lastUsed;

    // The logger's data kind, and the page showing its measuring mode ('w' and unknown
    // characters leave the page's mode).
    std::uint8_t dataKind = 0;
    if (page.changeFlag == 0) {
        if (!lastHeader) return Refuse(c, StartOutcome::RefreshFailed, kCommunicationError);
        dataKind = lastHeader->dataKind();
        if (const device::DataKind* kind = device::FindDataKind(dataKind); kind && kind->modeIndex >= 0)
            c.measuringMode = kind->modeIndex;
    }
    const bool eventMode = c.measuringMode == device::kEventMode;
    const bool preheatKept = c.measuringMode == 0 || c.measuringMode == 2;
    // These checks come before the rows are read. The event mode uses no interval row, and modes
    // other than 0 and 2 replace the preheat row later, so those indexes are not tested there. A
    // known mode here is also what lets DataKindOfMode be dereferenced further down.
    if (!device::DataKindOfMode(c.measuringMode) ||
        (!eventMode && !ValidIndex(page.intervalIndex, device::IntervalRows().size())) ||
        (preheatKept && !ValidIndex(page.preheatIndex, device::PreheatRows().size())))
        return Refuse(c, StartOutcome::InvalidPage, nullptr);

    loggerlink::StartCommand& cmd = c.command;
    cmd.interval = eventMode
                       ? std::uint16_t{1}
                       : device::IntervalRows()[static_cast<std::size_t>(page.intervalIndex)].seconds;
    c.lastUsed.interval = cmd.interval;
    cmd.groupName = NameField(page.groupName);
    cmd.unitName = NameField(page.unitName);
    cmd.startMethod = page.programmedStart ? device::kProgrammedStart : device::kImmediateStart;
    c.lastUsed.startMethod = cmd.startMethod;
    cmd.recMode = page.endless ? device::kEndless : device::kOneTime;
    c.lastUsed.recordingMode = cmd.recMode;

    const std::time_t now = clock.now();
    // Must precede the casts to 32 bits below, which would otherwise cut a later time short.
    if (now < 0 || now > INT32_MAX) return Refuse(c, StartOutcome::ClockOutOfRange, nullptr);

    std::int64_t delay = 0;
    if (page.programmedStart) {
        const StartFieldsCheck check = CheckStartFields(page.fields);
        if (!check.ok()) {
            c.enablePageButtons = true;
            c.outcome = StartOutcome::FieldsWrong;
            // Several fields may be wrong, but only the first failure is passed on.
            c.messages.push_back(check.messages.front());
            return c;
        }
        // The check has passed, so the fields have a 32-bit local time.
        const std::time_t start = *FieldsLocalTime(page.fields);
        cmd.startField = device::MakeTimeField(static_cast<std::int32_t>(start));
        c.programmedStartTime = start;
        // A start at or before now leaves 0, which is refused only after the limits were checked,
        // so wrong limits are reported first; a start 90 seconds ahead gives 90.
        delay = start > now ? start - now : 0;
    } else {
        cmd.startField = device::MakeTimeField(static_cast<std::int32_t>(now));
        c.programmedStartTime = now;
        delay = 1;
    }

    // Limits from the options whatever limitsSet says; -1000 in either or 0 in both
    // means none. The rule follows what will be sent: the page's mode, or the logger's
    // own kind when the mode was left as read.
    cmd.upperLimit = cmd.lowerLimit = 0;
    const double upper = options.upperLimit, lower = options.lowerLimit;
    // Upper 0 with lower -5 counts as set, since only 0 in both means none.
    if (!eventMode && upper != kLimitNotSet && lower != kLimitNotSet &&
        (upper != 0.0 || lower != 0.0)) {
        const device::LimitRule rule = page.changeFlag != 0
                                           ? device::LimitRuleOfMode(c.measuringMode)
                                           : device::LimitRuleOf(dataKind);
        if (rule != device::LimitRule::None) {
            const device::LimitCodes codes = device::MakeLimitCodes(rule, upper, lower);
            if (!codes.ok) {
                c.enablePageButtons = true;
                return Refuse(c, StartOutcome::LimitsWrong, kLimitsError);
            }
            cmd.upperLimit = codes.upper;
            cmd.lowerLimit = codes.lower;
        }
    }

    cmd.wirelessForbidden = options.wirelessStartPermitted == 0 ? 1 : 0;

    if (delay == 0) return Refuse(c, StartOutcome::StartNotInFuture, kStartInPastError);
    cmd.startDelay = static_cast<std::uint32_t>(delay);

    // Replaces the page's row in the modes where it was not checked above, so the lookup below
    // does not depend on it.
    if (!preheatKept) c.preheatIndex = device::kPreheatOffIndex;
    cmd.preheat = static_cast<std::uint8_t>(
        device::PreheatRows()[static_cast<std::size_t>(c.preheatIndex)].code);

    // With Change flag 0 the character read from the header goes back unchanged, even one that has
    // no mode of its own on the page.
    if (page.changeFlag != 0)
        dataKind = static_cast<std::uint8_t>(device::DataKindOfMode(c.measuringMode)->character);
    cmd.dataKind = dataKind;

    c.lastUsed.preheat = cmd.preheat;
    c.lastUsed.dataKind = cmd.dataKind;
    c.outcome = StartOutcome::Ready;
    return c;
}

}  // namespace recording
