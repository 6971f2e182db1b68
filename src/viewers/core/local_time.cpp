/*
 * Formats times in the system's time zone and names the UTC offsets in force over a span of time.
 * utcOffsetsText collects the distinct offsets in the order they first apply, and localTimeLabel
 * puts them into a column heading. The formatting functions take the date order as an argument;
 * only storedDateOrder reads the settings.
 */
#include "viewers/core/local_time.h"

#include "engine/platform/settings.h"

#include <QStringList>
#include <QTimeZone>

#include <cstdlib>

namespace viewer {

QString dateFormat(int order) {
    switch (order) {
    case 0: return QStringLiteral("MM/dd/yyyy");
    case 1: return QStringLiteral("dd/MM/yyyy");
    default: return QStringLiteral("yyyy/MM/dd");
    }
}

QString dateTimeFormat(int order) { return dateFormat(order) + QStringLiteral(" HH:mm:ss"); }

QString localDateTimeText(const QDateTime& t, int order) { return t.toLocalTime().toString(dateTimeFormat(order)); }

QString localDateText(const QDateTime& t, int order) { return t.toLocalTime().toString(dateFormat(order)); }

namespace {

// The sign is chosen apart from the digits: 20700 s is 345 minutes and gives "UTC+05:45".
QString offsetText(int seconds) {
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(QChar(seconds < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QChar(u'0'))
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

}  // namespace

QString utcOffsetsText(qint64 from, qint64 to) {
    // The transitions are asked for from the earlier time to the later one, so reversed arguments
    // are put in order first.
    if (to < from) std::swap(from, to);
    QStringList offsets{offsetText(QDateTime::fromSecsSinceEpoch(from).offsetFromUtc())};
    // The zone's transitions, not samples of the range: a long range may hold a clock change
    // that neither end shows.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (zone.isValid() && zone.hasTransitions()) {
        const auto transitions = zone.transitions(QDateTime::fromSecsSinceEpoch(from), QDateTime::fromSecsSinceEpoch(to));
        for (const QTimeZone::OffsetData& t : transitions) {
            const QString text = offsetText(t.offsetFromUtc);
            // A span of several years returns to the same offsets again and again; each is listed
            // once.
            if (!offsets.contains(text)) offsets << text;
        }
    }
    // Without transition data the two ends alone decide. If they share an offset, the text holds
    // just that one.
    const QString last = offsetText(QDateTime::fromSecsSinceEpoch(to).offsetFromUtc());
    if (!offsets.contains(last)) offsets << last;
    return offsets.join(QStringLiteral(", "));
}

QString localTimeLabel(qint64 from, qint64 to) {
    return QStringLiteral("Local time (%1)").arg(utcOffsetsText(from, to));
}

int storedDateOrder() { return settings::readDateFormat(); }

}  // namespace viewer
