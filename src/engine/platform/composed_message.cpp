// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/composed_message.h"

#include "engine/platform/translations.h"

#include <QHash>
#include <QRegularExpression>

#include <deque>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Enough for every message of one command or dialog; the oldest go first.
constexpr std::size_t kKept = 512;

// Guards both containers below. g_order holds each key of g_shown once, in the order of first
// insertion, so the two must change together.
std::mutex g_mutex;
QHash<QString, QString> g_shown;
std::deque<QString> g_order;

// %1..%9 replaced in one pass, so an argument's own "%1" stays as it is.
QString substituted(const QString& text, const QStringList& args) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Just one digit is read, so "%12" is %1 followed by "2". A placeholder without an
        // argument stays in the text.
        if (c == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            const qsizetype n = text[i + 1].unicode() - u'1';
            if (n < args.size()) {
                out += args[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

QString composedMessage(const char* text, const QStringList& args) {
    const QString english = substituted(QString::fromUtf8(text), args);
    const QString translated = ui(text);
    QStringList shownArgs;
    shownArgs.reserve(args.size());
    bool differs = translated != QString::fromUtf8(text);
    for (const QString& a : args) {
        // An argument may itself be a message with a shown form. The lock is taken after this
        // loop, so shownMessage() runs without holding the mutex, which is not recursive.
        shownArgs << shownMessage(a);
        differs = differs || shownArgs.back() != a;
    }
    if (!differs) return english;
    const QString shown = substituted(translated, shownArgs);
    std::lock_guard guard(g_mutex);
    // A repeated message keeps its old place in the order and only has its shown form replaced
    // below. The 513th different message pushes out the first.
    if (!g_shown.contains(english)) {
        g_order.push_back(english);
        if (g_order.size() > kKept) {
            g_shown.remove(g_order.front());
            g_order.pop_front();
        }
    }
    g_shown.insert(english, shown);
    return english;
}

// The texts are tried in the order given and the first that matches wins, so a specific text has
// to stand before a more general one.
QString recomposed(const QString& english, std::initializer_list<const char*> texts) {
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    for (const char* text : texts) {
        // The template as a pattern: its fixed parts as they are, each %N any text.
        const QString t = QString::fromUtf8(text);
        QString pattern = QStringLiteral("^");
        std::vector<int> numbers;
        qsizetype at = 0;
        for (const QRegularExpressionMatch& m : placeholder.globalMatch(t)) {
            pattern += QRegularExpression::escape(t.mid(at, m.capturedStart() - at)) + QStringLiteral("(.*?)");
            // Captures count from left to right, but placeholders may stand in another order: "%2
            // of %1" gives numbers {2, 1}, so the first capture becomes args[1]. Numbers the text
            // skips stay as empty arguments.
            numbers.push_back(m.captured(1).toInt());
            at = m.capturedEnd();
        }
        pattern += QRegularExpression::escape(t.mid(at)) + QStringLiteral("$");
        const QRegularExpressionMatch m =
            QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(english);
        if (!m.hasMatch()) continue;
        QStringList args;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            while (args.size() < numbers[i]) args << QString();
            args[numbers[i] - 1] = m.captured(int(i) + 1);
        }
        return composedMessage(text, args);
    }
    return english;
}

QString shownComposition(const QString& english) {
    std::lock_guard guard(g_mutex);
    // value() gives a null string for a missing key, which tells callers that nothing is kept.
    return g_shown.value(english);
}

}  // namespace platform
