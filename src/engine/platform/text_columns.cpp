// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/text_columns.h"

namespace platform {

bool isWideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

int textColumns(const QString& text) {
    int n = 0;
    for (const QChar c : text) n += isWideCharacter(c.unicode()) ? 2 : 1;  // the ranges are all in the BMP
    return n;
}

}  // namespace platform
