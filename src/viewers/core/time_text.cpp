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
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c.isLetter() || c == u'\'') {
            bool matched = false;
            for (const Token& t : kTokens) {
                const QLatin1String text(t.text);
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
    const std::tm p = localParts(t);
    QString out;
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
        case Field::Month: out += QString::number(p.tm_mon + 1); break;
        case Field::Month2: two(p.tm_mon + 1); break;
        case Field::Year2: two((p.tm_year + 1900) % 100); break;
        case Field::Year4: {
            const int y = p.tm_year + 1900;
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

QString isoLocalTime(qint64 t) {
    const std::tm p = localParts(t);
    const long offset = p.tm_gmtoff;
    const int minutes = int(std::labs(offset) / 60 % (100 * 60));  // an offset is below a day
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", p.tm_year + 1900, p.tm_mon + 1,
                  p.tm_mday, p.tm_hour, p.tm_min, p.tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return QString::fromLatin1(text);
}

}  // namespace viewer
