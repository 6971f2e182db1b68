/*
 * Reads a viewer's command line and answers help, version and errors itself. A first parse only
 * decides whether the run goes on. When it ends here, the language is loaded and a second parser
 * is filled and run, since option texts and parse errors are made in the language loaded at that
 * moment. Help and the version go to stdout with status 0, errors to stderr with kUsageStatus.
 * usageError prints errors found outside the parser in the same form.
 */
#include "viewers/common/viewer_command_line.h"

#include "desktop/program_options.h"
#include "engine/platform/translations.h"
#include "hxl_version.h"

#include <QStringList>

#include <cstdio>

namespace viewer {

namespace {

// What the application object takes for itself; accepted here so that they reach it.
const char* const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                                       "style", "stylesheet", "qwindowgeometry", "qwindowtitle", "qwindowicon",
                                       "session", "name", "title", "visual", "widgetcount"};
const char* const kQtFlags[] = {"reverse", "sync", "nograb", "dograb"};

void print(std::FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Both texts go in through one arg() call, so a "%1" inside the message is not filled by mistake.
int printUsageError(const char* program, const QString& message) {
    print(stderr, QStringLiteral("%1: %2\n").arg(QString::fromLocal8Bit(program), message) +
                      platform::ui(QT_TRANSLATE_NOOP("hxl", "Try '%1 --help'.")).arg(QString::fromLocal8Bit(program)) +
                      u'\n');
    return kUsageStatus;
}

// The options in the language loaded.
void addOptions(QCommandLineParser& parser, ViewerOptions options, const char* description, const char* filesHelp) {
    parser.setApplicationDescription(platform::ui(description));
    // "-platform offscreen" as Qt spells its options, one dash and a word.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Calls the viewer's function anew for each parser, so the help texts come in the language
    // loaded by then.
    parser.addOptions(options());
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        platform::ui(QT_TRANSLATE_NOOP("hxl", "Show this help and exit."))));
    parser.addOption(QCommandLineOption(QStringLiteral("version"), platform::ui(QT_TRANSLATE_NOOP("hxl", "Show the version and exit."))));
    // Declared with a value, so the next word belongs to the option: in "-platform offscreen
    // a.ugd" only a.ugd counts as a file.
    for (const char* name : kQtValueOptions) {
        QCommandLineOption o(QLatin1String(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption o{QString::fromLatin1(name)};
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    // Only describes the files for the help; the parser neither demands nor limits them.
    parser.addPositionalArgument(QStringLiteral("files"), platform::ui(filesHelp), QStringLiteral("[FILE...]"));
}

}  // namespace

int usageError(int argc, char** argv, const char* program, const char* message, const QString& value) {
    platform::loadLanguageBeforeExit(argc, argv);
    const QString text = platform::ui(message);
    // A null value means there is nothing to fill in; an empty one that is not null still replaces
    // %1.
    return printUsageError(program, value.isNull() ? text : text.arg(value));
}

std::optional<int> parseViewerCommandLine(QCommandLineParser& parser, ViewerOptions options, int argc, char** argv,
                                          const char* program, const char* description, const char* filesHelp) {
    addOptions(parser, options, description, filesHelp);
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // Unlike process(), parse() neither prints nor exits on an error.
    const bool parsed = parser.parse(args);
    if (parsed && !parser.isSet(QStringLiteral("help")) && !parser.isSet(QStringLiteral("version"))) return std::nullopt;

    // The run ends here: parsed again in the user's language, as Qt makes its errors then.
    platform::loadLanguageBeforeExit(argc, argv);
    // A fresh parser, because the first one already holds these option names and would refuse them
    // a second time.
    QCommandLineParser shown;
    addOptions(shown, options, description, filesHelp);
    shown.parse(args);
    const QString invoked = platform::startedAs(argc, argv, program);
    // The error goes first: "--help" next to an unknown option gives the error and status 2, not
    // the help.
    if (!parsed) return printUsageError(invoked.toLocal8Bit().constData(), shown.errorText());
    if (shown.isSet(QStringLiteral("help"))) {
        print(stdout, platform::helpWithName(shown, invoked));
        return 0;
    }
    print(stdout, QStringLiteral("%1 %2\n").arg(QLatin1String(program), QLatin1String(HXL_VERSION)));
    return 0;
}

}  // namespace viewer
