#include "desktop/program_options.h"

#include "hxl_version.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace platform {
namespace {

// Qt's options that take a value, and those that do not: QApplication reads them from
// argv after us.
constexpr const char* kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                           "qwindowgeometry", "qwindowicon", "qwindowtitle", "style",
                                           "stylesheet", "session", "display", "geometry"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount"};

void write(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

}  // namespace

ProgramOptions::ProgramOptions(const QString& program, const QString& description) : program_(program) {
    parser_.setApplicationDescription(description);
    // "-platform offscreen" as Qt spells its options, and "--platform" too.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("Show this help and exit.")));
    parser_.addOption(QCommandLineOption(QStringLiteral("version"), QStringLiteral("Show the version and exit.")));
    for (const char* name : kQtValueOptions) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(o);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(o);
    }
}

QString ProgramOptions::helpText(const QString& invoked) const {
    // The parser names the program by the running application, which does not exist yet.
    QString text = parser_.helpText();
    const qsizetype usageEnd = text.indexOf(u'\n');
    QString usage = QStringLiteral("Usage: %1 [options]").arg(invoked.isEmpty() ? program_ : invoked);
    if (usageEnd >= 0) {
        const QString qtUsage = text.left(usageEnd);
        const qsizetype options = qtUsage.indexOf(QStringLiteral("[options]"));
        if (options >= 0) usage += qtUsage.mid(options + 9);
        text = usage + text.mid(usageEnd);
    }
    return text;
}

std::optional<int> ProgramOptions::parse(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const QString invoked = startedAs(argc, argv, program_.toLocal8Bit().constData());
    QString error;
    if (!parser_.parse(args)) {
        error = parser_.errorText();
    } else if (!parser_.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser_.positionalArguments().constFirst());
    }
    if (!error.isEmpty()) {
        write(stderr, QStringLiteral("%1: %2\nRun '%1 --help' for the options.\n").arg(invoked, error));
        return 2;
    }
    if (parser_.isSet(QStringLiteral("help"))) {
        write(stdout, helpText(invoked));
        return 0;
    }
    if (parser_.isSet(QStringLiteral("version"))) {
        write(stdout, QStringLiteral("%1 %2\n").arg(program_, QStringLiteral(HXL_VERSION)));
        return 0;
    }
    return std::nullopt;
}

QString startedAs(int argc, char** argv, const char* fallback) {
    const QString name = argc > 0 && argv[0] ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    return name.isEmpty() ? QString::fromLocal8Bit(fallback) : name;
}

}  // namespace platform
