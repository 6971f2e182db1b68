// SPDX-License-Identifier: GPL-3.0-or-later
// A download's progress as a text bar on stderr, redrawn in place; only when stderr is a
// terminal and --quiet is not given, otherwise nothing at all. The download calls it on
// its worker thread.
#pragma once

#include "engine/download/download_display.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace cli {

// Whether a terminal of this TERM takes escape sequences: not "dumb", not unset or empty.
bool TermTakesEscapes(const char* term);
// The same for this process's TERM.
bool TerminalTakesEscapes();

class TerminalProgress : public download::DownloadDisplay {
public:
    // escapes: whether the terminal takes the escape that clears the rest of a line;
    // without it a shorter text is padded with blanks over the longer one before it.
    TerminalProgress(bool shown, std::FILE* out = stderr, bool escapes = TerminalTakesEscapes());

    void showHeader(const download::HeaderTexts& texts) override;
    void setProgressRange(int low, int high) override;
    void setProgress(int position) override;
    void setDataCount(const std::string& text) override;

    // Ends the bar's line, so that what follows starts on a line of its own.
    void finish();

    // "[#####     ]  50%  8000 / 16000 Data" for a position in [low, high].
    static std::string barText(int position, int low, int high, const std::string& dataCount, int width = 30);

private:
    void draw();

    const bool shown_;
    std::FILE* out_;
    const bool escapes_;
    std::size_t drawnLength_ = 0;
    std::mutex m_;
    int low_ = 0, high_ = download::kProgressMax, position_ = 0;
    std::string dataCount_;
    bool drawn_ = false;
};

// Whether a progress bar goes to stderr: a terminal, and not --quiet.
bool ProgressShown(bool quiet);

}  // namespace cli
