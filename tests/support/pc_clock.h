// SPDX-License-Identifier: GPL-3.0-or-later
// The PC's clock reading the emulated loggers' clock: one clock for both sides, so that the
// archive places a download where the logger took its readings while the test moves time.
#pragma once

#include "engine/platform/clock.h"

#include <emulator/logger_clock.h>

#include <memory>

class PcClockOf final : public platform::Clock {
public:
    explicit PcClockOf(std::shared_ptr<const emulator::Clock> clock) : clock_(std::move(clock)) {}
    std::time_t now() const override { return std::time_t(clock_->now()); }

private:
    std::shared_ptr<const emulator::Clock> clock_;
};
