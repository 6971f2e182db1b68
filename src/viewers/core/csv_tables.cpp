#include "viewers/core/csv_tables.h"

#include "viewers/core/event_kinds.h"
#include "viewers/core/local_time.h"

#include <QDateTime>

#include <cmath>

namespace viewer {

CsvTable curveCsvTable(const chartdesk::ValueTable& t, int dateOrder, const CsvFormat& format) {
    CsvTable out;
    out.columns = {
        {QStringLiteral("Time"), QStringLiteral("ISO 8601")},
        {QStringLiteral("Local time"), dateTimeFormat(dateOrder)},
    };
    for (const chartdesk::Curve* c : t.curves) out.columns.append({c->name, c->unit});
    out.rows.reserve(qsizetype(t.times.size()));
    for (std::size_t r = 0; r < t.times.size(); ++r) {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(t.times[r]));
        QStringList row{isoTime(time), localDateTimeText(time, dateOrder)};
        for (std::size_t c = 0; c < t.curves.size(); ++c) {
            const double v = t.values[r][c];
            row << (std::isnan(v) ? QString() : csvNumber(v, t.curves[c]->decimals, format));
        }
        out.rows.append(std::move(row));
    }
    return out;
}

CsvTable eventCsvTable(const QList<EventCsvRow>& events, int dateOrder) {
    CsvTable out;
    out.columns = {
        {QStringLiteral("Time"), QStringLiteral("ISO 8601")},
        {QStringLiteral("Local time"), dateTimeFormat(dateOrder)},
        {QStringLiteral("Kind"), {}},
        {QStringLiteral("Kind code"), {}},
        {QStringLiteral("File"), {}},
    };
    out.rows.reserve(events.size());
    for (const EventCsvRow& e : events) {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(e.time);
        out.rows.append({isoTime(t), localDateTimeText(t, dateOrder), eventlens::kindName(e.kind),
                         QString::number(e.kind), e.file});
    }
    return out;
}

bool writeCsvTable(const QString& path, const CsvTable& table, const CsvFormat& format, QString* error) {
    return writeCsvFile(path, table.columns, table.rows, format, error);
}

}  // namespace viewer
