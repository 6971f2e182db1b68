/*
 * Asks for confirmation before a recording starts and can remember not to ask again. Callers use
 * ConfirmStart(), which skips the dialog when the warning is switched off and otherwise runs it
 * modally and turns its result into yes or no. Only OnOK() stores the check box; Cancel leaves the
 * setting alone.
 */
#include "gui/dialogs/rec_start_check_dialog.h"

#include "engine/platform/translations.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "engine/recording/start_warning.h"
#include "gui/app/controls.h"
#include "gui/res/resource.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace res::reccheck;

using app::tag;

namespace {

// The line break is part of the translation key as well as of the visible text.
constexpr char kDoNotShowText[] = QT_TRANSLATE_NOOP("hxl", "Do not show this message\nthe next time a recording session is started.");

}  // namespace

StartCheckDialog::StartCheckDialog(QWidget* parent) : QDialog(parent) {
    setProperty(res::kControlIdProperty, res::IDD_RECSTART_CHECK);
    setWindowTitle(tr("Check Recording Start"));
    setModal(true);

    auto* frame = new QGroupBox(this);
    auto* warning = new QLabel(platform::ui(recording::kStartWarningText), frame);
    warning->setAccessibleName(warning->text());
    (new QVBoxLayout(frame))->addWidget(warning);

    doNotShow_ = tag(new QCheckBox(platform::ui(kDoNotShowText), this), IDC_DO_NOT_SHOW);
    // The text has no "&" mnemonic, so Alt+D is set by hand.
    doNotShow_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    // The visible text breaks the line; a screen reader gets one sentence.
    doNotShow_->setAccessibleName(platform::ui(kDoNotShowText).replace(QLatin1Char('\n'), QLatin1Char(' ')));

    ok_ = tag(new QPushButton(tr("OK"), this), IDOK);
    ok_->setDefault(true);
    // OK is what the warning asks for.
    warning->setBuddy(ok_);
    cancel_ = tag(new QPushButton(tr("Cancel"), this), IDCANCEL);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok_);
    buttonRow->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(doNotShow_);
    layout->addLayout(buttonRow);

    connect(ok_, &QPushButton::clicked, this, &StartCheckDialog::OnOK);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // A new dialog's state holds 0, so the box opens unchecked; the stored setting is not read
    // here.
    doNotShow_->setChecked(state_.doNotShow != 0);
}

// Returns true without building a dialog when the warning is off. Otherwise it blocks until the
// dialog ends, and Cancel or Esc gives false.
bool StartCheckDialog::ConfirmStart(QWidget* parent) {
    if (recording::StartWarningSwitchedOff()) return true;
    StartCheckDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

// The state is refreshed from the check box first, because the value written comes from state_: 1
// when checked, 0 when not. Writing 0 means that an unchecked box is stored as well.
void StartCheckDialog::OnOK() {
    exchangeIntoState();
    // The user has confirmed this start; a choice that could not be remembered is
    // reported, and the start goes on.
    if (const long status = settings::write(settings::kConfirmRecStart, state_.doNotShow ? 1 : 0))
        platform::showMessage(settings::describeWriteFailure(status));
    accept();
}

void StartCheckDialog::exchangeIntoState() { state_.doNotShow = doNotShow_->isChecked() ? 1 : 0; }

QWidget* StartCheckDialog::control(int id) const {
    return app::findControl(this, id);
}
