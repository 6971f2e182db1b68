// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, ended after the main window's first paint.
#include "gui/app/program_start.h"
#include "quit_on_first_paint.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    return app::runProgram(argc, argv, [] { qApp->installEventFilter(new QuitOnFirstPaint(qApp)); });
}
