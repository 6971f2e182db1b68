// SPDX-License-Identifier: GPL-3.0-or-later
// What a command prints for scripts goes to standard output; a write there that is lost
// (a full disk behind a redirection, a closed stdout) must not end the run as a success.
// Commands write through these, and the run's end checks whatever they printed.
#pragma once

#include <QByteArray>
#include <QString>

namespace cli {

// Run first: a standard stream the tool was started without (">&-") gets a stand-in that
// takes no writes, so the next file the process opens (a database) cannot become its
// stdout, and a write there fails as it should.
void ReserveStandardStreams();

// Writes bytes whole to stdout. False once any write or flush there failed; the first
// failure's reason is kept.
bool WriteOut(const QByteArray& bytes);
// bytes and a line end, flushed.
bool PrintLine(const QByteArray& bytes);
bool FlushOut();
// A finished CSV file to stdout in pieces, so it is never all in memory; the file is made
// first, so a reader never gets half a table. False with the message to show.
bool CopyFileToOut(const QString& path, QString* message);
// The system's reason for the first lost write; empty while none was lost.
QString OutFailure();
// A command that told the user of the lost output itself: the run's end says no more.
void OutFailureReported();

// At the run's end: flushes stdout (and the help's std::cout); when anything printed was
// lost and nobody said so, says it once. status, or kExitFailure in place of success.
int CheckOutput(int status);

}  // namespace cli
