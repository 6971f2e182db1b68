#include "viewers/core/local_time.h"

#include "engine/platform/settings.h"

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

int storedDateOrder() { return settings::readDateFormat(); }

}  // namespace viewer
