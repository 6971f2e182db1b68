#include "cli/parse_error_text.h"

#include "engine/platform/translations.h"

#include <QRegularExpression>

namespace cli {
namespace {

struct Pattern {
    CLI::ExitCodes error; // the kind of error (its name is not it: an extra argument's error carries the command's)
    const char* english; // what CLI11 says, the parts that vary captured
    const char* text;    // the tool's text, %1, %2, ... the captured parts
};

// The errors the tool's options can raise (CLI11 2.x wording).
constexpr Pattern kPatterns[] = {
    {CLI::ExitCodes::ExtrasError, "^The following argument was not expected: (.*)$",
     QT_TRANSLATE_NOOP("hxl", "The following argument was not expected: %1")},
    {CLI::ExitCodes::ExtrasError, "^The following arguments were not expected: (.*)$",
     QT_TRANSLATE_NOOP("hxl", "The following arguments were not expected: %1")},
    {CLI::ExitCodes::RequiredError, "^A subcommand is required$", QT_TRANSLATE_NOOP("hxl", "A subcommand is required")},
    {CLI::ExitCodes::RequiredError, "^(\\S+) is required$", QT_TRANSLATE_NOOP("hxl", "%1 is required")},
    {CLI::ExitCodes::RequiresError, "^(\\S+) requires (\\S+)$", QT_TRANSLATE_NOOP("hxl", "%1 requires %2")},
    {CLI::ExitCodes::ExcludesError, "^(\\S+) excludes (\\S+)$", QT_TRANSLATE_NOOP("hxl", "%1 excludes %2")},
    {CLI::ExitCodes::ArgumentMismatch, "^(\\S+): (\\d+) required (\\S*) missing$", QT_TRANSLATE_NOOP("hxl", "%1: %2 required %3 missing")},
    {CLI::ExitCodes::ConversionError, "^Could not convert: (\\S+) = (.*)$", QT_TRANSLATE_NOOP("hxl", "Could not convert: %1 = %2")},
    {CLI::ExitCodes::ValidationError, "^(\\S+): Value (.*) not in range (\\S+) to (\\S+)$",
     QT_TRANSLATE_NOOP("hxl", "%1: Value %2 not in range %3 to %4")},
};

}  // namespace

std::string ParseErrorText(const CLI::Error& e) {
    const QString what = QString::fromStdString(e.what());
    for (const Pattern& p : kPatterns) {
        if (e.get_exit_code() != static_cast<int>(p.error)) continue;
        const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(p.english)).match(what);
        if (!m.hasMatch()) continue;
        // The parts in one pass, so that a %2 typed as a value is not filled in again.
        const QString text = platform::ui(p.text);
        const auto c = [&m](int i) { return m.captured(i); };
        switch (m.lastCapturedIndex()) {
        case 0: return text.toStdString();
        case 1: return text.arg(c(1)).toStdString();
        case 2: return text.arg(c(1), c(2)).toStdString();
        case 3: return text.arg(c(1), c(2), c(3)).toStdString();
        default: return text.arg(c(1), c(2), c(3), c(4)).toStdString();
        }
    }
    return e.what();
}

}  // namespace cli
