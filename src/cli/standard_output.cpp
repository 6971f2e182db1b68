/*
 * Sends a command's output to stdout and remembers the first failure until the run ends.
 * WriteOut() and FlushOut() hand failures to failed(), whose globals stay set, so later writes
 * also return false. CheckOutput() belongs last: it flushes stdout and std::cout, then turns a
 * success status into a failure if anything was lost.
 */
#include "cli/standard_output.h"

#include "cli/exit_codes.h"
#include "cli/terminal_messages.h"
#include "engine/platform/translations.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace cli {
namespace {

int g_firstErrno = 0;
bool g_failed = false;
bool g_reported = false;

constexpr char kNotReadBack[] = QT_TRANSLATE_NOOP("hxl", "The CSV could not be read back: %1");

bool failed(int err) {
    // The first reason is kept; an errno of 0 becomes EIO, so that OutFailure() has a reason to
    // give.
    if (!g_failed) g_firstErrno = err ? err : EIO;
    g_failed = true;
    return false;
}

}  // namespace

void ReserveStandardStreams() {
    // Going upwards matters: with 0 and 2 closed, open() returns 0 in the first pass and 2 in the
    // last.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is this one; read-only, so a write fails (EBADF).
        const int got = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (got >= 0 && got != fd) ::close(got);
    }
}

bool WriteOut(const QByteArray& bytes) {
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()))
        return failed(errno);
    // True may just mean that the bytes are buffered; a full disk can first show at the flush.
    return !g_failed && !std::ferror(stdout);
}

bool FlushOut() {
    errno = 0;
    if (std::fflush(stdout) != 0) return failed(errno);
    // A failure of printf between two flushes leaves only the error flag.
    if (std::ferror(stdout)) return failed(0);
    return !g_failed;
}

bool PrintLine(const QByteArray& bytes) { return WriteOut(bytes + '\n') && FlushOut(); }

QString OutFailure() { return g_failed ? QString::fromLocal8Bit(std::strerror(g_firstErrno)) : QString(); }

void OutFailureReported() { g_reported = true; }

bool CopyFileToOut(const QString& path, QString* message) {
    QFile csv(path);
    if (!csv.open(QIODevice::ReadOnly)) {
        *message = platform::ui(kNotReadBack).arg(csv.errorString());
        return false;
    }
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = csv.read(piece.data(), qint64(piece.size()));
        if (n < 0) {
            *message = platform::ui(kNotReadBack).arg(csv.errorString());
            return false;
        }
        if (n == 0) break;
        // The wrapper shares piece's memory without a copy, which holds because WriteOut() is done
        // with it before the next read.
        if (!(ok = WriteOut(QByteArray::fromRawData(piece.constData(), n)))) break;
    }
    if (ok && FlushOut()) return true;
    *message = platform::ui(QT_TRANSLATE_NOOP("hxl", "The CSV could not be written to standard output: %1")).arg(OutFailure());
    return false;
}

int CheckOutput(int status) {
    FlushOut();
    errno = 0;
    std::cout.flush();
    if (!std::cout) failed(errno);
    if (!g_failed) return status;
    if (!g_reported)
        PrintError(platform::ui(QT_TRANSLATE_NOOP("hxl", "standard output could not be written: %1")).arg(OutFailure()).toStdString());
    g_reported = true;
    return status == kExitOk ? kExitFailure : status;
}

}  // namespace cli
