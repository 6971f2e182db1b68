// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's Save dialog for data files: a modal file dialog over the active window.
#pragma once

#include "engine/download/file_chooser.h"

#include <QString>

class QWidget;

namespace platform {

// "description (*.EXT *.ext)": the extension in both cases, since the desktop's own
// dialogs match patterns case-sensitively and the program writes lower-case names.
QString saveDialogFilter(const QString& description, const QString& extension);

class DialogFileChooser final : public download::FileChooser {
public:
    // parent: the window the dialog belongs to; none means the active window.
    explicit DialogFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<QString> askSavePath(const QString& description, const QString& extension,
                                       const QString& defaultExtension, bool confirmOverwrite) override;

private:
    QWidget* parent_;
};

}  // namespace platform
