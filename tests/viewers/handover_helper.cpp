// SPDX-License-Identifier: GPL-3.0-or-later
// A second start in its own process: hands its arguments to the viewer under the class in
// argv[1]. Exit 0 when handed over, 3 when it found none and listened itself.
#include "viewers/common/single_viewer.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return 2;
    const QString className = args.takeFirst();
    return viewer::startSingleViewer(className, nullptr, args).handedOver ? 0 : 3;
}
