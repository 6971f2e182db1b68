/*
 * Recomputes what a series should hold from its downloads and reports where the stored rows
 * disagree. verifyArchive reads a series' downloads and rows and hands them to a fresh
 * SeriesCheck, which turns a download into a Rebuilt, merges that into its running readings or
 * events, and at the end compares the result with the rows. Downloads must come in the order they
 * were archived, because the earlier one wins a contested time. Findings from the checked series
 * collect in one shared VerifyReport, which is dropped when a read of the store fails.
 */
#include "engine/archive/archive_verify.h"

#include "engine/archive/download_capture.h"
#include "engine/archive/download_hash.h"
#include "engine/archive/series_grid.h"
#include "engine/download/data_files.h"

#include <loggerlink/record.h>

#include <QFileInfo>

#include <algorithm>
#include <map>

namespace archive {
namespace {

using Problem = DownloadCheck::Problem;

// What one download gives its series, rebuilt from bytes; nullopt when it cannot be.
struct Rebuilt {
    std::int64_t first = 0;
    std::vector<std::int16_t> raw;
    std::vector<ArchivedEvent> events;
    // Stays empty for a link download without events; add() then leaves the times unshifted.
    std::optional<std::int64_t> eventBase;
};

// The link's bytes as the download read them: 16-bit readings, or 32-bit event entries
// (newest first, 30 bits of seconds after the log's base, 2 bits of kind).
std::optional<Rebuilt> fromLinkBytes(const SeriesInfo& s, const StoredDownload& d) {
    Rebuilt r;
    r.first = d.first;
    if (!s.isEventSeries()) {
        // An odd byte count, or one that does not fit the archived sample count, fails: 3 samples
        // need exactly 6 bytes. The cast below keeps the sign, so bytes FF FF become -1.
        if (d.rawData.size() % 2 || d.rawData.size() / 2 != std::size_t(d.samples)) return std::nullopt;
        for (std::size_t k = 0; k < d.rawData.size(); k += 2)
            r.raw.push_back(std::int16_t(loggerlink::getU16(&d.rawData[k])));
        return r;
    }
    const std::size_t n = d.rawData.size() / 4;
    if (n != std::size_t(d.samples)) return std::nullopt;
    if (n == 0) return r;
    std::uint32_t least = UINT32_MAX;
    for (std::size_t k = 0; k < n; ++k) least = std::min(least, loggerlink::getU32(&d.rawData[4 * k]) & 0x3FFFFFFFu);
    // The download's first event is the log's base plus the least offset.
    const std::int64_t base = d.first - std::int64_t(least);
    // With a first event at 1000 and offsets 20 and 5, the base is 995 and the events fall at 1015
    // and 1000.
    r.eventBase = base;
    // Walks from the oldest entry, last in the bytes, to the newest. The test comes before the
    // decrement, so the unsigned k ends after 0 without reading out of range.
    for (std::size_t k = n; k-- > 0;) {
        const std::uint32_t e = loggerlink::getU32(&d.rawData[4 * k]);
        r.events.push_back({std::max<std::int64_t>(base + (e & 0x3FFFFFFFu), 0), download::EventKindCode(e)});
    }
    // Stable, so events of the same second keep the order of the log.
    std::stable_sort(r.events.begin(), r.events.end(),
                     [](const ArchivedEvent& a, const ArchivedEvent& b) { return a.time < b.time; });
    return r;
}

std::optional<Rebuilt> fromFile(const StoredDownload& d) {
    const std::optional<ArchivedDownload> file = readDataFile(d.dataFile, 0, nullptr);
    if (!file) return std::nullopt;
    Rebuilt r;
    r.first = file->firstTime;
    r.raw = file->raw;
    r.events = file->events;
    r.eventBase = file->recordingStart;
    return r;
}

bool byTimeAndKind(const ArchivedEvent& a, const ArchivedEvent& b) {
    return a.time != b.time ? a.time < b.time : a.kind < b.kind;
}

// Serves one series and one run(): the merged rows pile up in the members, so a second run would
// start from the first one's result. It keeps references, so the series and the report must
// outlive it.
class SeriesCheck {
public:
    SeriesCheck(const SeriesInfo& s, VerifyReport& report) : s_(s), report_(report) {}

