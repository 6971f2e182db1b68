/*
 * Maps a help topic to a page, finds the folder holding the pages and has the page opened.
 * ShowHelp() leads: findHelpFolder() takes the first candidate with an index page, helpPageFor()
 * names the file, and the request goes to the opener that was set or, without one, to
 * openHelpWithDesktop(). A missing folder or browser is told through showMessage(). The opener and
 * the folder override are shared under one mutex, which is released before an opener runs.
 */
#include "desktop/help.h"

#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>

#include <mutex>

namespace platform {

namespace {

constexpr HelpTopic kTopics[] = {
    {0, kHelpIndexPage},
    {10010, "start-recording.html"},
    {10020, "download-page.html"},
    {10030, "port-settings.html"},
    {10040, "recording-details.html"},
    {10050, "download-details.html"},
    {10060, "voltage-adjustment.html"},
    {10070, "moisture-probe.html"},
    {kTroubleshootingTopic, "troubleshooting.html"},
    {kChartDeskTopic, "chartdesk.html"},
    {kEventLensTopic, "eventlens.html"},
    {kScheduledDownloadsTopic, "scheduled-downloads.html"},
    {kArchiveTopic, "archive.html"},
};

std::mutex g_mutex;
HelpOpener g_opener;
QString g_folderOverride;

bool holdsHelp(const QString& dir) {
    return QFileInfo(dir + u'/' + QLatin1String(kHelpIndexPage)).isFile();
}

}  // namespace

std::span<const HelpTopic> helpTopics() { return kTopics; }

QString helpPageFor(int topic) {
    for (const HelpTopic& t : kTopics)
        if (t.topic == topic) return QLatin1String(t.page);
    // A topic not in the table gets the index page, so callers need not check theirs first.
    return QLatin1String(kHelpIndexPage);
}

QStringList helpFolderCandidates() {
    {
        std::lock_guard guard(g_mutex);
        // An override replaces both usual folders, even when it holds no help; an empty one brings
        // them back.
        if (!g_folderOverride.isEmpty()) return {QDir::cleanPath(g_folderOverride)};
    }
    const QString programDir = GetModuleDirectory();
    return {QDir::cleanPath(programDir + u'/' + QLatin1String(kHelpFolderName)),
            QDir::cleanPath(programDir + u'/' + QLatin1String(kInstalledHelpFolder))};
}

QString findHelpFolder() {
    for (const QString& dir : helpFolderCandidates())
        if (holdsHelp(dir)) return dir;
    return {};
}

QString setHelpFolderOverride(QString dir) {
    std::lock_guard guard(g_mutex);
    // The swap leaves the old folder in dir, so the caller can put it back later.
    std::swap(g_folderOverride, dir);
    return dir;
}

HelpOpener setHelpOpener(HelpOpener opener) {
    std::lock_guard guard(g_mutex);
    std::swap(g_opener, opener);
    return opener;
}

void openHelpWithDesktop(const HelpRequest& request) {
    const QString noBrowser = QCoreApplication::translate("hxl", "No web browser could be started for the help page\n%1").arg(request.file);
    // Without an application object there is no event loop to deliver finished(), so just a failed
    // start can be reported.
    if (!QCoreApplication::instance()) {
        if (!QProcess::startDetached(QStringLiteral("xdg-open"), {request.url.toString()})) showMessage(noBrowser);
        return;
    }
    // xdg-open, not a detached start: only its exit status tells that no browser took the
    // page (it then prints its reason on stderr, where a window's user never looks). A
    // browser it starts outlives it.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::finished, opener, [opener, noBrowser](int code, QProcess::ExitStatus status) {
        // Deleted later because this runs inside the process object's own signal.
        opener->deleteLater();
        if (status != QProcess::NormalExit || code != 0) showMessage(noBrowser);
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, noBrowser](QProcess::ProcessError error) {
        // A failed start brings no finished(), so this branch has to delete the object and show
        // the message itself.
        if (error != QProcess::FailedToStart) return;  // the rest end in finished()
        opener->deleteLater();
        showMessage(noBrowser);
    });
    // Started after both connections are made, so neither signal can be missed.
    opener->start(QStringLiteral("xdg-open"), {request.url.toString()});
}

void ShowHelp(int topic, int mode) {
    if (mode != 0 && mode != 1) return;
    const QString folder = findHelpFolder();
    if (folder.isEmpty()) {
        showMessage(QCoreApplication::translate("hxl", "The help was not found. It was looked for in:\n%1")
                        .arg(helpFolderCandidates().join(u'\n')));
        return;
    }
    // Mode 0 ignores the topic: 10020 with mode 1 opens download-page.html, with mode 0 the index
    // page.
    const int shown = mode == 1 ? topic : 0;
    QString file = folder + u'/' + helpPageFor(shown);
    // A folder with its index but without this page still gets the user somewhere useful.
    if (!QFileInfo(file).isFile()) file = folder + u'/' + QLatin1String(kHelpIndexPage);
    const HelpRequest request{file, QUrl::fromLocalFile(file), shown};
    HelpOpener opener;
    {
        // The opener is copied out and called unlocked; one that calls setHelpOpener() would
        // otherwise wait for a mutex its own thread holds.
        std::lock_guard guard(g_mutex);
        opener = g_opener;
    }
    if (opener)
        opener(request);
    else
        openHelpWithDesktop(request);
}

}  // namespace platform
