/*
 * Edits whether downloads are archived and where, and can try a location before it is stored. The
 * constructor fills the fields from the stored settings, testConnection works on the location as
 * typed without saving it, and accept writes both fields and closes the dialog only if that
 * succeeds. The test runs off the window thread, so the field is read before it starts and the
 * result label is set after it ends.
 */
#include "gui/dialogs/archive_settings_dialog.h"

#include "engine/archive/archive_settings.h"
#include "engine/archive/archive_store.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"
#include "engine/platform/translations.h"
#include "desktop/help.h"
#include "gui/res/resource.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ArchiveSettingsDialog::ArchiveSettingsDialog(QWidget* parent) : QDialog(parent) {
    setProperty(res::kControlIdProperty, res::IDD_ARCHIVE_SETTINGS);
    setWindowTitle(tr("Archive Settings"));
    const archive::ArchiveSettings stored = archive::readArchiveSettings();

    enabled_ = new QCheckBox(tr("&Keep every download in the archive"), this);
    enabled_->setChecked(stored.enabled);
    enabled_->setAccessibleName(tr("Keep every download in the archive"));
    location_ = new QLineEdit(stored.location, this);
    // The default path shows only as a placeholder; the field itself stays empty, so the default
    // is not stored as if the user had typed it.
    location_->setPlaceholderText(archive::defaultArchivePath());
    location_->setAccessibleName(tr("Archive location"));
    auto* hint = new QLabel(tr("Empty: the archive file on this computer. A lab's server: "
                                           "postgresql://host/database or service=NAME. Its password stays in "
                                           "~/.pgpass, the service file or PGPASSWORD, never here."),
                            this);
    hint->setWordWrap(true);
    test_ = new QPushButton(tr("&Test Connection"), this);
    test_->setAccessibleName(tr("Test Connection"));
    result_ = new QLabel(this);
    result_->setWordWrap(true);
    result_->setAccessibleName(tr("Connection test result"));

    auto* form = new QFormLayout;
    auto* label = new QLabel(tr("&Location:"), this);
    label->setBuddy(location_);
    form->addRow(label, location_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    help_ = buttons->button(QDialogButtonBox::Help);
    help_->setAccessibleName(tr("Help"));
    connect(help_, &QPushButton::clicked, this, [] { platform::ShowHelp(platform::kArchiveTopic, 1); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enabled_);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(test_);
    layout->addWidget(result_);
    layout->addWidget(buttons);
    // Wide enough for the default path; the wrapped texts then need few lines.
    setMinimumWidth(fontMetrics().averageCharWidth() * 64);
    connect(test_, &QPushButton::clicked, this, &ArchiveSettingsDialog::testConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &ArchiveSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ArchiveSettingsDialog::reject);
}

QString ArchiveSettingsDialog::testResult() const { return result_->text(); }

void ArchiveSettingsDialog::testConnection() {
    const archive::Location location = archive::parseLocation(location_->text());
    // Off for the length of the test, so a click cannot start a second one beside it.
    test_->setEnabled(false);
    // Runs on another thread and so must not touch the widgets. Capturing the location by
    // reference works because the call returns the finished text, while the local variable still
    // exists.
    const QString text = platform::callOffThread([&location] {
        // A test makes nothing: only a download or an import creates an archive.
        if (location.kind == archive::Location::Kind::SQLite && !QFileInfo::exists(location.target)) {
            // For a missing /data/lab/a.db the folder looked at is /data/lab. If it exists and is
            // writable, the first download can create the file; if it is missing or read-only, the
            // second message names it.
            const QFileInfo folder(QFileInfo(location.target).absolutePath());
            if (folder.isDir() && folder.isWritable())
                return tr("The archive %1 does not exist yet: the first download creates it.")
                    .arg(archive::describeLocation(location));
            return tr("The archive %1 does not exist, and the folder %2 cannot take it.")
                .arg(archive::describeLocation(location), folder.absoluteFilePath());
        }
        archive::ArchiveStore store(location);
        QString error;
        // Opened for reading only, so the test itself changes nothing and an archive that can be
        // read but not written still gets as far as the write check below.
        if (!store.open(&error, archive::ArchiveStore::Access::Read)) return platform::shownMessage(error);
        // A failed listing differs from an empty one: an archive without series passes and is
        // reported with 0 series.
        const auto series = store.listSeries(&error);
        if (!series) return platform::shownMessage(error);
        // Whether the downloads can go in: a file and its folder open to this user, or a
        // server that takes this role's writes (its schema is there: nothing is made).
        if (location.kind == archive::Location::Kind::SQLite) {
            // The folder counts as well as the file, because SQLite creates its journal beside the
            // database when it writes.
            const QFileInfo file(location.target);
            if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
                return tr("The archive %1 can be read, but not written: the file or its folder is "
                          "read-only for you.")
                    .arg(archive::describeLocation(location));
        } else {
            // The first store has read access, so the write check needs one opened with the
            // default access. Opening is not proof enough: writable() is asked too, and
            // writeRefusal() supplies the reason shown.
            archive::ArchiveStore writer(location);
            if (!writer.open(&error)) return platform::shownMessage(error);
            if (!writer.writable()) return platform::shownMessage(writer.writeRefusal());
        }
        return tr("The archive %1 is ready: %2 series.")
            .arg(archive::describeLocation(location))
            .arg(series->size());
    });
    test_->setEnabled(true);
    result_->setText(text);
    // Taller by the result's lines, rather than squeezing the hint above it.
    adjustSize();
}

// Both settings are written together, so the location is kept even when archiving is switched off.
// Trimming turns a field of blanks into an empty one, which selects the archive file on this
// computer. If the write is refused, its error is shown and the typed text stays for correction.
void ArchiveSettingsDialog::accept() {
    archive::ArchiveSettings s;
    s.enabled = enabled_->isChecked();
    s.location = location_->text().trimmed();
    QString error;
    if (!archive::writeArchiveSettings(s, &error)) {
        platform::showMessage(error);
        return;
    }
    QDialog::accept();
}
