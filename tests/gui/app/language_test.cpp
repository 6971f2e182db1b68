// SPDX-License-Identifier: GPL-3.0-or-later
// The language follows the locale: each case starts this test again in a process of its
// own with only the locale variables set (Qt reads them once), and that run opens the
// window, a message box, a question and the Save dialog the way the program does.
#include "desktop/message_box.h"
#include "desktop/save_dialog.h"
#include "engine/collect/collection_log.h"
#include "engine/download/data_file_names.h"
#include "engine/device/connection.h"
#include "engine/device/logger_search.h"
#include "engine/platform/messages.h"
#include "engine/platform/translations.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/dialogs/archive_settings_dialog.h"
#include "gui/dialogs/scheduled_downloads_dialog.h"
#include "gui/pages/getdata_page.h"
#include "support/scoped_config.h"
#include "support/systemd_stand_ins.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

namespace {

// What the child run saw, one text a line, in this order.
QStringList seenTexts() {
    QStringList seen;
    // Installed before the Application exists, so the window's texts are made with the translation
    // in place. The returned language is the first text of the list: "de" for German, empty for
    // English.
    seen << platform::installTranslations();
    Application app;
    // The parent compares this single text with the full list, so a failed start shows up there as
    // a readable difference.
    if (!app.InitInstance()) return {QStringLiteral("no window")};
    PageSheet* sheet = app.mainFrame()->view()->sheet();
    seen << sheet->tabText(0) << sheet->tabText(2) << app.mainFrame()->menuBar()->actions().at(0)->text();
    // A header's measuring mode and the data count, as the engine gives them to the page.
    seen << platform::ui(" V (Instantaneous Value)") << DownloadPage::shownDataCount(QStringLiteral("120 / 16000 Data"));
    platform::installMessageBoxes();
    // The open box: its text and its buttons' texts, then closed.
    auto readBox = [&seen] {
        // Must be queued before the box is opened: showMessage and askYesNo block until the box
        // closes, and the zero timer fires inside the box's own event loop. One call reads one
        // box, so each box needs its own.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Without an open message box nothing is added, and the shorter list fails the
            // parent's comparison.
            if (!box) return;
            seen << box->text();
            for (QAbstractButton* b : box->buttons()) seen << b->text();
            // Ends the modal loop so that the blocked call returns. The answer to the question is
            // not used.
            box->reject();
        });
    };
    readBox();
    platform::showMessage(QString::fromUtf8(device::kNotConnectedText));
    readBox();
    platform::askYesNo(QString::fromUtf8(device::kSetUsbQuestion));
    // The Save dialog: Qt's own, with the engine's file type description.
    QTimer::singleShot(100, [&seen] {
        // Runs inside the dialog's event loop, like the box reader. The cast succeeds only for
        // Qt's own file dialog, whose filters and buttons can be read as widgets.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen << dialog->nameFilters();
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons()) seen << b->text();
        // The child inherits the parent's environment, so setting this variable for the whole test
        // run is enough to get a picture from each child.
        const QByteArray shots = qgetenv("HXL_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/save-dialog-%1.png").arg(QLocale::system().name()));
        // Cancels, so askSavePath returns and no file name is chosen.
        dialog->reject();
    });
    platform::DialogFileChooser(app.mainFrame()).askSavePath(QString::fromUtf8(download::kOvsDescription),
                                                             QString::fromUtf8(download::kOvsExtension),
                                                             QString::fromUtf8(download::kOvsDefaultExtension), true);
    app.mainFrame()->close();
    return seen;
}

TEST(LanguageChild, ReportsWhatItShows) {
    // In an ordinary run of the test program this test is found as well and skips itself; runUnder
    // sets the variable for the process it starts.
    if (qEnvironmentVariableIsEmpty("HXL_LANGUAGE_CHILD")) GTEST_SKIP() << "started by LanguageTest only";
    ScopedConfig config;
    // The marker sets the texts apart from what the test framework prints on the same stream. All
    // of them go on one line, joined with '|', because the parent reads up to the first line end.
    std::printf("SEEN:%s\n", seenTexts().join(QStringLiteral("|")).toUtf8().constData());
}

