/*
 * Filters Qt's messages: SQL warnings, known by how their text begins, are swallowed and the first
 * prints the tool's own line, while the rest go to the handler installed before.
 */
#include "cli/qt_messages.h"

#include "cli/terminal_messages.h"
#include "engine/platform/translations.h"

#include <QString>
#include <QtGlobal>

#include <atomic>

namespace cli {
namespace {

std::FILE* g_err = stderr;
std::atomic<bool> g_said{false};
QtMessageHandler g_qtHandler = nullptr;

bool fromQtSql(const QString& text) {
    for (const char* prefix : {"QSqlQuery::", "QSqlDatabase", "QPSQL", "QSQLITE"})
        if (text.startsWith(QLatin1String(prefix))) return true;
    return false;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && fromQtSql(text)) {
        if (!g_said.exchange(true)) PrintError(platform::ui(kDatabaseLost).toStdString(), g_err);
        return;
    }
    if (g_qtHandler) g_qtHandler(type, context, text);
}

}  // namespace

void RouteQtMessages(std::FILE* err) {
    g_err = err;
    g_said = false;
    const QtMessageHandler previous = qInstallMessageHandler(handle);
    // A second call gets handle back as the previous handler; storing it would make handle call
    // itself without end.
    if (previous != handle) g_qtHandler = previous;
}

}  // namespace cli
