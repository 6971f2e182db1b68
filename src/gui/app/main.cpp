// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/program_start.h"

// Passes the arguments to app::runProgram, whose result becomes the exit code.
int main(int argc, char** argv) { return app::runProgram(argc, argv); }
