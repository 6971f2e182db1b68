/*
 * Provides the program's message service through messages(): Qt message boxes unless
 * setMessageService() has installed another. The boxes run on the application's thread while the
 * caller waits. ScriptedMessages shows nothing; it records each text and takes its answers from a
 * queue filled beforehand, under one mutex.
 */
#include "platform/message_box.h"

#include "platform/thread_handoff.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

// Runs f on the application object's thread and waits for it. False when there is no
// widget application to show anything with.
template <class F>
bool onUiThread(F&& f) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return false;
    // Has to return only after f has run: the callers' lambdas refer to their local variables.
    sendTo(app, std::forward<F>(f));
    return true;
}

QMessageBox::StandardButton runBox(QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QString::fromLatin1(kMessageCaption), text, buttons,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // texts carry paths and numbers, never markup
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

class QtMessages final : public MessageService {
public:
    void show(const QString& text, MsgIcon icon) override {
        const auto qtIcon = icon == MsgIcon::Warning ? QMessageBox::Warning : QMessageBox::Information;
        if (!onUiThread([&] { runBox(qtIcon, text, QMessageBox::Ok, QMessageBox::Ok); }))
            std::fprintf(stderr, "%s: %s\n", kMessageCaption, qPrintable(text));
    }
    bool ask(const QString& text) override {
        // Stays false, the same as No, when there is no widget application to ask with.
        bool yes = false;
        onUiThread([&] {
            yes = runBox(QMessageBox::Information, text, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes) == QMessageBox::Yes;
        });
        return yes;
    }
};

// Null selects the built-in boxes. The pointer is not owned, so an installed service must live
// until another one or null replaces it.
std::atomic<MessageService*> g_installed{nullptr};

}  // namespace

MessageService& messages() {
    static QtMessages qtService;
    MessageService* s = g_installed.load();
    return s ? *s : qtService;
}

void setMessageService(MessageService* service) { g_installed.store(service); }

void ScriptedMessages::show(const QString& text, MsgIcon icon) {
    std::lock_guard guard(m_);
    entries_.push_back({text, icon, false});
}

bool ScriptedMessages::ask(const QString& text) {
    std::lock_guard guard(m_);
    entries_.push_back({text, MsgIcon::Information, true});
    // With no answer queued a question counts as No: after one answer(true), two calls of ask()
    // give true, then false.
    if (answers_.empty()) return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void ScriptedMessages::answer(bool yes) {
    std::lock_guard guard(m_);
    answers_.push_back(yes);
}

// Returns a copy made under the lock, so a caller can walk through it while other threads add
// entries.
std::deque<ScriptedMessages::Entry> ScriptedMessages::entries() const {
    std::lock_guard guard(m_);
    return entries_;
}

QStringList ScriptedMessages::texts() const {
    std::lock_guard guard(m_);
    QStringList out;
    for (const Entry& e : entries_) out << e.text;
    return out;
}

// Drops unused answers too, so none is left for a later question.
void ScriptedMessages::clear() {
    std::lock_guard guard(m_);
    entries_.clear();
    answers_.clear();
}

}  // namespace platform
