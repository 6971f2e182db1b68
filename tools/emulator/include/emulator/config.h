// SPDX-License-Identifier: GPL-3.0-or-later
// What kind of logger the emulator is and how its line behaves.
#pragma once

#include "loggerlink/protocol.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace emulator {

// Which identification commands the logger answers. Commands common to all loggers are
// always answered; one outside the sets gets status "unknown command".
enum class CommandSets { Older, Newer, Both };

// The start-time field form the logger writes into its header when a recording starts.
enum class StartFieldForm { TimeValue, Digits };

// Seeded line faults, applied to the logger's replies. A probability is per reply
// (frames) or per byte (bytes); an "every" count n > 0 hits replies n, 2n, 3n, ... of
// those the fault applies to. Faults touch only the replies to the commands in `only`
// (empty: all replies).
struct FaultConfig {
    double dropFrame = 0;          // reply not sent at all
    unsigned dropFrameEvery = 0;
    double corruptFrame = 0;       // one byte of the reply flipped
    unsigned corruptFrameEvery = 0;
    double delayFrame = 0;         // reply held back by `delay`
    unsigned delayFrameEvery = 0;
    std::chrono::milliseconds delay{0};
    double stallFrame = 0;         // reply stops halfway for `stall`, then goes on
    unsigned stallFrameEvery = 0;
    std::chrono::milliseconds stall{0};
    double dropByte = 0;           // each byte of a reply lost with this probability
    double corruptByte = 0;        // each byte of a reply flipped with this probability
    // Random bytes written before every reply: sync bytes, even a false frame header among
    // them, never a whole valid frame.
    std::size_t garbageBefore = 0;
    // Pull the cable while sending reply number n (1-based, counting the replies the
    // faults apply to), after `pullAfterBytes` of its bytes: the pty is closed.
    unsigned pullCableAtReply = 0;
    std::size_t pullAfterBytes = 100;
    std::vector<loggerlink::Cmd> only;

    bool any() const;
};

struct LoggerConfig {
    // ---- identity ----
    std::uint16_t modelCode = 0x4604;      // command 21
    std::uint16_t machineCode = 0x4604;    // command 53
    std::array<std::uint8_t, 2> familyBytes{')', 4};  // command 37
    CommandSets commandSets = CommandSets::Both;
    char seriesCode = 'X';                 // header offset 37
    bool hasPreheat = true;                // without it the header always holds 255
    bool hasMoisture = true;               // without it a moisture start is refused
    StartFieldForm startFieldForm = StartFieldForm::TimeValue;

    // ---- state ----
    std::uint32_t battery = 1'200'000;     // consumption counter at first power-up
    std::uint64_t seed = 1;                // sample noise, event times, line faults
    std::string stateFile;                 // empty: state lives only in memory

    // ---- line (used by PtyEmulator, ignored by Logger) ----
    bool usb = false;                      // USB virtual serial port: any speed answers
    std::vector<int> speeds{4800, 9600, 19200};  // serial speeds answered; empty = any
    bool pacing = false;                   // bytes move at bit rate / 10 per second
    int usbPacingBitRate = 0;              // with usb && pacing: the rate to pace at
    std::chrono::microseconds turnaround{500};  // logger's think time before a reply
    // Work before the reply on top of the turnaround: a start erases the memory (this
    // long when all of it is in use, less for less), a memo set writes non-volatile memory.
    std::chrono::milliseconds eraseFullMemory{1600};
    std::chrono::milliseconds memoWrite{250};
    FaultConfig faults;
    // Appends one JSON line per request frame here (see request_log.h); empty: no log.
    std::string requestLog;

    // Presets of the model classes. The HXL-30 is the predecessor: it answers only the
    // older command set unless a test widens it.
    static LoggerConfig hxl30m();          // 0x4604, ')' 4, both sets, series 'X'
    static LoggerConfig hxl30();           // 0x3304, '&' 4, older set, series 'T'
    // Any model code: the classes' codes get believable sets and series codes
    // (0x50F0.. newer set, 0x2404/0x2504/0x3504 both sets with '&' 4); others newer set.
    static LoggerConfig forModel(std::uint16_t modelCode);
};

// A recording already in the logger when it starts (see Logger::prefill).
struct Prefill {
    char dataKind = 'V';         // 'V' 'v' 'W' 'w' 'H' 'L' 'E'
    std::uint8_t recMode = 0;    // 0 endless, 0x80 one time
    std::uint16_t interval = 60; // seconds (1 for 'E')
    // Readings taken so far (events for 'E'). Endless beyond 16000 readings has wrapped
    // and keeps the newest; one time stops when the memory is full.
    std::uint32_t readings = 1000;
    bool recording = true;       // false: the recording was stopped after the last reading
    std::string group = "PLANT-A";
    std::string unit = "UNIT-01";
    std::uint8_t startMethod = 0;
    std::uint8_t preheat = 255;
    std::uint16_t upperLimit = 0, lowerLimit = 0;
    std::uint8_t wirelessForbidden = 0;
};

}  // namespace emulator
