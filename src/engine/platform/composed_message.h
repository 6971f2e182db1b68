// SPDX-License-Identifier: GPL-3.0-or-later
// A message composed of a fixed text and its arguments. The engine keeps such messages in
// English (logs, JSON and files take them so); where one is shown, shownMessage() gives the
// fixed text's translation with its arguments as shown. The fixed text is marked
// QT_TRANSLATE_NOOP("hxl", ...) where it is written.
#pragma once

#include <QString>
#include <QStringList>

#include <concepts>
#include <initializer_list>
#include <type_traits>

namespace platform {

// The English message: text with %1..%9 replaced by args in one pass. The shown form is
// kept beside it (a bounded set of the latest) when the user's language has one.
QString composedMessage(const char* text, const QStringList& args);

// The shown form of a message composed above, or a null string when none is kept.
QString shownComposition(const QString& english);

inline QString messageArgument(const QString& s) { return s; }
inline QString messageArgument(QLatin1String s) { return s; }
template <typename N>
    requires std::is_arithmetic_v<N>
QString messageArgument(N n) {
    return QString::number(n);
}

// A message read back (from a log) that one of texts made, composed again from its
// arguments so that shownMessage() shows it translated; any other text as it is.
QString recomposed(const QString& english, std::initializer_list<const char*> texts);

template <typename... Args>
QString composed(const char* text, const Args&... args) {
    return composedMessage(text, QStringList{messageArgument(args)...});
}

}  // namespace platform
