#include "desktop/message_box.h"

#include "engine/platform/translations.h"
#include "engine/platform/thread_handoff.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <map>
#include <mutex>

namespace platform {

namespace {

std::mutex gViewsMutex;
std::map<MsgDetails, DetailsView> gViews;

// Returns a copy, so the lock is free again before a box or view opens, and a view may change the
// registrations while it runs. An unregistered value gives an empty function, which callers test
// for.
DetailsView detailsView(MsgDetails details) {
    std::lock_guard lock(gViewsMutex);
    const auto it = gViews.find(details);
    return it == gViews.end() ? DetailsView{} : it->second;
}

// Runs f on the application object's thread and waits for it. False when there is no
// widget application to show anything with, or its thread no longer runs, or the calling
// worker is told to stop first: its owner may be waiting for it on that thread.
template <class F>
bool onUiThread(F&& f) {
    // The cast also fails for a plain QCoreApplication or QGuiApplication, neither of which can
    // show widgets.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return false;
    return sendTo(app, std::forward<F>(f), messageStopToken());
}

// The engine's fixed messages are marked for translation where they are defined and
// arrive here in English; a text that is already translated or composed stays as it is.
QString translated(const QString& text) { return platform::shownMessage(text); }

QMessageBox::StandardButton runBox(QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QString::fromLatin1(kMessageCaption), translated(text), buttons,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // texts carry paths and numbers, never markup
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void BoxMessages::show(const QString& text, MsgIcon icon) {
    const auto qtIcon = icon == MsgIcon::Warning ? QMessageBox::Warning : QMessageBox::Information;
    // Capturing by reference works because the call waits for the lambda. The same holds for the
    // other lambdas here.
    if (!onUiThread([&] { runBox(qtIcon, text, QMessageBox::Ok, QMessageBox::Ok); }))
        std::fprintf(stderr, "%s: %s\n", kMessageCaption, qPrintable(text));
}

void BoxMessages::showWithDetails(const QString& text, MsgIcon icon, MsgDetails details) {
    const DetailsView view = detailsView(details);
    if (!view) {
        show(text, icon);
        return;
    }
    const auto qtIcon = icon == MsgIcon::Warning ? QMessageBox::Warning : QMessageBox::Information;
    const bool shown = onUiThread([&] {
        QMessageBox box(qtIcon, QString::fromLatin1(kMessageCaption), translated(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        QPushButton* more = box.addButton(QCoreApplication::translate("hxl", "Details"), QMessageBox::HelpRole);
        more->setAccessibleName(QCoreApplication::translate("hxl", "Details"));
        box.exec();
        if (box.clickedButton() != more) return;
        view(QApplication::activeWindow());
    });
    if (!shown) std::fprintf(stderr, "%s: %s\n", kMessageCaption, qPrintable(text));
}

bool BoxMessages::ask(const QString& text) {
    // Stays false when the box could not be shown, so no action is taken on a question nobody saw.
    // Yes is the button that Enter presses.
    bool yes = false;
    onUiThread([&] {
        yes = runBox(QMessageBox::Information, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
              QMessageBox::Yes;
    });
    return yes;
}

void setDetailsView(MsgDetails details, DetailsView view) {
    std::lock_guard lock(gViewsMutex);
    if (view)
        gViews[details] = std::move(view);
    else
        gViews.erase(details);
}

void installMessageBoxes() {
    // A static object, because the service keeps the pointer after this function returns.
    static BoxMessages boxes;
    setMessageService(&boxes);
}

}  // namespace platform
