// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts in one language for the time of a test: the translator the
// programs load for that locale ("de", "ja"); empty for English, the source texts.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

class ScopedLanguage {
public:
    explicit ScopedLanguage(const QString& language) {
        if (language.isEmpty()) return;
        loaded_ = translator_.load(QStringLiteral(":/i18n/hxl_") + language) && QCoreApplication::installTranslator(&translator_);
    }
    ~ScopedLanguage() {
        if (loaded_) QCoreApplication::removeTranslator(&translator_);
    }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};
