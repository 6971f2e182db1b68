/*
 * Checks the wire format from both ends: encodeFrame builds frames, some tests damage them, and
 * checkFrame or a FrameDecoder then judges the bytes. makeFrame supplies payloads with a known
 * pattern, decodeAll feeds the bytes in chunks and drains the decoder after each one, and
 * expectSame compares the result with what was sent. Start command and block request payloads are
 * also encoded and decoded on their own, without a frame. The last test compares whole frames byte
 * by byte, which catches a change made to encoder and decoder alike that a round trip would miss.
 */
#include <loggerlink/crc.h>
#include <loggerlink/protocol.h>
#include <loggerlink/record.h>

#include <gtest/gtest.h>

#include <random>
#include <string_view>

using namespace loggerlink;

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The payload starts at seq and steps by 7 modulo 256: seq 5 gives 5, 12, 19. Because 7 is odd the
// values repeat only after 256 bytes, so a lost or shifted byte shows up in the comparison.
Frame makeFrame(std::uint8_t seq, std::uint8_t cmd, std::size_t n, std::uint8_t status = 0) {
    Frame f;
    f.seq = seq;
    f.cmd = cmd;
    f.status = status;
    for (std::size_t i = 0; i < n; ++i) f.payload.push_back(static_cast<std::uint8_t>(i * 7 + seq));
    return f;
}

void expectSame(const Frame& a, const Frame& b) {
    EXPECT_EQ(a.seq, b.seq);
    EXPECT_EQ(a.cmd, b.cmd);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.payload, b.payload);
}

// chunk must not be zero, or the loop would never advance. The last piece is cut to what is left:
// 10 bytes in chunks of 3 arrive as 3, 3, 3 and 1.
std::vector<Frame> decodeAll(std::span<const std::uint8_t> wire, std::size_t chunk) {
    FrameDecoder d;
    std::vector<Frame> out;
    for (std::size_t i = 0; i < wire.size(); i += chunk) {
        d.feed(wire.subspan(i, std::min(chunk, wire.size() - i)));
        while (auto f = d.next()) out.push_back(*f);
    }
    return out;
}

}  // namespace

TEST(Crc, CatalogueCheckValues) {
    EXPECT_EQ(crc16(bytesOf("123456789")), 0x29B1);
    EXPECT_EQ(crc8(bytesOf("123456789")), 0xF4);
    // Continuing a CRC over a split buffer gives the same value as one pass.
    EXPECT_EQ(crc16(bytesOf("56789"), crc16(bytesOf("1234"))), 0x29B1);
}

TEST(Frame, RoundTripsAtEverySize) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{70}, std::size_t{1026}, kMaxPayload}) {
        // The sequence number is n cut to eight bits, so a payload of 1026 bytes gets seq 2.
        const Frame f = makeFrame(static_cast<std::uint8_t>(n), 0x43 | kReplyBit, n, kStatusNoData);
        const auto wire = encodeFrame(f);
        ASSERT_EQ(wire.size(), n + kFrameOverhead);
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, wire.size()}) {
            const auto got = decodeAll(wire, chunk);
            ASSERT_EQ(got.size(), 1u) << "payload " << n << " chunk " << chunk;
            expectSame(got[0], f);
        }
    }
}

TEST(Frame, OversizedPayloadIsRefused) {
    // Two bytes are already in the buffer, so the size check below shows that a refused frame
    // appends nothing.
    std::vector<std::uint8_t> out{1, 2};
    EXPECT_FALSE(encodeFrame(makeFrame(1, 0x41, kMaxPayload + 1), out));
    EXPECT_EQ(out.size(), 2u);
    // A header announcing too long a payload (with a correct header CRC) is rejected at
    // once rather than waited for.
    auto wire = encodeFrame(makeFrame(1, 0x41, 0));
    // The length sits in bytes 2 and 3, and the CRC in byte 7 covers bytes 2 to 6. It has to be
    // recomputed here, or the frame would be refused for its header CRC and the length limit would
    // go untested.
    putU16(&wire[2], kMaxPayload + 1);
    wire[7] = crc8({wire.data() + 2, 5});
    std::size_t len = 0;
    EXPECT_EQ(checkFrame(wire, &len), FrameCheck::Invalid);
}

TEST(Frame, PartialFrameNeedsMore) {
    const auto wire = encodeFrame(makeFrame(9, 0x45, 64));
    std::size_t len = 0;
    // Prefixes of 0 to 73 bytes of the 74-byte frame are tried; an empty buffer counts as
    // incomplete, not as invalid.
    for (std::size_t n = 0; n < wire.size(); ++n)
        EXPECT_EQ(checkFrame({wire.data(), n}, &len), FrameCheck::NeedMore) << n;
    EXPECT_EQ(checkFrame(wire, &len), FrameCheck::Valid);
    EXPECT_EQ(len, wire.size());
}

// Random garbage, laced with sync bytes and false headers, before and between frames.
TEST(FrameDecoder, SkipsUpTo300BytesOfGarbage) {
    // The fixed seed repeats the same rounds on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(42);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::uint8_t> wire;
        std::vector<Frame> sent;
        for (int k = 0; k < 4; ++k) {
            const std::size_t garbage = rng() % 301;
            for (std::size_t i = 0; i < garbage; ++i) {
                const unsigned r = rng() % 8;
                // Roughly one byte in four is a sync byte, which makes false frame starts
                // frequent.
                wire.push_back(r == 0 ? kSync0 : r == 1 ? kSync1 : static_cast<std::uint8_t>(rng()));
            }
            sent.push_back(makeFrame(static_cast<std::uint8_t>(k), 0x80 | 0x43, rng() % 1027));
            encodeFrame(sent.back(), wire);
        }
        const auto got = decodeAll(wire, 1 + rng() % 200);
        ASSERT_EQ(got.size(), sent.size()) << "round " << round;
        for (std::size_t i = 0; i < got.size(); ++i) expectSame(got[i], sent[i]);
    }
}

