// SPDX-License-Identifier: GPL-3.0-or-later
// A download display that writes down every call, in order, from whichever thread the
// procedure runs on.
#pragma once

#include "engine/download/download_display.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class RecordingDisplay : public download::DownloadDisplay {
public:
    void showHeader(const download::HeaderTexts& texts) override {
        std::lock_guard lock(m_);
        header_ = texts;
        calls_.push_back("header");
    }
    void setProgressRange(int low, int high) override {
        note("range " + std::to_string(low) + "-" + std::to_string(high));
    }
    void setProgress(int position) override {
        note("progress " + std::to_string(position));
        if (onProgress) onProgress(position);
    }
    void setDataCount(const std::string& text) override { note("count " + text); }

    std::vector<std::string> calls() const {
        std::lock_guard lock(m_);
        return calls_;
    }
    std::vector<std::string> progress() const { return withPrefix("progress "); }
    std::vector<std::string> counts() const { return withPrefix("count "); }
    void clear() {
        std::lock_guard lock(m_);
        calls_.clear();
        header_ = {};
    }
    download::HeaderTexts header() const {
        std::lock_guard lock(m_);
        return header_;
    }
    // Called on the procedure's thread right after a progress position is noted, that is
    // just before the block it belongs to is fetched. Set it before the download starts.
    std::function<void(int position)> onProgress;

private:
    void note(std::string call) {
        std::lock_guard lock(m_);
        calls_.push_back(std::move(call));
    }
    std::vector<std::string> withPrefix(const std::string& prefix) const {
        std::lock_guard lock(m_);
        std::vector<std::string> out;
        for (const std::string& c : calls_)
            if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
        return out;
    }

    mutable std::mutex m_;
    std::vector<std::string> calls_;
    download::HeaderTexts header_;
};
