/*
 * Shows the connection report as plain text and lets the user make it afresh or copy it. The
 * constructor builds the controls and ends with a first runChecks(), so the dialog opens with a
 * report already in it. Each run asks environment_ for the environment, passes it through the
 * checks and the formatter, and replaces the whole text. The text widget is the only place the
 * report is kept: copyReport() and reportText() both read it from there.
 */
#include "gui/dialogs/connection_doctor_dialog.h"

#include "engine/doctor/report.h"
#include "desktop/help.h"
#include "gui/res/resource.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The function is moved into environment_, so only the member may be called from here on, and it
// must hold a callable, since calling an empty std::function throws.
ConnectionDoctorDialog::ConnectionDoctorDialog(std::function<doctor::Environment()> environment, QWidget* parent)
    : QDialog(parent), environment_(std::move(environment)) {
    setProperty(res::kControlIdProperty, res::IDD_CONNECTION_DOCTOR);
    setWindowTitle(tr("Connection Troubleshooting"));

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setAccessibleName(tr("Connection report"));

    runAgain_ = new QPushButton(tr("&Run Again"), this);
    copy_ = new QPushButton(tr("&Copy"), this);
    close_ = new QPushButton(tr("Close"), this);
    help_ = new QPushButton(tr("&Help"), this);
    help_->setAccessibleName(tr("Help"));
    runAgain_->setAccessibleName(tr("Run Again"));
    copy_->setAccessibleName(tr("Copy"));
    close_->setAccessibleName(tr("Close"));
    // Enter closes the dialog; it does not start another run.
    close_->setDefault(true);
    connect(runAgain_, &QPushButton::clicked, this, &ConnectionDoctorDialog::runChecks);
    connect(copy_, &QPushButton::clicked, this, &ConnectionDoctorDialog::copyReport);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(help_, &QPushButton::clicked, this, [] { platform::ShowHelp(platform::kTroubleshootingTopic, 1); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runAgain_);
    buttons->addWidget(copy_);
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    // Last, because it writes into text_, which has to exist by then.
    runChecks();
}

void ConnectionDoctorDialog::runChecks() {
    text_->setPlainText(doctor::formatReport(doctor::runChecks(environment_())));
}

// Copies the report as shown and runs no new checks, so the clipboard matches what the user has
// read.
void ConnectionDoctorDialog::copyReport() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text_->toPlainText());
}

QString ConnectionDoctorDialog::reportText() const { return text_->toPlainText(); }
