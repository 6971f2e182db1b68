// SPDX-License-Identifier: GPL-3.0-or-later
// Emulated loggers on ptys as the program finds them: registered as "USB" or "COM1" in
// the user's port map (a ScopedConfig's), with the connection kind stored to match.
#pragma once

#include "engine/device/comm_state.h"
#include "engine/platform/settings.h"

#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class EmulatedLoggers {
public:
    // clock: the loggers' time; none is the wall clock.
    explicit EmulatedLoggers(std::shared_ptr<const emulator::Clock> clock = {}) : clock_(std::move(clock)) {
        map_.remove("USB");
        map_.remove("COM1");
    }

    emulator::PtyEmulator& usb(emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        settings::write(settings::kComKind, device::kKindUsb);
        return attach("USB", cfg);
    }
    emulator::PtyEmulator& serial(emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        settings::write(settings::kComKind, device::kKindRs232c);
        settings::write(settings::kComportNumber, 1);
        return attach("COM1", cfg);
    }
    static void prefill(emulator::PtyEmulator& emu, const emulator::Prefill& p) {
        emu.withLogger([&](emulator::Logger& l) { l.prefill(p); });
    }

private:
    emulator::PtyEmulator& attach(const std::string& name, emulator::LoggerConfig cfg) {
        cfg.usb = name == "USB";
        emulator::Logger logger = clock_ ? emulator::Logger(cfg, clock_) : emulator::Logger(cfg);
        emulators_.push_back(std::make_unique<emulator::PtyEmulator>(std::move(logger)));
        emulator::PtyEmulator& emu = *emulators_.back();
        EXPECT_TRUE(emu.start()) << emu.error();
        EXPECT_TRUE(emu.registerAs(map_, name));
        return emu;
    }

    loggerlink::PortMap map_ = loggerlink::PortMap::fromEnvironment();
    std::shared_ptr<const emulator::Clock> clock_;
    std::vector<std::unique_ptr<emulator::PtyEmulator>> emulators_;
};
