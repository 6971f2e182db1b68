// SPDX-License-Identifier: GPL-3.0-or-later
// Messages and questions for the user, through whichever front end runs the engine. The
// desktop program installs modal message boxes; tests install a scripted service that
// records every text and answers questions. show/ask may be called from any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>
#include <stop_token>

namespace platform {

inline constexpr char kMessageCaption[] = "HXL-30/HXL-30M(ENG)";

enum class MsgIcon { Warning, Information };

// What a message can offer behind a "Details" button.
enum class MsgDetails {
    None,
    ConnectionReport,  // the connection report (engine/doctor/report.h)
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // A message with an OK button; plain messages use the warning icon.
    virtual void show(const QString& text, MsgIcon icon) = 0;
    // A Yes/No question with the information icon; true means Yes.
    virtual bool ask(const QString& text) = 0;
    // A message with an OK button and a "Details" button that shows what details names.
    // A front end without such a view shows the plain message.
    virtual void showWithDetails(const QString& text, MsgIcon icon, MsgDetails details) {
        (void)details;
        show(text, icon);
    }
};

// The service in use: the installed one, else one that prints to stderr and answers No.
MessageService& messages();
// Installs a service; nullptr restores the fallback. The caller keeps ownership.
void setMessageService(MessageService* service);

// A worker that its owner may wait for on the UI thread (which then shows nothing) names its
// stop token for its run: a service that hands a message to another thread gives up
// waiting once stop is requested, and the text goes to stderr instead.
class MessageStopScope {
public:
    explicit MessageStopScope(std::stop_token stop);
    ~MessageStopScope();
    MessageStopScope(const MessageStopScope&) = delete;
    MessageStopScope& operator=(const MessageStopScope&) = delete;

private:
    std::stop_token previous_;
};
// The calling thread's token; one that is never stopped outside a scope.
std::stop_token messageStopToken();

// Shorthands.
inline void showMessage(const QString& text) { messages().show(text, MsgIcon::Warning); }
inline void showInfo(const QString& text) { messages().show(text, MsgIcon::Information); }
inline bool askYesNo(const QString& text) { return messages().ask(text); }

// Records texts and answers questions from a queue (No when the queue is empty).
class ScriptedMessages : public MessageService {
public:
    struct Entry {
        QString text;
        MsgIcon icon;
        bool question;
        MsgDetails details = MsgDetails::None;
    };
    void show(const QString& text, MsgIcon icon) override;
    void showWithDetails(const QString& text, MsgIcon icon, MsgDetails details) override;
    bool ask(const QString& text) override;
    void answer(bool yes);  // queue an answer for the next question
    std::deque<Entry> entries() const;
    QStringList texts() const;
    void clear();

private:
    mutable std::mutex m_;
    std::deque<Entry> entries_;
    std::deque<bool> answers_;
};

// Installs a scripted service for the lifetime of the object, and puts back the one it
// replaced.
class ScopedScriptedMessages : public ScriptedMessages {
public:
    ScopedScriptedMessages();
    ~ScopedScriptedMessages() override;

private:
    MessageService* previous_;
};

}  // namespace platform
