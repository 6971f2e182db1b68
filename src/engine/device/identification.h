// SPDX-License-Identifier: GPL-3.0-or-later
// The code tables that tell which logger answered: the model class of a model code, the
// codes the older command set accepts per logger type, and the family of the family bytes.
#pragma once

#include <cstdint>

namespace device {

inline constexpr int kClassHxl30 = 3;
inline constexpr int kClassHxl30M = 5;

// Model class 0-5 of the 16-bit model code that command 21 reads; 0 for an unknown code.
int ModelClassOf(std::uint16_t modelCode);

// Whether the older command set's machine code belongs to a logger of the given type.
// Types outside 0-3 accept every code.
bool IsAcceptedOlderCode(int type, std::uint16_t machineCode);

enum Family : int { kFamilyOlder = 0, kFamilyNewer = 1, kFamilyNone = 2 };
// The family named by the two bytes that command 37 reads: ")" 4 newer, "&" 4 older.
Family FamilyOf(std::uint8_t first, std::uint8_t second);

}  // namespace device
