// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/chartdesk/curve_list_delegate.h"

#include <QApplication>
#include <QPainter>

namespace chartdesk {

// Fills a copy of the option from the index, then either hands the cell to the base class or
// paints it in layers: the style's background panel, the text, and the focus frame last.
void CurveListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Tested only after initStyleOption(), which sets these flags from the model's data. The base
    // class gets the untouched option because it fills its own copy.
    if (opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (!opt.text.isEmpty()) {
        // Disabled wins over active, so a disabled cell in the active window still uses the
        // Disabled colours.
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                     : QPalette::Text));
        painter->setFont(opt.font);
        // The style's margins, so that the text stands where the style would put it.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // With a frame margin of 2, margin is 3 and a 100-pixel cell leaves 94 for the text.
        const QRect text = opt.rect.adjusted(margin, 0, -margin, 0);
        const QString shown = opt.fontMetrics.horizontalAdvance(opt.text) > text.width()
                                  ? opt.fontMetrics.elidedText(opt.text, opt.textElideMode, text.width())
                                  : opt.text;
        painter->drawText(text, int(opt.displayAlignment) | Qt::TextSingleLine, shown);
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the part both option types share, such as state, rectangle and palette.
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        // Some styles draw no focus frame without the keyboard flag.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = opt.palette.color(QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

}  // namespace chartdesk
