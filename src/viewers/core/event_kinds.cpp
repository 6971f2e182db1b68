/*
 * Maps an event's kind code to its display text; a code without a name keeps its number, so 7
 * reads "Code 7".
 */
#include "viewers/core/event_kinds.h"

namespace eventlens {

QString kindName(std::uint8_t code) {
    switch (code) {
    case cfileugd::kKindFirst: return QStringLiteral("Kind 1");
    case cfileugd::kKindSecond: return QStringLiteral("Kind 2");
    case cfileugd::kKindThird: return QStringLiteral("Kind 3");
    case cfileugd::kKindNone: return QStringLiteral("None");
    default: return QStringLiteral("Code %1").arg(code);
    }
}

}  // namespace eventlens
