// SPDX-License-Identifier: GPL-3.0-or-later
// A strict RFC 4180 reader for the tests: a quote inside an unquoted field, a stray
// character after a closing quote or an unclosed quote is an error, not a guess.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

inline std::optional<std::vector<QStringList>> parseCsv(const QString& text, QChar delimiter) {
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    enum { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = FieldStart;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool crlf = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        switch (state) {
        case Quoted:
            if (c == u'"') state = QuoteInQuoted;
            else field += c;
            continue;
        case QuoteInQuoted:
            if (c == u'"') {
                field += c;
                state = Quoted;
                continue;
            }
            break;
        case FieldStart:
            if (c == u'"') {
                state = Quoted;
                continue;
            }
            break;
        case Unquoted:
            if (c == u'"') return std::nullopt;
            break;
        }
        if (c == delimiter) {
            record.append(field);
            field.clear();
            state = FieldStart;
        } else if (crlf) {
            record.append(field);
            records.push_back(record);
            record.clear();
            field.clear();
            state = FieldStart;
            ++i;
        } else if (state == QuoteInQuoted || c == u'\r' || c == u'\n') {
            return std::nullopt;  // after a closing quote, or a bare line break
        } else {
            field += c;
            state = Unquoted;
        }
    }
    if (state == Quoted || !field.isEmpty() || !record.isEmpty()) return std::nullopt;  // unterminated
    return records;
}
