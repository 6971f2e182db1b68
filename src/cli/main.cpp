#include "cli/cli_app.h"
#include "cli/commands/commands.h"
#include "cli/qt_messages.h"
#include "cli/standard_output.h"
#include "engine/platform/runtime_dir.h"
#include "engine/platform/settings.h"
#include "engine/platform/translations.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    cli::ReserveStandardStreams();
    platform::ensureRuntimeDirectory();
    std::unique_ptr<QCoreApplication> qapp;
    if (cli::commandDraws(argc, argv)) {
        // Drawn offscreen: no window system is needed, nor touched.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qapp = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        qapp = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The manual page, the completion and the reference are made in English, whatever
    // the locale of the build.
    const bool exportsHelp = std::any_of(argv + 1, argv + argc, [](const char* arg) {
        return std::strncmp(arg, "--print-", 8) == 0;
    });
    if (!exportsHelp) platform::installTranslations();
    // The same settings profile as the desktop program's.
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kCompanyKey));
    cli::RouteQtMessages();
    return cli::RunCommandLine(argc, argv);
}
