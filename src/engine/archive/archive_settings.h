// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's settings in the program's store: on or off, and where (empty: the
// default SQLite file). A location that carries a password is never stored.
#pragma once

#include "engine/archive/archive_location.h"

#include <QString>

namespace archive {

inline constexpr char kArchiveSection[] = "Archive";
inline constexpr char kArchiveEnabled[] = "Enabled";    // DWORD, 1 by default
inline constexpr char kArchiveLocation[] = "Location";  // string, empty by default

struct ArchiveSettings {
    bool enabled = true;
    QString location;  // as the user gave it; empty: defaultLocation()
    // The stored location held a password (put there by other means): it is not used,
    // and nothing is archived until the setting is corrected.
    bool passwordRefused = false;
    Location resolved() const { return parseLocation(location); }
    // Why nothing may be archived with these settings; empty when it may.
    QString refusal() const;
};

ArchiveSettings readArchiveSettings();
// false and *error when the location holds a password (nothing is written then) or the
// store could not be saved.
bool writeArchiveSettings(const ArchiveSettings& settings, QString* error);

// The text that tells a user a location with a password is refused, and where it goes.
QString passwordRefusedText();

}  // namespace archive
