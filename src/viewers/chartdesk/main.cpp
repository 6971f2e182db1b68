#include "engine/platform/companions.h"
#include "engine/platform/runtime_dir.h"
#include "gui/platform/message_box.h"
#include "viewers/chartdesk/chart_window.h"
#include "viewers/common/single_viewer.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    platform::installMessageBoxes();
    chartdesk::ChartWindow window;
    // One argument per file, as the program that starts the viewer passes them. A running
    // viewer takes them and this start ends.
    const QStringList files = viewer::absolutePaths(qapp.arguments().mid(1));
    auto start = viewer::startSingleViewer(QLatin1String(platform::kMultiChartClass), &window, files);
    if (start.handedOver) return 0;
    if (start.identity)
        QObject::connect(start.identity.get(), &platform::WindowIdentity::filesRequested, &window,
                         [&window](const QStringList& paths) { window.openFiles(paths); });
    window.show();
    if (!files.isEmpty()) window.openFiles(files);
    return qapp.exec();
}
