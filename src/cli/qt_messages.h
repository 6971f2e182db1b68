// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own warnings on the tool's stderr. Qt SQL speaks for itself when a connection
// dies under a query ("QSqlQuery::exec: database not open", once per query); the tool
// says it once, in its own words, and the command's message then tells what was not done.
// Other Qt messages keep Qt's handling.
#pragma once

#include <QtGlobal>

#include <cstdio>

namespace cli {

// Installs the handler for this process; err is where the line goes.
void RouteQtMessages(std::FILE* err = stderr);

inline constexpr char kDatabaseLost[] =
    QT_TRANSLATE_NOOP("hxl", "The connection to the archive's database was lost (the server stopped or closed it).");

}  // namespace cli
