// Argument handling shared by the two communication libraries.
#pragma once

#include "loggerlink/protocol.h"

#include "loggerlink/errors.h"
#include "loggerlink/link.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace loggerlink {

// The 17 values of a recording start as the libraries take them. Names are read up to
// 8 characters or their terminating zero, never beyond; nothing for a null pointer.
std::optional<StartCommand> makeStartCommand(
    std::uint16_t interval, const char* groupName9, const char* unitName9,
    const std::uint8_t* startField15, std::uint8_t v5, std::uint8_t dataKind,
    std::uint8_t startMethod, std::uint8_t recMode, std::uint8_t preheat, std::uint8_t v10,
    std::uint8_t v11, std::uint16_t upperLimit, std::uint16_t lowerLimit,
    std::uint8_t wirelessForbidden, std::uint32_t startDelay, std::uint8_t v16, std::uint8_t v17);

// Whether block `index` of `size` bytes fits a transfer (at most 64 blocks of 1024).
bool validBlock(int size, int index);

// Event bytes received after block `index` arrived, given the count before it: the list
// ends at its first 0 entry, so entries after it (and later blocks) never count.
std::uint32_t eventBytesAfterBlock(std::uint32_t before, std::size_t index,
                                   std::span<const std::uint8_t> block);

// Runs a command whose reply is `size` bytes and copies them to `dest`. The field is
// zeroed first when `clearFirst`, so a failed query never leaves an earlier logger's
// answer behind. `run` is the library's (cmd, payload, length, reply) -> ErrState call.
// Returns 1 on success, 0 otherwise.
template <class Run>
int fetchFixed(Run&& run, Cmd cmd, std::uint8_t* dest, std::size_t size, bool clearFirst) {
    if (clearFirst) std::memset(dest, 0, size);
    Frame f;
    if (run(cmd, std::span<const std::uint8_t>(), ReplyLength(size), &f) != kOk) return 0;
    std::memcpy(dest, f.payload.data(), size);
    return 1;
}

// Runs a command that carries `payload` and whose reply is empty. 1 on success, 0 otherwise.
template <class Run>
int sendCommand(Run&& run, Cmd cmd, std::span<const std::uint8_t> payload = {}) {
    return run(cmd, payload, ReplyLength(0), nullptr) == kOk ? 1 : 0;
}

}  // namespace loggerlink
