// SPDX-License-Identifier: GPL-3.0-or-later
// While a device operation waits for the logger off the window thread, the windows that
// were open when the wait began take no input from the user: clicks, keys, shortcuts and
// the wheel are dropped, as a blocked window thread would have left them unanswered. The
// busy rules disable what they name; this also covers what they leave open (another tab's
// buttons, a shortcut, a dialog's Esc). Painting, timers, and the boxes the operation
// raises meanwhile go on as usual. Window closes are left to the windows themselves.
#pragma once

#include "engine/platform/off_thread.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace app {

class InputHold : public QObject, public platform::OffThreadWatcher {
    Q_OBJECT
public:
    // Installs itself as the program's watcher of off-thread waits; the destructor puts
    // back the one it replaced.
    explicit InputHold(QObject* parent = nullptr);
    ~InputHold() override;

    void waitStarted() override;
    void waitEnded() override;
    bool holding() const { return !held_.empty(); }

signals:
    // A wait has ended (queued work of the caller may now run).
    void waitFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isHeld(const QWidget* window) const;

    // The top-level windows of each wait in progress, innermost last.
    std::vector<std::vector<QPointer<QWidget>>> held_;
    platform::OffThreadWatcher* previous_ = nullptr;
};

}  // namespace app
