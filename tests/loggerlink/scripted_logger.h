// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny logger stand-in on a pseudo-terminal: each request frame is handed to a script
// that returns the exact bytes to send back (a reply, garbage, stale frames, nothing).
// Lets tests put precisely the bytes they need on the line.
#pragma once

#include <loggerlink/protocol.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class ScriptedLogger {
public:
    using Script = std::function<std::vector<std::uint8_t>(const loggerlink::Frame& request)>;

    explicit ScriptedLogger(Script script);
    ~ScriptedLogger();

    const std::string& path() const { return path_; }
    // Closes the pty, as a pulled cable does.
    void hangUp();
    std::vector<loggerlink::Frame> requests() const;
    // Bytes the client wrote that were not part of a request frame.
    std::size_t strayBytes() const;

    static std::vector<std::uint8_t> reply(const loggerlink::Frame& req, std::vector<std::uint8_t> payload,
                                           std::uint8_t status = loggerlink::kStatusOk);

private:
    void run();
    void wake();
    void closePty();

    Script script_;
    int master_ = -1;
    int slave_ = -1;  // held so the line does not hang up between client opens
    int wake_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    bool hangUp_ = false;
    std::condition_variable hungUpCv_;
    mutable std::mutex mutex_;
    std::vector<loggerlink::Frame> requests_;
    loggerlink::FrameDecoder decoder_;
    std::thread thread_;
};

}  // namespace testing_support
