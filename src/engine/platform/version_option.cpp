/*
 * Prints one version line when argv[1] is exactly "--version"; later arguments are not looked at.
 */
#include "engine/platform/version_option.h"

#include "hxl_version.h"

#include <cstdio>
#include <cstring>

namespace platform {

bool printVersionIfAsked(int argc, char** argv, const char* program) {
    // The count is tested first because argv[1] is null when no argument was given.
    if (argc < 2 || std::strcmp(argv[1], "--version") != 0) return false;
    std::printf("%s %s\n", program, HXL_VERSION);
    std::fflush(stdout);
    return true;
}

}  // namespace platform
