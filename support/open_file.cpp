/*
 * Opens a file for binary reading, then checks the open handle itself, so a folder is closed and
 * refused.
 */
#include "support/open_file.h"

#include <sys/stat.h>

namespace pelorin {

std::FILE* OpenFileForReading(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace pelorin
