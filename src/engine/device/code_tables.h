// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's settings codes and the texts the pages show for them: data kinds,
// start methods, recording modes, recording intervals and preheat times.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace device {

// How a data kind's upper and lower limits travel as 16-bit codes.
enum class LimitRule { None, Voltage, Pulse, Moisture };

struct DataKind {
    char character;         // the header byte, e.g. 'V'
    int modeIndex;          // Start Recording page's measuring mode 0-5; -1 when received only
    const char* limitUnit;  // label beside the limit fields
    LimitRule limitRule;
};

// The six measuring modes in index order, then 'w', which loggers send but the page
// never chooses.
inline constexpr std::array<DataKind, 7> kDataKinds{{
    {'V', 0, "V", LimitRule::Voltage},   // voltage, instantaneous value
    {'v', 1, "V", LimitRule::Voltage},   // voltage, average value
    {'W', 2, "%", LimitRule::Moisture},  // moisture
    {'H', 3, "P", LimitRule::Pulse},     // pulse, rising edges
    {'L', 4, "P", LimitRule::Pulse},     // pulse, falling edges
    {'E', 5, "", LimitRule::None},       // event log
    {'w', -1, "", LimitRule::Moisture},  // moisture (second code)
}};
inline constexpr int kMeasuringModeCount = 6;
inline constexpr int kEventMode = 5;

// The row of a data kind character, or nullptr for a character not in the table.
const DataKind* FindDataKind(std::uint8_t character);
// The row of measuring mode 0-5, or nullptr outside that range.
const DataKind* DataKindOfMode(int modeIndex);
// The page's measuring mode for a character read from the logger: 'w' and unknown
// characters show as mode 0.
int MeasuringModeOf(std::uint8_t character);
// Limit rule of a measuring mode 0-5; LimitRule::None for the event mode and outside 0-5.
LimitRule LimitRuleOfMode(int modeIndex);
// Limit rule of a data kind character; LimitRule::None for 'E' and unknown characters.
LimitRule LimitRuleOf(std::uint8_t character);

// Start methods (header byte 44). A start request carries only Immediate or Programmed.
inline constexpr std::uint8_t kImmediateStart = 0;
inline constexpr std::uint8_t kProgrammedStart = 1;
inline constexpr std::uint8_t kManualStart = 2;
// "Immediate Start", "Programmed Start", "Manual Start"; nullptr for any other code.
const char* StartMethodText(std::uint8_t code);

// Recording modes (header byte 45 and the start request).
inline constexpr std::uint8_t kEndless = 0;
inline constexpr std::uint8_t kOneTime = 0x80;
// "Endless" or "One Time"; nullptr for any other code.
const char* RecordingModeText(std::uint8_t code);
// The yes/no reading: anything but Endless counts as One Time.
inline bool IsOneTime(std::uint8_t code) { return code != kEndless; }

struct IntervalRow {
    std::uint16_t seconds;  // the code
    const char* text;
};
// Fifteen intervals in list order, then the end row of code 0 (not a valid interval).
extern const std::array<IntervalRow, 16> kIntervalTable;
// The fifteen valid rows, without the end row.
std::span<const IntervalRow> IntervalRows();
// Index of the first row with this code, or -1 (code 0 included).
int FindIntervalIndex(std::uint16_t seconds);
// The row's text, or nullptr for a code not in the table.
const char* IntervalText(std::uint16_t seconds);

struct PreheatRow {
    int code;  // the preheat byte; -1 only in the end row
    const char* text;
};
// Twelve preheat times in list order (the last one switches preheating off), then the
// end row of code -1.
extern const std::array<PreheatRow, 13> kPreheatTable;
// The twelve valid rows, without the end row.
std::span<const PreheatRow> PreheatRows();
inline constexpr std::uint8_t kPreheatOff = 255;
// Row of the last preheat row with this code, or 0 when none has it.
int FindPreheatIndex(int code);
inline constexpr int kPreheatOffIndex = 11;

}  // namespace device
