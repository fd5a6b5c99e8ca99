// The ZIP stream: an archive read from memory, every member listed, located by name and read
// whole (the decompressed bytes are capped so that a member that claims far more ends the read),
// and the same bytes through the text-line reader of a ZIP file.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "support/byte_stream.h"
#include "support/zip_stream.h"

using namespace pelorin;

namespace {

constexpr int64_t kMaxBytesPerMember = 4 << 20;

void ReadCurrentMember(TPKZIPStream& zip) {
  char buffer[16384];
  int64_t total = 0, n;
  while (total < kMaxBytesPerMember && (n = zip.Read(buffer, sizeof buffer)) > 0) total += n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TMemoryStream archive(bytes);
  {
    TPKZIPStream zip(&archive);
    if (zip.BeginReading()) {
      std::vector<std::string> names;
      zip.GetFileList(names);
      if (zip.GoToFirstFile()) {
        int members = 0;
        do {
          zip.GetCurrentFileName();
          ReadCurrentMember(zip);
        } while (++members < 64 && zip.GoToNextFile());
      }
      if (!names.empty() && zip.LocateFile(names.back())) ReadCurrentMember(zip);
    }
  }
  TZipTextLineReader lines;
  if (lines.Open(fuzz::WriteScratchFile("z.zip", bytes))) {
    std::string line;
    while (lines.BytesInflated() < kMaxBytesPerMember && lines.ReadLine(line)) {
    }
  }
  return 0;
}
