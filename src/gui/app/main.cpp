#include "engine/platform/runtime_dir.h"
#include "gui/app/application.h"
#include "gui/platform/message_box.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    platform::installMessageBoxes();
    CHXL30App app;
    if (!app.InitInstance()) return 1;
    return qapp.exec();
}
