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
  settings.TimeoutSeconds = static_cast<int>(ini.ReadInteger(section, "TimeoutSeconds", settings.TimeoutSeconds));
  settings.MaxBytes = ini.ReadInteger(section, "MaxBytes", settings.MaxBytes);
  return settings;
}

}  // namespace pelorin
