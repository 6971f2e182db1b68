// SPDX-License-Identifier: GPL-3.0-or-later
// The Save dialog of a data file, as the engine asks for it. The desktop program shows a
// file dialog (desktop/save_dialog.h); tests script the answers.
#pragma once

#include <QString>

#include <optional>

namespace download {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // A modal Save dialog listing files "description (*.extension)", with no initial
    // name; defaultExtension is added to a name given without one. confirmOverwrite: ask
    // before an existing file is chosen. The chosen full path, or nullopt when cancelled.
    virtual std::optional<QString> askSavePath(const QString& description, const QString& extension,
                                               const QString& defaultExtension, bool confirmOverwrite) = 0;
};

// For a front end without dialogs (the tool, a collection, the benchmarks): every dialog
// the engine would offer is cancelled.
class NoSaveDialog final : public FileChooser {
public:
    std::optional<QString> askSavePath(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
};

}  // namespace download
