// SPDX-License-Identifier: GPL-3.0-or-later
// Progress of a long benchmark, on stderr so that stdout holds the results alone: on a
// terminal one line rewritten in place, in a log one line per step.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

inline bool progressOnTerminal() {
    static const bool tty = isatty(STDERR_FILENO);
    return tty;
}

inline void progress(const char* format, ...) {
    if (progressOnTerminal()) std::fputs("\r\033[K", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    if (!progressOnTerminal()) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Clears the progress line before a result is printed.
inline void progressDone() {
    if (progressOnTerminal()) std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}