    void run(const std::vector<StoredDownload>& downloads, const std::vector<StoredRow>& stored) {
        std::map<std::int64_t, std::vector<const StoredRow*>> storedOf;  // by download
        // The pointers lead into stored, which must stay unchanged while the map is in use.
        for (const StoredRow& row : stored) storedOf[row.downloadId].push_back(&row);
        for (const StoredDownload& d : downloads) {
            std::optional<Rebuilt> r = rebuild(d);
            if (r) {
                add(*r);
                continue;
            }
            // Taken as it stands: its rows, in its place in the order.
            for (const StoredRow* row : storedOf[d.id]) {
                ++report_.rowsTakenAsIs;
                if (s_.isEventSeries()) {
                    events_.push_back({row->time, std::uint8_t(row->value)});
                    std::stable_sort(events_.begin(), events_.end(), byTimeAndKind);
                } else {
                    // A time that an earlier download already filled keeps its value, as in add().
                    readings_.emplace(row->time, row->value);
                }
            }
        }
        compare(stored);
    }

private:
    void note(const StoredDownload& d, Problem p) {
        report_.downloadChecks.push_back({s_.id, d.id, d.dataFile, p});
    }

    std::optional<Rebuilt> rebuild(const StoredDownload& d) {
        if (d.imported) {
            const std::optional<QString> hash = fileBytesHash(d.dataFile);
            if (!hash) {
                note(d, Problem::FileGone);
                return std::nullopt;
            }
            if (d.bytesSha256.isEmpty()) {
                // Only noted: with no hash to compare, the rebuild still goes ahead.
                note(d, Problem::NoHash);
            } else if (*hash != d.bytesSha256) {
                note(d, Problem::FileChanged);
                return std::nullopt;
            }
            std::optional<Rebuilt> r = fromFile(d);
            // The file could be hashed but not read as a data file; run() then falls back to its
            // stored rows.
            if (!r) note(d, Problem::FileGone);
            return r;
        }
        if (d.bytesSha256.isEmpty()) note(d, Problem::NoHash);
        else if (downloadBytesHash(d.header, d.rawData) != d.bytesSha256) {
            note(d, Problem::BytesChanged);
            return std::nullopt;
        }
        // Matching bytes can still fail here, when their length does not fit the archived sample
        // count.
        std::optional<Rebuilt> r = fromLinkBytes(s_, d);
        if (!r) note(d, Problem::BytesUnusable);
        return r;
    }

    // The store's rules: the first download's reading of a grid point stays; an event
    // joins unless a held one of its kind lies within a second.
    void add(const Rebuilt& r) {
        if (!s_.isEventSeries()) {
            for (std::size_t k = 0; k < r.raw.size(); ++k) {
                const std::int64_t t =
                    gridTime(s_.anchor, s_.interval, r.first + std::int64_t(k) * std::int64_t(s_.interval));
                // emplace does nothing when the time is taken, which is how the first download
                // wins: if 1120 already holds 7, a later 9 for 1120 is dropped.
                readings_.emplace(t, r.raw[k]);
            }
            return;
        }
        std::vector<ArchivedEvent> incoming = r.events;
        // Moves the events from this download's base to the series' anchor, keeping their offsets:
        // with base 1000 and anchor 995, an event at 1012 becomes 1007.
        if (s_.anchorKnown && r.eventBase)
            for (ArchivedEvent& e : incoming) e.time += s_.anchor - *r.eventBase;
        for (const std::size_t i : unmatchedEvents(events_, incoming)) events_.push_back(incoming[i]);
        std::stable_sort(events_.begin(), events_.end(), byTimeAndKind);
    }

