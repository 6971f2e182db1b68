// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only value text for a narrow column: what does not fit ends in "...", and the
// whole text stays in the tooltip and the accessible description, so nothing a logger
// sent is out of reach. text() is the whole text; the accessible name stays what the
// page gave it (the value's label).
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText: the pages write values through this type.
    void setText(const QString& text);
    // Whether the column is too narrow for the whole text just now.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
