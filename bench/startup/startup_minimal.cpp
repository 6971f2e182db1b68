// SPDX-License-Identifier: GPL-3.0-or-later
// The reference: a minimal Qt Widgets program with a menu bar and one button.
#include "engine/platform/runtime_dir.h"
#include "quit_on_first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char** argv) {
    // The same environment as the program, so neither pays for Qt's warnings.
    platform::ensureRuntimeDirectory();
    QApplication qapp(argc, argv);
    QuitOnFirstPaint quit;
    qapp.installEventFilter(&quit);
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Q&uit"));
    w.setCentralWidget(new QPushButton(QStringLiteral("Close")));
    w.resize(600, 563);
    w.show();
    return qapp.exec();
}
