/*
 * Sorts a location's text into a PostgreSQL server or a SQLite path, and rewrites a server's URI
 * as the keyword='value' form that libpq reads. The same two form tests decide both parsing and
 * the password check, so the two agree on what counts as a server. Redaction works on free text as
 * well, because error messages pass through it.
 */
#include "engine/archive/archive_location.h"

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
    // The colon is not among the keyword's characters, so "sqlite:a=b" stays a path, while
    // "service=lab" is a connection string. A relative file name such as "a=b.sqlite" counts as a
    // connection string too; "./a=b.sqlite" does not.
    static const QRegularExpression keyword(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return keyword.match(t).hasMatch();
}

// user:secret@ in the authority of a URI; "password" as a URI parameter.
const QRegularExpression& uriPassword() {
    static const QRegularExpression re(QStringLiteral("^(postgres(?:ql)?://[^/@:?]*):([^@/?]*)@"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& parameterPassword() {
    static const QRegularExpression re(QStringLiteral("([?&]password=)([^&]*)"), QRegularExpression::CaseInsensitiveOption);
    return re;
}
// password=value or password='quoted value' in a connection string.
const QRegularExpression& keywordPassword() {
    // The quoted form is tried first, so a value with spaces or escaped quotes is taken whole; the
    // bare form ends at the next white space.
    static const QRegularExpression re(QStringLiteral("(\\bpassword\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|\\S*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

}  // namespace

QString defaultArchivePath() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, as otherwise the archive's place would depend on
    // the folder the program was started in.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/HXL-30/archive.sqlite");
}

Location defaultLocation() { return {Location::Kind::SQLite, defaultArchivePath()}; }

Location parseLocation(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return defaultLocation();
    if (isUri(t) || isConnectionString(t)) return {Location::Kind::PostgreSQL, t};
    if (t.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) return {Location::Kind::SQLite, t.mid(7)};
    return {Location::Kind::SQLite, t};
}

// A file's path never counts as holding a password, even one like "/data/password=x.sqlite".
bool hasPassword(const QString& text) {
    const QString t = text.trimmed();
    if (isUri(t)) return uriPassword().match(t).hasMatch() || parameterPassword().match(t).hasMatch();
    if (isConnectionString(t)) return keywordPassword().match(t).hasMatch();
    return false;
}

QString redactPassword(const QString& text) {
    QString t = text;
    t.replace(uriPassword(), QStringLiteral("\\1:***@"));
    t.replace(parameterPassword(), QStringLiteral("\\1***"));
    t.replace(keywordPassword(), QStringLiteral("\\1***"));
    return t;
}

namespace {

// Backslashes are doubled before quotes are escaped: the other way round, the backslash put before
// a quote would be doubled too and the quote would end the value. it's becomes 'it\'s'.
QString quoted(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString decoded(const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

void add(QStringList& out, const QString& key, const QString& value) {
    // An empty part is left out, so libpq uses its own default or its other sources for that
    // keyword.
    if (!value.isEmpty()) out << key + QLatin1Char('=') + quoted(value);
}

}  // namespace

QString connectionString(const Location& location) {
    const QString t = location.target.trimmed();
    if (!isUri(t)) return t;
    // postgresql://[user[:password]@][host[:port][,...]][/dbname][?keyword=value&...]
    QString rest = t.mid(t.indexOf(QLatin1String("://")) + 3);
    QString query;
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        query = rest.mid(q + 1);
        rest = rest.left(q);
    }
    QString path;
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        path = rest.mid(slash + 1);
        rest = rest.left(slash);
    }
    QStringList out;
    if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString auth = rest.left(at);
        rest = rest.mid(at + 1);
        const qsizetype colon = auth.indexOf(QLatin1Char(':'));
        add(out, QStringLiteral("user"), decoded(colon < 0 ? auth : auth.left(colon)));
        if (colon >= 0) add(out, QStringLiteral("password"), decoded(auth.mid(colon + 1)));
    }
    QStringList hosts;
    QStringList ports;
    for (const QString& hp : rest.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString host = hp;
        QString port;
        if (host.startsWith(QLatin1Char('['))) {  // [::1]:5432
            const qsizetype close = host.indexOf(QLatin1Char(']'));
            port = host.mid(close + 1).startsWith(QLatin1Char(':')) ? host.mid(close + 2) : QString();
            host = host.mid(1, close - 1);
        } else if (const qsizetype colon = host.lastIndexOf(QLatin1Char(':')); colon >= 0) {
            port = host.mid(colon + 1);
            host = host.left(colon);
        }
        hosts << decoded(host);
        // An empty port is kept, as libpq pairs hosts and ports by position.
        ports << port;
    }
    add(out, QStringLiteral("host"), hosts.join(QLatin1Char(',')));
    if (!ports.join(QString()).isEmpty()) add(out, QStringLiteral("port"), ports.join(QLatin1Char(',')));
    add(out, QStringLiteral("dbname"), decoded(path));
    for (const QString& kv : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = kv.indexOf(QLatin1Char('='));
        if (eq > 0) add(out, decoded(kv.left(eq)), decoded(kv.mid(eq + 1)));
    }
    return out.join(QLatin1Char(' '));
}

QString describeLocation(const Location& location) {
    return location.kind == Location::Kind::SQLite ? location.target : redactPassword(location.target);
}

}  // namespace archive
