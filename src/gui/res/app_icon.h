#pragma once

#include <QIcon>

namespace res {
// The program icon (resource 128): drawn once, so no image file has to be shipped.
QIcon appIcon();
}  // namespace res
