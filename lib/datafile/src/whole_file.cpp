#include "datafile/whole_file.h"

#include "datafile/file_kind.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datafile {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes,
                                                       std::string& error) {
    auto fail = [&](const std::string& what) {
        error = "Cannot read " + path + ": " + what;
        return std::nullopt;
    };
    auto failErrno = [&](int err) { return fail(std::error_code(err, std::generic_category()).message()); };

    // Never blocking: opening a FIFO waits for a writer, and a device may wait for its
    // line. Only a regular file is read, and reading one does not block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failErrno(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0) return failErrno(errno);
    if (!S_ISREG(st.st_mode)) return fail(std::string(kindOfNonRegular(st.st_mode)) + ", not a data file");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return fail("larger than " + std::to_string(maxBytes) + " bytes, not a data file");

    // Read to the end rather than trusting the size: the file may change meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > maxBytes) return fail("larger than " + std::to_string(maxBytes) + " bytes, not a data file");
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failErrno(errno);
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    if (bytes.size() > maxBytes) return fail("larger than " + std::to_string(maxBytes) + " bytes, not a data file");
    return bytes;
}

}  // namespace datafile
