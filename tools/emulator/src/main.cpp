// SPDX-License-Identifier: GPL-3.0-or-later
// hxl30-emulator: a simulated logger on a pseudo-terminal, for people trying the program
// without a logger and for end-to-end runs.
#include "emulator/pty_emulator.h"
#include "emulator/state_dump.h"
#include "loggerlink/portmap.h"
#include "options.h"

#include "hxl_version.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* modelName(std::uint16_t code) {
    switch (code) {
    case 0x4604: return "HXL-30M";
    case 0x3304: return "HXL-30";
    default: return "logger";
    }
}

const char* setsName(emulator::CommandSets s) {
    switch (s) {
    case emulator::CommandSets::Older: return "older";
    case emulator::CommandSets::Newer: return "newer";
    case emulator::CommandSets::Both: return "older and newer";
    }
    // Reached only by a value outside the three enumerators; the switch has no default, so a
    // compiler can warn when an enumerator is added and not handled.
    return "";
}

}  // namespace

// Options that only print leave early; then the logger is built, put on the terminal, registered
// and given its program, and the loop at the end waits for a signal. The exit status is 2 for a
// bad command line, 1 for a failed step, and otherwise 0 or what the child's end yields.
int main(int argc, char** argv) {
    std::string error;
    const auto parsed = emulator::parseOptions(argc, argv, &error);
    if (!parsed) {
        std::fprintf(stderr, "hxl30-emulator: %s\n", error.c_str());
        return 2;
    }
    emulator::ProgramOptions opt = *parsed;
    if (opt.help) {
        std::fputs(emulator::usageText(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("hxl30-emulator %s\n", HXL_VERSION);
        return 0;
    }
    if (!opt.dumpState.empty()) {
        const auto text = emulator::dumpStateFile(opt.dumpState, &error);
        if (!text) {
            std::fprintf(stderr, "hxl30-emulator: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", text->c_str());
        return 0;
    }

    // Signals are taken with sigwait below; block them before any thread exists.
    sigset_t sigs;
    sigemptyset(&sigs);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&sigs, s);
    // A new thread inherits the mask of its creator, so the worker started by emu.start() leaves
    // these signals pending for sigwait too.
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);

    std::string scratch;
    if (opt.scratchConfig) {
        char tmpl[] = "/tmp/hxl30-emulator-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("hxl30-emulator: temporary configuration folder");
            return 1;
        }
        scratch = tmpl;
        // Changes this process's own environment, which posix_spawnp later hands to the child
        // through environ.
        setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    }
    // Has to be called by hand before each return below; it does nothing without a scratch folder
    // and ignores a failed removal.
    auto cleanup = [&] {
        if (!scratch.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        }
    };

    std::shared_ptr<emulator::Clock> clock;
    if (opt.clockFactor == 1.0) clock = std::make_shared<emulator::SystemClock>();
    else clock = std::make_shared<emulator::AcceleratedClock>(opt.clockFactor);

    emulator::Logger logger(opt.logger, clock);
    bool loaded = false;
    const std::string& stateFile = opt.logger.stateFile;
    struct stat st{};
    // A missing file is no error: the logger starts fresh and emu.stop() writes the file at the
    // end.
    if (!stateFile.empty() && ::stat(stateFile.c_str(), &st) == 0) {
        if (logger.load(stateFile, &error)) {
            loaded = true;
        } else {
            // Keep the unreadable file for inspection; never overwrite it silently.
            const std::string aside = stateFile + ".bad";
            // The file has to leave this path because emu.stop() saves the new logger there.
            std::rename(stateFile.c_str(), aside.c_str());
            std::fprintf(stderr, "hxl30-emulator: %s; kept as %s, starting with a fresh logger\n",
                         error.c_str(), aside.c_str());
        }
    }
    // Also runs after a failed load, so a damaged state file still leaves the recording that was
    // asked for.
    if (!loaded && opt.prefill) logger.prefill(*opt.prefill);
    if (loaded && opt.prefill && !opt.quiet)
        std::fprintf(stderr, "hxl30-emulator: state loaded from %s; --prefill ignored\n", stateFile.c_str());

    // logger is moved from here on, which is why the banner below reads opt.logger.
    emulator::PtyEmulator emu(std::move(logger));
    if (!emu.start()) {  // no pty, or the request log cannot be opened
        std::fprintf(stderr, "hxl30-emulator: %s\n", emu.error().c_str());
        cleanup();
        return 1;
    }
    const std::string path = emu.slavePath();
    std::printf("%s\n", path.c_str());
    // On a pipe, stdout is buffered, and a reader waiting for the path would otherwise get nothing
    // while the emulator runs.
    std::fflush(stdout);

    if (!opt.registerAs.empty()) {
        const loggerlink::PortMap map = opt.portMapDir.empty() ? loggerlink::PortMap::fromEnvironment()
                                                               : loggerlink::PortMap(opt.portMapDir);
        if (!emu.registerAs(map, opt.registerAs)) {
            std::fprintf(stderr, "hxl30-emulator: cannot register %s in %s\n", opt.registerAs.c_str(),
                         map.dir().c_str());
            emu.stop();
            cleanup();
            return 1;
        }
        if (!opt.quiet)
            std::fprintf(stderr, "hxl30-emulator: registered as %s in %s\n", opt.registerAs.c_str(),
                         map.dir().c_str());
    }
    if (!opt.quiet) {
        const auto& c = opt.logger;
        std::string speeds = c.usb ? "USB, any speed" : "";
        if (!c.usb) {
            for (int s : c.speeds) {
                if (!speeds.empty()) speeds += ',';
                speeds += std::to_string(s);
            }
            if (speeds.empty()) speeds = "any speed";
            else speeds += " bit/s";
        }
        std::fprintf(stderr, "hxl30-emulator: %s (model 0x%04X, %s command set) on %s, %s%s\n",
                     modelName(c.modelCode), c.modelCode, setsName(c.commandSets), path.c_str(),
                     speeds.c_str(), c.pacing ? ", paced" : "");
    }

    pid_t child = -1;
    if (!opt.program.empty()) {
        std::vector<char*> args;
        for (auto& a : opt.program) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none;
        sigemptyset(&none);
        // The child would otherwise start with the signals blocked above, and SIGTERM would not
        // end it.
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        // posix_spawnp returns the error number instead of setting errno, hence strerror(rc)
        // below.
        const int rc = posix_spawnp(&child, args[0], nullptr, &attr, args.data(), environ);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) {
            std::fprintf(stderr, "hxl30-emulator: cannot start %s: %s\n", args[0], std::strerror(rc));
            emu.stop();
            cleanup();
            return 1;
        }
    }

    int exitCode = 0;
    for (;;) {
        int sig = 0;
        if (sigwait(&sigs, &sig) != 0) continue;
        if (sig == SIGCHLD) {
            int status = 0;
            // SIGCHLD also comes when a child is merely stopped; WNOHANG then returns 0 and the
            // loop goes on waiting.
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                // A child that exits with 3 gives 3; one killed by a signal has no exit status and
                // gives 1.
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
                break;
            }
            continue;
        }
        // SIGINT, SIGTERM and SIGHUP all reach the child as SIGTERM, and it is waited for while
        // the line is still being served; exitCode stays 0.
        if (child > 0) {
            kill(child, SIGTERM);
            int status = 0;
            waitpid(child, &status, 0);
        }
        break;
    }
    // stop() comes first, as it still gives back the port map entry and saves the state; the
    // scratch folder goes last.
    emu.stop();
    cleanup();
    return exitCode;
}
