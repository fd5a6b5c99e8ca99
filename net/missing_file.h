// Fetching a data file that is missing from its folder (the national shift grid, the interface
// language file, the help) from one of two plain-HTTP endpoints that a user configures.
//
// Nothing is fetched while the endpoint a call needs is empty, which is the default: the program
// builds in no host.
#pragma once

#include <cstdint>
#include <string>

namespace pelorin {

// The "[Download]" section of the settings file.
struct TDownloadSettings {
  std::string DownloadEndpoint;  // base URL with the "update/rus/", "update/eng/", "update/bin/" folders
  std::string GridEndpoint;      // base URL the grid is requested from as base + "/" + file name
  int TimeoutSeconds = 30;
  int64_t MaxBytes = 512LL * 1024 * 1024;
};

enum class TFetchSource {
  Download,  // the language folder of the download endpoint, then "update/bin/"
  Grid,      // the grid endpoint
};

// Makes sure the file at `path` exists, downloading it into its folder when it is missing. Runs the
// caller's event loop while it waits. True when the file exists afterwards.
bool FetchMissingFile(const std::string& path, TFetchSource source, const TDownloadSettings& settings);

}  // namespace pelorin
