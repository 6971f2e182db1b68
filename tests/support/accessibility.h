// Checks that every control under a widget can be reached by a screen reader: it has an
// accessible name, or a visible text that serves as one.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QWidget>

inline void expectAccessible(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QProgressBar*>(w);
        if (!control || w->parent() && qobject_cast<QComboBox*>(w->parent())) continue;
        QString name = w->accessibleName();
        if (name.isEmpty())
            if (auto* b = qobject_cast<QAbstractButton*>(w)) name = b->text();
        EXPECT_FALSE(name.isEmpty()) << "control without accessible name: " << w->metaObject()->className() << " id "
                                     << w->property("controlId").toInt();
    }
}
