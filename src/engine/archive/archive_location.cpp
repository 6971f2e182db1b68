/*
 * Turns the text that says where the archive is into a Location, and a PostgreSQL location into
 * connection parameters. parseLocation only sorts the text into a SQLite path or a PostgreSQL
 * target, which it keeps as typed apart from outer white space. connectionParameters later splits
 * that target, a URI or libpq's keyword form, into pairs, and connectionString writes the pairs
 * back in keyword form with quoting. The redaction functions work on raw text instead of on parsed
 * pairs, so they also cover text that does not parse.
 */
#include "engine/archive/archive_location.h"

#include "engine/platform/composed_message.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace archive {
namespace {

bool isUri(const QString& t) {
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// libpq's "key=value" form starts with a keyword and "=".
bool isConnectionString(const QString& t) {
    // "host=db" matches; "/data/a=b.sqlite" does not, as "/" cannot be part of the keyword, and so
    // remains a file path.
    static const QRegularExpression keyword(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return keyword.match(t).hasMatch();
}

QString decoded(const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

// The parts of a URI after "://": the user information ends at the last "@" before the
// query, so that an unescaped "@" in a password stays in the password.
struct UriParts {
    QString userInfo;  // user[:password], without the "@"
    bool hasUserInfo = false;
    QString hosts;     // host[:port][,...]
    // Without its leading "/", and like the other parts still percent-encoded.
    QString path;
    QString query;
};

UriParts uriParts(const QString& t) {
    UriParts u;
    QString rest = t.mid(t.indexOf(QLatin1String("://")) + 3);
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        u.query = rest.mid(q + 1);
        rest = rest.left(q);
    }
    if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
        u.userInfo = rest.left(at);
        u.hasUserInfo = true;
        rest = rest.mid(at + 1);
    }
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        u.path = rest.mid(slash + 1);
        rest = rest.left(slash);
    }
    u.hosts = rest;
    return u;
}

bool isSpace(QChar c) { return c.isSpace(); }

// One value of a connection string from `at`, as libpq reads it: quoted ('...', a
// backslash escaping the next character) or up to the next white space (a backslash
// escaping too). `end` is where the value stops.
QString conninfoValue(const QString& t, qsizetype at, qsizetype* end, bool* closed) {
    // The value comes back without quotes and escapes: 'it\'s' is read as it's. A backslash at the
    // very end of the text has nothing to escape and is kept.
    QString v;
    *closed = true;
    if (at < t.size() && t.at(at) == QLatin1Char('\'')) {
        ++at;
        *closed = false;
        while (at < t.size()) {
            const QChar c = t.at(at++);
            if (c == QLatin1Char('\\') && at < t.size()) {
                v += t.at(at++);
            } else if (c == QLatin1Char('\'')) {
                *closed = true;
                break;
            } else {
                v += c;
            }
        }
    } else {
        while (at < t.size() && !isSpace(t.at(at))) {
            const QChar c = t.at(at++);
            if (c == QLatin1Char('\\') && at < t.size()) v += t.at(at++);
            else v += c;
        }
    }
    *end = at;
    return v;
}

// The end of what a careless eye could take for one value from `at`: quoted parts and
// anything else up to white space outside quotes ('a''b', 'a'b). A redaction hides all
// of it, whatever libpq makes of it.
qsizetype wordEnd(const QString& t, qsizetype at) {
    // For 'a b'c d the word ends after the c. A quote that is never closed runs to the end of the
    // text, so a redaction hides too much rather than too little.
    bool quoted = false;
    while (at < t.size()) {
        const QChar c = t.at(at);
        // The escaped character is skipped with its backslash, so \' does not open or close a
        // quote.
        if (c == QLatin1Char('\\') && at + 1 < t.size()) {
            at += 2;
            continue;
        }
        if (c == QLatin1Char('\'')) quoted = !quoted;
        else if (!quoted && isSpace(c)) break;
        ++at;
    }
    return at;
}

// Writes to *error on failure, so error must not be null. A blank text gives an empty list, not a
// failure.
std::optional<std::vector<ConnectionParameter>> conninfoParameters(const QString& t, QString* error) {
    std::vector<ConnectionParameter> out;
    qsizetype at = 0;
    while (true) {
        while (at < t.size() && isSpace(t.at(at))) ++at;
        if (at >= t.size()) break;
        const qsizetype keyStart = at;
        while (at < t.size() && t.at(at) != QLatin1Char('=') && !isSpace(t.at(at))) ++at;
        const QString key = t.mid(keyStart, at - keyStart);
        while (at < t.size() && isSpace(t.at(at))) ++at;
        static const QRegularExpression keyword(QStringLiteral("^[A-Za-z_]+$"));
        if (at >= t.size() || t.at(at) != QLatin1Char('=') || !keyword.match(key).hasMatch()) {
            *error = QString::fromUtf8(
                QT_TRANSLATE_NOOP("hxl", "the connection string does not parse: each part must be keyword=value"));
            return std::nullopt;
        }
        // White space after "=" is skipped as well, so "host= port=1" gives host the value
        // "port=1"; an empty value has to be written as ''.
        ++at;
        while (at < t.size() && isSpace(t.at(at))) ++at;
        bool closed = true;
        qsizetype end = at;
        ConnectionParameter p{key, conninfoValue(t, at, &end, &closed)};
        // Catches 'abc without its closing quote, and 'a'b, where the value stops at the second
        // quote but no white space follows.
        if (!closed || (end < t.size() && !isSpace(t.at(end)))) {
            *error = platform::composed(QT_TRANSLATE_NOOP("hxl", "the connection string does not parse: the value of %1 has a "
                                                          "quote that is not closed, or text right after its closing "
                                                          "quote (write a quote inside a value as \\')"),
                                        key);
            return std::nullopt;
        }
        out.push_back(std::move(p));
        at = end;
    }
    return out;
}

// Percent escapes are decoded after the text is split, so an encoded ":", "," or "&" inside a
// value does not act as a separator.
std::vector<ConnectionParameter> uriParameters(const QString& t) {
    // postgresql://[user[:password]@][host[:port][,...]][/dbname][?keyword=value&...]
    const UriParts u = uriParts(t);
    std::vector<ConnectionParameter> out;
    const auto add = [&](const QString& key, const QString& value) {
        if (!value.isEmpty()) out.push_back({key, value});
    };
    if (u.hasUserInfo) {
        const qsizetype colon = u.userInfo.indexOf(QLatin1Char(':'));
        add(QStringLiteral("user"), decoded(colon < 0 ? u.userInfo : u.userInfo.left(colon)));
        if (colon >= 0) add(QStringLiteral("password"), decoded(u.userInfo.mid(colon + 1)));
    }
    QStringList hosts;
    QStringList ports;
    for (const QString& hp : u.hosts.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString host = hp;
        QString port;
        // The brackets keep the address's own colons apart from the port's: here close is 4, the
        // host "::1" and the port "5432".
        if (host.startsWith(QLatin1Char('['))) {  // [::1]:5432
            const qsizetype close = host.indexOf(QLatin1Char(']'));
            port = host.mid(close + 1).startsWith(QLatin1Char(':')) ? host.mid(close + 2) : QString();
            host = host.mid(1, close - 1);
        } else if (const qsizetype colon = host.lastIndexOf(QLatin1Char(':')); colon >= 0) {
            port = host.mid(colon + 1);
            host = host.left(colon);
        }
        hosts << decoded(host);
        // Appended even when empty, to keep ports in step with hosts: "a:5432,b" becomes host
        // "a,b" and port "5432,".
        ports << port;
    }
    add(QStringLiteral("host"), hosts.join(QLatin1Char(',')));
    // Tested without the commas, since two hosts without ports would join to "," and look like a
    // value.
    if (!ports.join(QString()).isEmpty()) add(QStringLiteral("port"), ports.join(QLatin1Char(',')));
    add(QStringLiteral("dbname"), decoded(u.path));
    for (const QString& kv : u.query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = kv.indexOf(QLatin1Char('='));
        // Parts without "=" or with nothing before it are dropped. The rest follow the pairs from
        // the URI's body, and a repeated keyword is not merged.
        if (eq > 0) add(decoded(kv.left(eq)), decoded(kv.mid(eq + 1)));
    }
    return out;
}

// Every URI in the text, its password (user:secret@ and ?password=) replaced.
QString redactUris(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("postgres(?:ql)?://"), QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch m = scheme.match(t, from);
        if (!m.hasMatch()) break;
        const qsizetype start = m.capturedEnd();
        // The URI may stand inside a longer message, so it ends at white space or a double quote.
        qsizetype end = start;
        while (end < t.size() && !isSpace(t.at(end)) && t.at(end) != QLatin1Char('"')) ++end;
        QString uri = t.mid(start, end - start);
        qsizetype q = uri.indexOf(QLatin1Char('?'));
        // The last "@" before the query, the same rule as in uriParts.
        const qsizetype at = uri.left(q < 0 ? uri.size() : q).lastIndexOf(QLatin1Char('@'));
        if (at >= 0) {
            const qsizetype colon = uri.indexOf(QLatin1Char(':'));
            // From the first colon to that "@": "u:p@ss@db" becomes "u:***@db". In "u@db:5432" the
            // colon comes after the "@" and belongs to the port, so nothing is replaced.
            if (colon >= 0 && colon < at) uri.replace(colon + 1, at - colon - 1, QStringLiteral("***"));
        }
        static const QRegularExpression parameter(QStringLiteral("([?&]password=)[^&]*"),
                                                  QRegularExpression::CaseInsensitiveOption);
        uri.replace(parameter, QStringLiteral("\\1***"));
        t.replace(start, end - start, uri);
        // Continues behind the rewritten URI, whose length may have changed.
        from = start + uri.size();
    }
    return t;
}

