// SPDX-License-Identifier: GPL-3.0-or-later
// The page sheet of the main view: three tabbed pages, page 0 selected at start.
#pragma once

#include <QTabWidget>

#include <array>

class PropertyPage;

class PageSheet : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 3;
    explicit PageSheet(QWidget* parent = nullptr);

    PropertyPage* page(int index) const;
    // Locks or unlocks page switching.
    void EnableTabs(bool enable);

private:
    std::array<PropertyPage*, kPageCount> pages_{};
};
