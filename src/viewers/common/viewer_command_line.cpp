#include "viewers/common/viewer_command_line.h"

#include "desktop/program_options.h"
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

}  // namespace

int usageError(const char* program, const QString& message) {
    print(stderr, QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(QLatin1String(program), message));
    return kUsageStatus;
}

std::optional<int> parseViewerCommandLine(QCommandLineParser& parser, int argc, char** argv, const char* program,
                                          const QString& description, const QString& filesHelp) {
    parser.setApplicationDescription(description);
    // "-platform offscreen" as Qt spells its options, one dash and a word.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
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
    parser.addPositionalArgument(QStringLiteral("files"), filesHelp, QStringLiteral("[FILE...]"));

    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const QByteArray invoked = platform::startedAs(argc, argv, program).toLocal8Bit();
    if (!parser.parse(args)) return usageError(invoked.constData(), parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Without an application object the parser does not know the program's name: the
        // one it was started as (the installed hxl30-chartdesk, or the build tree's ChartDesk).
        text.replace(QStringLiteral("<executable_name>"), QString::fromLocal8Bit(invoked));
        print(stdout, text);
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QLatin1String(program), QLatin1String(HXL_VERSION)));
        return 0;
    }
    return std::nullopt;
}

}  // namespace viewer
