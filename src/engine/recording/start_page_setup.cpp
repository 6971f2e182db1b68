/*
 * Derives the first state of the start page from the last-used settings and decides which preheat
 * row a measuring mode leaves selected. The stored data kind gives a mode and a preheat group, and
 * PreheatRowForGroup turns the group into a row, both at the start and after a later choice of
 * mode.
 */
#include "engine/recording/start_page_setup.h"

#include <algorithm>

#include "engine/device/code_tables.h"
#include "engine/recording/start_date_time.h"

namespace recording {

int PreheatRowForGroup(PreheatGroup group, int current) {
    switch (group) {
    case PreheatGroup::Choosable: return current;
    case PreheatGroup::Moisture: return 0;  // "50 msec."
    case PreheatGroup::Off: break;
    }
    return device::FindPreheatIndex(device::kPreheatOff);
}

// Upper and lower case are different kinds; 'w' has no case and takes the default.
InitialMode InitialModeOf(std::uint8_t dataKind) {
    switch (dataKind) {
    case 'V': return {0, true, PreheatGroup::Choosable};
    case 'v': return {1, true, PreheatGroup::Choosable};
    case 'H': return {3, true, PreheatGroup::Off};
    case 'L': return {4, true, PreheatGroup::Off};
    case 'E': return {5, false, PreheatGroup::Off};
    case 'W': return {2, true, PreheatGroup::Moisture};
    default: return {0, true, PreheatGroup::Choosable};
    }
}

StartPageState InitialStartPage(const LastUsedSettings& lastUsed, const platform::Clock& clock) {
    StartPageState page;
    const InitialMode initial = InitialModeOf(lastUsed.dataKind);
    page.measuringMode = initial.measuringMode;
    page.changeFlag = 0;
    page.programmedStart = lastUsed.startMethod != 0;
    // The stored numbers run opposite ways: nonzero means programmed here, while 0 means endless
    // below.
    page.endless = lastUsed.recordingMode == 0;
    page.preheatIndex = PreheatRowForGroup(initial.preheat, device::FindPreheatIndex(lastUsed.preheat));
    // The lower bound turns a negative result for an unlisted interval into row 0.
    page.intervalIndex = std::max(0, device::FindIntervalIndex(lastUsed.interval));
    page.fields = StartFieldsOf(DefaultStartTime(clock, 10));
    return page;
}

PreheatGroup PreheatGroupOfMode(int measuringMode) {
    if (measuringMode == 0) return PreheatGroup::Choosable;
    if (measuringMode == 2) return PreheatGroup::Moisture;
    return PreheatGroup::Off;
}

int PreheatRowAfterChoosing(int measuringMode, int current, const LastUsedSettings& lastUsed) {
    // After a last start of kind 'H', choosing mode 0 skips this and keeps the current row.
    if (measuringMode == 0 && lastUsed.dataKind == 'V') return device::FindPreheatIndex(lastUsed.preheat);
    return PreheatRowForGroup(PreheatGroupOfMode(measuringMode), current);
}

}  // namespace recording
