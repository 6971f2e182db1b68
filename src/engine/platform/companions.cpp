/*
 * Starts the companion programs through shellOpen and reports a failed start in a message. Menu
 * launches stop at a running window; launches with a file always go on to shellOpen, so that the
 * file is handed over.
 */
#include "engine/platform/companions.h"

#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"
#include "engine/platform/shell_open.h"
#include "engine/platform/window_identity.h"

namespace platform {

namespace {

constexpr int kShellFailureLimit = 32;  // a shell result above this means started

void launchFromMenu(const char* program, const char* windowClass, const char* failure) {
    if (bringToFront(QLatin1String(windowClass))) return;
    const int result = shellOpen({programFilePath(QLatin1String(program)), {}, {}});
    // A result of 32 still counts as a failure, 33 as a start.
    if (result <= kShellFailureLimit) showMessage(QString::asprintf("%s(rtn = %d)", failure, result));
}

int openWithFile(const char* program, const QString& filePath, const char* failure) {
    // May be empty when the program lies in the root directory; the program path below is then
    // still right, as "/" is put in front of the name.
    const QString dir = GetModuleDirectory();
    // "" is the root directory, which as a working directory would mean "stay where we are".
    const QString workingDir = dir.isEmpty() ? QStringLiteral("/") : dir;
    const int result = shellOpen({dir + u'/' + QLatin1String(program), dataFileArguments(filePath), workingDir});
    if (result > kShellFailureLimit) return 1;
    showMessage(QString::fromUtf8(failure));
    return 0;
}

}  // namespace

QStringList dataFileArguments(const QString& filePath) {
    QString path = filePath;
    // The length check keeps a lone quote from being taken as a pair. A path of just two quotes
    // becomes empty and so gives no argument.
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) path = path.mid(1, path.size() - 2);
    if (path.isEmpty()) return {};
    return {path};
}

void LaunchUnitEnroll() { launchFromMenu(kUnitEnrollProgram, kUnitEnrollClass, kUnitEnrollFailure); }

void LaunchMultiChart() { launchFromMenu(kMultiChartProgram, kMultiChartClass, kGraphFailure); }

int OpenMultiChartWithFile(const QString& filePath) {
    // The result is ignored on purpose: the file must be passed on whether or not a window was
    // found.
    bringToFront(QLatin1String(kMultiChartClass));
    return openWithFile(kMultiChartProgram, filePath, kGraphFailure);
}

int LaunchEventLens(const QString& filePath) { return openWithFile(kEventLensProgram, filePath, kEventLensFailure); }

int ShowGraphAfterDownload(const QString& filePath, int afterAction) {
    // Other actions come back unchanged, so a result of 1 means "started" only for actions 0 and
    // 2.
    if (afterAction != 0 && afterAction != 2) return afterAction;
    return OpenMultiChartWithFile(filePath);
}

}  // namespace platform
