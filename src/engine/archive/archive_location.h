// SPDX-License-Identifier: GPL-3.0-or-later
// Where the archive lives: a SQLite file (the default, in the user's data folder) or a
// PostgreSQL server named the way libpq names one (a URI or a connection string with a
// service). The password never belongs to a location: libpq finds it in its own places
// (~/.pgpass, the service file, PGPASSWORD), so nothing this program stores or says can
// hold it.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace archive {

struct Location {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    QString target;  // SQLite: the file's path; PostgreSQL: the URI or connection string
    bool operator==(const Location&) const = default;
};

// $XDG_DATA_HOME/HXL-30/archive.sqlite (default ~/.local/share/HXL-30).
QString defaultArchivePath();
Location defaultLocation();

// "postgresql://...", "postgres://..." and "key=value ..." strings (service=lab,
// host=... dbname=...) name a server; anything else is a SQLite file's path, "sqlite:"
// before it allowed. Empty: the default file.
Location parseLocation(const QString& text);

// Whether the text carries a password (user:secret@ in a URI, password= in a string):
// such a location is refused, never stored.
bool hasPassword(const QString& text);

// The location as messages show it: a password that slipped in is replaced by "***".
QString describeLocation(const Location& location);
QString redactPassword(const QString& text);

// A server location's libpq keywords in their order: a URI's parts (percent escapes
// decoded), or a connection string's pairs read by libpq's rules (quotes, backslashes).
// nullopt and *error (never quoting the text, which may hold a password) when it does not
// parse.
struct ConnectionParameter {
    QString key;
    QString value;
};
std::optional<std::vector<ConnectionParameter>> connectionParameters(const Location& location, QString* error);

// The parameters as one libpq connection string, each value quoted: keyword='value'.
QString connectionString(const Location& location);

}  // namespace archive
