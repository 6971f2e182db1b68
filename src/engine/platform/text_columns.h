// SPDX-License-Identifier: GPL-3.0-or-later
// How many columns a terminal gives a text: two for a wide (CJK) character, one for the
// rest; for aligning and wrapping the tool's Japanese output.
#pragma once

#include <QString>

namespace platform {

// The CJK ranges the Japanese texts use.
bool isWideCharacter(char32_t c);

int textColumns(const QString& text);

}  // namespace platform
