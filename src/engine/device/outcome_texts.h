// How a device operation ended, in the words every page uses for it.
#pragma once

namespace device {

inline constexpr char kCommunicationDone[] = "Communication was completed correctly.";
inline constexpr char kCommunicationError[] = "Communication error.";

}  // namespace device
