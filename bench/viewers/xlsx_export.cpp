// SPDX-License-Identifier: GPL-3.0-or-later
// A full voltage/pulse file (16000 readings) exported as a workbook and, for scale, as
// the CSV, as the tool's export and the viewers do it: the median, minimum and maximum
// of N runs (default 5) of each, in ms.
//   xlsx_export [N]
#include "sample_files.h"
#include "viewers/core/file_csv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString ovs = dir.filePath(QStringLiteral("full.ovs"));
    if (!dir.isValid() || !writeFullFile(ovs, 0)) {
        std::fprintf(stderr, "xlsx_export: no scratch file\n");
        return 1;
    }
    for (const char* suffix : {"xlsx", "csv"}) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            const QString out = dir.filePath(QStringLiteral("full.%1").arg(QLatin1String(suffix)));
            QElapsedTimer t;
            t.start();
            const viewer::FileCsvResult r = viewer::exportFileCsv(ovs, out, 0, {});
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (r.status != viewer::FileCsvResult::Written) {
                std::fprintf(stderr, "xlsx_export: %s\n", r.error.toUtf8().constData());
                return 1;
            }
            std::fprintf(stderr, "run %d %s: %.1f ms\n", i + 1, suffix, ms.back());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%s of %u readings: median %.1f ms (min %.1f, max %.1f, %d runs)\n", suffix, kFullFileValues,
                    ms[ms.size() / 2], ms.front(), ms.back(), runs);
    }
    return 0;
}
