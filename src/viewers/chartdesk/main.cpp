#include "engine/platform/runtime_dir.h"
#include "gui/platform/message_box.h"
#include "viewers/chartdesk/chart_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    platform::installMessageBoxes();
    chartdesk::ChartWindow window;
    window.show();
    // One argument per file, as the program that starts the viewer passes them.
    const QStringList files = qapp.arguments().mid(1);
    if (!files.isEmpty()) window.openFiles(files);
    return qapp.exec();
}
