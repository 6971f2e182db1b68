// SPDX-License-Identifier: GPL-3.0-or-later
// The pure rules of the Communication Port Settings page: which controls are enabled,
// which port a Set stores, and the products that share the connection choice.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <span>

namespace device {

inline constexpr int kComButtonCount = 8;       // COM1-COM8 as buttons
inline constexpr int kFirstListedPort = 9;      // the list holds 9-255
inline constexpr int kLastListedPort = 255;

struct ComsetEnabling {
    bool allTypesCom = false;   // 1053
    bool allTypesUsb = false;   // 1073
    bool use9Plus = false;      // 1067
    bool portList = false;      // 1068 and its label 1072
    std::array<bool, kComButtonCount> portButtons{};  // 3002-3009
};

ComsetEnabling ComsetEnablingRules(bool serialChosen, bool use9PlusChecked,
                                   const std::array<bool, kComButtonCount>& available);

// The button selected at page creation: the loaded port's if it is 0-7 and available,
// else the first available one, else none (-1).
int InitialPortButton(int portIndex, const std::array<bool, kComButtonCount>& available);

// The COM number a Set stores in serial mode, or nothing when the page offers no port
// (no button selected and the list not used, or the list without a selection).
std::optional<int> ChosenComNumber(bool fromSetButton, bool use9PlusChecked, int listIndex, int selectedButton);

// The products whose "Settings" keys the all-types writes fill, in order.
std::span<const char* const> AllTypesProducts();
// Writes one DWORD into every product's "Settings" key; the store's status of the first
// write that fails (the rest are not tried), or 0.
long WriteForAllTypes(const QString& valueName, int value);

}  // namespace device
