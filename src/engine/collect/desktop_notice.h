// SPDX-License-Identifier: GPL-3.0-or-later
// A notice on the user's desktop through the notification service of the session bus, for
// a collection run by the user's scheduler with nobody watching its output.
#pragma once

#include <QString>

namespace collect {

// Sends one notification; false (nothing sent) when there is no session bus or no
// notification service on it, or the service refused it.
bool notifyDesktop(const QString& summary, const QString& body, bool critical);

}  // namespace collect
