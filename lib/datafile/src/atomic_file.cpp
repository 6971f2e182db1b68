#include "datafile/atomic_file.h"

#include "datafile/file_kind.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datafile {
namespace {

std::atomic<CommitHook> g_hook{nullptr};

std::string reason(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string folderOf(const std::string& path) {
    const auto cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

std::string nameOf(const std::string& path) {
    const auto cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Six letters that differ between tries, processes and runs; O_EXCL does the rest.
std::string randomPart(unsigned attempt) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      (counter.fetch_add(1) << 20) ^ attempt;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(6, 'a');
    for (char& c : s) {
        c = kLetters[x % 36];
        x /= 36;
    }
    return s;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // Nothing taken and no reason given: as good as a full disk.
            errno = ENOSPC;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void setCommitHook(CommitHook hook) { g_hook.store(hook); }

std::string writeError(const std::string& target, const std::string& what) {
    return (target.empty() ? std::string("Cannot write the file") : "Cannot write " + target) + ": " + what;
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(const std::string& step, int err) {
    error_ = writeError(target_, step + ": " + reason(err));
    return false;
}

bool AtomicFile::open(const std::string& target, Replace replace) {
    discard();
    target_ = target;
    replace_ = replace;
    committed_ = false;
    nameTaken_ = false;
    error_.clear();
    warning_.clear();
    if (target.empty() || target.back() == '/') {
        error_ = writeError(target, "no file name");
        return false;
    }
    if (const std::optional<std::string> refused = refusedWriteTarget(target)) {
        error_ = writeError(target, *refused);
        return false;
    }
    const std::string folder = folderOf(target);
    const std::string stem = folder + "/." + nameOf(target) + ".";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem + randomPart(attempt) + ".tmp";
        // 0666 as any new file: the umask decides, as for a file the user saves elsewhere.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = std::move(candidate);
            // A file that is replaced keeps its permissions.
            struct stat st {};
            if (replace == Replace::Allowed && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                (void)::fchmod(fd_, st.st_mode & 07777);
            return true;
        }
        if (errno != EEXIST) return fail("cannot create a file in " + folder, errno);
    }
    return fail("cannot create a file in " + folder, EEXIST);
}

bool AtomicFile::commit(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) {
        if (error_.empty()) error_ = writeError(target_, "the file was not opened");
        return false;
    }
    auto abandon = [&](const std::string& step) {
        const int err = errno;
        discard();
        return fail(step, err);
    };
    if (!writeAll(fd_, bytes)) return abandon("writing failed");
    if (::fsync(fd_) != 0) return abandon("flushing to disk failed");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp_.c_str());
        temp_.clear();
        return fail("closing failed", err);
    }
    if (const CommitHook hook = g_hook.load()) hook(temp_);
    int err = 0;
    if (!putInPlace(err)) {
        ::unlink(temp_.c_str());
        temp_.clear();
        if (err == EEXIST && replace_ == Replace::Never) {
            nameTaken_ = true;
            return fail("the name was taken meanwhile", err);
        }
        return fail("replacing the file failed", err);
    }
    temp_.clear();
    committed_ = true;
    // The rename itself is durable only once the folder is flushed. The file is in place
    // all the same, so a failure here is a warning, not a failed save. Some file systems
    // cannot flush a folder (EINVAL); the file is then as safe as they make it.
    const std::string folder = folderOf(target_);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = false;
    err = errno;
    if (dirFd >= 0) {
        synced = ::fsync(dirFd) == 0 || errno == EINVAL;
        err = errno;
        ::close(dirFd);
    }
    if (!synced)
        warning_ = "Saved " + target_ + ", but its folder could not be flushed to disk (" + reason(err) +
                   "): the file may be lost if the system stops before it is written out";
    return true;
}

bool AtomicFile::putInPlace(int& err) {
    if (replace_ == Replace::Allowed) {
        if (::rename(temp_.c_str(), target_.c_str()) == 0) return true;
        err = errno;
        return false;
    }
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return false;
    // A file system without the no-replace rename: a second link fails just as surely on
    // a taken name; the temporary name is then dropped.
    if (::link(temp_.c_str(), target_.c_str()) == 0) {
        (void)::unlink(temp_.c_str());
        return true;
    }
    err = errno;
    if (err != EPERM && err != ENOTSUP && err != EMLINK) return false;
    // Nor links (FAT): take the name with an exclusive create, then replace only that.
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        err = errno;
        return false;
    }
    ::close(fd);
    if (::rename(temp_.c_str(), target_.c_str()) == 0) return true;
    err = errno;
    (void)::unlink(target_.c_str());
    return false;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace datafile
