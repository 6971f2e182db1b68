#include "gui/dialogs/archive_window.h"

#include "engine/archive/archive_settings.h"
#include "engine/platform/companions.h"
#include "engine/platform/program_directory.h"
#include "viewers/common/archive_series_dialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

// A year of readings draws in a few seconds; a graph program that hangs is given up.
constexpr int kDrawTimeoutMs = 120000;

}  // namespace

QString drawSeriesWithGraphProgram(std::int64_t id, const QString& path) {
    const QString program = platform::programFilePath(QLatin1String(platform::kMultiChartProgram));
    // Waited for in a local loop of this thread: a process needs no thread of its own to
    // be waited for, and the window goes on painting meanwhile.
    QProcess p;
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) loop.quit();
    });
    QTimer::singleShot(kDrawTimeoutMs, &loop, &QEventLoop::quit);
    p.start(program, {QStringLiteral("--export-png"), path, QStringLiteral("--series"), QString::number(id)});
    if (p.state() != QProcess::NotRunning) loop.exec();
    if (p.error() == QProcess::FailedToStart)
        return QCoreApplication::translate("hxl", "The graph program %1 could not be started: %2").arg(program, p.errorString());
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return QCoreApplication::translate("hxl", "The graph program did not finish drawing series %1 within %2 s.")
            .arg(id)
            .arg(kDrawTimeoutMs / 1000);
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QString();
    const QString said = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return said.isEmpty()
               ? QCoreApplication::translate("hxl", "The graph program could not draw series %1 (status %2).").arg(id).arg(p.exitCode())
               : said;
}

void showRecordingArchive(QWidget* parent) {
    viewer::ArchiveSeriesDialog dialog(viewer::SeriesSort::All, archive::readArchiveSettings().resolved(), parent,
                                       viewer::ArchiveSeriesDialog::Purpose::Manage);
    dialog.setImageWriter([](const archive::SeriesData& series, const QString& path) {
        return drawSeriesWithGraphProgram(series.info.id, path);
    });
    dialog.exec();
}