// Every password= of a connection string in the text.
QString redactKeywords(const QString& text) {
    // Not a URI's ?password= or &password=, which redactUris has done.
    static const QRegularExpression keyword(QStringLiteral("(?<![\\w?&])password\\s*=\\s*"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch m = keyword.match(t, from);
        if (!m.hasMatch()) break;
        const qsizetype start = m.capturedEnd();
        // Hides the whole word: "password='a b'c host=x" becomes "password=*** host=x".
        const qsizetype end = wordEnd(t, start);
        t.replace(start, end - start, QStringLiteral("***"));
        // Past the three asterisks, so the replacement is not searched again.
        from = start + 3;
    }
    return t;
}

}  // namespace

QString defaultArchivePath() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an unset one, so the archive's place does not
    // depend on the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/HXL-30/archive.sqlite");
}

Location defaultLocation() { return {Location::Kind::SQLite, defaultArchivePath()}; }

Location parseLocation(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return defaultLocation();
    if (isUri(t) || isConnectionString(t)) return {Location::Kind::PostgreSQL, t};
    // The prefix also makes a file of a name that would pass for a connection string: "sqlite:a=b"
    // is the file "a=b", while "a=b" alone goes to PostgreSQL.
    if (t.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) return {Location::Kind::SQLite, t.mid(7)};
    return {Location::Kind::SQLite, t};
}

