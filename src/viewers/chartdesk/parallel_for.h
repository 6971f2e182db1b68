// SPDX-License-Identifier: GPL-3.0-or-later
// A redraw's independent parts (curves, bands of rows) on several cores: a frame of many
// full curves is otherwise several milliseconds of one core's work.
#pragma once

#include <functional>

namespace chartdesk {

// Runs work(0) .. work(n - 1), each once, on this thread and on the helper threads that
// are idle now, and returns when all have run. Parts must not touch widgets or share
// what they write. A part that throws, on whichever thread, ends the frame: parts not yet
// started are left out, and the first exception comes out here once no part runs any more.
void parallelFor(int n, const std::function<void(int)>& work);

}  // namespace chartdesk
