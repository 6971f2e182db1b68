/*
 * Moves five recording settings between a LastUsedSettings and the integer settings store,
 * narrowing each value to its field's width on loading.
 */
#include "engine/recording/last_used_settings.h"

#include "engine/platform/settings.h"

namespace recording {

LastUsedSettings LoadLastSettings() {
    // Converting to unsigned first makes the mask well defined for negative values: a stored -1
    // gives 0xFF, and 0x180 gives 0x80.
    auto low8 = [](const settings::IntSetting& s) {
        return static_cast<std::uint8_t>(static_cast<std::uint32_t>(settings::read(s)) & 0xFFu);
    };
    LastUsedSettings s;
    s.interval = static_cast<std::uint16_t>(static_cast<std::uint32_t>(settings::read(settings::kInterval)) & 0xFFFFu);
    s.startMethod = low8(settings::kStartMode);
    s.recordingMode = low8(settings::kRecMode);
    s.dataKind = low8(settings::kDataKind);
    // The preheat code is kept under kTempUnit; loading and saving must use the same pairing.
    s.preheat = low8(settings::kTempUnit);
    return s;
}

long SaveLastSettings(const LastUsedSettings& s) {
    return settings::writeAll({
        {settings::kInterval, s.interval},
        {settings::kStartMode, s.startMethod},
        {settings::kRecMode, s.recordingMode},
        {settings::kDataKind, s.dataKind},
        {settings::kTempUnit, s.preheat},
    });
}

}  // namespace recording