// Starts this same executable with a filter for the child test and returns the texts it printed.
// Failures come back as text too, so the caller's comparison fails and shows the reason.
QString runUnder(const QList<std::pair<QString, QString>>& variables,
                 const QString& child = QStringLiteral("LanguageChild.*")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All four are removed first, so the language settings of the machine running the tests cannot
    // decide a case; only the variables given are put back.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : variables) env.insert(name, value);
    env.insert(QStringLiteral("HXL_LANGUAGE_CHILD"), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + child});
    // After 30 seconds the child is killed and then waited for, so that the QProcess is not
    // destroyed while its process still runs.
    if (!run.waitForFinished(30000)) {
        run.kill();
        run.waitForFinished();
        return QStringLiteral("timed out");
    }
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const qsizetype at = out.indexOf(QLatin1String("SEEN:"));
    // The 5 is the length of "SEEN:". From "SEEN:de|OK" and a line end followed by the framework's
    // output, "de|OK" is left. Without the marker the whole output is returned, which shows why
    // the child failed.
    return at < 0 ? out : out.mid(at + 5).section(QLatin1Char('\n'), 0, 0);
}

TEST(LanguageTest, TheWindowAndItsMessagesFollowTheLocale) {
    // Begins with '|' because the first text, the installed language, is empty for English; the
    // German and Japanese lists begin with "de" and "ja".
    const QString english = QStringLiteral(
        "|Download Recorded Data|Communication Port Settings|&Graph| V (Instantaneous Value)|120 / 16000 Data"
        "|HXL-30M is not connected.|OK|Set to USB Communication?|&Yes|&No"
        "|HXL-30M Voltage/Pulse Files (*.OVS *.ovs)|&Save|Cancel");
    const QString german = QStringLiteral(
        "de|Aufzeichnung herunterladen|Schnittstelleneinstellungen|&Grafik| V (Momentanwert)|120 / 16000 Werte"
        "|HXL-30M ist nicht angeschlossen.|OK|Auf USB-Verbindung umstellen?|&Ja|&Nein"
        "|HXL-30M-Spannungs-/Impulsdateien (*.OVS *.ovs)|S&peichern|Abbrechen");
    const QString japanese = QString::fromUtf8(
        "ja|記録データのダウンロード|通信ポートの設定|グラフ(&G)| V (瞬時値)|120 / 16000 データ"
        "|HXL-30M が接続されていません。|OK|USB 通信に設定しますか?|はい(&Y)|いいえ(&N)"
        "|HXL-30M 電圧/パルスファイル (*.OVS *.ovs)|保存(&S)|キャンセル");
    using Vars = QList<std::pair<QString, QString>>;
    const QString L = QStringLiteral("LANG"), LANGUAGE = QStringLiteral("LANGUAGE");
    // The cases fix the order of precedence: LC_ALL and LC_MESSAGES each win over LANG, and a
    // LANGUAGE list wins over LANG as well. The list is tried from the left: "ja:de" gives
    // Japanese, "fr:de" passes over French, which has no translation, and gives German. English
    // counts as a match, so "en_US:de" stops there and does not go on to German.
    const struct {
        const char* name;
        Vars vars;
        QString expected;
    } cases[] = {
        {"C", {{L, QStringLiteral("C")}}, english},
        {"en_US", {{L, QStringLiteral("en_US.UTF-8")}}, english},
        {"de_DE", {{L, QStringLiteral("de_DE.UTF-8")}}, german},
        {"ja_JP", {{L, QStringLiteral("ja_JP.UTF-8")}}, japanese},
        {"LC_ALL over LANG", {{L, QStringLiteral("en_US.UTF-8")}, {QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")}}, german},
        {"LC_MESSAGES over LANG", {{L, QStringLiteral("de_DE.UTF-8")}, {QStringLiteral("LC_MESSAGES"), QStringLiteral("ja_JP.UTF-8")}}, japanese},
        {"LANGUAGE first", {{L, QStringLiteral("en_US.UTF-8")}, {LANGUAGE, QStringLiteral("ja:de")}}, japanese},
        {"English first in LANGUAGE", {{L, QStringLiteral("de_DE.UTF-8")}, {LANGUAGE, QStringLiteral("en_US:de")}}, english},
        {"no translation, then one", {{L, QStringLiteral("en_US.UTF-8")}, {LANGUAGE, QStringLiteral("fr:de")}}, german},
    };
    for (const auto& c : cases) EXPECT_EQ(runUnder(c.vars).toStdString(), c.expected.toStdString()) << c.name;
}

// The archive's and the collections' engine texts in the window: Archive Settings' connection
// test on a file that holds no archive, and Scheduled Downloads' list of the warnings that
// collect.log keeps in English.
TEST(ArchiveLanguageChild, ReportsWhatItShows) {
    if (qEnvironmentVariableIsEmpty("HXL_LANGUAGE_CHILD")) GTEST_SKIP() << "started by LanguageTest only";
    ScopedConfig config;
    // Set before anything is logged, so that the state directory lies in the test's own folder.
    const EnvVar state{"XDG_STATE_HOME", config.root() + QStringLiteral("/state")};
    const NoUserManager none;
    QStringList seen{platform::installTranslations()};
    const QString notes = config.dataDir() + QStringLiteral("/notes.sqlite");
    QFile f(notes);
    // The text is no SQLite database, which is what the connection test has to report. If the file
    // cannot be written, the child returns without a SEEN line and the parent's comparison fails.
    if (!f.open(QIODevice::WriteOnly) || f.write("not an archive\n") < 0) return;
    // Closed before the dialog looks at the file, since QFile may still hold the written text in
    // its buffer.
    f.close();
    ArchiveSettingsDialog archive;
    archive.locationEdit()->setText(notes);
    archive.testButton()->click();
    // The path differs from run to run, so it is replaced by a fixed word that the expected texts
    // can contain. The replacement works on a copy because replace() changes the string in place.
    seen << QString(archive.testResult()).replace(notes, QStringLiteral("FILE"));
    // Logged in English whatever the locale; the translation happens when the dialog shows them.
    // The blank before "20%" is part of the text, and the expected translations keep it.
    const QStringList logged{QStringLiteral("The logger's battery is low ( 20% left)."),
                             QStringLiteral("The logger's memory is full: the one-time recording has stopped.")};
    // Has to be written before the dialog below is built, as its list is read right after
    // construction.
    if (!collect::appendCollectionLog({QDateTime::currentDateTimeUtc(), QStringLiteral("(COM1)"), QStringLiteral("warning"), 0, logged}))
        return;
    ScheduledDownloadsDialog schedule;
    // The top-level item is the collection and its children are the warnings. They are trimmed
    // because only the wording is compared.
    if (const QTreeWidgetItem* item = schedule.collections()->topLevelItem(0))
        for (int i = 0; i < item->childCount(); ++i) seen << item->child(i)->text(0).trimmed();
    if (const QByteArray shots = qgetenv("HXL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        const QString folder = QString::fromLocal8Bit(shots);
        // The list's type is spelled out because the two dialogs are of different classes and
        // share only the QWidget base.
        for (QWidget* w : std::initializer_list<QWidget*>{&archive, &schedule}) {
            w->show();
            // Lets the shown window handle its pending events before the picture is taken.
            QCoreApplication::processEvents();
            w->grab().save(folder + QStringLiteral("/%1-%2.png").arg(QLatin1String(w->metaObject()->className()), QLocale::system().name()));
        }
    }
    std::printf("SEEN:%s\n", seen.join(QStringLiteral("|")).toUtf8().constData());
}

TEST(LanguageTest, TheArchivesAndTheCollectionsTextsInTheWindowFollowTheLocale) {
    const QString L = QStringLiteral("LANG");
    const QString child = QStringLiteral("ArchiveLanguageChild.*");
    // The part in brackets is SQLite's own message and stays English in the German and Japanese
    // texts too.
    const QString english = QStringLiteral(
        "|The archive FILE cannot be opened: it holds no archive of this program (file is not a database)"
        "|The logger's battery is low ( 20% left).|The logger's memory is full: the one-time recording has stopped.");
    EXPECT_EQ(runUnder({{L, QStringLiteral("C")}}, child).toStdString(), english.toStdString());
    EXPECT_EQ(runUnder({{L, QStringLiteral("en_US.UTF-8")}}, child).toStdString(), english.toStdString());
    EXPECT_EQ(runUnder({{L, QStringLiteral("de_DE.UTF-8")}}, child).toStdString(),
              QString::fromUtf8("de|Das Archiv FILE kann nicht geöffnet werden: es enthält kein Archiv dieses Programms "
                                "(file is not a database)|Die Batterie des Loggers ist schwach ( 20% übrig)."
                                "|Der Speicher des Loggers ist voll: Die einmalige Aufzeichnung wurde beendet.")
                  .toStdString());
    EXPECT_EQ(runUnder({{L, QStringLiteral("ja_JP.UTF-8")}}, child).toStdString(),
              QString::fromUtf8("ja|アーカイブ FILE を開けません: このプログラムのアーカイブではありません (file is not a database)"
                                "|ロガーの電池が残り少なくなっています (残り  20%)。|ロガーのメモリーがいっぱいです: ワンタイム記録は停止しました。")
                  .toStdString());
}

}  // namespace
