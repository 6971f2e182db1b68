// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's tables, the same on SQLite and PostgreSQL up to a few type words, and the
// migrations that bring an archive to the version this program knows. The version is
// one row of archive_schema; each migration runs once, in the transaction that raises it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace archive {

inline constexpr int kSchemaVersion = 2;

enum class Dialect { SQLite, PostgreSQL };

struct Migration {
    int toVersion;
    QStringList statements;
};

// The migrations from version 0 (an empty database) up to kSchemaVersion, in order.
std::vector<Migration> migrations(Dialect dialect);

}  // namespace archive
