// SPDX-License-Identifier: GPL-3.0-or-later
// The largest valid .ovs file (64 MiB, 33,554,366 readings) imported by hxl30-cli into a
// new archive, on SQLite and on a local PostgreSQL 15 server started for the run: the
// time and the tool's peak resident memory, as "<case>: <x> s, peak <y> MiB" lines
// (medians of the runs).
//   archive_import_largest [--runs N] [--sqlite-only]
#include "support/pg_cluster.h"

#include "engine/download/data_files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// At two bytes a reading this is 67,108,732 bytes, which leaves 132 bytes of the 64 MiB for the
// rest of the file.
constexpr std::size_t kLargest = 33'554'366;

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: index 2 of 4.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "archive_import_largest: %s\n", why.toUtf8().constData());
    std::exit(1);
}

// One import in a child process: its seconds and peak RSS in MiB.
std::pair<double, double> import(const QString& archive, const QString& file) {
    QElapsedTimer t;
    t.start();
    // The clock already runs here, so the time covers the tool's start and exit as well as the
    // import.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray a = archive.toUtf8();
        const QByteArray f = file.toUtf8();
        ::execl(HXL_CLI_PATH, HXL_CLI_PATH, "archive", "--archive", a.constData(), "import", "--quiet", f.constData(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would give the largest of all
    // runs so far. A tool that could not be started arrives here as exit status 127.
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(QStringLiteral("the import into %1 failed (status %2)").arg(archive).arg(WEXITSTATUS(status)));
    // Linux counts ru_maxrss in KiB: 204800 becomes 200 MiB.
    return {double(t.nsecsElapsed()) / 1e9, double(usage.ru_maxrss) / 1024.0};
}

// The two medians are taken apart, so the time and the peak printed may come from different runs.
void report(const char* name, const std::vector<std::pair<double, double>>& runs) {
    std::vector<double> s, m;
    for (const auto& [secs, mib] : runs) {
        s.push_back(secs);
        m.push_back(mib);
    }
    std::printf("%s: %.1f s, peak %.0f MiB\n", name, median(s), median(m));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 1;
    bool sqliteOnly = false;
    for (int i = 1; i < argc; ++i) {
        // Text that is not a number reads as 0 and is raised to 1, so at least one import runs.
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--sqlite-only")) sqliteOnly = true;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("largest.ovs"));
    {
        // The block frees these 64 MiB before the first fork, so that no child starts with them in
        // its memory.
        std::vector<std::int16_t> values(kLargest);
        // A sawtooth from -2000 to 1999. The subtraction wraps in std::size_t for the lower half,
        // and the narrowing brings the sign back: k = 0 gives -2000.
        for (std::size_t k = 0; k < kLargest; ++k) values[k] = std::int16_t(k % 4000 - 2000);
        download::OvsChannel c;
        c.channelName = "Bench    / Largest ";
        c.interval = 1;
        c.startTime = 1'000'000'000;
        c.unitText = "V";
        c.values = values;
        QString error;
        if (!download::WriteOvsFileAt(file, c, &error)) fail(error);
    }
    std::fprintf(stderr, "%s: %lld bytes\n", file.toUtf8().constData(), static_cast<long long>(QFileInfo(file).size()));
    std::vector<std::pair<double, double>> sqlite;
    // A new archive for each run, so that no import meets the readings of the one before.
    for (int r = 0; r < runs; ++r) sqlite.push_back(import(dir.filePath(QStringLiteral("a%1.sqlite").arg(r)), file));
    report("import largest file (SQLite)", sqlite);
    if (sqliteOnly) return 0;
    PgCluster pg;
    QString error;
    if (!pg.start(&error)) fail(error);
    std::vector<std::pair<double, double>> server;
    for (int r = 0; r < runs; ++r) {
        const QString db = QStringLiteral("largest%1").arg(r);
        if (!pg.createDatabase(db, &error)) fail(error);
        // The peak is that of the tool's process; the server's memory is not in it.
        server.push_back(import(pg.uri(db), file));
    }
    report("import largest file (PostgreSQL)", server);
    return 0;
}
