/*
 * Draws a progress line over itself by starting with a carriage return. The setters store their
 * values under the mutex; a new position or count redraws at once, while a new range waits for the
 * next of those. draw() takes no lock itself, so its callers must hold it. finish() ends the line
 * and clears the remembered length, so the next bar starts afresh.
 */
#include "cli/terminal_progress.h"

#include "engine/platform/translations.h"

#include <QRegularExpression>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cli {

bool ProgressShown(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }

bool TermTakesEscapes(const char* term) { return term && *term && std::strcmp(term, "dumb") != 0; }

bool TerminalTakesEscapes() { return TermTakesEscapes(std::getenv("TERM")); }

TerminalProgress::TerminalProgress(bool shown, std::FILE* out, bool escapes)
    : shown_(shown), out_(out), escapes_(escapes) {}

void TerminalProgress::showHeader(const download::HeaderTexts& t) {
    if (!shown_) return;
    std::lock_guard guard(m_);
    std::fprintf(out_, "%s / %s, %s\n", t.groupName.c_str(), t.unitName.c_str(), t.interval.c_str());
    std::fflush(out_);
}

void TerminalProgress::setProgressRange(int low, int high) {
    std::lock_guard guard(m_);
    low_ = low;
    high_ = high;
}

void TerminalProgress::setProgress(int position) {
    std::lock_guard guard(m_);
    position_ = position;
    draw();
}

namespace {

// The engine's "12 / 340 Data" in the user's language.
std::string shownDataCount(const std::string& text) {
    static const QRegularExpression count(QStringLiteral("^(\\d+) / (\\d+) Data$"));
    const QRegularExpressionMatch m = count.match(QString::fromStdString(text));
    if (!m.hasMatch()) return text;
    return platform::ui(QT_TRANSLATE_NOOP("hxl", "%1 / %2 Data")).arg(m.captured(1), m.captured(2)).toStdString();
}

}  // namespace

void TerminalProgress::setDataCount(const std::string& text) {
    // Translated before the lock is taken, so the mutex covers just the storing and drawing.
    const std::string shown = shownDataCount(text);
    std::lock_guard guard(m_);
    dataCount_ = shown;
    draw();
}

void TerminalProgress::finish() {
    std::lock_guard guard(m_);
    // With no bar on the line nothing is written, so a hidden bar or a second call adds no blank
    // line.
    if (!drawn_) return;
    std::fputc('\n', out_);
    std::fflush(out_);
    drawn_ = false;
    drawnLength_ = 0;
}

std::string TerminalProgress::barText(int position, int low, int high, const std::string& dataCount, int width) {
    // An empty or reversed range counts as one step, which keeps the divisions below from dividing
    // by zero.
    const int span = std::max(high - low, 1);
    const int done = std::clamp(position - low, 0, span);
    // Rounds down: 8000 of 16000 at width 30 gives 240000 / 16000 = 15 marks. The product with 100
    // below must fit an int too, so done may reach about 21 million.
    const int filled = done * width / span;
    std::string text;
    text.reserve(std::size_t(width) + 48);
    text.push_back('[');
    text.append(std::size_t(filled), '#');
    text.append(std::size_t(width - filled), ' ');
    text.push_back(']');
    char percent[16];
    std::snprintf(percent, sizeof percent, " %3d%%", done * 100 / span);
    text += percent;
    if (!dataCount.empty()) text += "  " + dataCount;
    return text;
}

void TerminalProgress::draw() {
    if (!shown_) return;
    // \r and clear to the end of the line: a shorter text leaves nothing of the last one.
    std::string text = barText(position_, low_, high_, dataCount_);
    // Taken before the escape or blanks are added: after a text of 40 bytes, one of 36 gets 4
    // blanks.
    const std::size_t length = text.size();
    if (escapes_)
        text += "\033[K";
    else if (length < drawnLength_)
        text.append(drawnLength_ - length, ' ');
    std::fprintf(out_, "\r%s", text.c_str());
    std::fflush(out_);
    drawnLength_ = length;
    drawn_ = true;
}

}  // namespace cli
