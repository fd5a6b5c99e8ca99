#include "ui/download_settings.h"

#include "support/ini_file.h"
#include "support/paths.h"

namespace pelorin {

TDownloadSettings ReadDownloadSection(const std::string& settingsFile) {
  TDownloadSettings settings;
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  ini.Load(settingsFile);
  const char* section = "Download";
  settings.DownloadEndpoint = ini.ReadString(section, "DownloadEndpoint", settings.DownloadEndpoint);
  settings.GridEndpoint = ini.ReadString(section, "GridEndpoint", settings.GridEndpoint);
  // Values out of range keep the defaults: a wait of a second to an hour, a positive size limit.
  const int64_t timeout = ini.ReadInteger(section, "TimeoutSeconds", settings.TimeoutSeconds);
  if (timeout >= 1 && timeout <= 3600) settings.TimeoutSeconds = static_cast<int>(timeout);
  const int64_t maxBytes = ini.ReadInteger(section, "MaxBytes", settings.MaxBytes);
  if (maxBytes > 0) settings.MaxBytes = maxBytes;
  return settings;
}

}  // namespace pelorin
