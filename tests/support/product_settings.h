// SPDX-License-Identifier: GPL-3.0-or-later
// A DWORD of another product's "Settings" key in the test's store, or -999 when absent.
#pragma once

#include "engine/platform/settings.h"

#include <loggerlink/record.h>

#include <cstdint>

inline int storedProductValue(const char* productTitle, const char* name) {
    std::uint8_t data[4] = {};
    std::uint32_t type = 0, size = 4;
    if (ReadRegistryValue(RegistryRoot::CurrentUser, settings::productSettingsKey(QString::fromUtf8(productTitle)),
                          QString::fromUtf8(name), &type, data, &size) != 0)
        return -999;
    return int(loggerlink::getU32(data));
}
