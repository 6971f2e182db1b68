// SPDX-License-Identifier: GPL-3.0-or-later
// The curve list's cells painted as plain single lines of text. The list's statistics
// change with every zoom or pan step; the style's item painting (its layout of icon,
// check box and text, and a text layout with line breaking per cell) cost more than
// redrawing the curves themselves. A cell with a check box is painted by the style.
#pragma once

#include <QStyledItemDelegate>

namespace chartdesk {

class CurveListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace chartdesk
