// SPDX-License-Identifier: GPL-3.0-or-later
// What the Start Recording page holds before the user touches it, and how choosing a
// measuring mode moves its preheat list: the page's rules without its widgets, so that
// every front end starts from the same page.
#pragma once

#include <cstdint>

#include "engine/platform/clock.h"
#include "engine/recording/last_used_settings.h"
#include "engine/recording/start_command.h"

namespace recording {

// The preheat list's three behaviours: chosen freely (instantaneous voltage), fixed at
// "50 msec." (moisture), fixed at "deactivate" (every other mode).
enum class PreheatGroup { Choosable, Moisture, Off };

// The row a group leaves selected: Choosable keeps `current`.
int PreheatRowForGroup(PreheatGroup group, int current);

struct InitialMode {
    int measuringMode = 0;
    bool intervalListEnabled = true;  // off for the event mode
    PreheatGroup preheat = PreheatGroup::Choosable;
};

// The measuring mode the page comes up with for the last-used data kind ('V' and unknown
// kinds instantaneous voltage). 'v' joins the instantaneous preheat group here, while
// choosing "average value" later does not.
InitialMode InitialModeOf(std::uint8_t dataKind);

// The page as it comes up: start method, recording mode, interval row, measuring mode
// and preheat row from the last-used settings (an interval not in the list selects the
// first row), "Change" unchecked, no names, and the default programmed start, the first
// ten-minute mark at least ten minutes ahead.
StartPageState InitialStartPage(const LastUsedSettings& lastUsed, const platform::Clock& clock);

// The preheat group of a measuring mode the user chooses with "Change" checked.
PreheatGroup PreheatGroupOfMode(int measuringMode);

// The preheat row after the user chooses `measuringMode` with "Change" checked, the list
// showing `current`: instantaneous voltage comes back to the last-used preheat when the
// last start was one, moisture shows "50 msec.", the other modes "deactivate".
int PreheatRowAfterChoosing(int measuringMode, int current, const LastUsedSettings& lastUsed);

}  // namespace recording
