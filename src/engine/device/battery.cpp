#include "engine/device/battery.h"

#include <QCoreApplication>

#include <cstdio>

namespace device {
namespace {
constexpr std::uint32_t kExistUpTo = 5045760;              // 80 % used
constexpr double kPercentPerCount = 1.5854895991882296e-05;  // 100 % at 6,307,200
}  // namespace

std::string BatteryText(std::uint32_t counter) {
    // Marked for the pages, which show it translated; stored and printed as it is.
    if (counter <= kExistUpTo) return QT_TRANSLATE_NOOP("hxl", "Exist");
    double percent = 100.0 - counter * kPercentPerCount;
    if (percent < 0.0) percent = 0.0;
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f%%", percent);
    return text;
}

}  // namespace device
