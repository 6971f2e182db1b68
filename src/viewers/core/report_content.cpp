/*
 * Gathers what a report says about each curve and then evaluates it. A ReportCurve is built from a
 * file, from an archive series or from a curve already shown, and applyOrigin can add what the
 * archive knows about a file. analyse comes last, because it takes the limits and the samples the
 * earlier steps stored and derives the range, statistics and excursions from them. A source file
 * that is gone or cannot be hashed becomes a note in its source entry and does not stop the
 * report.
 */
#include "viewers/core/report_content.h"

#include "engine/archive/archive_settings.h"
#include "engine/device/code_tables.h"
#include "viewers/core/series_curve.h"

#include <cfileovs/ovs_file.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace viewer {

namespace {

// "GROUP / UNIT" as the file's channel name holds them, each trimmed.
void splitChannelName(const std::string& channelName, QString* group, QString* unit) {
    // Only the first slash separates group from unit: "A / B / C" gives "A" and "B / C". Without a
    // slash the whole name is the group and the unit is empty.
    const QStringList parts = QString::fromStdString(channelName).split(u'/');
    *group = parts.value(0).trimmed();
    *unit = parts.size() > 1 ? parts.mid(1).join(u'/').trimmed() : QString();
}

QString codeText(const char* text) { return text ? QString::fromLatin1(text) : QString(); }

// A file that cannot be hashed still yields an entry: sha256 stays empty and the note holds the
// reason.
ReportSource fileSource(const QString& name, const QString& path) {
    ReportSource s;
    s.name = name;
    QString why;
    s.sha256 = fileSha256(path, &why);
    if (s.sha256.isEmpty()) s.note = why;
    return s;
}

}  // namespace

// A start set in the report wins; otherwise the earliest first reading counts, so curves starting
// at 100 and 40 give 40. Curves without readings are skipped, and if none has a reading, t stays
// infinite and the result is 0.
double Report::spanFrom() const {
    if (from) return *from;
    double t = std::numeric_limits<double>::infinity();
    for (const ReportCurve& c : curves)
        if (!c.curve.times.empty()) t = std::min(t, c.curve.times.front());
    return std::isfinite(t) ? t : 0;
}

// The counterpart of spanFrom, with the latest last reading: curves ending at 500 and 900 give
// 900.
double Report::spanTo() const {
    if (to) return *to;
    double t = -std::numeric_limits<double>::infinity();
    for (const ReportCurve& c : curves)
        if (!c.curve.times.empty()) t = std::max(t, c.curve.times.back());
    return std::isfinite(t) ? t : 0;
}

