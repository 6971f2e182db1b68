// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's size and the pages' fit: the window opens at the stored (or default)
// size and keeps it whatever tab is shown; at 600 x 563 with the desktop's default font
// every text of every page is shown whole; a larger font scrolls the page, not the window.
#include "gui/app/application.h"
#include "gui/app/elided_label.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/property_page.h"
#include "gui/app/view.h"
#include "gui/pages/getdata_page.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "engine/platform/translations.h"
#include "support/layout_fit.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"
#include "support/scoped_language.h"
#include "gui/dialogs/archive_settings_dialog.h"
#include "gui/dialogs/getdata_detail_dialog.h"
#include "gui/dialogs/moisture_probe_dialog.h"
#include "gui/dialogs/rec_start_check_dialog.h"
#include "gui/dialogs/rec_start_detail_dialog.h"
#include "gui/dialogs/scheduled_downloads_dialog.h"
#include "gui/dialogs/voltage_adjust_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <optional>

namespace {

class WindowLayoutTest : public ::testing::Test {
protected:
    void showTab(int index) {
        app.mainFrame()->view()->sheet()->setCurrentIndex(index);
        // A page built on its first show reaches its scroll area through posted requests.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    QScrollArea* scrollAreaOf(int index) {
        QWidget* w = app.mainFrame()->view()->sheet()->page(index);
        while (w && !qobject_cast<QScrollArea*>(w)) w = w->parentWidget();
        return qobject_cast<QScrollArea*>(w);
    }

    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
    ScopedAppFont font{kDesktopFont};
    Application app;
};

TEST_F(WindowLayoutTest, OpensAtTheStoredSizeAndKeepsItOnEveryTab) {
    struct Case {
        std::optional<QRect> stored;
        QRect expected;
    } cases[] = {
        {std::nullopt, {0, 0, 600, 563}},
        {QRect(40, 30, 700, 500), {40, 30, 700, 500}},
        {QRect(0, 0, 600, 563), {0, 0, 600, 563}},
        {QRect(10, 10, 400, 300), {10, 10, 400, 300}},  // smaller than the pages: they scroll
        {QRect(5, 5, 1000, 800), {5, 5, 1000, 800}},
    };
    for (const Case& c : cases) {
        ScopedConfig own;
        const std::string name = c.stored ? QStringLiteral("%1x%2").arg(c.stored->width()).arg(c.stored->height()).toStdString()
                                          : std::string("none stored");
        if (c.stored)
            settings::writeAll({{settings::kFrameX, c.stored->x()},
                                {settings::kFrameY, c.stored->y()},
                                {settings::kWidth, c.stored->width()},
                                {settings::kHeight, c.stored->height()}});
        {
            Application run;
            ASSERT_TRUE(run.InitInstance()) << name;
            MainWindow* frame = run.mainFrame();
            QApplication::processEvents();
            EXPECT_EQ(frame->size(), c.expected.size()) << name;
            for (int tab : {1, 2, 0, 1}) {
                frame->view()->sheet()->setCurrentIndex(tab);
                QApplication::processEvents();
                EXPECT_EQ(frame->size(), c.expected.size()) << name << " tab " << tab;
            }
            EXPECT_TRUE(frame->close()) << name;
        }
        EXPECT_EQ(settings::read(settings::kFrameX), c.expected.x()) << name;
        EXPECT_EQ(settings::read(settings::kFrameY), c.expected.y()) << name;
        EXPECT_EQ(settings::read(settings::kWidth), c.expected.width()) << name;
        EXPECT_EQ(settings::read(settings::kHeight), c.expected.height()) << name;
    }
}

// In English and in the translations: German has the longest texts, Japanese a font of its own.
class PageFitTest : public WindowLayoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PageFitTest, EveryPageFitsTheDefaultWindowWithNothingClipped) {
    const QString language = QString::fromLatin1(GetParam());
    ScopedLanguage translation(language);
    if (!language.isEmpty()) {
        ASSERT_TRUE(translation.loaded()) << GetParam();
    }
    std::optional<ScopedAppFont> japanese;
    if (language == QLatin1String("ja")) japanese.emplace(kJapaneseDesktopFont);
    ASSERT_TRUE(app.InitInstance());
    MainWindow* frame = app.mainFrame();
    ASSERT_EQ(frame->size(), QSize(600, 563));
    // The widest values a logger gives, as the Download page shows them: whole.
    using namespace res::getdata;
    const std::pair<int, const char*> values[] = {
        {IDC_GROUP_NAME, "FIELD-07"},          {IDC_UNIT_NAME, "PUMP-NO7"},
        {IDC_STARTING_METHOD, "Programmed Start"}, {IDC_REC_MODE, "One Time"},
        {IDC_START_TIME, "12/31/2024 23:59'59"}, {IDC_INTERVAL, "60 min."},
        {IDC_MEASURING_MODE, " V (Instantaneous Value)"}, {IDC_BATTERY, "100%"},
    };
    DownloadPage* download = qobject_cast<DownloadPage*>(frame->view()->sheet()->page(0));
    for (auto [id, text] : values) {
        auto* value = qobject_cast<ElidedLabel*>(download->control(id));
        ASSERT_NE(value, nullptr) << id;
        value->setText(platform::ui(text));  // as the page shows a header's names
    }
    // The boxes under the progress bar: a full memory's count, the largest pulse total.
    const std::pair<int, const char*> counts[] = {
        {IDC_PULSE_LABEL, "Total Number of Pulses"}, {IDC_PULSE_TOTAL, "2147483647"}};
    for (auto [id, text] : counts) {
        auto* box = qobject_cast<QLineEdit*>(download->control(id));
        ASSERT_NE(box, nullptr) << id;
        box->setText(platform::ui(text));
    }
    qobject_cast<QLineEdit*>(download->control(IDC_DATA_COUNT))
        ->setText(DownloadPage::shownDataCount(QStringLiteral("16000 / 16000 Data")));
    const QByteArray shots = qgetenv("HXL_SCREENSHOT_DIR");
    const char* names[] = {"download", "start-recording", "port-settings"};
    for (int tab = 0; tab < PageSheet::kPageCount; ++tab) {
        showTab(tab);
        EXPECT_EQ(frame->size(), QSize(600, 563)) << tab;
        QScrollArea* scroll = scrollAreaOf(tab);
        ASSERT_NE(scroll, nullptr) << tab;
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "tab " << tab << " scrolls";
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "tab " << tab << " scrolls";
        PropertyPage* page = frame->view()->sheet()->page(tab);
        const QRect visible = scroll->viewport()->rect();
        int checked = 0;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            // Parts of a combo box are the combo box's own.
            if (!w->isVisibleTo(page) || qobject_cast<QComboBox*>(w->parentWidget())) continue;
            const QRect inViewport(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(visible.contains(inViewport)) << "tab " << tab << ": id " << w->property("controlId").toInt()
                                                      << " lies outside the page";
            if (const auto why = clipping(w)) ADD_FAILURE() << "tab " << tab << ": " << *why;
            ++checked;
        }
        EXPECT_GT(checked, 10) << tab;
        if (tab == 0) {
            for (auto [id, text] : values)
                EXPECT_FALSE(qobject_cast<ElidedLabel*>(download->control(id))->isElided()) << text;
        }
        if (!shots.isEmpty())
            frame->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/%1%2-%3.png")
                                                                   .arg(language.isEmpty() ? QString() : language + QLatin1Char('-'))
                                                                   .arg(tab)
                                                                   .arg(QLatin1String(names[tab])));
    }
}

