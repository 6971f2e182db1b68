/*
 * Fits two names into 8-byte columns around a separator: "AB" with an empty unit name gives "AB",
 * six blanks, then " / ".
 */
#include "engine/download/channel_name.h"

namespace download {
namespace {

constexpr std::size_t kPartWidth = 8;

std::string Part(const std::string& name) {
    if (name.empty()) return {};
    std::string part = name.substr(0, kPartWidth);
    part.resize(kPartWidth, ' ');
    return part;
}

}  // namespace

std::string ComposeChannelName(const std::string& groupName, const std::string& unitName) {
    return Part(groupName) + " / " + Part(unitName);
}

}  // namespace download
