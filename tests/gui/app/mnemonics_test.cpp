// SPDX-License-Identifier: GPL-3.0-or-later
// Alt and a letter reaches one control in every language: a letter that two controls of a
// window share (or a control and the menu bar) only moves the focus between them, so a
// translation must pick letters of its own.
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/property_page.h"
#include "gui/app/view.h"
#include "engine/platform/messages.h"
#include "support/scoped_config.h"
#include "support/scoped_language.h"
#include "gui/dialogs/getdata_detail_dialog.h"
#include "gui/dialogs/moisture_probe_dialog.h"
#include "gui/dialogs/rec_start_check_dialog.h"
#include "gui/dialogs/rec_start_detail_dialog.h"
#include "gui/dialogs/voltage_adjust_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <functional>
#include <memory>

namespace {

// The letter after a single '&', lower case; none for a text without one.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// The letters of one window's controls (or one menu's items), in the order they were
// added: the pairs of them that share a letter.
class Letters {
public:
    void add(const QString& text) { texts_ << text; }
    // The texts of the controls under w that are shown with it.
    void addControls(QWidget* w) {
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w)) continue;
            if (auto* b = qobject_cast<QAbstractButton*>(c)) add(b->text());
            else if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) add(l->text());
            else if (auto* g = qobject_cast<QGroupBox*>(c); g && g->isCheckable()) add(g->title());
            else add(QString());  // keeps the places of the others the same in every language
        }
    }
    // "i j" for each pair of places whose texts share a letter.
    QMap<QString, QString> clashes() const {
        QMap<QString, QString> out;
        for (qsizetype i = 0; i < texts_.size(); ++i)
            for (qsizetype j = i + 1; j < texts_.size(); ++j) {
                const QChar c = mnemonicOf(texts_[i]);
                if (!c.isNull() && c == mnemonicOf(texts_[j]))
                    out.insert(QStringLiteral("%1 %2").arg(i).arg(j), QStringLiteral("'%1' is in \"%2\" and \"%3\"")
                                                                          .arg(c).arg(texts_[i], texts_[j]));
            }
        return out;
    }

private:
    QStringList texts_;
};

// Every pair of controls (or menu items) that share a letter in the language, by window:
// "menu 1: 3 4" -> what the texts are.
QMap<QString, QString> clashesIn(const QString& language) {
    ScopedLanguage translation(language);
    if (!language.isEmpty()) {
        EXPECT_TRUE(translation.loaded()) << language.toStdString();
    }
    QMap<QString, QString> out;
    auto collect = [&out](const QString& where, const Letters& letters) {
        const auto found = letters.clashes();
        for (auto it = found.begin(); it != found.end(); ++it) out.insert(where + QStringLiteral(": ") + it.key(), it.value());
    };
    Application app;
    if (!app.InitInstance()) {
        ADD_FAILURE() << "no window";
        return out;
    }
    MainWindow* frame = app.mainFrame();
    QMenuBar* bar = frame->menuBar();
    const QList<QAction*> menus = bar->actions();
    for (qsizetype m = 0; m < menus.size(); ++m) {
        if (!menus[m]->menu()) continue;
        Letters items;
        for (QAction* item : menus[m]->menu()->actions()) items.add(item->text());
        collect(QStringLiteral("menu %1").arg(m), items);
    }
    // A page's letters and the menu bar's are the window's.
    PageSheet* sheet = frame->view()->sheet();
    for (int tab = 0; tab < PageSheet::kPageCount; ++tab) {
        sheet->setCurrentIndex(tab);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        Letters window;
        for (QAction* menu : menus) window.add(menu->text());
        window.addControls(sheet->page(tab));
        collect(QStringLiteral("page %1").arg(tab), window);
    }
    MainView* view = frame->view();
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"detailed-settings", [] { return std::make_unique<RecordingDetailDialog>(0); }},
        {"download-detailed-settings", [] { return std::make_unique<DownloadDetailDialog>(0); }},
        {"check-recording-start", [] { return std::make_unique<StartCheckDialog>(); }},
        {"moisture-probe", [view] { return std::make_unique<MoistureProbeDialog>(view->connection(), view); }},
        {"voltage-adjustment", [view] { return std::make_unique<VoltageAdjustDialog>(view->connection(), view); }},
    };
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        Letters letters;
        letters.addControls(dialog.get());
        collect(QString::fromLatin1(name), letters);
        dialog->close();
    }
    frame->close();
    return out;
}

// The English letters are the program's as they are, shared ones included; a translation
// adds no pair of its own.
TEST(MnemonicsTest, ATranslationSharesNoLetterTheEnglishDoesNot) {
    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
    const QMap<QString, QString> english = clashesIn(QString());
    for (const char* language : {"de", "ja"}) {
        const QMap<QString, QString> translated = clashesIn(QString::fromLatin1(language));
        for (auto it = translated.begin(); it != translated.end(); ++it)
            if (!english.contains(it.key())) ADD_FAILURE() << language << " " << it.key().toStdString() << ": " << it.value().toStdString();
    }
}

}  // namespace
