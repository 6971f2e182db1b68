// SPDX-License-Identifier: GPL-3.0-or-later
// Reply records handed back by the communication libraries, and the little-endian
// accessors every reader uses. Records are plain byte arrays: no packed structs, no
// pointers inside; "address" fields hold the offset of the data area within the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace loggerlink {

inline std::uint16_t getU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t getU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void putU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A fixed-size byte record with bounds-checked little-endian field access.
// Out-of-range access is a programming error and asserts in debug builds; in
// release it reads 0 / writes nothing rather than touching foreign memory.
template <std::size_t N>
class ByteRecord {
public:
    static constexpr std::size_t kSize = N;

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    static constexpr std::size_t size() { return N; }

    std::uint8_t u8(std::size_t off) const { return fits(off, 1) ? bytes_[off] : 0; }
    std::uint16_t u16(std::size_t off) const { return fits(off, 2) ? getU16(&bytes_[off]) : 0; }
    std::uint32_t u32(std::size_t off) const { return fits(off, 4) ? getU32(&bytes_[off]) : 0; }
    void setU8(std::size_t off, std::uint8_t v) { if (fits(off, 1)) bytes_[off] = v; }
    void setU16(std::size_t off, std::uint16_t v) { if (fits(off, 2)) putU16(&bytes_[off], v); }
    void setU32(std::size_t off, std::uint32_t v) { if (fits(off, 4)) putU32(&bytes_[off], v); }

    std::span<std::uint8_t> span(std::size_t off, std::size_t n) {
        return fits(off, n) ? std::span<std::uint8_t>(bytes_.data() + off, n) : std::span<std::uint8_t>();
    }
    std::span<const std::uint8_t> span(std::size_t off, std::size_t n) const {
        return fits(off, n) ? std::span<const std::uint8_t>(bytes_.data() + off, n)
                            : std::span<const std::uint8_t>();
    }
    void clear() { bytes_.fill(0); }

private:
    static constexpr bool fits(std::size_t off, std::size_t n) { return off <= N && n <= N - off; }
    std::array<std::uint8_t, N> bytes_{};
};

// A library's own record, zero as a new one is. It comes zeroed from calloc, which takes a
// large block as fresh pages from the system: the 640 KB serial record costs nothing at a
// program's start, only the pages a transfer writes.
struct FreeRecord {
    void operator()(void* record) const { std::free(record); }
};
template <class Record>
using RecordPtr = std::unique_ptr<Record, FreeRecord>;

template <class Record>
RecordPtr<Record> allocateZeroedRecord() {
    // A byte array with trivial copy and destruction: calloc's zero bytes are the object.
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>);
    void* block = std::calloc(1, sizeof(Record));
    if (!block) throw std::bad_alloc();
    return RecordPtr<Record>(static_cast<Record*>(block));
}

// Offsets inside the 70-byte settings header (same in both records).
namespace hdr {
constexpr std::size_t kSize = 70;
constexpr std::size_t kInterval = 0;        // u16 seconds
constexpr std::size_t kGroupName = 2;       // 9 bytes, zero-terminated
constexpr std::size_t kUnitName = 11;       // 9 bytes, zero-terminated
constexpr std::size_t kStartTime = 20;      // 16 bytes, three forms
constexpr std::size_t kStartTimeSize = 16;
constexpr std::size_t kDataKind = 36;       // u8 character
constexpr std::size_t kSeriesCode = 37;     // u8 character
constexpr std::size_t kValueLow = 38;       // u16, bits 0-15 of pulse total / moisture offset
constexpr std::size_t kBattery = 40;        // u32 consumption counter
constexpr std::size_t kStartMethod = 44;    // u8: 0 immediate, 1 programmed, 2 manual
constexpr std::size_t kRecMode = 45;        // u8: 0 endless, 0x80 one time
constexpr std::size_t kElapsed = 48;        // u32 seconds
constexpr std::size_t kPreheat = 52;        // u8 code
constexpr std::size_t kLowerLimit = 56;     // u16 code
constexpr std::size_t kUpperLimit = 58;     // u16 code
constexpr std::size_t kWireless = 60;       // u8: 0 permitted, 1 forbidden
constexpr std::size_t kValueByte2 = 61;     // bits 16-23 of the value at 38
constexpr std::size_t kValueByte3 = 62;     // bits 24-31 of the value at 38
constexpr std::size_t kTransferBytes = 64;  // u16 bytes of the current transfer
constexpr std::size_t kRecordedBytes = 66;  // u16, 2 bytes per reading; 32000 = full
constexpr std::size_t kMoistureFactor = 68; // u16
}  // namespace hdr

constexpr std::size_t kMemoSize = 64;
constexpr std::size_t kBlockBytes = 1024;
constexpr std::size_t kMaxTransferBytes = 65535;  // B is 16 bits wide
constexpr std::uint16_t kMemoryCapacityBytes = 32000;  // 16000 readings

// Serial library record (643,556 bytes).
class SerialReplyRecord : public ByteRecord<643556> {
public:
    static constexpr std::size_t kRecvBytes = 60;      // u32 data bytes received
    static constexpr std::size_t kHeader = 252;        // settings header
    static constexpr std::size_t kDataRef = 396;       // u32 offset of the data area, 0 = none
    static constexpr std::size_t kMachineCode = 400;   // 2 bytes (cmd 53: u16 LE; cmd 37: family bytes)
    static constexpr std::size_t kModelCode = 410;     // u16
    static constexpr std::size_t kDataArea = 1024;     // where the library places block data
    static constexpr std::size_t kMemo = 643492;       // 64 bytes, the last of the record
};
static_assert(SerialReplyRecord::kMemo + kMemoSize == SerialReplyRecord::kSize);
static_assert(SerialReplyRecord::kDataArea + kMaxTransferBytes + 1 <= SerialReplyRecord::kMemo);

// USB library record. The header starts 92 bytes later than in the serial record.
class PC_GET_DATA_ALL_USB : public ByteRecord<512 + 65536> {
public:
    static constexpr std::size_t kHeader = 344;
    static constexpr std::size_t kDataRef = 436;       // u32 offset of the data area, 0 = none
    static constexpr std::size_t kModelCode = 440;     // u16
    static constexpr std::size_t kEventBytes = 444;    // u16 event data bytes received
    static constexpr std::size_t kMemo = 446;          // 64 bytes
    static constexpr std::size_t kDataArea = 512;
};
static_assert(PC_GET_DATA_ALL_USB::kHeader - SerialReplyRecord::kHeader == 92);
static_assert(PC_GET_DATA_ALL_USB::kMemo + kMemoSize <= PC_GET_DATA_ALL_USB::kDataArea);

}  // namespace loggerlink
