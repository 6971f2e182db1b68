// SPDX-License-Identifier: GPL-3.0-or-later
// The library-only full-memory download against the emulator: the emulated logger with a
// full one-time memory and the block loop of the libraries alone. Shared by link_download
// and the download procedure benchmark, which puts its own figures beside these.
#pragma once

#include <emulator/logger.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include "../progress.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bench {

using SteadyClock = std::chrono::steady_clock;
constexpr std::uint32_t kMemory = 32000;
constexpr std::uint32_t kMemoryBlocks = (kMemory + 1023) / 1024;

inline double seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

// A logger with 16000 readings (One Time, 10 s) behind a pty registered as `name` in a
// port map of its own.
struct EmulatedLogger {
    EmulatedLogger(bool usb, bool pacing, const std::string& name) {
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
    ~EmulatedLogger() {
        emu.reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::unique_ptr<loggerlink::PortMap> map;
    std::unique_ptr<emulator::PtyEmulator> emu;
};

// The 32 blocks of a full memory, three tries each; false when one failed.
template <class Get>
bool fetchBlocks(Get get, const char* what = nullptr) {
    for (std::uint32_t i = 0; i < kMemoryBlocks; ++i) {
        if (what) progress("%s: block %u/%u", what, i + 1, kMemoryBlocks);
        const int size = i + 1 == kMemoryBlocks ? kMemory - 1024 * i : 1024;
        bool ok = false;
        for (int call = 0; call < 3 && !ok; ++call) ok = get(size, static_cast<int>(i), call > 0);
        if (!ok) return false;
    }
    return true;
}

// Seconds for the blocks of a full memory through ZKRCom (COM3 of the logger's map) after
// the transfer is prepared; nothing when the download failed.
inline std::optional<double> serialLibraryDownload(EmulatedLogger& logger, int bps, const char* what = nullptr) {
    ZKRCom com(*logger.map);
    com.DllInitFunc(3, bps);
    std::uint32_t count = 0;
    if (!com.ZkInitDataGet(&count, 0) || count != kMemory) {
        std::fprintf(stderr, "prepare failed: %d\n", com.GetLastErrState());
        return std::nullopt;
    }
    const auto t0 = SteadyClock::now();
    const bool ok = fetchBlocks([&](int size, int i, bool retry) { return com.ZkDataGet1(size, i, retry) != 0; }, what);
    if (!ok) return std::nullopt;
    return seconds(SteadyClock::now() - t0);
}

// The same through ZKRUSB, with the library the caller keeps between runs.
inline std::optional<double> usbLibraryDownload(ZKRUSB& usb) {
    std::uint16_t count = 0;
    if (!usb.ZkDataGetReq1_USB(count) || count != kMemory) return std::nullopt;
    const auto t0 = SteadyClock::now();
    if (!fetchBlocks([&](int size, int i, bool retry) { return usb.ZkDataGet1_USB(size, i, retry) != 0; })) {
        std::fprintf(stderr, "USB download failed: %d\n", usb.GetLastErrState_USB());
        return std::nullopt;
    }
    return seconds(SteadyClock::now() - t0);
}

}  // namespace bench
