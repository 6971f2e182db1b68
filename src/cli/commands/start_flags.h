// SPDX-License-Identifier: GPL-3.0-or-later
// The names the tool gives the page's lists (intervals, measuring modes, preheat times,
// recording modes, start methods), shared by start's flags and info's output so that
// what info prints can be given back to start.
#pragma once

#include "engine/recording/start_date_time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

// Interval codes by their compact name: "10s", "1m", "1h". Any spelling of a listed
// length counts ("60m" is "1h", "120s" is "2m"); nullopt for anything else.
std::optional<std::uint16_t> ParseIntervalName(const std::string& text);
// The compact name of an interval code: whole hours in "h", whole minutes in "m", else "s".
std::string IntervalName(std::uint16_t seconds);
// Every interval of the page's list by name, "1s, 2s, ..., 1h".
std::string IntervalNames();

// Measuring modes 0-5: voltage-instant, voltage-average, moisture, pulse-rising,
// pulse-falling, event.
std::optional<int> ParseKindName(const std::string& text);
const char* KindName(int measuringMode);  // "" outside 0-5
// What the page's Measuring Mode box shows for a mode: "Voltage, instantaneous value".
const char* KindLabel(int measuringMode);
std::string KindNames();

// Preheat rows by name: "50ms", "1s" ... "200s", and "off" (the "deactivate" row).
std::optional<int> ParsePreheatName(const std::string& text);
std::string PreheatName(int row);
std::string PreheatNames();

// --mode: "one-time" or "endless".
std::optional<bool> ParseEndless(const std::string& text);
const char* RecordingModeName(std::uint8_t code);  // nullptr for a code not known
// "immediate", "programmed", "manual"; nullptr for a code not known.
const char* StartMethodName(std::uint8_t code);

// --at: local "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a blank for the T also).
// The numbers go into the page's fields as they stand; the page's own checks judge them.
std::optional<recording::StartFields> ParseStartAt(const std::string& text);
// The fields' local time as --at takes it ("2026-12-24T08:00:00"); empty when they
// have none.
std::string StartAtText(const recording::StartFields& fields);

}  // namespace cli
