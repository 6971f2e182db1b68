// SPDX-License-Identifier: GPL-3.0-or-later
// The recording operations on a logger over the connection's link (USB or serial): read
// its settings, start a recording, stop it. Each runs as one device operation (busy state
// held, the stored speed restored and both libraries' ports released at the end) and
// tells the user through platform::messages(), in the program's own texts. The caller
// keeps its widgets; it passes what the page shows and applies what comes back.
//
// The start warning (Check Recording Start) belongs to the caller: over the serial link
// the busy check comes before it, over USB after it (StartRecording checks busy again).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <loggerlink/record.h>

#include "engine/device/outcome_texts.h"
#include "engine/device/settings_record.h"
#include "engine/platform/clock.h"
#include "engine/recording/last_used_settings.h"
#include "engine/recording/recording_options.h"
#include "engine/recording/start_command.h"
#include <QtGlobal>

namespace device {
class Connection;
}

namespace recording {

inline constexpr char kSettingsReceived[] = QT_TRANSLATE_NOOP("hxl", "Received new setting values.");
inline constexpr char kSettingsReadError[] = QT_TRANSLATE_NOOP("hxl", "Error in receiving new setting values.");
using device::kCommunicationDone;
inline constexpr char kStopFailed[] = QT_TRANSLATE_NOOP("hxl", "Failure to Stop Recording.");
using device::kNoMoistureFunction;
// Under "Communication error." when the start's reply was lost: the logger may have
// erased its data and begun recording.
inline constexpr char kStartMayHaveBeenTaken[] =
    QT_TRANSLATE_NOOP("hxl", "The logger may have taken the command all the same: check with Get Settings.");
inline constexpr char kNoPreheatFunction[] =
    QT_TRANSLATE_NOOP("hxl", "The device you are using does not contain the preheat function.\n"
    "This function can be used only with the HXL-30M.");

// A copy of a settings header as the logger sent it.
struct LoggerHeader {
    std::array<std::uint8_t, loggerlink::hdr::kSize> header{};
    device::HeaderView view() const { return device::HeaderView(header); }
};

// What Get Settings read: the header, and whether the logger has the HXL-30M's functions.
struct LoggerSettings : LoggerHeader {
    bool preheatCapable = false;  // the logger is an HXL-30M
};

enum class LinkOutcome {
    Done,       // the logger took the request
    Busy,       // another operation was running: nothing happened
    NoLogger,   // no suitable logger (its message shown, or silent for "HardWare"/"select"
                // values other than 0 and 1)
    Refused,    // the start was refused before anything was sent (its message shown)
    Failed,     // the logger did not take the request (its message shown)
};

// Locks and unlocks the caller's own buttons with the busy state.
using PageBusy = std::function<void(bool busy)>;

struct SettingsReadResult {
    LinkOutcome outcome = LinkOutcome::Failed;
    std::optional<LoggerSettings> settings;  // with Done
};

// Get Settings. Serial: identify in the stored order, the HXL-30M check (older command
// set: the machine code; newer: model class 5), then the settings header. USB: an HXL-30M
// must answer, else "HXL-30M is not connected.". `show` receives the settings before
// "Received new setting values." appears; a failed read shows "Error in receiving new
// setting values.".
SettingsReadResult GetSettings(device::Connection& connection, const PageBusy& pageBusy,
                               const std::function<void(const LoggerSettings&)>& show);

// What the start is composed from.
struct StartRequest {
    StartPageState page;
    RecordingOptions options;
    LastUsedSettings lastUsed;
};

struct StartResult {
    LinkOutcome outcome = LinkOutcome::Failed;
    // The page after the start: measuring mode (from the refreshed header with Change
    // flag 0), preheat row (off for a logger without preheat, and for modes other than 0
    // and 2), programmed start time, and the last-used settings as far as they changed.
    // Empty when the start ended before it was composed.
    std::optional<StartComposition> composition;
    // The settings header read for this start (Change flag 0), when the read succeeded.
    // Only Get Settings decides whether the logger can preheat, so it comes without that.
    std::optional<LoggerHeader> refreshed;
    // A logger without preheat in instantaneous voltage mode: the preheat message was
    // shown and the page's preheat list must show "deactivate".
    bool preheatSwitchedOff = false;
};

// Start Recording, without the warning. Model checks for moisture (refused on a logger
// that is not an HXL-30M) and instantaneous voltage (preheat switched off), the settings
// refresh with Change flag 0, the composition with its checks and messages, then the
// StartCommand. Accepted: the last-used settings are saved and "Communication was
// completed correctly." is shown. A failed refresh, and a start the logger does not take,
// show "Communication error." and end Failed (a start whose reply was lost adds that the
// logger may have taken it); the composition's own refusals end Refused.
StartResult StartRecording(device::Connection& connection, const StartRequest& request,
                           const platform::Clock& clock, const PageBusy& pageBusy);

// Stop Recording: "Communication was completed correctly." when the logger's error
// state says it took the stop, else "Failure to Stop Recording.".
LinkOutcome StopRecording(device::Connection& connection, const PageBusy& pageBusy);

}  // namespace recording