bool hasPassword(const QString& text) {
    const QString t = text.trimmed();
    if (!isUri(t) && !isConnectionString(t)) return false;
    // Whatever a redaction would hide counts, even in a text that does not parse.
    return redactPassword(t) != t;
}

// URIs come first: redactKeywords passes over a password in a URI's query and relies on it being
// hidden already.
QString redactPassword(const QString& text) { return redactKeywords(redactUris(text)); }

std::optional<std::vector<ConnectionParameter>> connectionParameters(const Location& location, QString* error) {
    const QString t = location.target.trimmed();
    if (isUri(t)) return uriParameters(t);
    // A local string, because callers may pass a null error, as connectionString does.
    QString why;
    std::optional<std::vector<ConnectionParameter>> p = conninfoParameters(t, &why);
    if (!p && error) *error = why;
    return p;
}

QString connectionString(const Location& location) {
    QStringList out;
    for (const ConnectionParameter& p : connectionParameters(location, nullptr).value_or(std::vector<ConnectionParameter>{})) {
        QString v = p.value;
        // Backslashes are doubled before quotes are escaped; the other way round, the backslash
        // added for a quote would be doubled too and the quote would end the value.
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('\''), QLatin1String("\\'"));
        out << p.key + QStringLiteral("='") + v + QLatin1Char('\'');
    }
    return out.join(QLatin1Char(' '));
}

QString describeLocation(const Location& location) {
    return location.kind == Location::Kind::SQLite ? location.target : redactPassword(location.target);
}

}  // namespace archive
