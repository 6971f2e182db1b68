// SPDX-License-Identifier: GPL-3.0-or-later
// A request that went out and got no good reply back (lost, late or damaged on the line)
// may still have been carried out by the logger. A failure message then says so and how
// to check; a refusal, or a port that never opened, is told as it stands.
#pragma once

#include <loggerlink/errors.h>

#include <QString>

namespace device {

// Whether a library's error state says the reply, not the request, went missing. A
// request that could not even be written in time also reads as a time-out; on a line
// without flow control that does not happen.
inline bool ReplyLost(int errState) { return errState == loggerlink::kTimeout || errState == loggerlink::kBadData; }

// The failure text, with `mayHaveTaken` on a line of its own when the reply was lost.
inline QString FailureText(const char* failure, int errState, const char* mayHaveTaken) {
    QString text = QString::fromLatin1(failure);
    if (ReplyLost(errState)) text += u'\n' + QString::fromLatin1(mayHaveTaken);
    return text;
}

}  // namespace device
