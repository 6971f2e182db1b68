/*
 * Reads archived series into the forms the viewers need: a title, a curve, an event file, event
 * rows or a CSV table. Sampled and event series take separate paths, and the series' own info says
 * which one applies. A sampled series becomes a curve whose values are moved out of the data while
 * its times are converted one by one; an event series is copied entry by entry. The CSV function
 * picks between the two and builds on the same curve and row functions. No state is kept between
 * calls.
 */
#include "viewers/core/series_curve.h"

#include "engine/download/data_kind_table.h"
#include "viewers/core/curve_statistics.h"
#include "viewers/core/local_time.h"

#include <cfileovs/ovs_file.h>

#include <QDateTime>

#include <ctime>

namespace viewer {

QString seriesTitle(const archive::SeriesInfo& s, int dateOrder) {
    const QString from = localDateTimeText(QDateTime::fromSecsSinceEpoch(s.first), dateOrder);
    const QString names = s.group.isEmpty() ? s.unit : s.group + QStringLiteral(" / ") + s.unit;
    if (s.isEventSeries()) return QStringLiteral("%1, events from %2").arg(names, from);
    return QStringLiteral("%1, %2 every %3 s, from %4")
        .arg(names, seriesKindText(s.kind))
        .arg(s.interval)
        .arg(from);
}

QString seriesKindText(char kind) {
    if (kind == archive::kEventKind) return QStringLiteral("Event log");
    // The event kind is handled above, so this lookup sees only the other kinds; one that the
    // table lacks is shown by its character.
    const download::DownloadKind* k = download::FindDownloadKind(std::uint8_t(kind));
    if (!k) return QStringLiteral("Unknown kind %1").arg(QString(QChar::fromLatin1(kind)));
    if (k->moisture) return QStringLiteral("Moisture");
    // A page unit that trims to "V" means voltage, and every other unit counts as pulse.
    const QString quantity = QLatin1String(k->pageUnit).trimmed() == QLatin1String("V") ? QStringLiteral("Voltage")
                                                                                       : QStringLiteral("Pulse");
    return QStringLiteral("%1 (%2)").arg(quantity, QLatin1String(k->pageMode));
}

chartdesk::Curve seriesCurve(archive::SeriesData data, const QString& path) {
    // Only these four fields are filled in, and no file is read; the unit goes in untrimmed here
    // but trimmed into the curve.
    cfileovs::OvsFile shape;  // what decides the shown digits
    shape.unitText = data.info.unitText.toStdString();
    shape.conversionFlag = std::uint8_t(data.info.conversionFlag);
    shape.decimals = std::uint8_t(data.info.decimals);
    shape.pulseState = std::uint8_t(data.info.pulseState);
    chartdesk::Curve c;
    c.path = path;
    c.name = chartdesk::displayName(data.info.channelName.toStdString(), path);
    c.unit = data.info.unitText.trimmed();
    c.decimals = chartdesk::curveDecimals(shape);
    c.interval = double(data.info.interval);
    c.limits = headerLimits(data.header);
    c.times.reserve(data.times.size());
    for (const std::int64_t t : data.times) c.times.push_back(double(t));
    c.values = std::move(data.values);
    return c;
}

cfileugd::UgdFile seriesEventFile(const archive::SeriesData& data) {
    cfileugd::UgdFile f;
    f.channelNo = 1;
    // The series is presented as a file with a single channel, its start being the anchor in local
    // time.
    f.channelCount = 1;
    f.channelName = data.info.channelName.toStdString();
    f.unitText = data.info.unitText.toStdString();
    const std::time_t base = std::time_t(data.info.anchor);
    std::tm local{};
    localtime_r(&base, &local);
    f.startTime = cfileugd::fileTimeOf(local, 0);
    f.events.reserve(data.events.size());
    for (const archive::ArchivedEvent& e : data.events) f.events.push_back({std::int32_t(e.time), e.kind});
    return f;
}

QList<EventCsvRow> seriesEventRows(const archive::SeriesData& data, const QString& source) {
    QList<EventCsvRow> rows;
    rows.reserve(qsizetype(data.events.size()));
    // Nothing is sorted here: rows keep the order of data.events.
    for (const archive::ArchivedEvent& e : data.events) rows.append({qint64(e.time), e.kind, source, {}});
    return rows;
}

CsvTable seriesCsvTable(archive::SeriesData data, const QString& source, int dateOrder, const CsvFormat& format) {
    // The kind is tested before data is moved from.
    if (data.info.isEventSeries()) return eventCsvTable(seriesEventRows(data, source), dateOrder, format);
    return wholeCurveCsvTable(seriesCurve(std::move(data), source), dateOrder, format);
}

}  // namespace viewer
