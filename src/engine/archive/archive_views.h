// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only views other tools read the archive through: values in their unit, times
// as timestamps, event kinds by name, the same columns on SQLite and PostgreSQL
// (docs/archive.md). A view's name carries its version: a later change adds a new one
// and keeps the old, so a dashboard's queries go on working.
#pragma once

#include "engine/archive/archive_schema.h"

#include <QString>
#include <QStringList>

namespace archive {

// The SQL of a reading's physical value from the columns r.raw and s.* of the series:
// exactly cfileovs::physicalValue's arithmetic, in doubles, on both databases.
QString physicalValueSql();

// CREATE VIEW series_v1, readings_v1 and events_v1.
QStringList viewStatements(Dialect dialect);

}  // namespace archive
