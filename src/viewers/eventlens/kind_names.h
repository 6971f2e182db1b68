// SPDX-License-Identifier: GPL-3.0-or-later
// The names a user gives a logger's event kinds ("door open" for kind 1), kept per logger
// in the viewer's section of the program profile, under "Kind Names\<logger>", values
// Kind1 to Kind3. An unnamed kind keeps its number ("Kind 1").
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace eventlens {

struct KindNames {
    std::array<QString, 3> names;  // kinds 1 to 3; empty: not named

    // The user's name of code (0-2), else the kind's own name (kindName).
    QString nameOf(std::uint8_t code) const;
    bool operator==(const KindNames&) const = default;
};

// logger: a file's channel name ("group / unit", its runs of spaces as one); an empty one has no names.
KindNames readKindNames(const QString& logger);
// Stores all three in one update; the store's status (0 = saved).
long writeKindNames(const QString& logger, const KindNames& names);

}  // namespace eventlens
