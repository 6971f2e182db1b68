/*
 * Exercises the serial transport against a pseudo-terminal whose far end the test plays itself.
 * Pty holds both ends, the transport opens the slave by path, and the test reads and writes the
 * master or inspects the line settings through its own slave descriptor. Timing tests pass
 * absolute deadlines and compare elapsed time, and in one case processor time, with wide enough
 * limits for an ordinary scheduler.
 */
#include <loggerlink/errors.h>
#include <loggerlink/transport.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace loggerlink;
using namespace std::chrono_literals;

namespace {

// A bare pty: the test plays the far end on the master.
struct Pty {
    Pty() {
        char name[128];
        termios raw{};
        cfmakeraw(&raw);
        EXPECT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
        path = name;
    }
    ~Pty() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    // Collects at least n bytes unless the line stays quiet for two seconds, fails or ends. The
    // wait restarts after each piece, and the last read may bring more than n, so callers
    // comparing the result also notice surplus bytes.
    std::vector<std::uint8_t> readMaster(std::size_t n) {
        std::vector<std::uint8_t> got;
        while (got.size() < n) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            std::uint8_t b[4096];
            const ssize_t r = ::read(master, b, sizeof b);
            if (r <= 0) break;
            got.insert(got.end(), b, b + r);
        }
        return got;
    }
    int master = -1, slave = -1;
    std::string path;
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

TEST(SerialTransport, OpenReportsWhyAPortCannotBeUsed) {
    auto t = makeSerialTransport();
    EXPECT_EQ(t->open("/dev/does-not-exist-h1"), kPortAbsent);
    char file[] = "/tmp/not-a-port-XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(t->open(file), kPortAbsent);  // opens, but is no tty
    EXPECT_FALSE(t->isOpen());
    ::close(fd);
    ::unlink(file);
}

TEST(SerialTransport, SecondOpenIsBusyUntilTheFirstCloses) {
    Pty pty;
    auto a = makeSerialTransport();
    auto b = makeSerialTransport();
    ASSERT_EQ(a->open(pty.path), kOk);
    EXPECT_EQ(b->open(pty.path), kPortBusy);
    // pty.slave is still open here, so the tty itself survives the close and any exclusive mark
    // left on it would make the next open fail.
    a->close();
    // The exclusive flag was cleared although the far end still holds the tty.
    EXPECT_EQ(b->open(pty.path), kOk);
}

TEST(SerialTransport, OpenWithoutPermissionIsDenied) {
    Pty pty;
    ASSERT_EQ(::chmod(pty.path.c_str(), 0600), 0);
    // The open is tried in a child process so that dropping privileges leaves the test runner
    // untouched. Its exit code carries the result: 0 for denied, 1 for any other outcome, 2 or 3
    // when the setup failed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root may open anything: drop to an ordinary user first.
        if (geteuid() == 0) {
            // The group is changed first, since after setuid the process would no longer have the
            // right to do it.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        } else if (::chmod(pty.path.c_str(), 0) != 0) {
            // An ordinary user owns this tty, so its own access has to be taken away by clearing
            // the mode.
            _exit(3);
        }
        // _exit skips the exit handlers and stream flushing inherited from the test runner.
        _exit(makeSerialTransport()->open(pty.path) == kPortDenied ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SerialTransport, SetsRaw8N1AtTheChosenSpeed) {
    Pty pty;
    auto t = makeSerialTransport();
    EXPECT_EQ(t->setSpeed(4800), kOk);  // kept for the open
    ASSERT_EQ(t->open(pty.path), kOk);
    termios tio{};
    // Settings belong to the tty, not to a descriptor, so the test's own slave shows what the
    // transport set.
    ASSERT_EQ(tcgetattr(pty.slave, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B4800));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    // IXON would swallow 0x11 and 0x13 as flow control, and ICRNL would turn 0x0D into 0x0A,
    // corrupting binary frames.
    EXPECT_FALSE(tio.c_iflag & (IXON | ICRNL));
    EXPECT_EQ(t->setSpeed(19200), kOk);  // applied to the open line at once
    ASSERT_EQ(tcgetattr(pty.slave, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(t->setSpeed(12345), kBadArgument);
}

TEST(SerialTransport, MovesEveryByteBothWays) {
    Pty pty;
    auto t = makeSerialTransport();
    ASSERT_EQ(t->open(pty.path), kOk);
    std::vector<std::uint8_t> out(3000);
    // 31 is odd, so 256 consecutive values of i produce each byte value once.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 31);  // all values, 0x11/0x13/\r too
    ASSERT_EQ(t->write(out, Clock::now() + 2s), kOk);
    EXPECT_EQ(pty.readMaster(out.size()), out);

    ASSERT_EQ(::write(pty.master, out.data(), 1000), 1000);
    // read appends to the vector and may return kOk with only part of the data, hence the loop
    // until 1000 bytes are in.
    std::vector<std::uint8_t> in;
    const auto until = Clock::now() + 2s;
    while (in.size() < 1000 && Clock::now() < until) ASSERT_EQ(t->read(in, until), kOk);
    EXPECT_EQ(in, std::vector<std::uint8_t>(out.begin(), out.begin() + 1000));
}

TEST(SerialTransport, ReadWaitsForItsDeadlineWithoutSpinning) {
    Pty pty;
    auto t = makeSerialTransport();
    ASSERT_EQ(t->open(pty.path), kOk);
    std::vector<std::uint8_t> in;
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    // Reaching the deadline is not an error: the result is kOk with nothing added. A loop that
    // spun for the 300 ms would use about 0.3 s of processor time, well over the 0.05 s allowed
    // below.
    EXPECT_EQ(t->read(in, t0 + 300ms), kOk);
    const auto waited = Clock::now() - t0;
    EXPECT_TRUE(in.empty());
    EXPECT_GE(waited, 295ms);
    EXPECT_LT(waited, 400ms);
    EXPECT_LT(cpuSeconds() - cpu0, 0.05);
}

TEST(SerialTransport, FlushDropsPendingInput) {
    Pty pty;
    auto t = makeSerialTransport();
    ASSERT_EQ(t->open(pty.path), kOk);
    ASSERT_EQ(::write(pty.master, "stale", 5), 5);
    ::usleep(20'000);
    t->flushInput();
    ASSERT_EQ(::write(pty.master, "new", 3), 3);
    std::vector<std::uint8_t> in;
    const auto until = Clock::now() + 1s;
    while (in.size() < 3 && Clock::now() < until) ASSERT_EQ(t->read(in, until), kOk);
    // Without the flush, the bytes of "stale" would come out ahead of "new".
    EXPECT_EQ(std::string(in.begin(), in.end()), "new");
}

TEST(SerialTransport, AClosedFarEndIsADeadLineAtOnce) {
    Pty pty;
    auto t = makeSerialTransport();
    ASSERT_EQ(t->open(pty.path), kOk);
    ::close(pty.master);
    ::close(pty.slave);
    // Keeps the destructor from closing these numbers again, when they might already belong to
    // another file.
    pty.master = pty.slave = -1;
    std::vector<std::uint8_t> in;
    const auto t0 = Clock::now();
    // The deadline is five seconds away, so returning within 100 ms shows that the hang-up itself
    // ended the wait.
    EXPECT_EQ(t->read(in, t0 + 5s), kLineDead);
    EXPECT_LT(Clock::now() - t0, 100ms);
    const std::uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_EQ(t->write(b, Clock::now() + 1s), kLineDead);
}
