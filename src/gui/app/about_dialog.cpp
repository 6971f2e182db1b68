/*
 * Builds the modal version box, an icon, a text and an OK button in one row, all owned by the
 * dialog through Qt's parent links.
 */
#include "gui/app/about_dialog.h"

#include "engine/platform/translations.h"
#include "gui/res/app_icon.h"
#include "gui/res/resource.h"
#include "gui/res/strings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setProperty(res::kControlIdProperty, res::IDD_ABOUTBOX);
    setWindowTitle(platform::ui(res::kAboutCaption));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(res::appIcon().pixmap(32, 32));
    icon->setAccessibleName(tr("Program icon"));
    auto* text = new QLabel(QString::fromUtf8(res::kAboutText), this);
    text->setAccessibleName(text->text());
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    ok->setAccessibleName(tr("OK"));
    // Accepting ends the exec() that Application::OnAppAbout is waiting in.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    row->addWidget(ok);
    // Constructed on the dialog, this layout becomes its own; the row, made without a parent, is
    // owned once added.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
}
