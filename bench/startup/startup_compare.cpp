// SPDX-License-Identifier: GPL-3.0-or-later
// Starts two programs alternately, many times, and compares their wall-clock time from
// exec to exit and their peak resident memory (from wait4's rusage).
//   startup_compare <runs> <program> <reference>
// The programs' own stderr is kept aside and shown only when one fails; progress goes to
// stderr, the results alone to stdout.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double ms;
    long maxRssKb;
};

// Where the children's stderr goes: Qt's platform notes would bury the results.
int childLog = -1;

void showChildLog() {
    if (lseek(childLog, 0, SEEK_SET) != 0) return;
    char buf[4096];
    ssize_t n;
    while ((n = read(childLog, buf, sizeof buf)) > 0) fwrite(buf, 1, size_t(n), stderr);
}

Sample runOnce(const char* path) {
    if (ftruncate(childLog, 0) != 0 || lseek(childLog, 0, SEEK_SET) != 0) {
        std::perror("child log");
        std::exit(1);
    }
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(childLog, STDERR_FILENO);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        showChildLog();
        std::fprintf(stderr, "%s failed (status %d)\n", path, status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), ru.ru_maxrss};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <runs> <program> <reference>\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::FILE* log = std::tmpfile();
    if (!log) {
        std::perror("tmpfile");
        return 1;
    }
    childLog = fileno(log);
    // On a terminal the count is rewritten in place; in a log, one line per run.
    const bool tty = isatty(STDERR_FILENO);
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    runOnce(argv[2]);  // warm the file cache for both
    runOnce(argv[3]);
    std::vector<double> progMs, refMs, progRss, refRss;
    for (int i = 0; i < runs; ++i) {
        std::fprintf(stderr, tty ? "\rrun %d/%d" : "run %d/%d\n", i + 1, runs);
        const Sample p = runOnce(argv[2]);
        const Sample r = runOnce(argv[3]);
        progMs.push_back(p.ms);
        refMs.push_back(r.ms);
        progRss.push_back(double(p.maxRssKb));
        refRss.push_back(double(r.maxRssKb));
    }
    if (tty) std::fputc('\n', stderr);
    const double pm = median(progMs), rm = median(refMs), pr = median(progRss), rr = median(refRss);
    std::printf("runs %d (platform %s)\n", runs, getenv("QT_QPA_PLATFORM"));
    std::printf("start-up to first paint: program %.1f ms, minimal %.1f ms, ratio %.2f\n", pm, rm, pm / rm);
    std::printf("peak memory:             program %.0f KiB, minimal %.0f KiB, ratio %.2f\n", pr, rr, pr / rr);
    return 0;
}
