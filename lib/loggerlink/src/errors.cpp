/*
 * Maps an error state number to a fixed English text; the strings are literals, so the caller
 * never frees them.
 */
#include "loggerlink/errors.h"

namespace loggerlink {

const char* errStateName(int state) {
    switch (state) {
    case kOk: return "ok";
    case kNotInitialised: return "not initialised";
    case kPortAbsent: return "port absent";
    case kPortBusy: return "port busy";
    case kPortDenied: return "permission denied";
    case kTimeout: return "time-out";
    case kBadData: return "bad data";
    case kDeviceStatus: return "logger status not ok";
    case kCancelled: return "cancelled";
    case kLineDead: return "line dead";
    case kBadArgument: return "bad argument";
    }
    // The switch has no default, so an unlisted number ends here and the result is never null.
    return "unknown error state";
}

}  // namespace loggerlink
