/*
 * Lets the user choose what follows a download and stores the choice as a number from 0 to 2. That
 * number is at once the index into the text, key and control id tables, the button's id in the
 * group and the stored setting, so the tables must keep the same order. ReadAfterDownloadAction()
 * reads the setting back and OnOK() writes it. The constructor does not read it: the caller passes
 * in the action to show.
 */
#include "gui/dialogs/getdata_detail_dialog.h"

#include "engine/platform/translations.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "gui/app/controls.h"
#include "desktop/help.h"
#include "gui/res/resource.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace res::getdetail;
using app::tag;

namespace {

constexpr int kHelpTopic = 10050;
// Only marked for translation here; the constructor looks up the translated text when a dialog is
// built.
constexpr const char* kActionTexts[3] = {
    QT_TRANSLATE_NOOP("hxl", "After downloading, automatically show graph."),
    QT_TRANSLATE_NOOP("hxl", "After downloading, specify file in which to save data."),
    QT_TRANSLATE_NOOP("hxl", "After downloading,\n specify file name and automatically show graph."),
};
constexpr Qt::Key kActionKeys[3] = {Qt::Key_A, Qt::Key_F, Qt::Key_N};

}  // namespace

int ReadAfterDownloadAction() {
    // A stored 2 is returned as 2, while 3 or the -1 written when no button was checked gives 0.
    const int value = settings::read(settings::kAfterGDState);
    return value >= 0 && value <= 2 ? value : 0;
}

DownloadDetailDialog::DownloadDetailDialog(int action, QWidget* parent) : QDialog(parent), action_(action) {
    setProperty(res::kControlIdProperty, res::IDD_GETDATA_DETAIL);
    setWindowTitle(tr("Download Recorded Data Detailed Settings"));
    setModal(true);

    group_ = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        const QString text = platform::ui(kActionTexts[i]);
        radios_[i] = tag(new QRadioButton(text, this), kActionIds[i],
                         text.simplified());  // one line for a screen reader
        // The texts carry no "&" mnemonic, so the Alt keys are set by hand: Alt+A, Alt+F and Alt+N
        // for actions 0, 1 and 2.
        radios_[i]->setShortcut(QKeySequence(Qt::ALT | kActionKeys[i]));
        // The id is the action number, which lets OnOK() take checkedId() as the action directly.
        group_->addButton(radios_[i], i);
        layout->addWidget(radios_[i]);
    }
    auto* ok = tag(new QPushButton(tr("OK"), this), IDOK);
    ok->setDefault(true);
    auto* cancel = tag(new QPushButton(tr("Cancel"), this), IDCANCEL);
    auto* help = tag(new QPushButton(tr("Help"), this), IDC_HELP);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &DownloadDetailDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { platform::ShowHelp(kHelpTopic, 1); });

    // An action outside 0 to 2 selects no button, and the range test also keeps it from indexing
    // past radios_.
    app::checkExclusive(group_, action_ >= 0 && action_ < 3 ? radios_[action_] : nullptr);
}

void DownloadDetailDialog::OnOK() {
    action_ = group_->checkedId();  // -1 when none is chosen
    // A failed write is reported but does not hold the dialog open; action() still gives the
    // choice made.
    if (const long status = settings::write(settings::kAfterGDState, action_); status != 0)
        platform::showMessage(settings::describeWriteFailure(status));
    accept();
}

QWidget* DownloadDetailDialog::control(int id) const { return app::findControl(this, id); }
