#include "gui/app/input_hold.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace app {
namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The window an event for this object ends up in: a widget's own, an action's or a
// shortcut's through the widget it belongs to. Null when it belongs to none.
const QWidget* windowOf(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent())
        if (o->isWidgetType()) return static_cast<const QWidget*>(o)->window();
    if (const auto* action = qobject_cast<const QAction*>(object))
        for (const QObject* user : action->associatedObjects())
            if (user->isWidgetType()) return static_cast<const QWidget*>(user)->window();
    return nullptr;
}

}  // namespace

InputHold::InputHold(QObject* parent) : QObject(parent), previous_(platform::setOffThreadWatcher(this)) {}

InputHold::~InputHold() {
    if (holding()) qApp->removeEventFilter(this);
    platform::setOffThreadWatcher(previous_);
}

void InputHold::waitStarted() {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
    if (held_.empty()) qApp->installEventFilter(this);
    held_.push_back(std::move(windows));
}

void InputHold::waitEnded() {
    if (held_.empty()) return;
    held_.pop_back();
    if (held_.empty()) qApp->removeEventFilter(this);
    emit waitFinished();
}

bool InputHold::isHeld(const QWidget* window) const {
    // The innermost wait began last, so it knows every window the outer ones hold.
    const std::vector<QPointer<QWidget>>& windows = held_.back();
    return std::any_of(windows.begin(), windows.end(), [window](const QPointer<QWidget>& w) { return w == window; });
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    if (held_.empty() || !isUserInput(event->type())) return false;
    const QWidget* window = windowOf(watched);
    if (!window || !isHeld(window)) return false;
    event->accept();  // taken, so that nothing passes it on to a parent
    return true;
}

}  // namespace app
