/*
 * Maps identification bytes to model classes, families and a yes/no on older machine codes. The
 * three functions keep no state and call nothing of each other; an unknown model code and an
 * unknown byte pair each get their own "none" result.
 */
#include "engine/device/identification.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace device {

namespace {

struct ModelEntry {
    std::uint16_t code;
    int modelClass;
};
constexpr std::array<ModelEntry, 8> kModelClasses{{
    {0x50F0, 1}, {0x51F0, 1}, {0x52F0, 1},
    {0x2404, 2}, {0x2504, 2},
    {0x3304, kClassHxl30},
    {0x3504, 4},
    {0x4604, kClassHxl30M},
}};

}  // namespace

int ModelClassOf(std::uint16_t modelCode) {
    auto it = std::find_if(kModelClasses.begin(), kModelClasses.end(),
                           [modelCode](const ModelEntry& e) { return e.code == modelCode; });
    return it == kModelClasses.end() ? 0 : it->modelClass;
}

bool IsAcceptedOlderCode(int type, std::uint16_t machineCode) {
    auto among = [machineCode](std::initializer_list<std::uint16_t> codes) {
        return std::find(codes.begin(), codes.end(), machineCode) != codes.end();
    };
    switch (type) {
    case 0: return among({0x2404, 0x2504});
    case 1: return among({0x3504});
    // Type numbers are not model classes: type 2 takes 0x3304 (class 3) as well as 0x4604 (class
    // 5), while type 3 takes 0x4604 alone.
    case 2: return among({0x3304, 0x4604});
    case 3: return among({0x4604});
    default: return true;
    }
}

Family FamilyOf(std::uint8_t first, std::uint8_t second) {
    if (second != 4) return kFamilyNone;
    if (first == ')') return kFamilyNewer;
    if (first == '&') return kFamilyOlder;
    return kFamilyNone;
}

}  // namespace device
