// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/eventlens/kind_names_dialog.h"

#include "engine/platform/messages.h"
#include "engine/platform/settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace eventlens {

KindNamesDialog::KindNamesDialog(const QStringList& loggers, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Name Event Kinds"));
    // The widgets are made without a parent; adding their layouts to the dialog's own layout below
    // makes the dialog their owner.
    logger_ = new QComboBox;
    logger_->addItems(loggers);
    logger_->setAccessibleName(tr("Logger"));
    auto* form = new QFormLayout;
    form->addRow(tr("&Logger:"), logger_);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i] = new QLineEdit;
        edits_[i]->setPlaceholderText(tr("Kind %1").arg(i + 1));
        edits_[i]->setAccessibleName(tr("Name of kind %1").arg(i + 1));
        edits_[i]->setMaxLength(64);
        // The "&" before the number makes the digit the shortcut: Alt+1 goes to the first name.
        form->addRow(tr("Kind &%1:").arg(i + 1), edits_[i]);
    }
    auto* note = new QLabel(tr("The names show in the table, the kind boxes and the CSV export of this "
                                           "logger's files. An empty name shows the kind's number."));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK closes the dialog only after a successful save, so a failed write leaves the typed names
    // in place for another try.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after addItems and after the edits exist: filling the box selects its first entry,
    // and showNamesOf would then have met null edits.
    connect(logger_, &QComboBox::currentIndexChanged, this, &KindNamesDialog::showNamesOf);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // That first selection went by unheard, so the first logger's names are loaded by hand.
    showNamesOf(0);
    resize(420, sizeHint().height());
}

void KindNamesDialog::showNamesOf(int index) {
    // Read from the store at each change of logger, so the edits hold the names of the logger that
    // save() writes to.
    const KindNames names = readKindNames(logger_->itemText(index));
    for (std::size_t i = 0; i < edits_.size(); ++i) edits_[i]->setText(names.names[i]);
}

bool KindNamesDialog::save() {
    KindNames names;
    for (std::size_t i = 0; i < edits_.size(); ++i) names.names[i] = edits_[i]->text().trimmed();
    const long status = writeKindNames(logger_->currentText(), names);
    if (status == 0) return true;
    platform::showMessage(settings::describeWriteFailure(status));
    return false;
}

}  // namespace eventlens
