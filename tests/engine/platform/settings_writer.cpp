// SPDX-License-Identifier: GPL-3.0-or-later
// Writes <count> values named <tag>_<i> into the program profile and into a sibling
// product's key, once it reads a line on stdin, so that two of these write at the same
// moment. The exit code is the number of writes the store refused.
#include "engine/platform/settings.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 100;
    const QString tag = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);

    int refused = 0;
    const QString keys[] = {settings::profileKey() + QStringLiteral("\\Concurrency"),
                            settings::productSettingsKey(QStringLiteral("ZKR-81/ZKR-82(ENG)"))};
    for (int i = 0; i < count; ++i) {
        const std::uint32_t value = std::uint32_t(i) * 7919u;
        const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8),
                                       std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
        const QString name = QStringLiteral("%1_%2").arg(tag).arg(i);
        if (WriteRegistryValue(RegistryRoot::CurrentUser, keys[i % 2], name, REG_DWORD, bytes, 4) != 0)
            ++refused;
    }
    return refused > 99 ? 99 : refused;
}
