#include "gui/app/application.h"
#include "gui/platform/message_box.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    platform::installMessageBoxes();
    CHXL30App app;
    if (!app.InitInstance()) return 1;
    return qapp.exec();
}
