// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' texts in the user's language. The English texts are the source texts:
// an English or C locale loads nothing and shows them unchanged.
#pragma once

#include <QString>

namespace platform {

// Installs the program's and Qt's own translations for the first of the user's languages
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) that has one; stops at English. Call once,
// after the application object exists. Returns the language loaded ("de", "ja") or empty.
QString installTranslations();

}  // namespace platform

#include <QCoreApplication>

namespace platform {

// The context of the fixed texts that are defined as plain strings (the engine's messages,
// names of units and modes, menu items): marked with QT_TRANSLATE_NOOP("hxl", ...) where
// they are defined, so that files, the store and peers keep the English bytes, and
// translated where they are shown.
inline constexpr char kTextContext[] = "hxl";

inline QString ui(const char* text) { return QCoreApplication::translate(kTextContext, text); }

// A message as it is shown: the whole text translated, or else each of its lines (a fixed
// text with a composed line under it); a text that has no translation stays as it is. A
// message made by platform::composed() is shown from its fixed text's translation.
QString shownMessage(const QString& text);

}  // namespace platform
