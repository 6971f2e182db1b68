// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that make the downloads of one recording one series: which series a download
// belongs to, the time grid its readings lie on, and which events of two downloads are
// the same. Pure, so that both databases and the tests use the same arithmetic.
//
// A series' grid is anchored at the recording's first sample and spaced by its interval.
// The PC clock moves computed times of a download by a second or so, so a reading is the
// sample of the grid point nearest to it (within half an interval).
#pragma once

#include "engine/archive/archived_download.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace archive {

// How far apart two computations of an event log's base time may lie (the PC clock of
// two downloads).
inline constexpr std::int64_t kEventStartTolerance = 3;
// The same event: its kind matches and its time lies within this many seconds.
inline constexpr std::int64_t kSameEventSeconds = 1;
// A download whose recording start is not known continues a series only when its grid
// phase lies this close (at most half an interval): a new recording would fall anywhere.
inline constexpr std::int64_t kPhaseTolerance = 2;

// The grid point nearest to t (ties go to the later one).
std::int64_t gridTime(std::int64_t anchor, std::uint32_t interval, std::int64_t t);

// A series of the download's logger, data kind, interval and recording mode.
struct SeriesCandidate {
    std::int64_t id = 0;
    std::int64_t anchor = 0;
    bool anchorKnown = false;  // the anchor is the recording's start, not just the first sample held
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// The series the download joins, or nullopt for a new one:
// - a known recording start joins the series with that start (within half an interval,
//   events within kEventStartTolerance);
// - otherwise (or when no series has that start) a series whose samples the download
//   continues or overlaps (or, its start known, precedes from that start on), on its grid
//   (kPhaseTolerance), and whose start, when known, does not contradict the download's.
//   The latest such series wins.
std::optional<std::int64_t> matchSeries(std::span<const SeriesCandidate> candidates, const ArchivedDownload& d);

// The anchor of a new series for the download.
std::int64_t newSeriesAnchor(const ArchivedDownload& d);

// Events of a download against those a series holds (both oldest first): the index of
// each new event that matches no held one (kind equal, within kSameEventSeconds, each held
// event matching at most one).
std::vector<std::size_t> unmatchedEvents(std::span<const ArchivedEvent> held, std::span<const ArchivedEvent> incoming);

}  // namespace archive
