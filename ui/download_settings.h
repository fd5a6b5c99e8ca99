// The download endpoints from the "[Download]" section of the settings file (no host built in).
#pragma once

#include <string>

#include "net/missing_file.h"

namespace pelorin {

// Keys "DownloadEndpoint", "GridEndpoint", "TimeoutSeconds", "MaxBytes"; absent keys keep the defaults.
TDownloadSettings ReadDownloadSection(const std::string& settingsFile);

}  // namespace pelorin
