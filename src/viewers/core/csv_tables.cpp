/*
 * Turns curves and events into tables whose columns are made at once and whose rows are made one
 * by one when asked for. Each builder takes the headings and the time span from its argument
 * first, then moves the data into a shared constant object. The rowTime and row functions both
 * hold that object, so a table can be copied and outlive the caller's data. Every row begins with
 * the two fields of timeFields, in the order of timeColumns.
 */
#include "viewers/core/csv_tables.h"

#include "viewers/core/event_kinds.h"
#include "viewers/core/local_time.h"
#include "viewers/core/time_text.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <memory>

namespace viewer {
namespace {

qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

// The local time column names its offsets from UTC over the rows' times, so a reader
// knows which local time it is without the ISO column.
QString localFormat(int dateOrder, const CsvFormat& format) {
    // The date order counts only when the format has no local time form of its own.
    return format.localTime.isEmpty() ? dateTimeFormat(dateOrder) : format.localTime;
}

QList<CsvColumn> timeColumns(int dateOrder, qint64 from, qint64 to, const CsvFormat& format) {
    return {
        {QStringLiteral("Time"), QStringLiteral("ISO 8601")},
        {localTimeLabel(from, to), localFormat(dateOrder, format), CellKind::LocalTime},
    };
}

QStringList timeFields(qint64 time, const LocalTimeText& local) {
    const std::tm parts = localParts(time);
    return {isoLocalTime(parts), local(time, parts)};
}

// NaN stands for a missing sample and gives an empty field instead of the text "nan".
QString valueField(double v, int decimals, const CsvFormat& format) {
    return std::isnan(v) ? QString() : csvNumber(v, decimals, format);
}

}  // namespace

CsvTable curveCsvTable(chartdesk::ValueTable table, int dateOrder, const CsvFormat& format) {
    CsvTable out;
    // The first and last times stand for the whole span, so the times must be ascending. Without
    // rows the current time is used, so the heading still has a time to name an offset for.
    out.columns = table.times.empty()
                      ? timeColumns(dateOrder, now(), now(), format)
                      : timeColumns(dateOrder, qint64(table.times.front()), qint64(table.times.back()), format);
    // Copied now because rows are made later: the row function then does not follow the curve
    // pointers, and the curves may be gone by that time.
    std::vector<int> decimals;
    for (const chartdesk::Curve* c : table.curves) {
        out.columns.append({c->name, c->unit, CellKind::Number});
        decimals.push_back(c->decimals);
    }
    const auto t = std::make_shared<const chartdesk::ValueTable>(std::move(table));
    out.rows.count = t->times.size();
    out.rowTime = [t](std::size_t r) { return qint64(t->times[r]); };
    out.rows.row = [t, decimals = std::move(decimals), local = LocalTimeText(localFormat(dateOrder, format)), format](std::size_t r) {
        QStringList row = timeFields(qint64(t->times[r]), local);
        // Values are indexed by row, then curve, in the order of the headings: three curves give
        // five fields with the two times.
        for (std::size_t c = 0; c < decimals.size(); ++c) row << valueField(t->values[r][c], decimals[c], format);
        return row;
    };
    return out;
}

CsvTable wholeCurveCsvTable(chartdesk::Curve curve, int dateOrder, const CsvFormat& format) {
    CsvTable out;
    out.columns = curve.times.empty()
                      ? timeColumns(dateOrder, now(), now(), format)
                      : timeColumns(dateOrder, qint64(curve.times.front()), qint64(curve.times.back()), format);
    out.columns.append({curve.name, curve.unit, CellKind::Number});
    // Moved only after the headings have used the curve's name, unit and times.
    const auto c = std::make_shared<const chartdesk::Curve>(std::move(curve));
    out.rows.count = c->times.size();
    out.rowTime = [c](std::size_t r) { return qint64(c->times[r]); };
    out.rows.row = [c, local = LocalTimeText(localFormat(dateOrder, format)), format](std::size_t r) {
        return timeFields(qint64(c->times[r]), local) << valueField(c->values[r], c->decimals, format);
    };
    return out;
}

CsvTable eventCsvTable(QList<EventCsvRow> events, int dateOrder, const CsvFormat& format) {
    CsvTable out;
    // Events may come in any order, so the span is searched for: times 200, 100, 300 give 100 to
    // 300.
    qint64 from = events.isEmpty() ? now() : events.front().time, to = from;
    for (const EventCsvRow& e : events) {
        from = std::min(from, e.time);
        to = std::max(to, e.time);
    }
    out.columns = timeColumns(dateOrder, from, to, format);
    out.columns += QList<CsvColumn>{
        {QStringLiteral("Kind")},
        {QStringLiteral("Kind code"), {}, CellKind::Number},
        {QStringLiteral("File")},
    };
    const auto e = std::make_shared<const QList<EventCsvRow>>(std::move(events));
    out.rows.count = std::size_t(e->size());
    out.rowTime = [e](std::size_t r) { return (*e)[qsizetype(r)].time; };
    out.rows.row = [e, local = LocalTimeText(localFormat(dateOrder, format))](std::size_t r) {
        const EventCsvRow& ev = (*e)[qsizetype(r)];
        // The user's name for a kind wins over the built-in one; the code beside it still
        // identifies the kind after renaming.
        return timeFields(ev.time, local) << (ev.kindName.isEmpty() ? eventlens::kindName(ev.kind) : ev.kindName) << QString::number(ev.kind) << ev.file;
    };
    return out;
}

// Here the format gives only the delimiter. The decimal sign was fixed when the table was built,
// so pass the same format to both.
bool writeCsvTable(const QString& path, const CsvTable& table, const CsvFormat& format, QString* error) {
    return writeCsvRows(path, table.columns, table.rows, format, error);
}

}  // namespace viewer
