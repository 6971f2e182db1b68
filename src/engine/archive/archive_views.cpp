/*
 * Builds the SQL text of the archive's views; nothing here runs it. viewStatements puts the three
 * statements together from small helpers that each return one expression, and these expressions
 * rely on the aliases r, e, s and l that the FROM clauses set. Only the time expression depends on
 * the database; the rest is shared by both.
 */
#include "engine/archive/archive_views.h"

#include <cfileovs/ovs_file.h>
#include <cfileugd/ugd_file.h>

namespace archive {
namespace {

// Every value in the views is a double (REAL on SQLite, float8 on PostgreSQL); the same
// operations in the same order give the same bits as the C++ conversion.
QString dbl(const QString& x) { return QStringLiteral("CAST(%1 AS DOUBLE PRECISION)").arg(x); }

// 10^decimals without power(), which SQLite may be built without; exact up to 10^9.
QString powerOfTen() {
    // The CASE has no ELSE, so decimals outside 0 to kMaxDecimals give NULL, and so does a value
    // divided by it. For 2 the branch yields 100 as a double.
    QString sql = QStringLiteral("CASE s.decimals");
    qint64 p = 1;
    for (int d = 0; d <= int(cfileovs::kMaxDecimals); ++d, p *= 10)
        sql += QStringLiteral(" WHEN %1 THEN %2").arg(d).arg(dbl(QString::number(p)));
    return sql + QStringLiteral(" END");
}

QString timeSql(Dialect dialect, const QString& column) {
    // SQLite gives UTC text, PostgreSQL a timestamp with time zone. QString::arg replaces only
    // numbered markers, so strftime's own percent codes survive.
    if (dialect == Dialect::SQLite) return QStringLiteral("strftime('%Y-%m-%dT%H:%M:%SZ', %1, 'unixepoch')").arg(column);
    return QStringLiteral("to_timestamp(%1)").arg(column);
}

// The event viewer's names of the kind codes (eventlens::kindName; a test holds them equal).
QString kindNameSql() {
    // Each arg() fills the lowest marker left, so the constants must follow the order of the
    // names.
    return QStringLiteral("CASE e.kind WHEN %1 THEN 'Kind 1' WHEN %2 THEN 'Kind 2' WHEN %3 THEN 'Kind 3' "
                          "WHEN %4 THEN 'None' ELSE 'Code ' || CAST(e.kind AS TEXT) END")
        .arg(cfileugd::kKindFirst)
        .arg(cfileugd::kKindSecond)
        .arg(cfileugd::kKindThird)
        .arg(cfileugd::kKindNone);
}

}  // namespace

QString physicalValueSql() {
    // With the flag set, raw 200, factor 1, decimals 2 and offset 5 give 200 / 100 + 0.5 = 2.5; in
    // the second case raw 3300 gives 3.3. The casts keep the divisions in doubles: between
    // integers, 5 / 10 would be 0.
    return QStringLiteral("CASE WHEN s.conversion_flag = 1 THEN %1 * s.factor / (%2) + s.value_offset / %3 "
                          "WHEN s.pulse_state IN (0, 1) AND s.unit_text = 'V' THEN r.raw / %4 ELSE %1 END")
        .arg(dbl(QStringLiteral("r.raw")), powerOfTen(), dbl(QStringLiteral("10")), dbl(QStringLiteral("1000")));
}

QStringList viewStatements(Dialect dialect) {
    // Ends in a comma and a space because the statements put the next column straight after it.
    const QString logger = QStringLiteral("l.model, l.group_name, l.unit_name, ");
    // Plain CREATE VIEW fails when the name exists, so a database can take each statement only
    // once. None of the views reads another, so their order is free.
    return {
        QStringLiteral("CREATE VIEW series_v1 AS SELECT s.id AS series_id, s.logger_id, %1s.kind, "
                       "s.interval_s, s.channel_name, trim(s.unit_text) AS unit, s.first_time AS first_unix_time, "
                       "%2 AS first_time, s.last_time AS last_unix_time, %3 AS last_time, s.samples, s.downloads, "
                       "s.disagreements FROM series s JOIN loggers l ON l.id = s.logger_id")
            .arg(logger, timeSql(dialect, QStringLiteral("s.first_time")), timeSql(dialect, QStringLiteral("s.last_time"))),
        QStringLiteral("CREATE VIEW readings_v1 AS SELECT r.series_id, s.logger_id, %1s.kind, r.t AS unix_time, "
                       "%2 AS time, %3 AS value, trim(s.unit_text) AS unit, r.raw, r.download_id "
                       "FROM readings r JOIN series s ON s.id = r.series_id JOIN loggers l ON l.id = s.logger_id")
            .arg(logger, timeSql(dialect, QStringLiteral("r.t")), physicalValueSql()),
        QStringLiteral("CREATE VIEW events_v1 AS SELECT e.series_id, s.logger_id, %1e.t AS unix_time, %2 AS time, "
                       "%3 AS kind, e.kind AS kind_code, e.download_id "
                       "FROM events e JOIN series s ON s.id = e.series_id JOIN loggers l ON l.id = s.logger_id")
            .arg(logger, timeSql(dialect, QStringLiteral("e.t")), kindNameSql()),
    };
}

}  // namespace archive
