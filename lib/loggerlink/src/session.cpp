#include "loggerlink/calls.h"

#include "loggerlink/record.h"

#include <cstring>

namespace loggerlink {
namespace {

void copyName(std::array<char, 9>& to, const char* from) {
    to.fill(0);
    for (std::size_t i = 0; i < 8 && from[i] != '\0'; ++i) to[i] = from[i];
}

}  // namespace

std::optional<StartCommand> makeStartCommand(
    std::uint16_t interval, const char* groupName9, const char* unitName9,
    const std::uint8_t* startField15, std::uint8_t v5, std::uint8_t dataKind,
    std::uint8_t startMethod, std::uint8_t recMode, std::uint8_t preheat, std::uint8_t v10,
    std::uint8_t v11, std::uint16_t upperLimit, std::uint16_t lowerLimit,
    std::uint8_t wirelessForbidden, std::uint32_t startDelay, std::uint8_t v16, std::uint8_t v17) {
    if (!groupName9 || !unitName9 || !startField15) return std::nullopt;
    StartCommand c;
    c.interval = interval;
    copyName(c.groupName, groupName9);
    copyName(c.unitName, unitName9);
    std::memcpy(c.startField.data(), startField15, c.startField.size());
    c.v5 = v5;
    c.dataKind = dataKind;
    c.startMethod = startMethod;
    c.recMode = recMode;
    c.preheat = preheat;
    c.v10 = v10;
    c.v11 = v11;
    c.upperLimit = upperLimit;
    c.lowerLimit = lowerLimit;
    c.wirelessForbidden = wirelessForbidden;
    c.startDelay = startDelay;
    c.v16 = v16;
    c.v17 = v17;
    return c;
}

bool validBlock(int size, int index) {
    return size >= 1 && size <= static_cast<int>(kBlockBytes) && index >= 0 &&
           static_cast<std::size_t>(index) * kBlockBytes + static_cast<std::size_t>(size) <= kMaxTransferBytes;
}

std::uint32_t eventBytesAfterBlock(std::uint32_t before, std::size_t index,
                                   std::span<const std::uint8_t> block) {
    const std::uint32_t blockStart = static_cast<std::uint32_t>(index * kBlockBytes);
    if (before < blockStart) return before;  // the list ended in an earlier block
    std::size_t k = 0;
    while (k + 4 <= block.size() && getU32(block.data() + k) != 0) k += 4;
    return blockStart + static_cast<std::uint32_t>(k);
}

}  // namespace loggerlink
