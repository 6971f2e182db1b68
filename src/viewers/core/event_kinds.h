// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of an event file's entries as the event viewer names them.
#pragma once

#include "cfileugd/ugd_file.h"

#include <QString>

#include <cstdint>

namespace eventlens {

// Kind code 0, 1, 2 are the logger's kinds 1 to 3; 255 is an entry without a kind.
QString kindName(std::uint8_t code);
inline constexpr std::uint8_t kKindCodes[] = {cfileugd::kKindFirst, cfileugd::kKindSecond, cfileugd::kKindThird,
                                              cfileugd::kKindNone};

}  // namespace eventlens
