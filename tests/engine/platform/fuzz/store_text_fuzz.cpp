// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the store text parser takes any bytes. A text it accepts undamaged is
// written back byte for byte; a damaged one is written back repaired, which reads as
// undamaged with the same values; and a value set afterwards is read back from the text.
// Reading lazily and reading whole give the same result throughout.
#include "engine/platform/registry_data.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using platform::RegistryData;

namespace {

void check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "check on line %d failed\n", line);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    auto parsed = RegistryData::fromText(input);
    // The lazy reading (sections indexed, parsed on first use) and the whole one agree.
    auto whole = RegistryData::fromText(input, nullptr, RegistryData::Reading::Whole);
    check(parsed.has_value() == whole.has_value());
    if (!parsed) return 0;
    check(parsed->damaged() == whole->damaged());

    const QByteArray written = parsed->toText();
    check(whole->toText() == written);
    if (!parsed->damaged()) check(written == input);
    auto again = RegistryData::fromText(written);
    check(again.has_value());
    check(!again->damaged());
    check(again->sameValues(*parsed));
    check(again->toText() == written);

    // One of our writes changes nothing but that value.
    const QString key = QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings");
    const char bytes[4] = {3, 0, 0, 0};
    RegistryData changed = *again;
    changed.set(key, {QStringLiteral("ComportNumber"), platform::kTypeDword, QByteArray(bytes, 4)});
    whole->set(key, {QStringLiteral("ComportNumber"), platform::kTypeDword, QByteArray(bytes, 4)});
    RegistryData lazyChanged = *parsed;
    lazyChanged.set(key, {QStringLiteral("ComportNumber"), platform::kTypeDword, QByteArray(bytes, 4)});
    check(lazyChanged.toText() == whole->toText());
    check(lazyChanged.sameValues(*whole));
    auto reread = RegistryData::fromText(changed.toText());
    check(reread.has_value() && !reread->damaged());
    check(reread->sameValues(changed));
    const platform::RegistryValue* v = reread->find(key, QStringLiteral("comportnumber"));
    check(v && v->data == QByteArray(bytes, 4));
    return 0;
}
