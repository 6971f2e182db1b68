// SPDX-License-Identifier: GPL-3.0-or-later
// Full-memory download through the communication libraries against the emulator.
//   link_download [repeats of the unpaced USB run (default 20)]
// Serial: 32000 bytes block by block through ZKRCom from an emulator paced at 19200 and
// 4800 bit/s, as a ratio to the payload's own time on the line (32000 x 10 / bit rate).
// Also the emulator's paced rate, seen at the client: bytes per second from the first to
// the last byte of each block reply, against bit rate / 10.
// USB: the same download through ZKRUSB, unpaced: time per full memory.
#include "library_download.h"

#include <loggerlink/errors.h>
#include <loggerlink/transport.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace bench;
using Clock = SteadyClock;

void serial(int bps) {
    EmulatedLogger s(false, true, "COM3");
    char what[40];
    std::snprintf(what, sizeof what, "ZKRCom %d bit/s", bps);
    const std::optional<double> took = serialLibraryDownload(s, bps, what);
    if (!took) std::exit(1);
    const double line = kMemory * 10.0 / bps;
    progressDone();
    std::printf("ZKRCom %5d bit/s: ok, %.2f s for 32000 bytes, payload on the line %.2f s, ratio %.3f\n", bps, *took,
                line, *took / line);
}

// The emulator's pacing as a client sees it: first to last byte of each 1036-byte reply.
void pacing(int bps) {
    EmulatedLogger s(false, true, "COM3");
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
    EmulatedLogger s(true, false, "USB");
    ZKRUSB u(*s.map);
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        progress("ZKRUSB: run %d/%d", r + 1, repeats);
        const std::optional<double> took = usbLibraryDownload(u);
        if (!took) {
            progressDone();
            std::exit(1);
        }
        times.push_back(*took);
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
