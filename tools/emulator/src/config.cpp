/*
 * Supplies ready-made identities for the emulated logger and tells whether a fault set has
 * anything switched on. The presets build on each other: the default LoggerConfig is the base,
 * hxl30() overrides part of it, and forModel() patches hxl30() for further model codes.
 */
#include "emulator/config.h"

namespace emulator {

bool FaultConfig::any() const {
    return dropFrame > 0 || dropFrameEvery > 0 || corruptFrame > 0 || corruptFrameEvery > 0 ||
           delayFrame > 0 || delayFrameEvery > 0 || stallFrame > 0 || stallFrameEvery > 0 || dropByte > 0 || corruptByte > 0 ||
           garbageBefore > 0 || pullCableAtReply > 0;
}

LoggerConfig LoggerConfig::hxl30m() { return LoggerConfig{}; }

LoggerConfig LoggerConfig::hxl30() {
    LoggerConfig c;
    c.modelCode = 0x3304;
    c.machineCode = 0x3304;
    c.familyBytes = {'&', 4};
    c.commandSets = CommandSets::Older;
    c.seriesCode = 'T';
    c.hasPreheat = false;
    c.hasMoisture = false;
    return c;
}

// No code is refused: an unlisted one such as 0x1234 still yields a config that reports 0x1234 as
// model and machine code. Cases that don't set familyBytes, such as 0x2404, keep the pair from
// hxl30().
LoggerConfig LoggerConfig::forModel(std::uint16_t modelCode) {
    if (modelCode == 0x4604) return hxl30m();
    if (modelCode == 0x3304) return hxl30();
    LoggerConfig c = hxl30();
    c.modelCode = modelCode;
    c.machineCode = modelCode;
    switch (modelCode) {
    case 0x50F0:
    case 0x51F0:
    case 0x52F0:
        c.commandSets = CommandSets::Newer;
        c.familyBytes = {'&', 4};
        c.seriesCode = 'S';
        break;
    case 0x2404:
    case 0x2504:
        c.commandSets = CommandSets::Both;
        c.seriesCode = 'Y';
        break;
    case 0x3504:
        c.commandSets = CommandSets::Both;
        c.seriesCode = 'Z';
        break;
    default:
        // Some other instrument on the line: answers the newer set, foreign family.
        c.commandSets = CommandSets::Newer;
        c.familyBytes = {'#', 2};
        c.seriesCode = 'Q';
        break;
    }
    return c;
}

}  // namespace emulator
