// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the frame decoder and the payload decoders must take any bytes, in
// any chunking, without crashing, and may only ever hand out frames that are valid.
#include <loggerlink/protocol.h>

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace loggerlink;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the chunk size, so arrival patterns are fuzzed too.
    const std::size_t chunk = 1 + data[0] % 64;
    const std::span<const std::uint8_t> in(data + 1, size - 1);

    FrameDecoder d;
    std::size_t consumed = 0;
    for (std::size_t i = 0; i < in.size(); i += chunk) {
        d.feed(in.subspan(i, std::min(chunk, in.size() - i)));
        while (auto f = d.next()) {
            check(f->payload.size() <= kMaxPayload);
            const auto wire = encodeFrame(*f);
            std::size_t len = 0;
            check(checkFrame(wire, &len) == FrameCheck::Valid && len == wire.size());
            consumed += wire.size();
            (void)decodeStartCommand(f->payload);
            (void)decodeDataBlockRequest(f->payload);
            (void)decodeEventBlockRequest(f->payload);
        }
    }
    // Every byte is either in a frame handed out, thrown away, or still waiting.
    check(consumed + d.skipped() + d.buffered() == in.size());
    return 0;
}