// Every single-bit error, anywhere in a frame, is refused; the good frame after it is
// still found.
TEST(FrameDecoder, NeverAcceptsACorruptFrame) {
    const Frame bad = makeFrame(5, 0x41 | kReplyBit, 70);
    const Frame good = makeFrame(6, 0x45 | kReplyBit, 64);
    const auto clean = encodeFrame(bad);
    const auto tail = encodeFrame(good);
    // 70 payload bytes plus 10 of framing give 80 * 8 = 640 damaged frames. A flipped length bit
    // must be caught in the header, since a decoder that believed it could wait for bytes that
    // never come and swallow the good frame.
    for (std::size_t byte = 0; byte < clean.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            auto wire = clean;
            wire[byte] ^= static_cast<std::uint8_t>(1u << bit);
            wire.insert(wire.end(), tail.begin(), tail.end());
            const auto got = decodeAll(wire, 17);
            ASSERT_EQ(got.size(), 1u) << "byte " << byte << " bit " << bit;
            expectSame(got[0], good);
        }
    }
}

TEST(FrameDecoder, FindsAFrameAfterATruncatedOne) {
    auto wire = encodeFrame(makeFrame(1, 0xC3, 1026));
    wire.resize(500);  // sender died mid-frame
    const Frame next = makeFrame(2, 0xC3, 1026);
    // The cut frame announces 1036 bytes but only 500 arrived, so the first 536 bytes of this one
    // look like its missing rest. The decoder must search those bytes again after the CRC fails;
    // dropping all 1036 would lose this frame's header.
    encodeFrame(next, wire);
    const auto got = decodeAll(wire, 64);
    ASSERT_EQ(got.size(), 1u);
    expectSame(got[0], next);
}

TEST(StartCommand, RoundTripsAllSeventeenValues) {
    StartCommand c;
    c.interval = 3600;
    std::memcpy(c.groupName.data(), "GROUP-12", 8);
    std::memcpy(c.unitName.data(), "U1", 2);
    c.startField[0] = 0xF0;
    putU32(&c.startField[1], 1'715'950'000);
    c.dataKind = 'W';
    c.startMethod = 1;
    c.recMode = 0x80;
    c.preheat = 20;
    c.upperLimit = 1900;
    c.lowerLimit = 1000;
    c.wirelessForbidden = 1;
    c.startDelay = 86'400;
    const auto wire = encodeStartCommand(c);
    ASSERT_EQ(wire.size(), kStartCommandSize);
    // Pins the field to its offset: a round trip alone would still pass if encoder and decoder
    // shared a wrong position. 86400 does not fit in 16 bits, so a shortened field would show as
    // well.
    EXPECT_EQ(getU32(&wire[47]), 86'400u);
    EXPECT_EQ(decodeStartCommand(wire), c);
    EXPECT_FALSE(decodeStartCommand({wire.data(), wire.size() - 1}));
}

TEST(BlockRequests, DecodeOnlyTheirOwnSize) {
    const auto d = encodeDataBlockRequest({63, 1024, 1});
    const auto r = decodeDataBlockRequest(d);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->index, 63);
    EXPECT_EQ(r->size, 1024);
    EXPECT_EQ(r->retry, 1);
    // A data block request is five bytes: index and size of two bytes each, then retry. Four bytes
    // are refused rather than read with a default retry.
    EXPECT_FALSE(decodeDataBlockRequest({d.data(), 4}));
    const auto e = decodeEventBlockRequest(encodeEventBlockRequest(7, 0));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->index, 7);
    EXPECT_EQ(e->size, kBlockBytes);
    EXPECT_FALSE(decodeEventBlockRequest(d));
}

// The examples printed in docs/protocol.md.
TEST(Frame, DocumentedExamplesAreExact) {
    using B = std::vector<std::uint8_t>;
    Frame req;
    req.seq = 1;
    req.cmd = 21;
    EXPECT_EQ(encodeFrame(req), (B{0xa5, 0x5a, 0x00, 0x00, 0x01, 0x15, 0x00, 0x7d, 0x0d, 0x7f}));
    Frame rep = req;
    rep.cmd |= kReplyBit;
    rep.payload = {0x04, 0x46};
    EXPECT_EQ(encodeFrame(rep), (B{0xa5, 0x5a, 0x02, 0x00, 0x01, 0x95, 0x00, 0x0f, 0x04, 0x46, 0x12, 0x36}));
    Frame blk;
    blk.seq = 7;
    blk.cmd = 0x43;
    // The payload becomes 02 00 00 04 00: index 2, size 1024 (0x0400) low byte first, retry 0.
    blk.payload = encodeDataBlockRequest({2, 1024, 0});
    EXPECT_EQ(encodeFrame(blk),
              (B{0xa5, 0x5a, 0x05, 0x00, 0x07, 0x43, 0x00, 0x9f, 0x02, 0x00, 0x00, 0x04, 0x00, 0xef, 0x51}));
}
