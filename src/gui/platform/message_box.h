// Modal message boxes with the program's caption: the desktop program's message service.
// Off the UI thread a call blocks until the box has been answered on the UI thread.
#pragma once

#include "engine/platform/messages.h"

namespace platform {

class BoxMessages final : public MessageService {
public:
    void show(const QString& text, MsgIcon icon) override;
    bool ask(const QString& text) override;
    // The box gets a "Details" button beside OK; choosing it closes the box and opens the
    // details (the connection report) in their own modal dialog.
    void showWithDetails(const QString& text, MsgIcon icon, MsgDetails details) override;
};

// Installs the message boxes as the service for the rest of the run.
void installMessageBoxes();

}  // namespace platform
