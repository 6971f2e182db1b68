#include "cli/cli_app.h"
#include "cli/qt_messages.h"
#include "cli/standard_output.h"
#include "engine/platform/runtime_dir.h"
#include "engine/platform/settings.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    cli::ReserveStandardStreams();
    platform::ensureRuntimeDirectory();
    QCoreApplication qapp(argc, argv);
    // The same settings profile as the desktop program's.
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kCompanyKey));
    cli::RouteQtMessages();
    return cli::RunCommandLine(argc, argv);
}
