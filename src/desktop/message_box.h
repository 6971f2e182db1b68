// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes with the program's caption: the desktop program's message service.
// Off the UI thread a call blocks until the box has been answered on the UI thread.
#pragma once

#include "engine/platform/messages.h"

#include <functional>

class QWidget;

namespace platform {

class BoxMessages final : public MessageService {
public:
    void show(const QString& text, MsgIcon icon) override;
    bool ask(const QString& text) override;
    // The box gets a "Details" button beside OK when a view is registered for details;
    // choosing it closes the box and opens that view.
    void showWithDetails(const QString& text, MsgIcon icon, MsgDetails details) override;
};

// What a "Details" button opens, over parent (the active window, or null). The views are
// the program's own dialogs, registered at start-up, so that these boxes do not carry
// them into every program that shows messages. An empty view removes the registration.
using DetailsView = std::function<void(QWidget* parent)>;
void setDetailsView(MsgDetails details, DetailsView view);

// Installs the message boxes as the service for the rest of the run.
void installMessageBoxes();

}  // namespace platform
