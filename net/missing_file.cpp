#include "net/missing_file.h"

#include <filesystem>

namespace pelorin {

bool FetchMissingFile(const std::string& path, TFetchSource, const TDownloadSettings&) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace pelorin
