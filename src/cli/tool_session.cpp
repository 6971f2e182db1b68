/*
 * Turns the --port text into a link and builds the device connection the first time it is asked
 * for. The session keeps references to the options and the message service, so both must outlive
 * it. The port is read when the connection is built, not when the session is constructed.
 */
#include "cli/tool_session.h"

#include "engine/platform/messages.h"
#include "engine/platform/settings.h"

#include <QString>

#include <charconv>

namespace cli {

std::optional<device::Connection::LinkOverride> ParsePortOption(const std::string& text) {
    const QString t = QString::fromStdString(text).toUpper();
    if (t == QStringLiteral("USB")) return device::Connection::LinkOverride{device::kKindUsb, 0};
    if (!t.startsWith(QStringLiteral("COM"))) return std::nullopt;
    // The numbers people type start at 1 and the port index at 0, so "COM3" gives index 2 and
    // LinkName adds the 1 back. from_chars skips no blanks and stops at the first non-digit, so
    // the check on end rejects "COM3x".
    const std::string digits = text.substr(3);
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || n < 1 || n > 256)
        return std::nullopt;
    return device::Connection::LinkOverride{device::kKindRs232c, n - 1};
}

std::string LinkName(int kind, int portIndex) {
    return kind == device::kKindUsb ? std::string("USB") : "COM" + std::to_string(portIndex + 1);
}

Session::Session(const CommonOptions& options, TerminalMessages& messages)
    : options_(options), messages_(messages) {}

Session::~Session() {
    // The connection ends its downloads before the libraries go.
    connection_.reset();
    // The connection was built on references to both libraries, so they may go only after it.
    usb_.reset();
    com_.reset();
}

device::Connection& Session::connection() {
    if (!connection_) {
        com_ = std::make_unique<ZKRCom>();
        usb_ = std::make_unique<ZKRUSB>();
        connection_ = std::make_unique<device::Connection>(*com_, *usb_);
        // An empty port parses to nullopt, which leaves the stored link in force. The override is
        // set before InitialUpdate() so that it is already in place when that runs.
        if (const auto link = ParsePortOption(options_.port)) connection_->overrideLink(*link);
        connection_->InitialUpdate();
        // An unreadable or damaged store was set aside: say so, as the desktop program does.
        if (const QString notice = settings::takeStoreNotice(); !notice.isEmpty()) platform::showMessage(notice);
    }
    return *connection_;
}

}  // namespace cli
