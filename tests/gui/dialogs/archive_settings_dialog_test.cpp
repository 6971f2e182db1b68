// SPDX-License-Identifier: GPL-3.0-or-later
// Archive Settings and the archive window from the Settings menu: what is stored, the
// password refused, the connection test, and the help of both.
#include "gui/dialogs/archive_settings_dialog.h"

#include "engine/archive/archive_settings.h"
#include "engine/archive/archive_store.h"
#include "desktop/help.h"
#include "viewers/common/archive_series_dialog.h"
#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"
#include "gui/app/application.h"
#include "gui/dialogs/archive_window.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_menu.h"
#include "gui/res/resource.h"
#include "support/accessibility.h"
#include "support/help_pages.h"
#include "support/lab_archive.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QTimer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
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
    // A mistyped name makes no archive: only a download or an import does.
    const QString lab = config.dataDir() + QStringLiteral("/lab.sqlite");
    dialog.locationEdit()->setText(lab);
    dialog.testButton()->click();
    EXPECT_TRUE(dialog.testResult().endsWith(QStringLiteral("does not exist yet: the first download creates it.")))
        << dialog.testResult().toStdString();
    EXPECT_FALSE(QFileInfo::exists(lab));
    dialog.locationEdit()->setText(config.dataDir() + QStringLiteral("/no/such/folder/lab.sqlite"));
    dialog.testButton()->click();
    EXPECT_TRUE(dialog.testResult().contains(QStringLiteral("cannot take it"))) << dialog.testResult().toStdString();
    EXPECT_FALSE(QFileInfo::exists(config.dataDir() + QStringLiteral("/no")));
    {
        archive::ArchiveStore store(archive::parseLocation(lab));
        QString error;
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
    }
    dialog.locationEdit()->setText(lab);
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

// The program's own archive window lists recordings and event logs alike; its Help and
// Archive Settings' Help open the archive's page.
TEST(ArchiveSettingsDialogTest, TheSettingsMenuOpensTheArchiveWindowAndBothHaveHelp) {
    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
    const archive::Location location{archive::Location::Kind::SQLite, config.dataDir() + QStringLiteral("/a.sqlite")};
    {
        archive::ArchiveStore store(location);
        QString error;
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
        archive::ArchivedDownload d;
        d.group = QStringLiteral("Lab");
        d.unit = QStringLiteral("Gate");
        d.kind = 'V';
        d.interval = 60;
        d.firstTime = 1'700'000'000;
        d.recordingStart = d.firstTime;
        d.raw = {1, 2, 3};
        ASSERT_TRUE(store.write(d, &error)) << error.toStdString();
        d.kind = archive::kEventKind;
        d.interval = 0;
        d.raw.clear();
        d.events = {{1'700'000'010, 0}};
        ASSERT_TRUE(store.write(d, &error)) << error.toStdString();
        archive::ArchiveSettings s;
        s.location = location.target;
        ASSERT_TRUE(archive::writeArchiveSettings(s, &error));
    }
    ScopedSourceHelp sourceHelp;
    std::vector<int> topics;
    const platform::HelpOpener previous =
        platform::setHelpOpener([&topics](const platform::HelpRequest& r) { topics.push_back(r.topic); });

    Application app;
    ASSERT_TRUE(app.InitInstance());
    QAction* item = app::findMenuAction(app.mainFrame()->menuBar(), res::ID_RECORDING_ARCHIVE);
    ASSERT_NE(item, nullptr);
    std::size_t listed = 0;
    QString title;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<viewer::ArchiveSeriesDialog*>(QApplication::activeModalWidget());
        if (!d || d->busy()) return;
        timer->stop();
        timer->deleteLater();
        listed = d->shownSeries().size();
        title = d->windowTitle();
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
        d->reject();
    });
    timer->start(10);
    item->trigger();
    EXPECT_EQ(title, QStringLiteral("Recording Archive"));
    EXPECT_EQ(listed, 2u);

    ArchiveSettingsDialog settings;
    settings.helpButton()->click();
    platform::setHelpOpener(previous);
    EXPECT_EQ(topics, std::vector<int>({platform::kArchiveTopic, platform::kArchiveTopic}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

// The program's PNG of a recording comes from the graph program itself.
TEST(ArchiveSettingsDialogTest, TheArchiveWindowsPngIsDrawnByTheGraphProgram) {
    ScopedConfig config;
    const archive::Location location{archive::Location::Kind::SQLite, config.dataDir() + QStringLiteral("/a.sqlite")};
    const LabArchive lab = writeLabArchive(location.target, {1, 5, 3, 8});
    ASSERT_TRUE(lab.error.isEmpty()) << lab.error.toStdString();
    const std::int64_t recording = lab.recording, log = lab.log;
    const QString previous = platform::setModuleDirectoryOverride(QFileInfo(QStringLiteral(CHARTDESK_PROGRAM)).absolutePath());
    const QString png = config.dataDir() + QStringLiteral("/north.png");
    EXPECT_EQ(drawSeriesWithGraphProgram(recording, png), QString());
    EXPECT_EQ(QImage(png).size(), QSize(1200, 700));
    EXPECT_TRUE(drawSeriesWithGraphProgram(log, png + QStringLiteral(".2")).contains(QStringLiteral("event log")));
    platform::setModuleDirectoryOverride(config.dataDir());
    EXPECT_TRUE(drawSeriesWithGraphProgram(recording, png).contains(QStringLiteral("could not be started")));
    platform::setModuleDirectoryOverride(previous);
}

}  // namespace
