/*
 * Translates between the logger's codes and what the pages show. The interval and preheat tables
 * are built once, pairing the library's code lists with the texts here by position, and the
 * lookups search them without their end rows. Data kinds are looked up in the header's table, by
 * character or by mode index. Texts are only marked for translation; the caller translates them.
 */
#include "engine/device/code_tables.h"

#include <loggerlink/accepted_codes.h>
#include <QtGlobal>

namespace device {

namespace {

using loggerlink::kIntervalSeconds;
using loggerlink::kPreheatCodes;

// Must follow the order of kIntervalSeconds. A surplus text fails to compile, but a missing one
// leaves a null pointer in the last places.
constexpr std::array<const char*, kIntervalSeconds.size()> kIntervalTexts{
    QT_TRANSLATE_NOOP("hxl", " 1 sec."), QT_TRANSLATE_NOOP("hxl", " 2 sec."), QT_TRANSLATE_NOOP("hxl", " 5 sec."), QT_TRANSLATE_NOOP("hxl", "10 sec."), QT_TRANSLATE_NOOP("hxl", "15 sec."), QT_TRANSLATE_NOOP("hxl", "20 sec."), QT_TRANSLATE_NOOP("hxl", "30 sec."), QT_TRANSLATE_NOOP("hxl", " 1 min."),
    QT_TRANSLATE_NOOP("hxl", " 2 min."), QT_TRANSLATE_NOOP("hxl", " 5 min."), QT_TRANSLATE_NOOP("hxl", "10 min."), QT_TRANSLATE_NOOP("hxl", "15 min."), QT_TRANSLATE_NOOP("hxl", "20 min."), QT_TRANSLATE_NOOP("hxl", "30 min."), QT_TRANSLATE_NOOP("hxl", "60 min."),
};

constexpr std::array<const char*, kPreheatCodes.size()> kPreheatTexts{
    QT_TRANSLATE_NOOP("hxl", "50 msec."), QT_TRANSLATE_NOOP("hxl", "1 sec."),  QT_TRANSLATE_NOOP("hxl", "2 sec."),   QT_TRANSLATE_NOOP("hxl", "3 sec."),   QT_TRANSLATE_NOOP("hxl", "5 sec."),   QT_TRANSLATE_NOOP("hxl", "10 sec."),
    QT_TRANSLATE_NOOP("hxl", "20 sec."),  QT_TRANSLATE_NOOP("hxl", "30 sec."), QT_TRANSLATE_NOOP("hxl", "50 sec."), QT_TRANSLATE_NOOP("hxl", "100 sec."), QT_TRANSLATE_NOOP("hxl", "200 sec."), QT_TRANSLATE_NOOP("hxl", "deactivate"),
};

// Stops the build if the library's list moves the off code away from row 11.
static_assert(kPreheatCodes[kPreheatOffIndex] == kPreheatOff);

}  // namespace

// The codes come from the logger's own list; the texts are the pages'.
const std::array<IntervalRow, 16> kIntervalTable = [] {
    // One row more than there are codes: fifteen fill rows 0 to 14 and the end row takes 15. A
    // longer code list needs a larger array here and in the header.
    std::array<IntervalRow, 16> t{};
    for (std::size_t i = 0; i < kIntervalSeconds.size(); ++i) t[i] = {kIntervalSeconds[i], kIntervalTexts[i]};
    t.back() = {0, ""};
    return t;
}();

const std::array<PreheatRow, 13> kPreheatTable = [] {
    std::array<PreheatRow, 13> t{};
    for (std::size_t i = 0; i < kPreheatCodes.size(); ++i) t[i] = {kPreheatCodes[i], kPreheatTexts[i]};
    t.back() = {-1, ""};
    return t;
}();

// Compares as unsigned bytes, so the result does not depend on whether char is signed. The row
// returned lives as long as the program.
const DataKind* FindDataKind(std::uint8_t character) {
    for (const DataKind& kind : kDataKinds) {
        if (static_cast<std::uint8_t>(kind.character) == character) return &kind;
    }
    return nullptr;
}

// Indexes directly, which relies on the first six rows standing in modeIndex order: mode 3 is row
// 3, 'H'. The bound keeps 'w' in row 6 out.
const DataKind* DataKindOfMode(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= kMeasuringModeCount) return nullptr;
    return &kDataKinds[static_cast<std::size_t>(modeIndex)];
}

int MeasuringModeOf(std::uint8_t character) {
    const DataKind* kind = FindDataKind(character);
    return kind && kind->modeIndex >= 0 ? kind->modeIndex : 0;
}

LimitRule LimitRuleOfMode(int modeIndex) {
    const DataKind* kind = DataKindOfMode(modeIndex);
    return kind ? kind->limitRule : LimitRule::None;
}

// Not the same as going through the mode: 'w' gives Moisture here, but MeasuringModeOf() maps it
// to mode 0, whose rule is Voltage.
LimitRule LimitRuleOf(std::uint8_t character) {
    const DataKind* kind = FindDataKind(character);
    return kind ? kind->limitRule : LimitRule::None;
}

const char* StartMethodText(std::uint8_t code) {
    switch (code) {
    case kImmediateStart: return QT_TRANSLATE_NOOP("hxl", "Immediate Start");
    case kProgrammedStart: return QT_TRANSLATE_NOOP("hxl", "Programmed Start");
    case kManualStart: return QT_TRANSLATE_NOOP("hxl", "Manual Start");
    default: return nullptr;
    }
}

// Stricter than IsOneTime(): code 1 has no text here, yet counts as One Time there.
const char* RecordingModeText(std::uint8_t code) {
    switch (code) {
    case kEndless: return QT_TRANSLATE_NOOP("hxl", "Endless");
    case kOneTime: return QT_TRANSLATE_NOOP("hxl", "One Time");
    default: return nullptr;
    }
}

std::span<const IntervalRow> IntervalRows() {
    return std::span(kIntervalTable).first(kIntervalTable.size() - 1);
}

// The end row is outside the searched span, so code 0 gives -1 instead of index 15.
int FindIntervalIndex(std::uint16_t seconds) {
    const auto rows = IntervalRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].seconds == seconds) return static_cast<int>(i);
    }
    return -1;
}

const char* IntervalText(std::uint16_t seconds) {
    const int i = FindIntervalIndex(seconds);
    return i < 0 ? nullptr : IntervalRows()[static_cast<std::size_t>(i)].text;
}

std::span<const PreheatRow> PreheatRows() {
    return std::span(kPreheatTable).first(kPreheatTable.size() - 1);
}

// Runs through all rows without stopping, so the last match wins: 255 gives 11. A result of 0 can
// mean the first row or no match, as for -1.
int FindPreheatIndex(int code) {
    int index = 0;
    const auto rows = PreheatRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].code == code) index = static_cast<int>(i);
    return index;
}

}  // namespace device
