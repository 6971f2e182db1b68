/*
 * Looks up a header's data kind byte in a constant table; returned rows have static storage, so
 * callers may keep the pointer.
 */
#include "engine/download/data_kind_table.h"

#include <array>

namespace download {
namespace {

// Case matters: 'V' gives pulse state 0, 'v' gives 1, while 'W' and 'w' share the same values.
constexpr std::array<DownloadKind, 7> kKinds{{
    {'V', "V", 0, false, " V ", "Instantaneous Value"},
    {'v', "V", 1, false, " V ", "Average Value"},
    {'H', "Pulse", 2, false, "Pulse", "Rising"},
    {'L', "Pulse", 3, false, "Pulse", "Falling"},
    {'E', "", 0, false, "Pulse", "Event"},
    {'W', "%", 7, true, "% ", "Moisture"},
    {'w', "%", 7, true, "% ", "Moisture"},
}};

}  // namespace

const DownloadKind* FindDownloadKind(std::uint8_t dataKind) {
    for (const DownloadKind& k : kKinds)
        if (k.character == dataKind) return &k;
    return nullptr;
}

}  // namespace download
