// SPDX-License-Identifier: GPL-3.0-or-later
// A second writer for the archive's tests, in a process of its own:
//   archive_writer LOCATION FIRST DOWNLOADS SAMPLES STEP
// writes DOWNLOADS downloads of SAMPLES readings, the i-th from reading FIRST + i * STEP,
// their times moved by a second now and then as a PC clock would. Prints "writing I" as
// the i-th download's write begins and "I" once it is in.
#include "archive_samples.h"

#include "engine/archive/archive_store.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: archive_writer LOCATION FIRST DOWNLOADS SAMPLES STEP\n");
        return 2;
    }
    const archive::Location location = archive::parseLocation(QString::fromLocal8Bit(argv[1]));
    const long long first = std::atoll(argv[2]);
    const int downloads = std::atoi(argv[3]);
    const long long samples = std::atoll(argv[4]);
    const long long step = std::atoll(argv[5]);
    for (int i = 0; i < downloads; ++i) {
        archive::ArchiveStore store(location);
        QString error;
        if (!store.open(&error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        std::printf("writing %d\n", i);
        std::fflush(stdout);
        if (!store.write(archive_samples::sampled(first + i * step, std::size_t(samples), (i % 3) - 1), &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
