// SPDX-License-Identifier: GPL-3.0-or-later
// Archive Settings from the Settings menu: what is stored, the password refused, and the
// connection test.
#include "gui/dialogs/archive_settings_dialog.h"

#include "engine/archive/archive_settings.h"
#include "engine/platform/messages.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_menu.h"
#include "gui/res/resource.h"
#include "support/accessibility.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace {

TEST(ArchiveSettingsDialogTest, StoresTheChoiceAndRefusesAPassword) {
    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
    Application app;
    ASSERT_TRUE(app.InitInstance());
    QAction* item = app::findMenuAction(app.mainFrame()->menuBar(), res::ID_ARCHIVE_SETTINGS);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("A&rchive Settings..."));

    ArchiveSettingsDialog dialog;
    expectAccessible(&dialog);
    EXPECT_TRUE(dialog.enabledBox()->isChecked());  // on by default, in the default place
    EXPECT_TRUE(dialog.locationEdit()->text().isEmpty());
    dialog.locationEdit()->setText(QStringLiteral("postgresql://lab:hunter22@db.example/archive"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.texts(), QStringList{archive::passwordRefusedText()});

    dialog.locationEdit()->setText(QStringLiteral("service=lab"));
    dialog.enabledBox()->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const archive::ArchiveSettings stored = archive::readArchiveSettings();
    EXPECT_FALSE(stored.enabled);
    EXPECT_EQ(stored.location, QStringLiteral("service=lab"));
    QDirIterator files(config.configDir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("hunter22")) << f.fileName().toStdString();
    }
}

TEST(ArchiveSettingsDialogTest, TestConnectionSaysWhatItFound) {
    ScopedConfig config;
    ArchiveSettingsDialog dialog;
    dialog.locationEdit()->setText(config.dataDir() + QStringLiteral("/lab.sqlite"));
    dialog.testButton()->click();
    EXPECT_TRUE(dialog.testResult().endsWith(QStringLiteral("is ready: 0 series."))) << dialog.testResult().toStdString();
    dialog.locationEdit()->setText(QStringLiteral("postgresql://u:hunter22@/a?host=/nonexistent-hxl-socket"));
    dialog.testButton()->click();
    EXPECT_TRUE(dialog.testResult().contains(QStringLiteral("cannot be opened"))) << dialog.testResult().toStdString();
    EXPECT_FALSE(dialog.testResult().contains(QStringLiteral("hunter22")));
}

// A shown dialog grows by the result's lines: no wrapped text is squeezed to fewer.
TEST(ArchiveSettingsDialogTest, TheResultMakesRoomForItselfOnScreen) {
    ScopedConfig config;
    ArchiveSettingsDialog dialog;
    dialog.show();
    dialog.locationEdit()->setText(config.dataDir() + QStringLiteral("/a-rather-long-folder-name/lab.sqlite"));
    dialog.testButton()->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialog.testResult().isEmpty());
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->wordWrap()) continue;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
}

}  // namespace
