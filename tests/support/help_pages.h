// Points the help at the pages of the source tree for the lifetime of the object, so that
// a Help button in a test finds a page wherever the test program lies.
#pragma once

#include "gui/platform/help.h"

#include <QString>

class ScopedSourceHelp {
public:
    ScopedSourceHelp() : previous_(platform::setHelpFolderOverride(QStringLiteral(HXL_HELP_SOURCE_DIR))) {}
    ~ScopedSourceHelp() { platform::setHelpFolderOverride(previous_); }
    ScopedSourceHelp(const ScopedSourceHelp&) = delete;
    ScopedSourceHelp& operator=(const ScopedSourceHelp&) = delete;

private:
    QString previous_;
};
