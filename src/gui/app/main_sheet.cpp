#include "gui/app/main_sheet.h"

#include "gui/app/pages.h"
#include "gui/app/property_page.h"

#include <QEvent>
#include <QScrollArea>
#include <QTabBar>

namespace {

// Each page sits in a scroll area: a font larger than the pages are laid out for makes
// the page scroll inside the window instead of raising the window's minimum size.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // A page builds its controls when first shown, after the area sized it; its new
    // minimum size reaches the area only as a layout request to the viewport.
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) return QScrollArea::event(event);
        return QScrollArea::viewportEvent(event);
    }
};

QScrollArea* scrolling(PropertyPage* page, QWidget* parent) {
    auto* area = new PageScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    area->setAccessibleName(page->caption());
    return area;
}

}  // namespace

PageSheet::PageSheet(QWidget* parent) : QTabWidget(parent) {
    setAccessibleName(tr("Pages"));
    pages_ = createPages(this);
    for (PropertyPage* p : pages_) addTab(scrolling(p, this), p->caption());
    setCurrentIndex(0);
}

PropertyPage* PageSheet::page(int index) const {
    return index >= 0 && index < kPageCount ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

void PageSheet::EnableTabs(bool enable) { tabBar()->setEnabled(enable); }
