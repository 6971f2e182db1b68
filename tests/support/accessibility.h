// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that every control under a widget can be reached by a screen reader (it has an
// accessible name, or a visible text that serves as one) and from the keyboard (it takes
// focus by Tab and stands in the window's focus chain).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QWidget>

inline void expectAccessible(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QProgressBar*>(w);
        // Parts of Qt's own composite widgets (tab scrollers, menu extension) are named by Qt.
        QObject* parent = w->parent();
        const bool internal = qobject_cast<QComboBox*>(parent) || qobject_cast<QTabBar*>(parent) ||
                              qobject_cast<QAbstractItemView*>(parent) ||
                              qobject_cast<QMenuBar*>(parent) || w->objectName().startsWith(QLatin1String("qt_"));
        if (!control || internal) continue;
        QString name = w->accessibleName();
        if (name.isEmpty())
            if (auto* b = qobject_cast<QAbstractButton*>(w)) name = b->text();
        EXPECT_FALSE(name.isEmpty()) << "control without accessible name: " << w->metaObject()->className() << " id "
                                     << w->property("controlId").toInt();
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus || qobject_cast<QProgressBar*>(w))
            << "control not reachable by Tab: " << name.toStdString();
        bool chained = false;
        for (QWidget* f = w->window()->nextInFocusChain(); f && f != w->window(); f = f->nextInFocusChain())
            chained = chained || f == w;
        EXPECT_TRUE(chained) << "control outside the focus chain: " << name.toStdString();
    }
}
