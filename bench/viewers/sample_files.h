// SPDX-License-Identifier: GPL-3.0-or-later
// Full voltage/pulse files for the viewer benchmarks: 16000 values (the logger's whole
// memory) of a slow wave with some jitter, one minute apart, each file a little shifted.
#pragma once

#include "cfileovs/ovs_file.h"

#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>

inline constexpr std::uint32_t kFullFileValues = 16000;

inline bool writeFullFile(const QString& path, int n) {
    cfileovs::OvsFile f;
    f.channelNo = 1;
    f.channelName = "CH-" + std::to_string(n + 1);
    f.interval = 60;
    f.unitText = std::string(1, 'V');  // not from a literal: GCC 12 at -O3 warns (-Wrestrict) on that
    f.startTime = {2026, 3, 4, 10, 0, 0, -1, 0};
    f.values.resize(kFullFileValues);
    std::uint32_t noise = 12345u + std::uint32_t(n);
    for (std::uint32_t k = 0; k < kFullFileValues; ++k) {
        noise = noise * 1103515245u + 12345u;
        const double wave = 2000.0 * std::sin(double(k) / (300.0 + 20.0 * n));
        f.values[k] = std::int16_t(wave + double((noise >> 16) % 200) + 100.0 * n);
    }
    const auto bytes = cfileovs::encode(f);
    QFile out(path);
    return !bytes.empty() && out.open(QIODevice::WriteOnly) &&
           out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}
