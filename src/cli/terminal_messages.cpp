#include "cli/terminal_messages.h"

#include "engine/device/connection.h"
#include "engine/platform/translations.h"

#include <unistd.h>

#include <cstring>

namespace cli {

void PrintError(const std::string& text, std::FILE* err) {
    std::fprintf(err, "%s%s\n", kErrorPrefix, text.c_str());
    std::fflush(err);
}

TerminalMessages::TerminalMessages(std::FILE* in, std::FILE* err)
    : in_(in), err_(err), interactive_(::isatty(::fileno(in)) == 1) {}

void TerminalMessages::write(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err_);
    std::fflush(err_);
}

void TerminalMessages::show(const QString& text, platform::MsgIcon icon) {
    {
        std::lock_guard guard(m_);
        texts_ << text;
    }
    // The program's plain messages carry the warning icon: its errors and refusals.
    // The engine's fixed texts arrive in English (and stay so in texts()); shown translated.
    const QString shown = platform::shownMessage(text);
    if (icon == platform::MsgIcon::Information) {
        if (!quiet()) write(shown + u'\n');
        return;
    }
    write(QString::fromLatin1(kErrorPrefix) + shown + u'\n');
    // The tool has no Troubleshooting window; its doctor says the same.
    const QString notConnected = QString::fromUtf8(device::kNotConnectedText);
    if (text == notConnected || text.startsWith(notConnected + u'\n')) write(platform::ui(kDoctorHint) + u'\n');
}

bool TerminalMessages::ask(const QString& text) {
    {
        std::lock_guard guard(m_);
        texts_ << text;
    }
    const QString shown = platform::shownMessage(text);
    if (assumeYes_ && *assumeYes_) {
        if (!quiet()) write(shown + QStringLiteral(" [y/N] y (--yes)\n"));
        return true;
    }
    if (!interactive_) {
        // The command ends here, so this is its error line.
        write(QString::fromLatin1(kErrorPrefix) + shown + QStringLiteral(" [y/N] n (") +
              QCoreApplication::translate("hxl", "no terminal to answer on; --yes answers Yes") + QStringLiteral(")\n"));
        return false;
    }
    write(shown + QStringLiteral(" [y/N] "));
    char line[64] = {};
    if (!std::fgets(line, sizeof line, in_)) {
        write(QStringLiteral("\n"));
        return false;
    }
    return line[0] == 'y' || line[0] == 'Y';
}

QStringList TerminalMessages::texts() const {
    std::lock_guard guard(m_);
    return texts_;
}

bool TerminalMessages::said(const char* text) const {
    // A message may carry more lines under the text ("HXL-30M is not connected." and who
    // holds the port).
    const QString wanted = QString::fromUtf8(text);
    for (const QString& t : texts())
        if (t == wanted || t.startsWith(wanted + u'\n')) return true;
    return false;
}

}  // namespace cli
