/*
 * Reads the stored setting anew on each call; zero means the warning is shown, nonzero means it is
 * off.
 */
#include "engine/recording/start_warning.h"

#include "engine/platform/settings.h"

namespace recording {

bool StartWarningSwitchedOff() { return settings::read(settings::kConfirmRecStart) != 0; }

}  // namespace recording
