// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/core/time_text.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>

namespace viewer {

std::tm localParts(qint64 t) {
    const std::time_t tt = std::time_t(t);
    std::tm parts{};
    localtime_r(&tt, &parts);
    return parts;
}

// Splits the format into parts_ once, so that a call only has to walk the list. "dd.MM." becomes
// Day2, '.', Month2, '.'. The first letter run or quote that no token covers sets byQt_ and ends
// the scan; parts_ may then be half filled, but both operators test byQt_ before reading it.
LocalTimeText::LocalTimeText(const QString& format) : format_(format) {
    struct Token {
        const char* text;
        Field field;
    };
    // Longest first, as QDateTime reads them.
    static const Token kTokens[] = {
        {"yyyy", Field::Year4}, {"yy", Field::Year2},  {"MM", Field::Month2}, {"M", Field::Month},
        {"dd", Field::Day2},    {"d", Field::Day},     {"HH", Field::Hour2},  {"H", Field::Hour},
        {"hh", Field::Hour2},   {"h", Field::Hour},    {"mm", Field::Minute2}, {"m", Field::Minute},
        {"ss", Field::Second2}, {"s", Field::Second},
    };
    // There is no step in the loop head: a matched token advances i by its length, a literal by
    // one.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c.isLetter() || c == u'\'') {
            bool matched = false;
            for (const Token& t : kTokens) {
                const QLatin1String text(t.text);
                // A token must cover its whole run of equal letters. In "ddd", "dd" is refused
                // because a third d follows, and so is "d", which leaves the format to Qt.
                if (format.mid(i, text.size()) == text && (i + text.size() >= format.size() || format[i + text.size()] != c)) {
                    parts_.push_back({t.field, {}});
                    i += text.size();
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                byQt_ = true;  // "ddd", "AP", quoted text: QDateTime's own
                return;
            }
            // 12-hour fields without AM/PM never come here: an "AP" sends the format to Qt.
            continue;
        }
        parts_.push_back({Field::Literal, c});
        ++i;
    }
}

QString LocalTimeText::operator()(qint64 t) const {
    if (byQt_) return QDateTime::fromSecsSinceEpoch(t).toLocalTime().toString(format_);
    return (*this)(t, localParts(t));
}

// p must be the local parts of t: Qt's path reads only t, the other one only p.
QString LocalTimeText::operator()(qint64 t, const std::tm& p) const {
    if (byQt_) return QDateTime::fromSecsSinceEpoch(t).toLocalTime().toString(format_);
    QString out;
    // The 8 is what "yyyy-MM-dd HH:mm:ss" needs beyond one character per part: 11 parts give 19
    // characters.
    out.reserve(qsizetype(parts_.size()) + 8);
    auto two = [&out](int v) {
        out += QChar(u'0' + (v / 10) % 10);
        out += QChar(u'0' + v % 10);
    };
    for (const Part& part : parts_) {
        switch (part.field) {
        case Field::Literal: out += part.literal; break;
        case Field::Day: out += QString::number(p.tm_mday); break;
        case Field::Day2: two(p.tm_mday); break;
        // tm_mon counts from 0 and tm_year from 1900, so March 2024 is held as 2 and 124.
        case Field::Month: out += QString::number(p.tm_mon + 1); break;
        case Field::Month2: two(p.tm_mon + 1); break;
        case Field::Year2: two((p.tm_year + 1900) % 100); break;
        case Field::Year4: {
            const int y = p.tm_year + 1900;
            // Year 987 gives "0987"; years outside 0 to 9999 are written without padding.
            out += y >= 0 && y <= 9999 ? QString::number(y).rightJustified(4, u'0') : QString::number(y);
            break;
        }
        case Field::Hour: out += QString::number(p.tm_hour); break;
        case Field::Hour2: two(p.tm_hour); break;
        case Field::Minute: out += QString::number(p.tm_min); break;
        case Field::Minute2: two(p.tm_min); break;
        case Field::Second: out += QString::number(p.tm_sec); break;
        case Field::Second2: two(p.tm_sec); break;
        }
    }
    return out;
}

QString isoLocalTime(qint64 t) { return isoLocalTime(localParts(t)); }

QString isoLocalTime(const std::tm& p) {
    const int year = p.tm_year + 1900;
    if (year < 0 || year > 9999) {  // beyond what four digits hold: QDateTime's own text
        char text[64];
        // The offset's size in minutes, with the sign written separately: -12600 seconds give 210
        // and so "-03:30". The remainder keeps the hours to two digits.
        const long minutes = std::labs(p.tm_gmtoff) / 60 % (100 * 60);
        std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", year, p.tm_mon + 1, p.tm_mday,
                      p.tm_hour, p.tm_min, p.tm_sec, p.tm_gmtoff < 0 ? '-' : '+', minutes / 60, minutes % 60);
        return QString::fromLatin1(text);
    }
    // Digit by digit: this runs once per row of a table of millions.
    char16_t text[25];
    // Writes value right to left into a fixed number of places, filling with zeros: put(5, 3, 2)
    // sets text[6] to '3' and text[5] to '0'. Values must not be negative, which the year test
    // above ensures for the year.
    auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) text[at + i] = char16_t(u'0' + value % 10);
    };
    const int minutes = int(std::labs(p.tm_gmtoff) / 60 % (100 * 60));
    put(0, year, 4);
    text[4] = u'-';
    put(5, p.tm_mon + 1, 2);
    text[7] = u'-';
    put(8, p.tm_mday, 2);
    text[10] = u'T';
    put(11, p.tm_hour, 2);
    text[13] = u':';
    put(14, p.tm_min, 2);
    text[16] = u':';
    put(17, p.tm_sec, 2);
    text[19] = p.tm_gmtoff < 0 ? u'-' : u'+';
    put(20, minutes / 60, 2);
    text[22] = u':';
    put(23, minutes % 60, 2);
    // The 25 places are all filled and there is no terminator, so the length is given; QString
    // copies the characters.
    return QString(reinterpret_cast<const QChar*>(text), 25);
}

}  // namespace viewer
