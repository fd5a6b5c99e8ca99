// Fetching a data file that is missing from its folder (the national shift grid, the interface
// language file, the help) from one of two plain-HTTP endpoints that a user configures.
//
// Nothing is fetched while the endpoint a call needs is empty, which is the default: the program
// builds in no host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelorin {

// The "[Download]" section of the settings file.
struct TDownloadSettings {
  std::string DownloadEndpoint;  // base URL with the "update/rus/", "update/eng/", "update/bin/" folders
  std::string GridEndpoint;      // base URL the grid is requested from as base + "/" + file name
  int TimeoutSeconds = 30;
  int64_t MaxBytes = 512LL * 1024 * 1024;
};

// Section and keys of the settings file (values: text, text, whole seconds, whole bytes).
inline constexpr const char* kDownloadSection = "Download";
inline constexpr const char* kDownloadEndpointKey = "DownloadEndpoint";
inline constexpr const char* kGridEndpointKey = "GridEndpoint";
inline constexpr const char* kTimeoutSecondsKey = "TimeoutSeconds";
inline constexpr const char* kMaxBytesKey = "MaxBytes";
inline constexpr int kMaxTimeoutSeconds = 24 * 3600;

// Reads the "[Download]" section of the settings file at iniPath. A missing file or key gives the
// default; a time-out or cap that is not a positive whole number gives the default too, and a
// time-out over a day is cut to a day. Endpoints are trimmed.
TDownloadSettings LoadDownloadSettings(const std::string& iniPath);

enum class TFetchSource {
  Download,  // the language folder of the download endpoint, then "update/bin/"
  Grid,      // the grid endpoint
};

// Progress and cancel for a caller that shows them (both optional).
struct TFetchObserver {
  std::function<void(const std::string& status)> onStatus;  // the progress texts, translated
  std::function<bool()> cancelRequested;                    // polled while waiting
};

struct TFetchResult {
  bool exists = false;                 // the file exists afterwards
  std::vector<std::string> requested;  // the URLs asked for, in order
  std::string failure;                 // why the file is still missing (English); empty when it exists
};

// Makes sure the file at `path` exists, downloading it into its folder when it is missing. Runs the
// caller's event loop while it waits. True when the file exists afterwards.
bool FetchMissingFile(const std::string& path, TFetchSource source, const TDownloadSettings& settings);
// The same, with progress, cancel and the reason of a failure. The download source picks
// "update/rus/" or "update/eng/" by the interface language's RussianInterface.
TFetchResult FetchMissingFileWithReport(const std::string& path, TFetchSource source, const TDownloadSettings& settings,
                                        const TFetchObserver& observer = {});

// Downloads one URL into targetPath. The body goes to a temporary file beside the target, which is
// renamed over the target only when the body arrived complete with status 200 and is not empty;
// otherwise nothing is left behind and an existing target is untouched. False with the reason in
// error (when given).
bool DownloadToFile(const std::string& url, const std::string& targetPath, const TDownloadSettings& settings,
                    const TFetchObserver& observer = {}, std::string* error = nullptr);
// The same into folder, under the name that ends the URL's path.
bool DownloadToFolder(const std::string& url, const std::string& folder, const TDownloadSettings& settings,
                      const TFetchObserver& observer = {}, std::string* error = nullptr);

}  // namespace pelorin
