// SPDX-License-Identifier: GPL-3.0-or-later
// The values of a recording start, composed from the Start Recording page, the options
// that go with it, the settings header last read from the logger and the present time.
// Composing sends nothing: the caller shows the messages and, when the outcome is
// Ready, hands the command to the library.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <loggerlink/protocol.h>

#include "engine/device/code_tables.h"
#include "engine/device/outcome_texts.h"
#include "engine/device/settings_record.h"
#include "engine/platform/clock.h"
#include "engine/recording/last_used_settings.h"
#include "engine/recording/recording_options.h"
#include "engine/recording/start_date_time.h"
#include <QtGlobal>

namespace recording {

// What the page shows at the moment of the start.
struct StartPageState {
    int measuringMode = 0;  // 0-5
    // 1 when the user chose the measuring mode on the page; 0 when it was left as read,
    // so the logger's own data kind goes back to it.
    int changeFlag = 0;
    bool programmedStart = false;  // else Immediate Start
    bool endless = false;          // else One Time
    std::string groupName;
    std::string unitName;
    int preheatIndex = device::kPreheatOffIndex;  // preheat list row
    int intervalIndex = 0;                        // as the last clock tick read it
    StartFields fields;                           // the programmed start date and time
};

enum class StartOutcome {
    Ready,             // command may be sent
    RefreshFailed,     // Change flag 0 without a header read for this start
    FieldsWrong,       // the programmed date and time fields
    LimitsWrong,       // the limits do not fit the measuring mode
    StartNotInFuture,  // the programmed start is not later than now
    InvalidPage,       // a list index or measuring mode the tables do not have
    ClockOutOfRange,   // now does not fit the logger's 32-bit time
};

using device::kCommunicationError;
inline constexpr char kLimitsError[] = QT_TRANSLATE_NOOP("hxl", "Error in Upper/Lower Limit setting. \nPlease input again.");
inline constexpr char kStartInPastError[] =
    QT_TRANSLATE_NOOP("hxl", "Date and time check error\n\n Recording start date shows older than present.");

struct StartComposition {
    StartOutcome outcome = StartOutcome::InvalidPage;
    std::vector<std::string> messages;  // to show, in order; empty when Ready
    loggerlink::StartCommand command;   // meaningful only when Ready
    // Page state as the start leaves it: the measuring mode from the logger's data kind
    // (Change flag 0), the preheat row switched off for modes other than 0 and 2, and the
    // programmed start time.
    int measuringMode = 0;
    int preheatIndex = 0;
    std::optional<std::time_t> programmedStartTime;
    // Interval, start method and recording mode change as soon as they are composed;
    // preheat and data kind only when every check has passed.
    LastUsedSettings lastUsed;
    // The page buttons go back on after a refusal of the fields or of the limits.
    bool enablePageButtons = false;
};

// Checks in this order: the header (Change flag 0), the date and time fields (Programmed
// Start), the limits, the start lying in the future. `lastHeader` is the header read
// for this start, or nullptr when that read failed; it is looked at only for Change
// flag 0. The event mode sends interval 1 and limit codes 0; Immediate Start sends
// method 0, now as start time and delay 1. The start-time block and the delay of a
// Programmed Start both come from the fields, so they always agree.
StartComposition ComposeStartCommand(const StartPageState& page, const RecordingOptions& options,
                                     const device::HeaderView* lastHeader,
                                     const LastUsedSettings& lastUsed,
                                     const platform::Clock& clock);

}  // namespace recording
