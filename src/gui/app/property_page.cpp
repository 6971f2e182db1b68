/*
 * Puts off building a page until it has a view and is visible, whichever of SetPageContext and
 * showEvent comes last.
 */
#include "gui/app/property_page.h"

#include "gui/res/resource.h"

PropertyPage::PropertyPage(int templateId, const QString& caption, QWidget* parent)
    : QWidget(parent), templateId_(templateId), caption_(caption) {
    setProperty(res::kControlIdProperty, templateId);
    setAccessibleName(caption);
}

void PropertyPage::SetPageContext(MainView* view, CHXL30Doc* doc) {
    view_ = view;
    doc_ = doc;
    createIfShown();
}

void PropertyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    createIfShown();
}

void PropertyPage::createIfShown() {
    if (created_ || !view_ || !isVisible()) return;
    // Set before the call, so a show event during the build cannot start a second one.
    created_ = true;
    OnCreatePage();
}
