// Shared pieces of the fuzz harnesses: a quiet message sink, a scratch file per process for the
// readers that take a path, and a small reader of option bytes at the front of an input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "geodesy/catalogue.h"
#include "support/message_sink.h"

namespace pelorin::fuzz {

// Readers report through the sink; a fuzzer must neither print every message nor wait on one.
class QuietSink : public IMessageSink {
 public:
  void Show(const std::string&) override {}
  bool Ask(const std::string&) override { return false; }
};

inline void InstallQuietSink() {
  static QuietSink sink;
  SetMessageSink(&sink);
}

// Once per process: the quiet sink and the two built-in catalogue rows (no catalogue file).
inline void UseBuiltInCatalogueOnce() {
  static const bool once = [] {
    InstallQuietSink();
    SetCatalogueFileOverride("/nonexistent/Datums.ini");
    return LoadDatumCatalogue();
  }();
  (void)once;
}

// A folder of this process's own (shared memory when there is one, so the file costs no disk),
// removed at exit. The name is never destroyed: the clean-up at exit still needs it.
inline const std::string& ScratchFolder() {
  static const std::string* const folder = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
    std::filesystem::path dir = base / ("pelorin-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir, ec);
    auto* name = new std::string(dir.string());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return name;
  }();
  return *folder;
}

// Writes the bytes to a scratch file with the given name and returns its path.
inline std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

// Takes option bytes from the front of an input; zero once the input is used up.
class InputBytes {
 public:
  InputBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return size_ > 0 ? (--size_, *data_++) : 0; }
  // The bytes not taken.
  std::string_view Rest() const { return {reinterpret_cast<const char*>(data_), size_}; }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace pelorin::fuzz
