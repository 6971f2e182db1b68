// SPDX-License-Identifier: GPL-3.0-or-later
// Local times as text for tables of many rows: the C library's local time with the format
// read once, a small part of what QDateTime takes per row. The same texts as QDateTime's
// toLocalTime().toString(format) and isoTime() give.
#pragma once

#include <QString>

#include <ctime>
#include <vector>

namespace viewer {

// The local time of t (seconds since 1970), as localtime_r gives it.
std::tm localParts(qint64 t);

class LocalTimeText {
public:
    // format: QDateTime's; the fields d, dd, M, MM, yy, yyyy, H, HH, h, hh, m, mm, s, ss and
    // any other character as it is. Anything else (quotes, names, AM/PM) is left to QDateTime.
    explicit LocalTimeText(const QString& format);
    QString operator()(qint64 t) const;
    // The same from t's local parts (localParts(t)), for a caller that has them already.
    QString operator()(qint64 t, const std::tm& parts) const;

private:
    enum class Field { Literal, Day, Day2, Month, Month2, Year2, Year4, Hour, Hour2, Minute, Minute2, Second, Second2 };
    struct Part {
        Field field;
        QChar literal;
    };
    QString format_;
    std::vector<Part> parts_;
    bool byQt_ = false;
};

// ISO 8601 with the local offset, e.g. "2024-03-05T14:07:00+01:00" (isoTime's text).
QString isoLocalTime(qint64 t);
QString isoLocalTime(const std::tm& parts);

}  // namespace viewer
