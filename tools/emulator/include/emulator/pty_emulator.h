// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a Logger behind a pseudo-terminal on a background thread, the way a logger sits
// at the end of a serial cable: answers only at its speeds (noise at others), paces bytes at the line's bit
// rate when asked to, and injects the configured line faults.
//
// A pty passes any speed instantly, so the speed the client set is read from the slave
// side (kept open here, which also keeps the line from hanging up when the client closes).
#pragma once

#include "emulator/config.h"
#include "emulator/logger.h"
#include "emulator/request_log.h"
#include "loggerlink/portmap.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace emulator {

struct LineStats {
    std::uint64_t framesReceived = 0;  // valid request frames decoded
    std::uint64_t framesSent = 0;      // replies written (whole or faulted)
    std::uint64_t bytesReceived = 0;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesIgnored = 0;    // arrived at a speed the logger does not answer
    std::uint64_t repliesDropped = 0;
    std::uint64_t repliesCorrupted = 0;
    std::uint64_t repliesDelayed = 0;  // held back whole or stalled halfway
    int lastSpeed = 0;                 // bit/s the client last used (0: unknown)
};

class PtyEmulator {
public:
    // Uses the logger's own config for the line settings (speeds, pacing, faults).
    explicit PtyEmulator(Logger logger);
    ~PtyEmulator();  // stops, closes the pty, removes its port map entry
    PtyEmulator(const PtyEmulator&) = delete;
    PtyEmulator& operator=(const PtyEmulator&) = delete;

    // Opens the pty (and the config's request log) and starts answering. False (with
    // error()) when no pty can be had or the log cannot be opened.
    bool start();
    void stop();
    bool running() const { return running_.load(); }
    const std::string& error() const { return error_; }

    // Device path for the client ("/dev/pts/N"); empty before start().
    std::string slavePath() const;

    // Registers the pty in the port map under name ("COM<n>" or "USB"); the entry follows
    // a replug. On stop the entry is removed, or pointed back where it pointed before.
    bool registerAs(const loggerlink::PortMap& map, const std::string& name);

    // Closes the pty now, as if the cable were pulled; the client sees a dead line.
    void pullCable();
    // A fresh pty for the same logger after a pull (the slave path changes).
    bool replug();
    bool cablePulled() const { return pulled_.load(); }

    void setFaults(const FaultConfig& f);
    void clearFaults() { setFaults({}); }
    LineStats stats() const;

    // Called on the line thread for every request frame, with what became of it, just
    // before its reply goes out (so a client holding the reply finds the record there).
    void setRequestObserver(std::function<void(const RequestRecord&)> f);

    // Runs f on the logger under the lock the line thread uses.
    template <class F>
    auto withLogger(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(logger_);
    }

private:
    bool openPty();
    void closePty();
    void pullNow();
    void unregister();  // with mutex_ held
    void run();
    int clientSpeed() const;
    void serve(const loggerlink::Frame& request, std::int64_t arrivedNs, int speed);
    void note(const RequestRecord& r);
    std::int64_t loggerNow() const;
    void answerNoise(std::size_t heard, int speed);
    bool writePaced(const std::uint8_t* p, std::size_t n, int bitRate, std::size_t pullAfter,
                    std::size_t stallAt, std::int64_t stallNs);
    bool waitWritable();

    mutable std::mutex mutex_;  // logger_, faults_, stats_, paths
    Logger logger_;
    FaultConfig faults_;
    LineStats stats_;
    std::uint64_t rng_;
    std::uint64_t faultReplies_ = 0;
    std::function<void(const RequestRecord&)> observer_;
    RequestLogFile log_;  // line thread only, once started

    int master_ = -1;
    int slave_ = -1;
    int wake_ = -1;  // eventfd: stop or pull requested
    std::string slavePath_;
    std::string error_;
    std::optional<loggerlink::PortMap> map_;
    std::string mapName_;
    std::string mapPrevious_;  // the entry's target before registration; empty: none

    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> pullRequested_{false};
    std::atomic<bool> pulled_{false};
    std::condition_variable pulledCv_;
    std::int64_t lineFreeNs_ = 0;  // when the client's last byte finished arriving
};

}  // namespace emulator
