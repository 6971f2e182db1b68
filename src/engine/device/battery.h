// SPDX-License-Identifier: GPL-3.0-or-later
// The battery text of the settings pages, from the header's consumption counter.
#pragma once

#include <cstdint>
#include <string>

namespace device {

// Up to the counter where the remaining share falls to 20 % the text is "Exist";
// beyond it the share left, never below 0, as "%3.0f%%" (" 20%", "  0%").
std::string BatteryText(std::uint32_t counter);

}  // namespace device
