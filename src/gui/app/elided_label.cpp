/*
 * Draws a label's text shortened to the present width while text() keeps the whole value. The size
 * hints are capped so that a long value does not stretch the page's layout.
 */
#include "gui/app/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace {
// Room for a few characters and the ellipsis: a column may be narrow, never nothing.
constexpr int kMinimumCharacters = 6;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // Ignored makes the layout disregard the hinted width, so the column's width does not follow
    // the text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Values are shown character for character; automatic detection could take one for rich text.
    setTextFormat(Qt::PlainText);
}

// QLabel::setText is not virtual: a call through a QLabel pointer would leave the tooltip and
// description on the old value.
void ElidedLabel::setText(const QString& text) {
    QLabel::setText(text);
    setToolTip(text);
    setAccessibleDescription(text);
}

bool ElidedLabel::isElided() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

QSize ElidedLabel::sizeHint() const {
    const QSize full = QLabel::sizeHint();
    // With an average character of 7 pixels and no margins the minimum is 42, so the hint stops at
    // 126 however long the text is.
    return {std::min(full.width(), minimumSizeHint().width() * 3), full.height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().averageCharWidth() * kMinimumCharacters + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = contentsRect();
    // Worked out at each paint, so a resize needs no other handling; a text that fits comes back
    // unchanged.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    style()->drawItemText(&painter, r, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shown,
                          foregroundRole());
}
