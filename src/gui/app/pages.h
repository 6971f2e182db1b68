// SPDX-License-Identifier: GPL-3.0-or-later
// Creates the sheet's pages in tab order: Download Recorded Data, Start Recording,
// Communication Port Settings.
#pragma once

#include <array>

class PropertyPage;
class QWidget;

std::array<PropertyPage*, 3> createPages(QWidget* parent);
