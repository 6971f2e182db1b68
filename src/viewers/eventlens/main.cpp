/*
 * Starts the event viewer, or with --export-csv writes the events of the given files to a CSV and
 * exits. The command line is parsed before any Qt application object exists, because its result
 * decides which kind is made: a plain QCoreApplication for the export, a QApplication for the
 * window. On the window path the fonts and the settings store begin loading first, then Qt starts,
 * and the window is built once the fonts are ready. startViewer may pass the files to a viewer
 * that is already running, and then this process ends without showing its window.
 */
#include "engine/platform/registry_file.h"
#include "engine/platform/runtime_dir.h"
#include "desktop/font_preload.h"
#include "desktop/image_plugin_preload.h"
#include "desktop/painter_threads.h"
#include "desktop/program_options.h"
#include "desktop/message_box.h"
#include "viewers/common/viewer_command_line.h"
#include "viewers/core/file_csv.h"
#include "viewers/core/local_time.h"
#include "viewers/eventlens/event_window.h"
#include "engine/platform/translations.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

namespace {

// The export options, their help in the language loaded.
QList<QCommandLineOption> eventLensOptions() {
    return {
        QCommandLineOption(QStringLiteral("export-csv"),
                           platform::ui(QT_TRANSLATE_NOOP("hxl", "Write every event of the files, by time, to OUT.csv and exit, "
                                                                 "without a window or a display.")),
                           QStringLiteral("OUT.csv")),
        QCommandLineOption(QStringLiteral("locale-separators"),
                           platform::ui(QT_TRANSLATE_NOOP("hxl", "In the CSV, the system's decimal separator, and \";\" between "
                                                                 "fields when that is \",\"."))),
    };
}

}  // namespace

int main(int argc, char** argv) {
    // The errors name the command as it was started (installed: hxl30-eventlens).
    const QByteArray invoked = platform::startedAs(argc, argv, "EventLens").toLocal8Bit();
    // Points into invoked, which therefore has to stay a named variable for as long as messages
    // are printed.
    const char* program = invoked.constData();
    const QString csv = QStringLiteral("export-csv"), locale = QStringLiteral("locale-separators");
    QCommandLineParser parser;
    // A status here means the run is already over and is the exit code; without one the program
    // goes on.
    if (const auto status = viewer::parseViewerCommandLine(parser, eventLensOptions, argc, argv, "EventLens",
                                                           QT_TRANSLATE_NOOP("hxl", "The event viewer for event files (.ugd)."),
                                                           QT_TRANSLATE_NOOP("hxl", "Event files (.ugd) to open.")))
        return *status;
    // Absolute paths still hold in a running viewer that was started from another directory.
    const QStringList files = viewer::absolutePaths(parser.positionalArguments());

    if (parser.isSet(locale) && !parser.isSet(csv))
        return viewer::usageError(argc, argv, program, QT_TRANSLATE_NOOP("hxl", "--locale-separators goes with --export-csv"));
    if (parser.isSet(csv)) {
        if (files.isEmpty()) return viewer::usageError(argc, argv, program, QT_TRANSLATE_NOOP("hxl", "no event file to export"));
        // A CSV needs no window system at all.
        QCoreApplication app(argc, argv);
        // The outcome reaches a calling script through the exit code: 0 when written, 1 with the
        // reason on stderr otherwise.
        const viewer::FileCsvResult r = viewer::exportEventsCsv(
            files, parser.value(csv), viewer::storedDateOrder(), viewer::csvFormat(parser.isSet(locale)));
        if (r.status == viewer::FileCsvResult::Written) return 0;
        std::fprintf(stderr, "%s: %s\n", program, r.error.toLocal8Bit().constData());
        return 1;
    }

    // The fonts and the store (the date order) are read while Qt starts.
    desktop::FontPreload fonts;
    // Kept in a variable so that the returned object lives until main ends, not just for this
    // statement.
    const auto storeLoad = platform::preloadUserRegistry();
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    const desktop::ImagePluginPreload images;
    platform::installTranslations();
    // The installed desktop entry, so that a Wayland desktop shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.olvane.hxl30.EventLens"));
    QApplication::setApplicationName(QLatin1String(eventlens::kViewerName));
    platform::installMessageBoxes();
    desktop::startPainterThreads();
    fonts.wait();

    eventlens::EventWindow window;
    // Asked before show(), so a start that is handed over does not flash up a second window.
    const auto start = eventlens::startViewer(window, files);
    if (start.handedOver) return 0;  // the running viewer has them
    window.show();
    if (!files.isEmpty()) window.openFiles(files);
    return qapp.exec();
}
