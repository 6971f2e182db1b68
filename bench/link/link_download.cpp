// Full-memory download through the communication libraries against the emulator.
//   link_download [repeats of the unpaced USB run (default 20)]
// Serial: 32000 bytes block by block through ZKRCom from an emulator paced at 19200 and
// 4800 bit/s, as a ratio to the payload's own time on the line (32000 x 10 / bit rate).
// Also the emulator's paced rate, seen at the client: bytes per second from the first to
// the last byte of each block reply, against bit rate / 10.
// USB: the same download through ZKRUSB, unpaced: time per full memory.
#include <emulator/logger.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>
#include <loggerlink/transport.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include "../progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kMemory = 32000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Setup {
    Setup(bool usb, bool pacing, const std::string& name) {
        char tmpl[] = "/tmp/link-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        map = std::make_unique<loggerlink::PortMap>(dir + "/ports");
        emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
        cfg.usb = usb;
        cfg.pacing = pacing;
        cfg.speeds = {4800, 9600, 19200};
        emulator::Logger logger(cfg, std::make_shared<emulator::ManualClock>());
        emulator::Prefill p;
        p.recMode = 0x80;
        p.interval = 10;
        p.readings = emulator::kReadingCapacity;
        logger.prefill(p);
        emu = std::make_unique<emulator::PtyEmulator>(std::move(logger));
        if (!emu->start() || !emu->registerAs(*map, name)) {
            std::fprintf(stderr, "emulator: %s\n", emu->error().c_str());
            std::exit(1);
        }
    }
    ~Setup() {
        emu.reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::unique_ptr<loggerlink::PortMap> map;
    std::unique_ptr<emulator::PtyEmulator> emu;
};

template <class Get>
bool blocks(Get get, const char* what = nullptr) {
    const std::uint32_t n = (kMemory + 1023) / 1024;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (what) progress("%s: block %u/%u", what, i + 1, n);
        const int size = i + 1 == n ? kMemory - 1024 * i : 1024;
        bool ok = false;
        for (int call = 0; call < 3 && !ok; ++call) ok = get(size, static_cast<int>(i), call > 0);
        if (!ok) return false;
    }
    return true;
}

void serial(int bps) {
    Setup s(false, true, "COM3");
    ZKRCom com(*s.map);
    com.DllInitFunc(3, bps);
    std::uint32_t count = 0;
    if (!com.ZkInitDataGet(&count, 0) || count != kMemory) {
        std::fprintf(stderr, "prepare failed: %d\n", com.GetLastErrState());
        std::exit(1);
    }
    char what[40];
    std::snprintf(what, sizeof what, "ZKRCom %d bit/s", bps);
    const auto t0 = Clock::now();
    const bool ok = blocks([&](int size, int i, bool retry) { return com.ZkDataGet1(size, i, retry) != 0; }, what);
    const double took = seconds(Clock::now() - t0);
    const double line = kMemory * 10.0 / bps;
    progressDone();
    std::printf("ZKRCom %5d bit/s: %s, %.2f s for 32000 bytes, payload on the line %.2f s, ratio %.3f\n", bps,
                ok ? "ok" : "FAILED", took, line, took / line);
}

// The emulator's pacing as a client sees it: first to last byte of each 1036-byte reply.
void pacing(int bps) {
    Setup s(false, true, "COM3");
    auto t = loggerlink::makeSerialTransport();
    t->setSpeed(bps);
    if (t->open(s.map->comPath(3)) != loggerlink::kOk) std::exit(1);
    std::uint8_t seq = 0;
    auto ask = [&](loggerlink::Cmd cmd, std::vector<std::uint8_t> payload, std::size_t replyBytes,
                   double* rate) {
        loggerlink::Frame f;
        f.seq = ++seq;
        f.cmd = static_cast<std::uint8_t>(cmd);
        f.payload = std::move(payload);
        t->write(loggerlink::encodeFrame(f), Clock::now() + std::chrono::seconds(5));
        std::vector<std::uint8_t> in;
        Clock::time_point first{}, last{};
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (in.size() < replyBytes && Clock::now() < until) {
            const std::size_t before = in.size();
            if (t->read(in, until) != loggerlink::kOk) break;
            if (before == 0 && !in.empty()) first = Clock::now();
            if (in.size() > before) last = Clock::now();
        }
        if (rate && in.size() > 1) *rate = static_cast<double>(in.size() - 1) / seconds(last - first);
    };
    std::vector<std::uint8_t> req(4, 0);
    ask(loggerlink::Cmd::InitTransfer, req, 84, nullptr);
    std::vector<double> rates;
    for (std::uint16_t i = 0; i < 6; ++i) {
        progress("emulator pacing %d bit/s: block %u/6", bps, i + 1u);
        double r = 0;
        ask(loggerlink::Cmd::DataBlock, loggerlink::encodeDataBlockRequest({i, 1024, 0}), 1036, &r);
        rates.push_back(r);
    }
    progressDone();
    std::sort(rates.begin(), rates.end());
    const double nominal = bps / 10.0;
    std::printf("emulator pacing %5d bit/s: median %.1f bytes/s (min %.1f, max %.1f), nominal %.1f, off by %+.2f%%\n",
                bps, rates[rates.size() / 2], rates.front(), rates.back(), nominal,
                (rates[rates.size() / 2] / nominal - 1) * 100);
}

void usb(int repeats) {
    Setup s(true, false, "USB");
    ZKRUSB u(*s.map);
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        progress("ZKRUSB: run %d/%d", r + 1, repeats);
        std::uint16_t count = 0;
        if (!u.ZkDataGetReq1_USB(count) || count != kMemory) std::exit(1);
        const auto t0 = Clock::now();
        if (!blocks([&](int size, int i, bool retry) { return u.ZkDataGet1_USB(size, i, retry) != 0; })) {
            progressDone();
            std::fprintf(stderr, "USB download failed: %d\n", u.GetLastErrState_USB());
            std::exit(1);
        }
        times.push_back(seconds(Clock::now() - t0));
    }
    progressDone();
    std::sort(times.begin(), times.end());
    std::printf("ZKRUSB unpaced: full memory median %.2f ms (min %.2f, max %.2f) over %d runs\n",
                times[times.size() / 2] * 1e3, times.front() * 1e3, times.back() * 1e3, repeats);
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each result as soon as it is known
    usb(repeats);
    pacing(19200);
    pacing(4800);
    serial(19200);
    serial(4800);
    return 0;
}
