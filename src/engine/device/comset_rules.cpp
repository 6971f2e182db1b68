/*
 * Holds the decisions behind the port settings page: which controls are enabled, which port button
 * starts selected, which COM number was chosen, and how a value is stored for each listed product.
 * Apart from the registry write, results depend on the arguments alone.
 */
#include "engine/device/comset_rules.h"

#include "engine/platform/settings.h"

#include <loggerlink/record.h>

namespace device {

ComsetEnabling ComsetEnablingRules(bool serial, bool use9Plus, const std::array<bool, kComButtonCount>& available) {
    ComsetEnabling e;
    e.allTypesCom = serial;
    e.allTypesUsb = !serial;
    e.use9Plus = serial;
    // The list and the buttons exclude each other: with serial on, use9Plus enables the list and
    // disables every button.
    e.portList = serial && use9Plus;
    for (int i = 0; i < kComButtonCount; ++i) e.portButtons[i] = serial && !use9Plus && available[i];
    return e;
}

// Keeps the current port if its button is available, else takes the lowest available one; -1 means
// none.
int InitialPortButton(int portIndex, const std::array<bool, kComButtonCount>& available) {
    if (portIndex >= 0 && portIndex < kComButtonCount && available[portIndex]) return portIndex;
    for (int i = 0; i < kComButtonCount; ++i)
        if (available[i]) return i;
    return -1;
}

std::optional<int> ChosenComNumber(bool fromSetButton, bool use9Plus, int listIndex, int selectedButton) {
    // The list counts only when both flags hold; otherwise the button decides, so button 2 gives
    // COM3.
    if (fromSetButton && use9Plus) {
        const int port = listIndex + kFirstListedPort;
        if (listIndex < 0 || port > kLastListedPort) return std::nullopt;
        return port;
    }
    if (selectedButton < 0 || selectedButton >= kComButtonCount) return std::nullopt;
    return selectedButton + 1;
}

std::span<const char* const> AllTypesProducts() {
    static constexpr const char* kProducts[] = {
        "ZKR-81/ZKR-82(ENG)", "ZKR-83(ENG)", "HXL-30/HXL-30M(ENG)", "ZKR-87W(ENG)", "Unit Enrollment(ENG)",
    };
    return kProducts;
}

long WriteForAllTypes(const QString& valueName, int value) {
    std::uint8_t bytes[4];
    loggerlink::putU32(bytes, static_cast<std::uint32_t>(value));
    for (const char* product : AllTypesProducts()) {
        const long status = WriteRegistryValue(RegistryRoot::CurrentUser,
                                               settings::productSettingsKey(QString::fromUtf8(product)), valueName,
                                               REG_DWORD, bytes, sizeof bytes);
        // Products written before the failure keep the new value; nothing is rolled back.
        if (status != 0) return status;  // the store refuses; the others would fail alike
    }
    return 0;
}

}  // namespace device
