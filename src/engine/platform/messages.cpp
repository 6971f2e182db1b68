/*
 * Routes messages to the installed service, or to stderr when there is none. The installed pointer
 * is shared by all threads, while the stop token belongs to one thread. The scripted service
 * guards its records and queued answers with one mutex, so workers can report while a test reads.
 */
#include "engine/platform/messages.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

class StderrMessages final : public MessageService {
public:
    void show(const QString& text, MsgIcon) override {
        std::fprintf(stderr, "%s: %s\n", kMessageCaption, qPrintable(text));
    }
    // Nobody can answer on stderr, so the question is printed and taken as No.
    bool ask(const QString& text) override {
        show(text, MsgIcon::Information);
        return false;
    }
};

std::atomic<MessageService*> g_installed{nullptr};
// A default token has no stop state, so outside a scope it never reports a stop.
thread_local std::stop_token t_messageStop;

}  // namespace

MessageService& messages() {
    static StderrMessages fallback;
    MessageService* s = g_installed.load();
    return s ? *s : fallback;
}

void setMessageService(MessageService* service) { g_installed.store(service); }

// Saving the previous token lets scopes nest. A scope must end on the thread that began it, since
// the token is thread-local.
MessageStopScope::MessageStopScope(std::stop_token stop) : previous_(std::exchange(t_messageStop, std::move(stop))) {}
MessageStopScope::~MessageStopScope() { t_messageStop = std::move(previous_); }

std::stop_token messageStopToken() { return t_messageStop; }

void ScriptedMessages::show(const QString& text, MsgIcon icon) {
    std::lock_guard guard(m_);
    entries_.push_back({text, icon, false});
}

void ScriptedMessages::showWithDetails(const QString& text, MsgIcon icon, MsgDetails details) {
    std::lock_guard guard(m_);
    entries_.push_back({text, icon, false, details});
}

bool ScriptedMessages::ask(const QString& text) {
    std::lock_guard guard(m_);
    entries_.push_back({text, MsgIcon::Information, true});
    // The question is recorded even when no answer is queued.
    if (answers_.empty()) return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void ScriptedMessages::answer(bool yes) {
    std::lock_guard guard(m_);
    answers_.push_back(yes);
}

std::deque<ScriptedMessages::Entry> ScriptedMessages::entries() const {
    std::lock_guard guard(m_);
    // Returns a copy made under the lock, so the caller can walk it while other threads add
    // entries.
    return entries_;
}

QStringList ScriptedMessages::texts() const {
    std::lock_guard guard(m_);
    QStringList out;
    for (const Entry& e : entries_) out << e.text;
    return out;
}

void ScriptedMessages::clear() {
    std::lock_guard guard(m_);
    entries_.clear();
    answers_.clear();
}

// The base class is already built when the object becomes visible to other threads. Nested objects
// must end in reverse order, or a pointer to a destroyed one would be put back.
ScopedScriptedMessages::ScopedScriptedMessages() : previous_(g_installed.exchange(this)) {}
ScopedScriptedMessages::~ScopedScriptedMessages() { g_installed.store(previous_); }

}  // namespace platform
