/*
 * Words a stat mode for error messages, and on that basis turns down save targets that exist but
 * are not regular files.
 */
#include "datafile/file_kind.h"

#include <sys/stat.h>

namespace datafile {

const char* kindOfNonRegular(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Any failed stat, a dangling link's included, counts as a free name.
std::optional<std::string> refusedWriteTarget(const std::string& path) {
    struct stat st {};
    // stat follows a link: a link to /dev/null is a device here.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    const char* kind = kindOfNonRegular(st.st_mode);
    // The std::string makes == compare characters, not pointers; the fallback text stands alone,
    // while a folder gives "a folder, not a regular file".
    return kind == std::string("not a regular file") ? std::string(kind) : std::string(kind) + ", not a regular file";
}

}  // namespace datafile
