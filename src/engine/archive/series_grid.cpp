#include "engine/archive/series_grid.h"

#include <algorithm>
#include <cstdlib>

namespace archive {
namespace {

// Rounds toward minus infinity where plain division rounds toward zero, so times before the anchor
// land on the right grid point.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Twice the distance is compared, so an odd interval's half needs no fraction.
bool withinHalfInterval(std::int64_t a, std::int64_t b, std::uint32_t interval) {
    return 2 * std::llabs(a - b) <= std::int64_t(interval);
}

std::int64_t phaseTolerance(std::uint32_t interval) {
    return std::min<std::int64_t>(kPhaseTolerance, std::int64_t(interval) / 2);
}

bool startsMatch(const ArchivedDownload& d, std::int64_t anchor, std::int64_t start) {
    if (d.isEventLog()) return std::llabs(anchor - start) <= kEventStartTolerance;
    return withinHalfInterval(anchor, start, d.interval);
}

}  // namespace

std::int64_t gridTime(std::int64_t anchor, std::uint32_t interval, std::int64_t t) {
    if (interval == 0) return t;
    const std::int64_t i = interval;
    // Half an interval is added before flooring, all doubled to stay in integers. With anchor 0,
    // interval 5 and t = -3, floorDiv(-1, 10) is -1, giving -5; truncation would give 0.
    return anchor + floorDiv(2 * (t - anchor) + i, 2 * i) * i;
}

std::optional<std::int64_t> matchSeries(std::span<const SeriesCandidate> candidates, const ArchivedDownload& d) {
    if (d.recordingStart) {
        for (const SeriesCandidate& c : candidates)
            if (startsMatch(d, c.anchor, *d.recordingStart)) return c.id;
    }
    const std::int64_t first = d.isEventLog() ? (d.events.empty() ? d.firstTime : d.events.front().time) : d.firstTime;
    const std::int64_t step = d.isEventLog() ? 0 : std::int64_t(d.interval);
    std::optional<std::int64_t> best;
    std::int64_t bestAnchor = 0;
    for (const SeriesCandidate& c : candidates) {
        // A known start on both sides that differs is another recording.
        if (d.recordingStart && c.anchorKnown) continue;
        if (d.recordingStart && *d.recordingStart > c.last + step + phaseTolerance(d.interval)) continue;
        // The download overlaps the series or goes on right after it (or, when the series
        // knows its recording's start, holds earlier readings of it: an older file)...
        const std::int64_t from = c.anchorKnown ? std::min(c.anchor, c.first) : c.first;
        if (first < from - step - kEventStartTolerance || first > c.last + step + phaseTolerance(d.interval)) continue;
        // ...on its grid.
        if (!d.isEventLog() && std::llabs(gridTime(c.anchor, d.interval, first) - first) > phaseTolerance(d.interval))
            continue;
        if (!best || c.anchor > bestAnchor) {
            best = c.id;
            bestAnchor = c.anchor;
        }
    }
    return best;
}

std::int64_t newSeriesAnchor(const ArchivedDownload& d) {
    if (d.recordingStart) return *d.recordingStart;
    if (d.isEventLog()) return d.events.empty() ? d.firstTime : d.events.front().time;
    return d.firstTime;
}

std::vector<std::size_t> unmatchedEvents(std::span<const ArchivedEvent> held, std::span<const ArchivedEvent> incoming) {
    std::vector<bool> used(held.size(), false);
    std::vector<std::size_t> fresh;
    std::size_t from = 0;  // held events before incoming[i] - 1 s can match no later one
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        const ArchivedEvent& e = incoming[i];
        while (from < held.size() && held[from].time < e.time - kSameEventSeconds) ++from;
        bool matched = false;
        for (std::size_t h = from; h < held.size() && held[h].time <= e.time + kSameEventSeconds; ++h) {
            // Taking the earliest free match leaves later held events for later arrivals. Held 10
            // and 11 against incoming 11 and 12, all one kind, pair up fully; giving 11 to 11
            // first would leave 12 unmatched.
            if (!used[h] && held[h].kind == e.kind) {
                used[h] = true;
                matched = true;
                break;
            }
        }
        if (!matched) fresh.push_back(i);
    }
    return fresh;
}

}  // namespace archive
