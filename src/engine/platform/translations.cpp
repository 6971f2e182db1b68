#include "engine/platform/translations.h"

#include "engine/platform/composed_message.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

QString installTranslations() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return {};
    // uiLanguages() follows LANGUAGE before the locale variables, as gettext does.
    const QStringList languages = QLocale::system().uiLanguages();
    for (const QString& name : languages) {
        const QLocale locale(name);
        const QString language = locale.name().section(QLatin1Char('_'), 0, 0);
        // English is what the sources say; a later language in the list must not win over it.
        if (language == QLatin1String("en") || language == QLatin1String("C")) return {};
        auto* own = new QTranslator(app);
        if (!own->load(QStringLiteral(":/i18n/hxl_") + language)) {
            delete own;
            continue;
        }
        QCoreApplication::installTranslator(own);
        // Qt's own dialogs and standard buttons; missing when qt6-translations-l10n is not installed.
        auto* qt = new QTranslator(app);
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
        return language;
    }
    return {};
}

namespace {

QString shownWhole(const QString& text) {
    if (const QString composed = shownComposition(text); !composed.isNull()) return composed;
    return ui(text.toUtf8().constData());
}

}  // namespace

QString shownMessage(const QString& text) {
    const QString whole = shownWhole(text);
    if (whole != text || !text.contains(QLatin1Char('\n'))) return whole;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (!line.isEmpty()) line = shownWhole(line);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace platform
