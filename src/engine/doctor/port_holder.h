// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds a port that this program could not take, in one sentence for the "not
// connected" message: the processes the connection checks find with the device open.
#pragma once

#include "engine/doctor/system_tree.h"

#include <QString>

#include <sys/types.h>

#include <string>

namespace doctor {

// "The port /dev/ttyS0 is in use by minicom (process 1234).", several holders joined
// with "and". When none can be seen (another user's process, a lock taken elsewhere) or
// no path is known: "... is in use by another program.". `self` is left out.
QString PortHolderText(const SystemTree& tree, const std::string& devicePath, pid_t self);
// The same on this machine, for this process.
QString PortHolderText(const std::string& devicePath);

}  // namespace doctor
