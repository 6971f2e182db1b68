/*
 * Builds the sheet's pages; their order here must match the tab indexes that MainView::OnCommand
 * selects.
 */
#include "gui/app/pages.h"

#include "gui/app/property_page.h"
#include "gui/pages/comset_page.h"
#include "gui/pages/getdata_page.h"
#include "gui/pages/recstart_page.h"
#include "gui/res/resource.h"

std::array<PropertyPage*, 3> createPages(QWidget* parent) {
    return {
        new DownloadPage(parent),
        new RecordingPage(parent),
        new PortSettingsPage(parent),
    };
}