// The dialogs of the pages and the calibration dialogs: every text whole, inside the dialog.
TEST_P(PageFitTest, TheDialogsShowEveryTextWhole) {
    const QString language = QString::fromLatin1(GetParam());
    ScopedLanguage translation(language);
    if (!language.isEmpty()) {
        ASSERT_TRUE(translation.loaded()) << GetParam();
    }
    std::optional<ScopedAppFont> japanese;
    if (language == QLatin1String("ja")) japanese.emplace(kJapaneseDesktopFont);
    ASSERT_TRUE(app.InitInstance());
    MainView* view = app.mainFrame()->view();
    const QByteArray shots = qgetenv("HXL_SCREENSHOT_DIR");
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"detailed-settings", [] { return std::make_unique<RecordingDetailDialog>(0); }},
        {"download-detailed-settings", [] { return std::make_unique<DownloadDetailDialog>(0); }},
        {"check-recording-start", [] { return std::make_unique<StartCheckDialog>(); }},
        {"moisture-probe", [view] { return std::make_unique<MoistureProbeDialog>(view->connection(), view); }},
        {"voltage-adjustment", [view] { return std::make_unique<VoltageAdjustDialog>(view->connection(), view); }},
        {"scheduled-downloads", [] { return std::make_unique<ScheduledDownloadsDialog>(); }},
        {"archive-settings", [] { return std::make_unique<ArchiveSettingsDialog>(); }},
    };
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        int checked = 0;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(dialog.get()) || qobject_cast<QComboBox*>(w->parentWidget())) continue;
            const QRect inDialog(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(dialog->rect().contains(inDialog)) << name << ": " << w->metaObject()->className() << " lies outside";
            if (const auto why = clipping(w)) ADD_FAILURE() << name << ": " << *why;
            ++checked;
        }
        EXPECT_GT(checked, 2) << name;
        if (!shots.isEmpty())
            dialog->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/%1dialog-%2.png")
                                                                    .arg(language.isEmpty() ? QString() : language + QLatin1Char('-'))
                                                                    .arg(QLatin1String(name)));
        dialog->close();
    }
}

TEST_F(WindowLayoutTest, ALargerFontScrollsThePageNotTheWindow) {
    ScopedAppFont large(QFont(QStringLiteral("DejaVu Sans"), 16));
    ASSERT_TRUE(app.InitInstance());
    MainWindow* frame = app.mainFrame();
    showTab(1);
    EXPECT_EQ(frame->size(), QSize(600, 563));
    EXPECT_TRUE(scrollAreaOf(1)->verticalScrollBar()->isVisible() || scrollAreaOf(1)->horizontalScrollBar()->isVisible());
}

TEST_F(WindowLayoutTest, AnElidedValueKeepsItsWholeText) {
    ASSERT_TRUE(app.InitInstance());
    showTab(0);
    auto* download = qobject_cast<DownloadPage*>(app.mainFrame()->view()->sheet()->page(0));
    auto* label = qobject_cast<ElidedLabel*>(download->control(res::getdata::IDC_UNIT_NAME));
    ASSERT_NE(label, nullptr);
    const QString text = QStringLiteral("A remote unit name far longer than any column of the page could show");
    label->setText(text);
    EXPECT_TRUE(label->isElided());
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->toolTip(), text);
    EXPECT_EQ(label->accessibleDescription(), text);
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Remote Unit Name"));
    label->resize(label->fontMetrics().horizontalAdvance(text) + 10, label->height());
    EXPECT_FALSE(label->isElided());
}

INSTANTIATE_TEST_SUITE_P(Languages, PageFitTest, ::testing::Values("", "de", "ja"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "en"); });

}  // namespace
