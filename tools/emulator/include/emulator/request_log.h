// SPDX-License-Identifier: GPL-3.0-or-later
// What the logger was asked over the line, one record per request frame, for people
// watching a session (hxl30-emulator --log) and for tests checking what a client sent.
#pragma once

#include "loggerlink/protocol.h"

#include <cstdint>
#include <optional>
#include <string>

namespace emulator {

struct RequestRecord {
    std::int64_t wallMs = 0;      // wall clock when the request arrived, ms since 1970
    std::int64_t loggerTime = 0;  // the logger's own clock then (differs with a clock factor)
    bool usb = false;
    int speed = 0;                // bit/s the client had set (serial)
    loggerlink::Frame request;
    // The reply status the logger chose; none when it never saw the request (wrong speed).
    std::optional<std::uint8_t> status;
    // The status by name when the reply went out intact; "dropped" when a line fault lost,
    // corrupted or cut off the reply; "no answer" when nothing was sent back (a speed the
    // logger does not take, or the emulator stopping first).
    std::string result;
    std::string fault;            // line fault applied to the reply, empty for none
};

const char* commandName(std::uint8_t cmd);  // "StartRec", ...; "unknown" for other codes
const char* statusName(std::uint8_t status);  // "ok", "bad request", ...

// The record as one line of JSON, without the newline.
std::string toJson(const RequestRecord& r);

// Appends records to a file, one whole line per write so a reader never sees half a line.
class RequestLogFile {
public:
    RequestLogFile() = default;
    ~RequestLogFile();
    RequestLogFile(const RequestLogFile&) = delete;
    RequestLogFile& operator=(const RequestLogFile&) = delete;

    bool open(const std::string& path, std::string* error = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    void write(const RequestRecord& r);
    void close();

private:
    int fd_ = -1;
};

}  // namespace emulator
