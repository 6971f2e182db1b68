// SPDX-License-Identifier: GPL-3.0-or-later
// What the Start Recording page shows of a settings header read from a logger: the
// interval row, the names, the start date and time (for a wrapped Endless memory or an
// empty start field, the time of the oldest reading the logger still holds), the start
// method, recording mode, measuring mode, limits, battery, wireless choice and preheat row.
#pragma once

#include <optional>
#include <string>

#include "engine/device/limit_codes.h"
#include "engine/device/settings_record.h"
#include "engine/platform/clock.h"
#include "engine/recording/recording_options.h"
#include "engine/recording/start_date_time.h"

namespace recording {

struct SettingsDisplay {
    std::optional<int> intervalIndex;   // nullopt: an interval not in the list, selection stays
    std::string groupName, unitName;
    std::optional<StartFields> start;   // plain decimals; nullopt when t has no local calendar
    std::optional<bool> programmedStart;  // nullopt: choice and fields' enabling stay
    bool endless = false;
    int measuringMode = 0;
    device::LimitValues limits;
    bool intervalListEnabled = true;    // off for the event kind
    std::string batteryText;
    std::optional<int> wirelessStartPermitted;  // nullopt: an unknown restriction code
    int preheatIndex = 0;               // row of the preheat list
    // With "Change" checked, whether the preheat list (not its group box) is enabled.
    std::optional<bool> preheatListEnabled;
};

// The time the page shows as start: for an empty start field, or an Endless recording
// whose memory has wrapped (32000 recorded bytes), the oldest reading still held
// (now - interval x (n - 1) - elapsed, one interval more for pulses, now - elapsed for
// events), in the logger's signed 32-bit arithmetic; otherwise the start field's time.
std::int32_t DisplayedStartTime(device::HeaderView header, std::time_t now);

// preheatCapable: the last identification found an HXL-30M (else the row "deactivate").
// changeChecked: the page's "Change" box.
SettingsDisplay DisplayOfSettings(device::HeaderView header, bool preheatCapable,
                                  bool changeChecked, const platform::Clock& clock);

// Limits and wireless choice of a shown header into the options of the next start.
void ApplyToOptions(const SettingsDisplay& display, RecordingOptions& options);

}  // namespace recording
