// SPDX-License-Identifier: GPL-3.0-or-later
// A composed message stays English for logs and JSON, and is shown from its template's
// translation with its arguments shown in turn.
#include "engine/platform/composed_message.h"
#include "engine/platform/translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

class GermanTexts {
public:
    GermanTexts() { loaded_ = t_.load(QStringLiteral(":/i18n/hxl_de")) && QCoreApplication::installTranslator(&t_); }
    ~GermanTexts() { QCoreApplication::removeTranslator(&t_); }
    bool loaded() const { return loaded_; }

private:
    QTranslator t_;
    bool loaded_ = false;
};

TEST(ComposedMessageTest, ShownFromItsTemplatesWithTheArgumentsShownAndTheEnglishKept) {
    const GermanTexts german;
    ASSERT_TRUE(german.loaded());
    // The path's own "%2" is no placeholder: the arguments go in in one pass.
    const QString path = QStringLiteral("/data/100%2 lab.sqlite");
    const QString english = platform::composed(
        QT_TRANSLATE_NOOP("hxl", "The archive %1 %2: %3"), path,
        platform::composed(QT_TRANSLATE_NOOP("hxl", "holds no series %1"), 7), QStringLiteral("see archive list"));
    EXPECT_EQ(english, QStringLiteral("The archive /data/100%2 lab.sqlite holds no series 7: see archive list"));
    const QString shown = QString::fromUtf8("Das Archiv /data/100%2 lab.sqlite enthält keine Messreihe 7: siehe archive list");
    EXPECT_EQ(platform::shownMessage(english), shown);
    // A fixed line under it is translated line by line; an unknown text stays as it is.
    EXPECT_EQ(platform::shownMessage(english + QStringLiteral("\nThe download did not complete.")),
              shown + QString::fromUtf8("\nDer Download wurde nicht abgeschlossen."));
    EXPECT_EQ(platform::shownMessage(QStringLiteral("database is locked")), QStringLiteral("database is locked"));
}

}  // namespace
