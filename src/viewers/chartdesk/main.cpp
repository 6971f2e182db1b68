/*
 * Starts the graph viewer, or, with --export-png or --export-pdf, draws one picture and ends. The
 * command line is read and its combinations checked first, before a QApplication exists, so that a
 * wrong call ends cheaply with a usage error. The export path then runs Qt offscreen and returns 0
 * or 1; the other path sets up the desktop parts, makes the window and either hands its files to a
 * running viewer or enters the event loop. Both paths start loading fonts before QApplication is
 * made and wait for them right after.
 */
#include "engine/archive/archive_settings.h"
#include "engine/platform/registry_file.h"
#include "engine/platform/runtime_dir.h"
#include "desktop/font_preload.h"
#include "desktop/image_plugin_preload.h"
#include "desktop/painter_threads.h"
#include "desktop/program_options.h"
#include "desktop/message_box.h"
#include "viewers/chartdesk/chart_export.h"
#include "viewers/chartdesk/chart_window.h"
#include "viewers/common/viewer_command_line.h"
#include "engine/platform/translations.h"

#include <QApplication>

#include <cstdio>

namespace {

// The export options, their help in the language loaded.
QList<QCommandLineOption> chartDeskOptions() {
    return {
        QCommandLineOption(QStringLiteral("export-png"),
                           platform::ui(QT_TRANSLATE_NOOP("hxl", "Write the graph of the files' whole range to OUT.png and exit, "
                                                                 "without a window or a display.")),
                           QStringLiteral("OUT.png")),
        QCommandLineOption(QStringLiteral("export-pdf"), platform::ui(QT_TRANSLATE_NOOP("hxl", "The same as a PDF.")),
                           QStringLiteral("OUT.pdf")),
        QCommandLineOption(QStringLiteral("size"),
                           platform::ui(QT_TRANSLATE_NOOP("hxl", "The exported graph's size in pixels (default 1200x700).")),
                           QStringLiteral("WxH")),
        QCommandLineOption(QStringLiteral("series"),
                           platform::ui(QT_TRANSLATE_NOOP("hxl", "With --export-png or --export-pdf: draw the recording "
                                                                 "archive's series ID (see hxl30-cli archive list) instead of files.")),
                           QStringLiteral("ID")),
    };
}

}  // namespace

int main(int argc, char** argv) {
    // The errors name the command as it was started (installed: hxl30-chartdesk).
    const QByteArray invoked = platform::startedAs(argc, argv, "ChartDesk").toLocal8Bit();
    // Points into invoked, which therefore has to stay alive and unchanged as long as messages are
    // printed.
    const char* program = invoked.constData();
    // These names have to match those in chartDeskOptions; the parser finds an option by its name
    // alone.
    const QString png = QStringLiteral("export-png"), pdf = QStringLiteral("export-pdf"), size = QStringLiteral("size"),
                  series = QStringLiteral("series");
    QCommandLineParser parser;
    // A value here means the run is over already, and it becomes the exit status; without one,
    // parser holds the parsed arguments.
    if (const auto status = viewer::parseViewerCommandLine(
            parser, chartDeskOptions, argc, argv, "ChartDesk",
            QT_TRANSLATE_NOOP("hxl", "The graph viewer for voltage/pulse files (.ovs)."),
            QT_TRANSLATE_NOOP("hxl", "Voltage/pulse files (.ovs) to open.")))
        return *status;
    auto usageError = [&](const char* message, const QString& value = {}) {
        return viewer::usageError(argc, argv, program, message, value);
    };
    // Made absolute here, as a running viewer that takes over the files may have another working
    // directory.
    const QStringList files = viewer::absolutePaths(parser.positionalArguments());
    // The store (the date order) is read while Qt starts.
    const auto storeLoad = platform::preloadUserRegistry();

    const bool exporting = parser.isSet(png) || parser.isSet(pdf);
    if (parser.isSet(png) && parser.isSet(pdf))
        return usageError(QT_TRANSLATE_NOOP("hxl", "give --export-png or --export-pdf, not both"));
    if (parser.isSet(size) && !exporting)
        return usageError(QT_TRANSLATE_NOOP("hxl", "--size goes with --export-png or --export-pdf"));
    // Without --series the text is empty, the conversion fails and seriesOk stays false; that
    // matters only inside the check below.
    bool seriesOk = false;
    const qlonglong seriesId = parser.value(series).toLongLong(&seriesOk);
    if (parser.isSet(series)) {
        if (!exporting) return usageError(QT_TRANSLATE_NOOP("hxl", "--series goes with --export-png or --export-pdf"));
        // Text that is no number or too large for 64 bits fails the conversion; 0 and negative
        // numbers convert but are refused as well.
        if (!seriesOk || seriesId <= 0)
            return usageError(QT_TRANSLATE_NOOP("hxl", "--series wants a series number, not \"%1\""), parser.value(series));
        if (!files.isEmpty()) return usageError(QT_TRANSLATE_NOOP("hxl", "give --series or files, not both"));
    }
    if (exporting) {
        chartdesk::ImageExport request;
        request.kind = parser.isSet(png) ? chartdesk::ImageExport::Png : chartdesk::ImageExport::Pdf;
        request.output = parser.value(parser.isSet(png) ? png : pdf);
        request.files = files;
        if (parser.isSet(size)) {
            request.size = chartdesk::parseImageSize(parser.value(size));
            if (!request.size.isValid())
                return usageError(QT_TRANSLATE_NOOP("hxl", "--size wants WxH, e.g. 1200x700, not \"%1\""), parser.value(size));
        }
        // --series together with files was refused above, so from here on the export has exactly
        // one source.
        if (files.isEmpty() && !parser.isSet(series))
            return usageError(QT_TRANSLATE_NOOP("hxl", "no voltage/pulse file to export"));
        // The fonts too, once nothing more can end the run before Qt takes them over.
        desktop::FontPreload fonts;
        // Drawn offscreen: no window system is needed, nor touched.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::ensureRuntimeDirectory();
        // Qt picks its platform plugin in this constructor, so QT_QPA_PLATFORM has to be set
        // before it; set later, it would have no effect.
        QApplication qapp(argc, argv);
        fonts.wait();
        // Both exports report by text: an empty string is success, anything else is the message
        // for stderr and gives exit status 1.
        const QString error =
            parser.isSet(series)
                ? chartdesk::exportArchivedSeriesImage(archive::readArchiveSettings().resolved(), seriesId, request)
                : chartdesk::exportImage(request);
        if (error.isEmpty()) return 0;
        std::fprintf(stderr, "%s: %s\n", program, error.toLocal8Bit().constData());
        return 1;
    }

    desktop::FontPreload fonts;
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    const desktop::ImagePluginPreload images;
    // Has to come before the window is made, because widget texts are translated at the moment
    // they are set.
    platform::installTranslations();
    // The installed desktop entry, so that a Wayland desktop shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.olvane.hxl30.ChartDesk"));
    platform::installMessageBoxes();
    desktop::startPainterThreads();
    fonts.wait();
    chartdesk::ChartWindow window;
    // One argument per file, as the program that starts the viewer passes them. A running
    // viewer takes them and this start ends.
    const auto start = chartdesk::startViewer(window, files);
    // The window was made but not shown yet, so a start that hands its files over ends without one
    // flashing up.
    if (start.handedOver) return 0;
    window.show();
    if (!files.isEmpty()) window.openFiles(files);
    return qapp.exec();
}
