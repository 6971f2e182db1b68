/*
 * Opens the help file through a replaceable opener held in a global behind a mutex. ShowHelp turns
 * its arguments into a request and passes it to the installed opener, or to the desktop when that
 * is empty.
 */
#include "gui/platform/help.h"

#include "engine/platform/program_directory.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include <mutex>

namespace platform {

namespace {

std::mutex g_openerMutex;
HelpOpener g_opener;

}  // namespace

HelpOpener setHelpOpener(HelpOpener opener) {
    std::lock_guard guard(g_openerMutex);
    std::swap(g_opener, opener);
    return opener;
}

void openHelpWithDesktop(const HelpRequest& request) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(request.file));
    else
        QProcess::startDetached(QStringLiteral("xdg-open"), {request.file});
}

void ShowHelp(int topic, int mode) {
    if (mode != 0 && mode != 1) return;
    const HelpRequest request{programFilePath(QLatin1String(kHelpFileName)), mode == 1 ? topic : 0};
    HelpOpener opener;
    {
        // Copied so that the opener runs unlocked: one that calls setHelpOpener would otherwise
        // deadlock on this non-recursive mutex.
        std::lock_guard guard(g_openerMutex);
        opener = g_opener;
    }
    if (opener)
        opener(request);
    else
        openHelpWithDesktop(request);
}

}  // namespace platform