    // An empty archived means the archive lacks the row, an empty rebuilt that no download gives
    // it; both set means the values differ.
    void differ(std::int64_t t, std::optional<int> archived, std::optional<int> rebuilt) {
        report_.differences.push_back({s_.id, s_.isEventSeries(), t, archived, rebuilt});
    }

    void compare(const std::vector<StoredRow>& stored) {
        if (!s_.isEventSeries()) {
            report_.rowsChecked += std::int64_t(readings_.size());
            // Walks both sides once, which needs stored in time order, as readRows gives it.
            // Rebuilt 100:5, 200:6, 300:7 against stored 100:5, 200:9, 400:1 reports 200 as
            // differing, 300 as lacking in the archive and 400 as given by no download.
            auto it = readings_.begin();
            for (const StoredRow& row : stored) {
                for (; it != readings_.end() && it->first < row.time; ++it) differ(it->first, std::nullopt, it->second);
                if (it != readings_.end() && it->first == row.time) {
                    if (it->second != row.value) differ(row.time, row.value, it->second);
                    ++it;
                } else {
                    differ(row.time, row.value, std::nullopt);
                }
            }
            for (; it != readings_.end(); ++it) differ(it->first, std::nullopt, it->second);
            return;
        }
        report_.rowsChecked += std::int64_t(events_.size());
        std::vector<ArchivedEvent> held;
        for (const StoredRow& row : stored) held.push_back({row.time, std::uint8_t(row.value)});
        std::stable_sort(held.begin(), held.end(), byTimeAndKind);
        std::size_t a = 0;
        std::size_t b = 0;
        // Merges two lists in the same order; where neither event sorts before the other they are
        // equal and pair off one to one. The kind is part of the order, so a held kind 1 and a
        // rebuilt kind 2 at the same time give two differences, one for each side.
        while (a < held.size() || b < events_.size()) {
            if (b == events_.size() || (a < held.size() && byTimeAndKind(held[a], events_[b]))) {
                differ(held[a].time, held[a].kind, std::nullopt);
                ++a;
            } else if (a == held.size() || byTimeAndKind(events_[b], held[a])) {
                differ(events_[b].time, std::nullopt, events_[b].kind);
                ++b;
            } else {
                ++a;
                ++b;
            }
        }
    }

    const SeriesInfo& s_;
    VerifyReport& report_;
    // Raw readings by time; the map's ascending order is what compare() walks along.
    std::map<std::int64_t, int> readings_;
    // Sorted again by time and kind after each addition, since compare() relies on that order.
    std::vector<ArchivedEvent> events_;
};

}  // namespace

// A difference in rows counts as damage, but a download's check only when its bytes changed or are
// unusable; a missing hash or a gone or changed import does not.
bool VerifyReport::damaged() const {
    return !differences.empty() ||
           std::any_of(downloadChecks.begin(), downloadChecks.end(), [](const DownloadCheck& c) { return c.damage(); });
}

std::optional<VerifyReport> verifyArchive(ArchiveStore& store, std::optional<std::int64_t> series, QString* error) {
    const std::optional<std::vector<SeriesInfo>> all = store.listSeries(error);
    if (!all) return std::nullopt;
    VerifyReport report;
    bool found = false;
    for (const SeriesInfo& s : *all) {
        if (series && s.id != *series) continue;
        found = true;
        const std::optional<std::vector<StoredDownload>> downloads = store.readDownloads(s.id, error);
        if (!downloads) return std::nullopt;
        const std::optional<std::vector<StoredRow>> rows = store.readRows(s.id, s.isEventSeries(), error);
        if (!rows) return std::nullopt;
        ++report.series;
        report.downloads += int(downloads->size());
        SeriesCheck(s, report).run(*downloads, *rows);
    }
    // Only a requested ID can be missing; without one, an archive that holds no series gives an
    // empty report, not an error.
    if (series && !found) {
        if (error)
            *error = noSuchSeries(store.location(), *series);
        return std::nullopt;
    }
    return report;
}

}  // namespace archive
