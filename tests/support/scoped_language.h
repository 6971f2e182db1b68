// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts in one language for the time of a test: the translator the
// programs load for that locale ("de", "ja"), and Qt's own for its standard buttons;
// empty for English, the source texts.
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

class ScopedLanguage {
public:
    explicit ScopedLanguage(const QString& language) {
        if (language.isEmpty()) return;
        loaded_ = translator_.load(QStringLiteral(":/i18n/hxl_") + language) && QCoreApplication::installTranslator(&translator_);
        qtLoaded_ = qt_.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                    QCoreApplication::installTranslator(&qt_);
    }
    ~ScopedLanguage() {
        if (qtLoaded_) QCoreApplication::removeTranslator(&qt_);
        if (loaded_) QCoreApplication::removeTranslator(&translator_);
    }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    QTranslator qt_;
    bool loaded_ = false;
    bool qtLoaded_ = false;
};
