// SPDX-License-Identifier: GPL-3.0-or-later
// How closely the emulator's line pacing follows the bit rate: a full-memory transfer of
// raw block requests against a paced emulator, timed at the client end of the pty.
//   emulator_pacing [blocks at 4800 bit/s (default 8)]
// For each speed it prints the reply bytes' rate against bit rate / 10 bytes per second
// (from each reply's first byte to its last) and the whole transfer's time against the
// payload's own time on the line (payload bytes x 10 / bit rate).
#include "emulator/pty_emulator.h"

#include "../progress.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using loggerlink::Cmd;

struct Reply {
    std::optional<loggerlink::Frame> frame;
    std::size_t bytes = 0;
    double firstToLastSeconds = 0;
};

class Line {
public:
    Line(const std::string& path, speed_t speed) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        cfsetspeed(&t, speed);
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~Line() { ::close(fd_); }

    Reply ask(Cmd cmd, std::vector<std::uint8_t> payload) {
        loggerlink::Frame f;
        f.seq = ++seq_;
        f.cmd = static_cast<std::uint8_t>(cmd);
        f.payload = std::move(payload);
        const auto out = loggerlink::encodeFrame(f);
        if (::write(fd_, out.data(), out.size()) != static_cast<ssize_t>(out.size())) return {};
        Reply r;
        Clock::time_point first{}, last{};
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            if ((r.frame = decoder_.next())) break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            std::uint8_t buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            const auto now = Clock::now();
            if (r.bytes == 0) first = now;
            last = now;
            r.bytes += static_cast<std::size_t>(n);
            decoder_.feed({buf, static_cast<std::size_t>(n)});
        }
        r.firstToLastSeconds = std::chrono::duration<double>(last - first).count();
        return r;
    }

private:
    int fd_ = -1;
    std::uint8_t seq_ = 0;
    loggerlink::FrameDecoder decoder_;
};

bool run(int bitRate, speed_t code, int blocks) {
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    cfg.pacing = true;
    emulator::Logger logger(cfg);
    emulator::Prefill p;
    p.readings = 16000;
    p.interval = 1;
    logger.prefill(p);
    emulator::PtyEmulator emu(std::move(logger));
    if (!emu.start()) {
        std::fprintf(stderr, "%s\n", emu.error().c_str());
        return false;
    }
    Line line(emu.slavePath(), code);

    const auto t0 = Clock::now();
    std::vector<std::uint8_t> req(4, 0);
    const Reply init = line.ask(Cmd::InitTransfer, req);
    if (!init.frame || init.frame->status != 0) return false;
    const std::uint32_t total = loggerlink::getU32(init.frame->payload.data());
    std::size_t payload = 0;
    double replySeconds = 0;
    std::size_t replyBytes = 0;
    const int n = std::min<int>(blocks, static_cast<int>((total + 1023) / 1024));
    for (int i = 0; i < n; ++i) {
        progress("%d bit/s: block %d/%d", bitRate, i + 1, n);
        const std::uint16_t size = static_cast<std::uint16_t>(std::min<std::uint32_t>(1024, total - 1024u * i));
        const Reply r = line.ask(Cmd::DataBlock, loggerlink::encodeDataBlockRequest({static_cast<std::uint16_t>(i), size, 0}));
        if (!r.frame || r.frame->status != 0) {
            progressDone();
            std::fprintf(stderr, "block %d failed\n", i);
            return false;
        }
        payload += r.frame->payload.size() - 2;
        // From the first byte's arrival to the last's, bytes - 1 characters went by.
        replySeconds += r.firstToLastSeconds;
        replyBytes += r.bytes - 1;
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    progressDone();
    const double nominal = bitRate / 10.0;
    const double measured = replyBytes / replySeconds;
    const double lineTime = payload * 10.0 / bitRate;
    std::printf("%6d bit/s: %d blocks, %zu payload bytes in %.3f s; paced rate %.1f B/s = %.4f x nominal %.0f B/s; "
                "transfer / payload line time = %.4f\n",
                bitRate, n, payload, elapsed, measured, measured / nominal, nominal, elapsed / lineTime);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int slowBlocks = argc > 1 ? std::atoi(argv[1]) : 8;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each result as soon as it is known
    bool ok = run(19200, B19200, 64);
    ok = run(9600, B9600, 16) && ok;
    ok = run(4800, B4800, slowBlocks) && ok;
    return ok ? 0 : 1;
}
