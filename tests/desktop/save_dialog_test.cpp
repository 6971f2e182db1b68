/*
 * Checks the save dialog of DialogFileChooser: its filter, default extension, overwrite question
 * and the path it returns. askSavePath blocks until the dialog closes, so a timer started
 * beforehand finds the dialog, notes its settings and runs the answer the test gave.
 */
#include "desktop/save_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// acceptMode starts as AcceptOpen and modal as false, so a dialog that was never noted fails the
// checks.
struct SeenDialog {
    QStringList filters;
    QString defaultSuffix;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool confirmsOverwrite = false;
    bool modal = false;
};

// Waits on the UI thread for the next file dialog, notes how it was set up and answers it.
void answerNextDialog(SeenDialog* seen, std::function<void(QFileDialog*)> answer) {
    // Outlives this function and keeps looking every 10 ms until a dialog is there, then deletes
    // itself.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        *seen = {dialog->nameFilters(), dialog->defaultSuffix(), dialog->acceptMode(),
                 !dialog->testOption(QFileDialog::DontConfirmOverwrite), dialog->isModal()};
        timer->deleteLater();
        answer(dialog);
    });
    timer->start(10);
}

}  // namespace

TEST(DialogFileChooser, ASaveDialogWithTheFilterAndTheDefaultExtension) {
    QTemporaryDir dir;
    platform::DialogFileChooser chooser;
    for (const bool confirm : {true, false}) {
        SeenDialog seen;
        answerNextDialog(&seen, [&](QFileDialog* d) {
            // Typed as the user types it: selectFile() may be undone by the dialog's
            // directory still loading.
            d->setDirectory(dir.path());
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                // Without rejecting, the dialog would stay open and askSavePath would never
                // return.
                ADD_FAILURE() << "no file name field";
                d->reject();
                return;
            }
            // Typed without an extension: the ".ovs" of the expected path comes from the default
            // suffix.
            name->setText(QStringLiteral("download"));
            // accept() is protected in QFileDialog but public in QDialog; being virtual, it still
            // runs the file dialog's version.
            static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, as the Save button runs it
        });
        const auto path = chooser.askSavePath("HXL-30M Voltage/Pulse Files", "OVS", "ovs", confirm);
        EXPECT_EQ(path, dir.filePath("download.ovs"));
        EXPECT_EQ(seen.filters, QStringList{"HXL-30M Voltage/Pulse Files (*.OVS *.ovs)"});
        EXPECT_EQ(seen.defaultSuffix, "ovs");
        EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
        EXPECT_EQ(seen.confirmsOverwrite, confirm);
        EXPECT_TRUE(seen.modal);
    }
    SeenDialog seen;
    answerNextDialog(&seen, [](QFileDialog* d) { d->reject(); });
    // A cancelled dialog gives no path at all, not an empty one.
    EXPECT_EQ(chooser.askSavePath("HXL-30M Data Files", "UGD", "ugd", true), std::nullopt);
    EXPECT_EQ(seen.filters, QStringList{"HXL-30M Data Files (*.UGD *.ugd)"});
}
