// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a window's texts are shown whole at the desktop's default font: what a text
// widget needs against what it has, for the pages' and the dialogs' fit checks.
#pragma once

#include "gui/app/elided_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <optional>
#include <string>

// Debian 12's desktop default, at the offscreen platform's 96 dpi.
inline const QFont kDesktopFont(QStringLiteral("DejaVu Sans"), 10);
// The same desktop in a Japanese locale: fontconfig gives the CJK font for "Sans", whose
// lines are taller.
inline const QFont kJapaneseDesktopFont(QStringLiteral("Noto Sans CJK JP"), 10);

class ScopedAppFont {
public:
    explicit ScopedAppFont(const QFont& font) : previous_(QApplication::font()) { QApplication::setFont(font); }
    ~ScopedAppFont() { QApplication::setFont(previous_); }
    ScopedAppFont(const ScopedAppFont&) = delete;
    ScopedAppFont& operator=(const ScopedAppFont&) = delete;

private:
    QFont previous_;
};

// Why a text widget does not show its whole text, or nothing when it does.
inline std::optional<std::string> clipping(QWidget* w) {
    auto need = [](const QSize& want, const QSize& have) {
        return want.width() > have.width() || want.height() > have.height();
    };
    auto describe = [w](const QString& text, const QSize& want) {
        return QStringLiteral("\"%1\" (%2) needs %3x%4, has %5x%6")
            .arg(text, QString::fromUtf8(w->metaObject()->className()))
            .arg(want.width()).arg(want.height()).arg(w->width()).arg(w->height())
            .toStdString();
    };
    if (auto* e = qobject_cast<ElidedLabel*>(w)) {
        // Narrow by design: the whole text must be at hand.
        if (e->toolTip() != e->text()) return "elided value without its text in the tooltip: " + e->text().toStdString();
        return std::nullopt;
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return std::nullopt;
        if (l->wordWrap()) {
            // Wrapped: all of its lines at the width it has.
            const QSize want(l->width(), l->heightForWidth(l->width()));
            if (need(want, l->size())) return describe(l->text(), want);
            return std::nullopt;
        }
        QSize want(0, 0);
        // A label with a buddy shows its mnemonic underlined, not its '&'.
        QString shown = l->text();
        if (l->buddy()) {
            shown.replace(QLatin1String("&&"), QChar(0xfffc));
            shown.remove(QLatin1Char('&'));
            shown.replace(QChar(0xfffc), QLatin1Char('&'));
        }
        const QStringList lines = shown.split(QLatin1Char('\n'));
        for (const QString& line : lines) want.setWidth(std::max(want.width(), l->fontMetrics().horizontalAdvance(line)));
        want.setHeight(l->fontMetrics().height() * int(lines.size()));
        if (need(want, l->contentsRect().size())) return describe(l->text(), want);
        return std::nullopt;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (need(b->sizeHint(), b->size())) return describe(b->text(), b->sizeHint());
        return std::nullopt;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // The title, its indent and the frame's corners.
        const int want = g->fontMetrics().horizontalAdvance(g->title()) + 2 * g->fontMetrics().height();
        if (want > g->width()) return describe(g->title(), QSize(want, g->height()));
        return std::nullopt;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->sizeHint().width() > c->width()) return describe(c->currentText(), c->sizeHint());
        return std::nullopt;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (!e->isReadOnly() || e->text().isEmpty()) return std::nullopt;
        const int want = e->fontMetrics().horizontalAdvance(e->text()) + 8;  // frame and text margins
        if (want > e->width()) return describe(e->text(), QSize(want, e->height()));
    }
    return std::nullopt;
}

