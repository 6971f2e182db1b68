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

int main(int argc, char** argv) {
    // The errors name the command as it was started (installed: hxl30-chartdesk).
    const QByteArray invoked = platform::startedAs(argc, argv, "ChartDesk").toLocal8Bit();
    const char* program = invoked.constData();
    QCommandLineParser parser;
    const QCommandLineOption png(QStringLiteral("export-png"),
                                 QStringLiteral("Write the graph of the files' whole range to OUT.png and exit, "
                                                "without a window or a display."),
                                 QStringLiteral("OUT.png"));
    const QCommandLineOption pdf(QStringLiteral("export-pdf"), QStringLiteral("The same as a PDF."),
                                 QStringLiteral("OUT.pdf"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("The exported graph's size in pixels (default 1200x700)."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption series(QStringLiteral("series"),
                                    QStringLiteral("With --export-png or --export-pdf: draw the recording archive's "
                                                   "series ID (see hxl30-cli archive list) instead of files."),
                                    QStringLiteral("ID"));
    parser.addOptions({png, pdf, size, series});
    if (const auto status = viewer::parseViewerCommandLine(
            parser, argc, argv, "ChartDesk", QStringLiteral("The graph viewer for voltage/pulse files (.ovs)."),
            QStringLiteral("Voltage/pulse files (.ovs) to open.")))
        return *status;
    const QStringList files = viewer::absolutePaths(parser.positionalArguments());
    // The store (the date order) is read while Qt starts.
    const auto storeLoad = platform::preloadUserRegistry();

    const bool exporting = parser.isSet(png) || parser.isSet(pdf);
    if (parser.isSet(png) && parser.isSet(pdf))
        return viewer::usageError(program, QStringLiteral("give --export-png or --export-pdf, not both"));
    if (parser.isSet(size) && !exporting)
        return viewer::usageError(program, QStringLiteral("--size goes with --export-png or --export-pdf"));
    bool seriesOk = false;
    const qlonglong seriesId = parser.value(series).toLongLong(&seriesOk);
    if (parser.isSet(series)) {
        if (!exporting) return viewer::usageError(program, QStringLiteral("--series goes with --export-png or --export-pdf"));
        if (!seriesOk || seriesId <= 0)
            return viewer::usageError(program, QStringLiteral("--series wants a series number, not \"%1\"").arg(parser.value(series)));
        if (!files.isEmpty()) return viewer::usageError(program, QStringLiteral("give --series or files, not both"));
    }
    if (exporting) {
        chartdesk::ImageExport request;
        request.kind = parser.isSet(png) ? chartdesk::ImageExport::Png : chartdesk::ImageExport::Pdf;
        request.output = parser.value(parser.isSet(png) ? png : pdf);
        request.files = files;
        if (parser.isSet(size)) {
            request.size = chartdesk::parseImageSize(parser.value(size));
            if (!request.size.isValid())
                return viewer::usageError(program, QStringLiteral("--size wants WxH, e.g. 1200x700, not \"%1\"")
                                                       .arg(parser.value(size)));
        }
        if (files.isEmpty() && !parser.isSet(series))
            return viewer::usageError(program, QStringLiteral("no voltage/pulse file to export"));
        // The fonts too, once nothing more can end the run before Qt takes them over.
        desktop::FontPreload fonts;
        // Drawn offscreen: no window system is needed, nor touched.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::ensureRuntimeDirectory();
        QApplication qapp(argc, argv);
        fonts.wait();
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
    if (start.handedOver) return 0;
    window.show();
    if (!files.isEmpty()) window.openFiles(files);
    return qapp.exec();
}
