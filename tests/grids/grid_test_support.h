// Small helpers for the grid tests: a scratch folder, real-data look-up, files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grids/shared_tables.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/paths.h"
#include "tests/common/test_files.h"

namespace pelorin::testing {

// A fresh folder removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelorin-grids-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data()) ? buf.data() : "";
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A test whose program folder is a scratch folder: the language state and the shared model tables
// start afresh, messages are recorded; afterwards the tables are released and the program folder
// is set back.
class ScratchProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = ProgramFolder();
    ResetLanguageState();
    SetupFolders(dir_.path(), nullptr);
    ClearSharedTables();
  }
  void TearDown() override {
    ReleaseSharedTables();
    SetupFolders(before_, nullptr);
  }
  ScratchDir dir_;
  std::string before_;
  RecordingMessageSink sink_;
  ScopedMessageSink scope_{&sink_};
};

// A file of Debian's proj-data. Missing: the test fails under CI, else it is skipped.
#define PELORIN_REQUIRE_PROJ_FILE(var, name)                                   \
  const std::string var = std::string("/usr/share/proj/") + (name);            \
  if (!std::filesystem::exists(var)) {                                         \
    if (std::getenv("CI")) FAIL() << var << " is missing (install proj-data)"; \
    GTEST_SKIP() << var << " is missing (install proj-data)";                  \
  }

inline long double ToLD(const std::string& s) { return std::strtold(s.c_str(), nullptr); }

}  // namespace pelorin::testing
