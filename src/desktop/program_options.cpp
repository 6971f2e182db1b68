#include "desktop/program_options.h"

#include "engine/platform/translations.h"
#include "hxl_version.h"

#include <QCoreApplication>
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
// These are registered without a value name, so the argument after one is not taken as its value.
constexpr const char* kQtFlags[] = {"reverse", "widgetcount"};

// Converted to the locale's encoding, as a terminal expects, and flushed at once so that the text
// is out before the program ends.
void write(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

}  // namespace

ProgramOptions::ProgramOptions(const QString& program, const char* description)
    : parser_(), program_(program), description_(description) {}

std::unique_ptr<QCommandLineParser> ProgramOptions::makeParser() const {
    auto parser = std::make_unique<QCommandLineParser>();
    parser->setApplicationDescription(ui(description_));
    // "-platform offscreen" as Qt spells its options, and "--platform" too.
    parser->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser->addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                         ui(QT_TRANSLATE_NOOP("hxl", "Show this help and exit."))));
    parser->addOption(QCommandLineOption(QStringLiteral("version"), ui(QT_TRANSLATE_NOOP("hxl", "Show the version and exit."))));
    for (const char* name : kQtValueOptions) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser->addOption(o);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser->addOption(o);
    }
    return parser;
}

std::optional<int> ProgramOptions::parse(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    parser_ = makeParser();
    const bool parsed = parser_->parse(args);
    if (parsed && parser_->positionalArguments().isEmpty() && !parser_->isSet(QStringLiteral("help")) &&
        !parser_->isSet(QStringLiteral("version")))
        return std::nullopt;

    // The run ends here: parsed again in the user's language, as Qt makes its errors then.
    loadLanguageBeforeExit(argc, argv);
    parser_ = makeParser();
    parser_->parse(args);
    const QString invoked = startedAs(argc, argv, program_.toLocal8Bit().constData());
    QString error;
    if (!parsed) {
        error = parser_->errorText();
    } else if (!parser_->positionalArguments().isEmpty()) {
        error = ui(QT_TRANSLATE_NOOP("hxl", "Unexpected argument '%1'.")).arg(parser_->positionalArguments().constFirst());
    }
    if (!error.isEmpty()) {
        write(stderr, QStringLiteral("%1: %2\n").arg(invoked, error) +
                          ui(QT_TRANSLATE_NOOP("hxl", "Run '%1 --help' for the options.")).arg(invoked) + u'\n');
        return 2;
    }
    if (parser_->isSet(QStringLiteral("help"))) {
        write(stdout, helpWithName(*parser_, invoked));
        return 0;
    }
    write(stdout, QStringLiteral("%1 %2\n").arg(program_, QStringLiteral(HXL_VERSION)));
    return 0;
}

QString startedAs(int argc, char** argv, const char* fallback) {
    const QString name = argc > 0 && argv[0] ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    return name.isEmpty() ? QString::fromLocal8Bit(fallback) : name;
}

void loadLanguageBeforeExit(int argc, char** argv) {
    if (QCoreApplication::instance()) return;
    // Only the program's name: the options are the parser's to read. Kept to the end of
    // the run, which follows at once.
    static int count = argc > 0 ? 1 : 0;
    static char* first[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    static QCoreApplication* const app = new QCoreApplication(count, first);
    Q_UNUSED(app);
    installTranslations();
}

QString helpWithName(const QCommandLineParser& parser, const QString& invoked) {
    QString text = parser.helpText();
    // The usage line names the program by the application's first argument as it was
    // typed ("./hxl30"), or by a stand-in without one: the name it was started as instead.
    const QString typed = QCoreApplication::instance() ? QCoreApplication::arguments().value(0) : QString();
    const QString named = typed.isEmpty() ? QStringLiteral("<executable_name>") : typed;
    const qsizetype usageEnd = text.indexOf(u'\n');
    const qsizetype at = text.indexOf(named);
    if (at >= 0 && at < usageEnd) text.replace(at, named.size(), invoked);
    return text;
}

}  // namespace platform
