/*
 * Asks the user for a save path through a Qt file dialog and returns it, or nothing when no path
 * was chosen. askSavePath translates the description, has saveDialogFilter build the name filter
 * from it, then blocks in the dialog's own event loop.
 */
#include "desktop/save_dialog.h"

#include "engine/platform/translations.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

QString saveDialogFilter(const QString& description, const QString& extension) {
    const QString upper = extension.toUpper();
    const QString lower = extension.toLower();
    // "csv" gives "*.CSV *.csv"; an extension without letters, such as "123", is the same in both
    // cases and is listed once.
    const QString patterns = upper == lower ? QStringLiteral("*.%1").arg(upper)
                                            : QStringLiteral("*.%1 *.%2").arg(upper, lower);
    // Both values go into one arg() call, so a "%2" inside the description is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(description, patterns);
}

std::optional<QString> DialogFileChooser::askSavePath(const QString& description, const QString& extension,
                                                      const QString& defaultExtension, bool confirmOverwrite) {
    QFileDialog dialog(parent_ ? parent_ : QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The description is the engine's English text; the dialog shows it translated.
    dialog.setNameFilter(saveDialogFilter(platform::ui(description.toUtf8().constData()), extension));
    dialog.setDefaultSuffix(defaultExtension);
    // Qt's option is the negative one, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return files.front();
}

}  // namespace platform
