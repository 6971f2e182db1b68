/*
 * Runs systemctl --user as a child process, collects what it prints through two pipes and turns
 * the outcome into a manager state or a sentence. queryUserManager() asks through
 * runUserSystemctl(), and describeFailure() words a run that brought no usable answer. Nothing is
 * kept between calls: a run's pipes, argument strings and child belong to that call, which blocks
 * until the child is reaped.
 */
#include "engine/collect/user_systemd.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace collect {
namespace {

// Sole owner of one descriptor, -1 meaning none. The destructor closes it, so early returns
// release the pipes; a copy would close the same number twice.
class Fd {
public:
    Fd() = default;
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// O_CLOEXEC is set as the pipe is made, so a program another thread starts meanwhile cannot
// inherit a write end and hold back end of file.
bool makePipe(Fd& readEnd, Fd& writeEnd) {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) return false;
    readEnd.reset(p[0]);
    writeEnd.reset(p[1]);
    return true;
}

// The pointers borrow the strings' buffers: the strings must outlive the spawn and stay unchanged.
// The closing nullptr ends the list, as argv and envp require.
std::vector<char*> pointers(std::vector<QByteArray>& strings) {
    std::vector<char*> p;
    for (QByteArray& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

// posix_spawn rather than QProcess: this runs on a worker thread of the window program,
// where QProcess's vfork-style start runs its child on the worker's thread state, which the
// thread checker of our sanitizer builds cannot follow. The child here runs only inside the
// C library until it executes systemctl.
SystemctlRun runUserSystemctl(const QStringList& arguments, int timeoutMs) {
    SystemctlRun run;
    std::vector<QByteArray> args{"systemctl", "--user"};
    for (const QString& a : arguments) args.push_back(a.toLocal8Bit());
    // A pager or colours would wait for, or speak to, a person who is not there.
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e) {
        const QByteArray v(*e);
        // Inherited values are dropped, not just followed by ours, since with duplicate names a
        // lookup may find the older one.
        if (!v.startsWith("SYSTEMD_PAGER=") && !v.startsWith("SYSTEMD_COLORS=")) env.push_back(v);
    }
    env.push_back("SYSTEMD_PAGER=");
    env.push_back("SYSTEMD_COLORS=0");
    std::vector<char*> argv = pointers(args), envp = pointers(env);

    Fd outRead, outWrite, errRead, errWrite;
    if (!makePipe(outRead, outWrite) || !makePipe(errRead, errWrite)) {
        run.startError = QString::fromLocal8Bit(std::strerror(errno));
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicates on 1 and 2 do not carry close-on-exec, so they survive into systemctl while
    // the original pipe ends close there.
    posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), 2);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, "systemctl", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must go before reading starts: a pipe reports end of file only when
    // no write end is left open.
    outWrite.reset();
    errWrite.reset();
    if (spawned != 0) {
        // posix_spawnp returns the error number. For ENOENT startError stays empty, which
        // describeFailure() reads as not installed.
        if (spawned != ENOENT) run.startError = QString::fromLocal8Bit(std::strerror(spawned));
        return run;
    }
    run.started = true;

    using Clock = std::chrono::steady_clock;
    // One deadline covers both reading and waiting for the exit; the steady clock ignores changes
    // to the system time.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto remainingMs = [&deadline] {
        return int(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };
    QByteArray out, err;
    Fd* sources[] = {&outRead, &errRead};
    QByteArray* sinks[] = {&out, &err};
    // Both pipes are drained together, because a child blocked on a full stderr pipe would never
    // finish its stdout.
    while (outRead.get() >= 0 || errRead.get() >= 0) {
        pollfd fds[2];
        int map[2];
        nfds_t n = 0;
        for (int i = 0; i < 2; ++i) {
            if (sources[i]->get() < 0) continue;
            fds[n] = {sources[i]->get(), POLLIN, 0};
            // Remembers which source a poll slot stands for: with stdout closed, slot 0 is stderr
            // and map[0] is 1.
            map[n++] = i;
        }
        const int wait = remainingMs();
        if (wait == 0) break;
        const int ready = ::poll(fds, n, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        for (nfds_t k = 0; k < n; ++k) {
            // A hang-up is read too, since data may still be waiting; the read that returns 0 then
            // closes the source and lets the loop end.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[k].fd, buffer, sizeof buffer);
            if (got > 0)
                sinks[map[k]]->append(buffer, got);
            else if (got == 0 || errno != EINTR)
                sources[map[k]]->reset();
        }
    }
    // Its output is closed; it gets what is left of the time to end, then it is killed.
    int status = 0;
    for (;;) {
        // Asked before the clock, so a child that has already ended keeps its exit status even
        // when the deadline has passed.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (remainingMs() == 0) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this wait is short; it reaps the child, which would
            // otherwise stay a zombie.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        ::usleep(5000);
    }
    run.exitCode = !run.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = QString::fromLocal8Bit(out).trimmed();
    run.errors = QString::fromLocal8Bit(err).trimmed();
    return run;
}

UserManagerState queryUserManager() {
    // The exit code is not consulted, as systemctl returns non-zero for states such as "degraded"
    // in which the manager does answer.
    const SystemctlRun run = runUserSystemctl({QStringLiteral("is-system-running")});
    if (!run.started)
        return {UserManager::NoSystemctl, describeFailure(run)};
    if (run.timedOut)
        return {UserManager::Offline,
                QCoreApplication::translate("collect", "systemctl --user did not answer within %1 s")
                    .arg(kSystemctlTimeoutMs / 1000)};
    // Its answer is the state; "degraded" and the like still have a manager to talk to.
    const QString state = run.output.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (state.isEmpty() || state == QLatin1String("offline") || state == QLatin1String("unknown")) {
        // With state "offline" and an error text E the detail is "offline: E"; with neither, the
        // exit status is reported.
        QStringList said;
        if (!state.isEmpty()) said << state;
        if (!run.errors.isEmpty()) said << run.errors;
        return {UserManager::Offline, said.isEmpty() ? describeFailure(run) : said.join(QStringLiteral(": "))};
    }
    return {UserManager::Running, state};
}

// The order matters: a run that never started or timed out has exitCode -1, which would say
// nothing as a status.
QString describeFailure(const SystemctlRun& run) {
    if (!run.started)
        return run.startError.isEmpty()
                   ? QCoreApplication::translate("collect", "systemctl is not installed")
                   : QCoreApplication::translate("collect", "systemctl cannot be started: %1").arg(run.startError);
    if (run.timedOut) return QCoreApplication::translate("collect", "systemctl did not answer within %1 s").arg(kSystemctlTimeoutMs / 1000);
    if (!run.errors.isEmpty()) return run.errors;
    if (!run.output.isEmpty()) return run.output;
    return QCoreApplication::translate("collect", "systemctl ended with status %1").arg(run.exitCode);
}

}  // namespace collect
