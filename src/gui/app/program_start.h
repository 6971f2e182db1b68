// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program from its command line to the end of its event loop: main() is this
// call alone, so that the start-up benchmark times exactly what the program does.
#pragma once

#include <functional>

namespace app {

// beforeWindow runs once the application object exists, just before the window is built.
int runProgram(int argc, char** argv, const std::function<void()>& beforeWindow = {});

}  // namespace app
