// SPDX-License-Identifier: GPL-3.0-or-later
// A full-memory download by the built command-line tool over serial at 19200 bit/s with
// pacing, beside the same memory through the serial library alone.
//   cli_download [runs of each (default 5)]
// The tool's time is the whole process, from its start to its exit: start-up, loading
// the store, identification, the settings header, the preparation, the 32 blocks, the
// file saved. The library's time is the blocks after the preparation (link_download's
// measure). Result: both medians and their ratio, goal 1.02 at most.
#include "../link/library_download.h"

#include <cfileovs/ovs_file.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <vector>

extern char** environ;

namespace {

using namespace bench;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A settings folder of the tool's own, whose port map names the logger as COM3.
struct ToolSetup {
    explicit ToolSetup(EmulatedLogger& logger) {
        char tmpl[] = "/tmp/cli-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::create_directories(dir + "/runtime");
        std::filesystem::permissions(dir + "/runtime", std::filesystem::perms::owner_all);
        map = std::make_unique<loggerlink::PortMap>(dir + "/olvane/ports");
        if (!logger.emu->registerAs(*map, "COM3")) {
            std::fprintf(stderr, "emulator: %s\n", logger.emu->error().c_str());
            std::exit(1);
        }
    }
    ~ToolSetup() { std::filesystem::remove_all(dir); }
    std::string dir;
    std::unique_ptr<loggerlink::PortMap> map;
};

// Seconds from the tool's start to its exit; nothing when it failed or saved a short file.
std::optional<double> toolDownload(EmulatedLogger& logger) {
    ToolSetup setup(logger);
    const std::string out = setup.dir + "/full.ovs";
    const std::string config = "XDG_CONFIG_HOME=" + setup.dir;
    const std::string data = "XDG_DATA_HOME=" + setup.dir + "/data";
    const std::string runtime = "XDG_RUNTIME_DIR=" + setup.dir + "/runtime";
    std::vector<std::string> env{config, data, runtime};
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (var.rfind("XDG_CONFIG_HOME=", 0) && var.rfind("XDG_DATA_HOME=", 0) && var.rfind("XDG_RUNTIME_DIR=", 0))
            env.push_back(var);
    }
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = HXL_CLI_PATH;
    // The download as the goal counts it; what the archive adds is archive_bench's.
    std::string a1 = "download", a2 = "--port", a3 = "COM3", a4 = "--quiet", a5 = "-o", a6 = out, a7 = "--no-archive";
    char* argv[] = {program.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), a6.data(), a7.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto t0 = SteadyClock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        std::perror("posix_spawn");
        return std::nullopt;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = seconds(SteadyClock::now() - t0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "hxl30-cli download: status %d\n", status);
        return std::nullopt;
    }
    const cfileovs::ReadResult file = cfileovs::readOvsFile(out);
    if (!file || file.file->values.size() != kMemory / 2) {
        std::fprintf(stderr, "hxl30-cli download: the file is not a full memory: %s\n", file.error.c_str());
        return std::nullopt;
    }
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    constexpr int kBps = 19200;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<double> library, tool;
    for (int r = 0; r < runs; ++r) {
        // Alternating, each on a logger of its own, so that a slow spell of the machine
        // falls on both.
        {
            char what[48];
            std::snprintf(what, sizeof what, "libraries, run %d/%d", r + 1, runs);
            EmulatedLogger logger(false, true, "COM3");
            const std::optional<double> took = serialLibraryDownload(logger, kBps, what);
            if (!took) return 1;
            library.push_back(*took);
        }
        {
            progress("hxl30-cli download, run %d/%d", r + 1, runs);
            EmulatedLogger logger(false, true, "COM3");
            const std::optional<double> took = toolDownload(logger);
            if (!took) return 1;
            tool.push_back(*took);
        }
    }
    progressDone();
    for (int r = 0; r < runs; ++r) std::printf("run %d: libraries %.3f s, hxl30-cli %.3f s\n", r + 1, library[r], tool[r]);
    const double l = median(library), t = median(tool);
    std::printf("serial %d bit/s, median of %d: payload on the line %.2f s; libraries %.3f s; hxl30-cli download "
                "%.3f s; ratio %.4f (goal <= 1.02)\n",
                kBps, runs, kMemory * 10.0 / kBps, l, t, t / l);
    return 0;
}
