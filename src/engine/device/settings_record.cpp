/*
 * Finds the settings header inside a reply record and converts its name fields to and from
 * strings. The overloads for both record types go through HeaderOf, whose view points at the
 * record's own bytes, so a write through a mutable view changes the record.
 */
#include "engine/device/settings_record.h"

#include <algorithm>

namespace device {
namespace {

template <class Record, class Byte>
BasicHeaderView<Byte> HeaderOf(Byte* recordBytes) {
    // Checked at compile time because the span below is built from a bare pointer and cannot tell
    // where the record ends.
    static_assert(Record::kHeader + loggerlink::hdr::kSize <= Record::kSize);
    return BasicHeaderView<Byte>(
        std::span<Byte, loggerlink::hdr::kSize>(recordBytes + Record::kHeader, loggerlink::hdr::kSize));
}

}  // namespace

std::string ReadNameField(std::span<const std::uint8_t> field) {
    const auto limited = field.first(std::min(field.size(), kNameMaxLength));
    const auto end = std::find(limited.begin(), limited.end(), std::uint8_t{0});
    return std::string(limited.begin(), end);
}

void WriteNameField(std::span<std::uint8_t> field, const std::string& text) {
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    // In a 9-byte field at most 8 bytes are copied, so the last keeps the zero from the fill as
    // terminator.
    const std::size_t n = std::min({text.size(), kNameMaxLength, field.size()});
    std::copy_n(text.begin(), n, field.begin());
}

HeaderView SerialHeader(const loggerlink::SerialReplyRecord& record) {
    return HeaderOf<loggerlink::SerialReplyRecord>(record.data());
}
MutableHeaderView SerialHeader(loggerlink::SerialReplyRecord& record) {
    return HeaderOf<loggerlink::SerialReplyRecord>(record.data());
}
HeaderView UsbHeader(const loggerlink::PC_GET_DATA_ALL_USB& record) {
    return HeaderOf<loggerlink::PC_GET_DATA_ALL_USB>(record.data());
}
MutableHeaderView UsbHeader(loggerlink::PC_GET_DATA_ALL_USB& record) {
    return HeaderOf<loggerlink::PC_GET_DATA_ALL_USB>(record.data());
}

}  // namespace device
