// SPDX-License-Identifier: GPL-3.0-or-later
// An emulated logger on a real pseudo-terminal, registered in a scratch port map, for the
// library tests. The logger's clock is set by the test.
#pragma once

#include <emulator/logger_clock.h>
#include <emulator/config.h>
#include <emulator/logger.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// Each instance has its own directory and port map, so tests do not see each other's ports. The
// clock is shared with the logger, which lets a test move time while the emulator runs.
class EmulatedLine {
public:
    explicit EmulatedLine(emulator::LoggerConfig config, const std::string& portName = "COM3",
                          const emulator::Prefill* prefill = nullptr)
        : dir_(makeDir()), map_((dir_ / "ports").string()), clock_(std::make_shared<emulator::ManualClock>()) {
        emulator::Logger logger(std::move(config), clock_);
        // Prefilling comes before the logger is moved into the emulator and started, so a client
        // finds the data already there.
        if (prefill) logger.prefill(*prefill);
        emu_ = std::make_unique<emulator::PtyEmulator>(std::move(logger));
        EXPECT_TRUE(emu_->start()) << emu_->error();
        EXPECT_TRUE(emu_->registerAs(map_, portName));
    }
    ~EmulatedLine() {
        // The emulator goes first, because its port map entry lives in the directory removed next.
        emu_.reset();
        std::filesystem::remove_all(dir_);
    }

    const loggerlink::PortMap& map() const { return map_; }
    emulator::ManualClock& clock() { return *clock_; }
    emulator::PtyEmulator& emu() { return *emu_; }
    template <class F>
    auto logger(F&& f) { return emu_->withLogger(std::forward<F>(f)); }

private:
    static std::filesystem::path makeDir() {
        char tmpl[] = "/tmp/emulated-line-XXXXXX";
        return mkdtemp(tmpl);
    }

    // dir_ must stay declared before map_: members are initialised in declaration order, and map_
    // is built from dir_.
    std::filesystem::path dir_;
    loggerlink::PortMap map_;
    std::shared_ptr<emulator::ManualClock> clock_;
    std::unique_ptr<emulator::PtyEmulator> emu_;
};

// User plus system time of the whole process, all threads included.
inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace testing_support
