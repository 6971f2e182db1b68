#include "gui/app/main_sheet.h"

#include "gui/app/pages.h"
#include "gui/app/property_page.h"

#include <QTabBar>

CMainSheet::CMainSheet(QWidget* parent) : QTabWidget(parent) {
    setAccessibleName(QStringLiteral("Pages"));
    pages_ = createPages(this);
    for (PropertyPage* p : pages_) addTab(p, p->caption());
    setCurrentIndex(0);
}

PropertyPage* CMainSheet::page(int index) const {
    return index >= 0 && index < kPageCount ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

void CMainSheet::EnableTabs(bool enable) { tabBar()->setEnabled(enable); }