// An empty string means failure, as even an empty file has a digest of 64 hex digits. Callers can
// therefore pass a null error and test the result.
QString fileSha256(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) {
        if (error) *error = f.errorString();
        return {};
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Reads the file itself instead of calling loadCurve, because the raw channel name and the status
// bytes are needed besides the curve.
std::optional<ReportCurve> fileReportCurve(const QString& path, QString* error) {
    const cfileovs::ReadResult read = cfileovs::readOvsFile(path.toStdString());
    if (!read) {
        QString why = QString::fromStdString(read.error);
        if (!why.startsWith(path)) why = path + QStringLiteral(": ") + why;
        if (error) *error = why;
        return std::nullopt;
    }
    chartdesk::LoadResult loaded = chartdesk::curveOf(*read.file, path);
    if (!loaded.curve) {
        if (error) *error = loaded.error;
        return std::nullopt;
    }
    ReportCurve r;
    r.curve = std::move(*loaded.curve);
    splitChannelName(read.file->channelName, &r.group, &r.unit);
    // The writer keeps the recording mode and the start method in the status bytes.
    r.recordingMode = codeText(device::RecordingModeText(read.file->status[0]));
    r.startMethod = codeText(device::StartMethodText(read.file->status[3]));
    if (!r.curve.times.empty()) r.recordingStart = r.curve.times.front();
    r.sources.push_back(fileSource(path, path));
    return r;
}

// error is cleared first, so that a null result with an empty error can mean that there is no
// archive to use, while a failed open gets error to report its reason.
std::unique_ptr<archive::ArchiveStore> openArchiveInUse(const QString& location, QString* error) {
    if (error) error->clear();
    const archive::ArchiveSettings settings = archive::readArchiveSettings();
    // A location given by the caller is used even when the archive is switched off in the
    // settings.
    if (location.isEmpty() && !settings.enabled) return nullptr;
    const archive::Location where = location.isEmpty() ? settings.resolved() : archive::parseLocation(location);
    // Opening a SQLite database that does not exist normally creates an empty one, so this check
    // must come before open().
    if (where.kind == archive::Location::Kind::SQLite && !QFileInfo(where.target).isFile()) return nullptr;
    auto store = std::make_unique<archive::ArchiveStore>(where);
    if (!store->open(error)) return nullptr;
    return store;
}

std::optional<archive::DataFileOrigin> originOfFile(archive::ArchiveStore& store, const QString& path, QString* error) {
    const QFileInfo file(path);
    std::optional<archive::DataFileOrigin> origin = store.originOf(file.absoluteFilePath(), error);
    // The second lookup uses the path with symbolic links resolved, and only when the first found
    // nothing and reported no error. error must not be null, since its text decides this.
    // canonicalFilePath() is empty for a file that does not exist.
    if (!origin && error->isEmpty() && !file.canonicalFilePath().isEmpty() &&
        file.canonicalFilePath() != file.absoluteFilePath())
        origin = store.originOf(file.canonicalFilePath(), error);
    return origin;
}

// Call this once, after the sources are filled in: the suffix is appended to each name, and a
// second call would append it again. The curve's limits are replaced even when the header holds
// none.
void applyOrigin(ReportCurve& r, const archive::DataFileOrigin& origin) {
    r.curve.limits = headerLimits(origin.header);
    // Model 0 leaves the text as it was; 26 gives "0x001A".
    if (origin.model) r.model = QString::asprintf("0x%04X", unsigned(origin.model));
    for (ReportSource& s : r.sources)
        s.name += QStringLiteral(" (download %1 of archive series %2)").arg(origin.downloadId).arg(origin.seriesId);
}

ReportCurve seriesReportCurve(archive::SeriesData data, const std::vector<archive::DownloadInfo>& downloads) {
    ReportCurve r;
    // A copy, because data is moved into seriesCurve while the id is still needed to match the
    // downloads.
    const archive::SeriesInfo info = data.info;
    r.group = info.group;
    r.unit = info.unit;
    r.model = QString::asprintf("0x%04X", unsigned(info.model));
    if (!info.seriesCode.isEmpty()) r.model += QStringLiteral(", series ") + info.seriesCode;
    r.recordingMode = codeText(device::RecordingModeText(std::uint8_t(info.recordingMode)));
    r.startMethod = codeText(device::StartMethodText(std::uint8_t(info.startMethod)));
    if (info.anchorKnown) r.recordingStart = double(info.anchor);
    r.curve = seriesCurve(std::move(data), QStringLiteral("archive series %1").arg(info.id));
    for (const archive::DownloadInfo& d : downloads) {
        if (d.seriesId != info.id) continue;
        const QString name = QStringLiteral("download %1: %2").arg(d.id).arg(d.dataFile);
        // A download whose file is gone keeps its entry, with a note in place of the hash.
        if (QFileInfo(d.dataFile).isFile()) {
            r.sources.push_back(fileSource(name, d.dataFile));
        } else {
            r.sources.push_back({name, {}, QStringLiteral("the data file is no longer there")});
        }
    }
    return r;
}

// The file is read again for what a shown curve lacks: group, unit, recording mode, start method
// and the source's hash. When the path is no file or the read fails, group and unit come from the
// display name and the sources stay empty.
ReportCurve shownReportCurve(const chartdesk::Curve& curve) {
    if (QFileInfo(curve.path).isFile()) {
        if (std::optional<ReportCurve> r = fileReportCurve(curve.path, nullptr)) {
            r->curve = curve;  // what the window shows, its limits included
            return std::move(*r);
        }
    }
    ReportCurve r;
    r.curve = curve;
    QString unit;
    splitChannelName(curve.name.toStdString(), &r.group, &unit);
    r.unit = unit;
    if (!curve.times.empty()) r.recordingStart = curve.times.front();
    return r;
}

// Every result is assigned afresh and the curve's own limits are left alone, so this can run again
// after the span, the given limits or the delay change.
void analyse(Report& report) {
    for (ReportCurve& c : report.curves) {
        const double from = report.from.value_or(-std::numeric_limits<double>::infinity());
        const double to = report.to.value_or(std::numeric_limits<double>::infinity());
        // An open end becomes an infinity, which samplesIn treats as no bound on that side. The
        // statistics and excursions below both use this range, so it must be set first.
        c.range = chartdesk::samplesIn(c.curve, from, to);
        c.stats = curveStatistics(c.curve, c.range);
        // Given limits replace the header's as a pair: with only an upper limit given, the
        // header's lower one is not used. Given limits with both sides empty still count as given,
        // and no excursions are found.
        c.limits = report.givenLimits.value_or(c.curve.limits);
        c.limitsFrom = report.givenLimits       ? QStringLiteral("given")
                       : c.curve.limits.any() ? QStringLiteral("the recording's settings header")
                                              : QStringLiteral("none");
        c.excursions = findExcursions(c.curve, c.range, c.limits, report.delay);
    }
}

}  // namespace viewer
