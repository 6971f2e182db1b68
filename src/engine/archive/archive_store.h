// SPDX-License-Identifier: GPL-3.0-or-later
// One connection to the archive, on the thread that made it (Qt SQL's rule): opening
// brings the schema to this program's version, writing adds one download in one
// transaction, and the queries read what the tool and the viewers show. Several writers
// on one database at once are safe: each download's series is locked for its
// transaction (SQLite: the whole file), and every row has a unique key the inserts
// respect.
#pragma once

#include "engine/archive/archive_location.h"
#include "engine/archive/archived_download.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace archive {

struct SeriesInfo {
    std::int64_t id = 0;
    std::int64_t loggerId = 0;
    int model = 0;
    QString seriesCode;
    QString group;
    QString unit;
    char kind = 'V';
    std::uint32_t interval = 0;
    int recordingMode = 0;
    int startMethod = 0;
    std::int64_t anchor = 0;
    bool anchorKnown = false;
    QString channelName;
    QString unitText;
    int factor = 1;
    int decimals = 0;
    int offset = 0;
    int conversionFlag = 0;
    int pulseState = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t samples = 0;  // readings, or events of an event series
    int downloads = 0;
    std::int64_t disagreements = 0;
    bool isEventSeries() const { return kind == kEventKind; }
};

struct DownloadInfo {
    std::int64_t id = 0;
    std::int64_t seriesId = 0;
    std::int64_t pcTime = 0;
    QString dataFile;
    bool imported = false;
    std::int64_t first = 0;
    std::int64_t last = 0;
    int samples = 0;
    int newSamples = 0;
    int disagreements = 0;
};

struct Listing {
    std::vector<SeriesInfo> series;        // by logger, then start
    std::vector<DownloadInfo> downloads;   // in the order they were archived
};

// A whole series: readings on its grid, oldest first, or its events.
struct SeriesData {
    SeriesInfo info;
    // The settings header of its latest download over the link; empty when every download
    // was imported from a file.
    std::vector<std::uint8_t> header;
    std::vector<std::int64_t> times;
    std::vector<double> values;
    std::vector<std::int16_t> raw;
    std::vector<ArchivedEvent> events;
};

// The download that wrote a data file, with what the file itself does not keep.
struct DataFileOrigin {
    std::int64_t downloadId = 0;
    std::int64_t seriesId = 0;
    int model = 0;
    std::vector<std::uint8_t> header;  // the settings header that came over the link
};

// A download's bytes as archived, for archive verify.
struct StoredDownload {
    std::int64_t id = 0;
    std::int64_t first = 0;
    bool imported = false;
    QString dataFile;
    int samples = 0;
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> rawData;
    QString bytesSha256;  // empty: archived before hashes were kept
};

// A stored reading (value: the raw reading) or event (value: its kind code), with the
// download that gave it.
struct StoredRow {
    std::int64_t time = 0;
    int value = 0;
    std::int64_t downloadId = 0;
};

struct WriteResult {
    std::int64_t seriesId = 0;
    std::int64_t downloadId = 0;
    bool newSeries = false;
    std::size_t newSamples = 0;     // readings (events) the series did not hold yet
    std::size_t disagreements = 0;  // held readings this download gives another value
};

class ArchiveStore {
public:
    // Write: a download or an import, which may create the archive (its folder, its file,
    // its schema). Read: an archive that exists, opened read-only and never changed (a
    // SQLite file must be a regular file; a server's database must hold the schema).
    enum class Access { Write, Read };
    // Why the last call failed: a read that found the archive damaged, Ctrl+C
    // (interruptArchiveWork()), or anything else.
    enum class Failure { None, Other, Damaged, Interrupted };

    explicit ArchiveStore(Location location);
    ~ArchiveStore();
    ArchiveStore(const ArchiveStore&) = delete;
    ArchiveStore& operator=(const ArchiveStore&) = delete;

    // Connects and brings the schema up to date (creating it in an empty database). An
    // archive of a newer schema opens for reading only. false and *error (the location,
    // never a password, and the database's reason) when it cannot be used at all.
    bool open(QString* error, Access access = Access::Write);
    // Whether writes are allowed: false for a newer schema (writeRefusal() says why).
    bool writable() const;
    QString writeRefusal() const;
    int schemaVersion() const;
    Failure lastFailure() const { return failure_; }

    // Adds a download to its series (a new one when it starts a recording), in one
    // transaction: all of it or nothing.
    std::optional<WriteResult> write(const ArchivedDownload& download, QString* error);

    std::optional<Listing> list(QString* error);
    // A read checks what it got against the series' stored counts and times: a damaged
    // archive fails with Failure::Damaged.
    // Only the series (for a chooser), without the downloads.
    std::optional<std::vector<SeriesInfo>> listSeries(QString* error);
    std::optional<SeriesData> readSeries(std::int64_t id, QString* error);
    // Removes a series with its readings or events and its downloads, in one transaction.
    // false and *error when the archive holds no such series or cannot be written.
    bool deleteSeries(std::int64_t id, QString* error);
    // The latest download over the link that saved dataFile (the path as it was saved);
    // nullopt with *error empty when there is none.
    std::optional<DataFileOrigin> originOf(const QString& dataFile, QString* error);
    // A series' downloads with their bytes, in the order they were archived.
    std::optional<std::vector<StoredDownload>> readDownloads(std::int64_t seriesId, QString* error);
    // A series' rows as stored: readings by time, or events by time, kind and n.
    std::optional<std::vector<StoredRow>> readRows(std::int64_t seriesId, bool events, QString* error);

    const Location& location() const { return location_; }

private:
    class Db;
    template <class Work>
    auto guarded(const QString& what, QString* error, Work work) -> decltype(work());
    Location location_;
    std::unique_ptr<Db> db_;
    Failure failure_ = Failure::None;
};

// "The archive <where> ...: <reason>", the reason cleared of anything like a password.
QString archiveError(const Location& location, const QString& what, const QString& reason);
// "The archive ... holds no series ID: see archive list".
QString noSuchSeries(const Location& location, std::int64_t id);

}  // namespace archive
