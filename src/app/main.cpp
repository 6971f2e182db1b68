/*
 * Creates the QApplication before any window, then runs the event loop.
 */
#include "app/application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    CHXL30App app;
    if (!app.InitInstance()) return 1;
    return qapp.exec();
}
