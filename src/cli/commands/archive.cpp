// SPDX-License-Identifier: GPL-3.0-or-later
// archive: the recording archive every download also goes to (import, list, export, verify).
#include "cli/commands/archive_command.h"

#include "engine/archive/archive_interrupt.h"
#include "engine/archive/archive_settings.h"
#include "engine/platform/messages.h"
#include "engine/platform/translations.h"

#include <algorithm>
#include <cstring>

#include <QFile>
#include <sys/time.h>
#include <unistd.h>

namespace cli {
namespace {

constexpr char kGivenUp[] = QT_TRANSLATE_NOOP("hxl", "Interrupted (Ctrl+C): the archive did not answer in time; the "
                                                    "program ends and the database rolls back its unfinished transaction.");

// The signal handler's text in the user's language, made before any handler may need it.
char g_givenUp[1024];
// Zero means the translated text has not been prepared; the handler then writes the English one.
std::size_t g_givenUpSize = 0;

// Translating allocates memory, which a signal handler must not do, so the text is made ahead and
// cut to the buffer's size if longer. Repeated calls change nothing.
void prepareGivenUp() {
    if (g_givenUpSize) return;
    const QByteArray text = platform::ui(kGivenUp).toUtf8() + '\n';
    g_givenUpSize = std::min(std::size_t(text.size()), sizeof g_givenUp);
    std::memcpy(g_givenUp, text.constData(), g_givenUpSize);
}

// Restricted to write and _exit, which POSIX allows in a signal handler. A normal exit would run
// destructors and exit handlers in the middle of whatever the signal interrupted.
extern "C" void onArchiveDeadline(int) {
    if (g_givenUpSize) {
        [[maybe_unused]] const ssize_t n = ::write(2, g_givenUp, g_givenUpSize);
    } else {
        // The size of the array includes the closing zero byte, which is not to be printed.
        [[maybe_unused]] const ssize_t n = ::write(2, kGivenUp, sizeof kGivenUp - 1);
        [[maybe_unused]] const ssize_t m = ::write(2, "\n", 1);
    }
    ::_exit(kExitInterrupted);
}

// The last word, should the statement not stop by itself.
void armDeadline() noexcept {
    // The handler is installed before the timer starts, because an alarm without one ends the
    // process with no message.
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onArchiveDeadline;
    ::sigaction(SIGALRM, &sa, nullptr);
    itimerval deadline{};
    // Gives 800,000 microseconds, or 0.8 s; the field must stay below one million. The interval
    // remains zero, so the alarm fires once, and arming again starts the 0.8 s anew.
    deadline.it_value.tv_usec = 800 * 1000;
    ::setitimer(ITIMER_REAL, &deadline, nullptr);
}

extern "C" void onArchiveSigint(int) {
    archive::interruptArchiveWork();
    armDeadline();
}

}  // namespace

bool endArchiveWorkSoon() noexcept {
    // Without work to interrupt no deadline is set, and the caller learns so from false. After
    // true the process ends in 0.8 s unless the timer is stopped.
    if (!archive::interruptArchiveWork()) return false;
    armDeadline();
    return true;
}

ArchiveCtrlC::ArchiveCtrlC() {
    prepareGivenUp();
    // Cleared before the handler goes in; the other way round, a Ctrl+C arriving in between would
    // be forgotten.
    archive::clearArchiveInterrupt();
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, nullptr, &previous_[1]);
    sa.sa_handler = onArchiveSigint;
    // System calls that the signal interrupts are restarted where possible instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, &previous_[0]);
}

// The order matters: SIGINT goes back first so that no new deadline can be armed, then the timer
// is stopped, and only then is the old SIGALRM action restored, which might otherwise receive our
// alarm.
ArchiveCtrlC::~ArchiveCtrlC() {
    ::sigaction(SIGINT, &previous_[0], nullptr);
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &previous_[1], nullptr);
}

int archiveFailureStatus(const archive::ArchiveStore& store) {
    switch (store.lastFailure()) {
    case archive::ArchiveStore::Failure::Damaged: return kExitArchiveDamaged;
    case archive::ArchiveStore::Failure::Interrupted: return kExitInterrupted;
    default: return kExitFailure;
    }
}

namespace {

constexpr char kPasswordOnCommandLine[] = QT_TRANSLATE_NOOP(
    "hxl", "Warning: the password in --archive is visible to every user of this machine (ps, /proc) while the command "
           "runs; keep it in ~/.pgpass or a service file (service=NAME) instead.");

}  // namespace

void addArchiveLocationOption(CLI::App& app, ArchiveOptions& options) {
    app.add_option("--archive", options.location,
                   helpText(QT_TRANSLATE_NOOP("hxl", "The archive to use instead of the program's setting: a SQLite file, or a PostgreSQL server as "
                   "a libpq URI (postgresql://host/db) or connection string (service=lab); the password comes "
                   "from ~/.pgpass, the service file or PGPASSWORD")))
        ->check(kFileName);
}

std::optional<archive::Location> archiveLocationOf(const ArchiveOptions& options) {
    // A location on the command line wins, and the stored settings are then not read at all. A
    // password in it brings a warning but does not stop the command.
    if (!options.location.empty()) {
        const QString text = PathOf(options.location);
        if (archive::hasPassword(text))
            platform::showMessage(QString::fromUtf8(kPasswordOnCommandLine));
        return archive::parseLocation(text);
    }
    const archive::ArchiveSettings settings = archive::readArchiveSettings();
    // The reason is shown here, so a caller that gets no value need not report it again.
    if (const QString refusal = settings.refusal(); !refusal.isEmpty()) {
        platform::showMessage(refusal);
        return std::nullopt;
    }
    return settings.resolved();
}

bool openArchiveStore(archive::ArchiveStore& store, archive::ArchiveStore::Access access) {
    QString error;
    if (store.open(&error, access)) return true;
    platform::showMessage(error);
    return false;
}

void addArchiveCommand(CLI::App& app, Context& ctx) {
    prepareGivenUp();  // the download's Ctrl+C may end archive work too
    // Shared ownership, because the parse writes into these options after this function has
    // returned.
    auto options = std::make_shared<ArchiveOptions>();
    CLI::App* sub = app.add_subcommand(
        "archive", helpText(QT_TRANSLATE_NOOP("hxl", "The recording archive: every download is kept there, one series per recording")));
    addCommonOptions(*sub, ctx.options);
    addArchiveLocationOption(*sub, *options);
    sub->require_subcommand(1);
    addArchiveImportCommand(*sub, ctx, options);
    addArchiveListCommand(*sub, ctx, options);
    addArchiveExportCommand(*sub, ctx, options);
    addArchiveVerifyCommand(*sub, ctx, options);
}

}  // namespace cli
