// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the voltage/pulse reader takes any bytes. It accepts exactly what the
// writer's encoding makes, so an accepted input encodes back to itself byte for byte, and
// its values convert to finite quantities. Each input is tried as it stands and with its
// checksum made right, so that the checks behind the checksum are reached too.
#include "cfileovs/ovs_file.h"

#include <datafile/crc32.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "check on line %d failed\n", line);
    std::abort();
}

void tryBytes(std::span<const std::uint8_t> bytes) {
    const auto r = cfileovs::parse(bytes);
    check(r.file.has_value() == r.error.empty());
    if (!r) return;
    check(cfileovs::validate(*r.file).empty());
    const auto again = cfileovs::encode(*r.file);
    check(again.size() == bytes.size() && std::equal(again.begin(), again.end(), bytes.begin()));
    for (const std::int16_t v : r.file->values) check(std::isfinite(cfileovs::physicalValue(*r.file, v)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    tryBytes(in);
    if (size < 4) return 0;
    std::vector<std::uint8_t> sealed(in.begin(), in.end());
    const std::uint32_t crc = datafile::crc32(std::span(sealed).first(size - 4));
    for (int i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    tryBytes(sealed);
    return 0;
}
