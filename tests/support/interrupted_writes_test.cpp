// A run stopped by Ctrl-C (SIGINT) or kill (SIGTERM) in the middle of writing its result: the
// process ends with status 130 or 143, the old result stays byte for byte and no temporary file is
// left beside it; through the command line on one thread and on two, with the unnamed temporary
// file, and in a process whose file system offers none (a named temporary file, removed by the
// signal handler).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/interrupted_writes.h"
#include "support/text_file.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

using testing::FolderNames;
using testing::ReadBytes;
using testing::WriteBytes;

// The bytes of the largest file the process has open for writing in the folder (its temporary
// result, named or not); -1 when it has none.
int64_t BytesBeingWritten(pid_t pid, const std::string& folder) {
  int64_t largest = -1;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (ec || target.rfind(folder + "/", 0) != 0) continue;
    struct stat st;
    if (stat(fd.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR))
      largest = std::max<int64_t>(largest, st.st_size);
  }
  return largest;
}

// Exit status of a process that ended, -1 for one a signal killed.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// A point file big enough that a run takes a good part of a second even in a release build.
class InterruptedConvert : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    input_ = new TempDir;
    std::ofstream out(input_->File("points.txt"), std::ios::binary);
    std::string block;
    for (int i = 0; i < 1000; ++i) block += "P" + std::to_string(i) + " 5540944.467603 5500000 100\n";
    for (int k = 0; k < 1500; ++k) out << block;  // 1.5 million points, about 50 MB
  }
  static void TearDownTestSuite() {
    delete input_;
    input_ = nullptr;
  }
  static TempDir* input_;
  TempDir dir_;
};
TempDir* InterruptedConvert::input_ = nullptr;

TEST_F(InterruptedConvert, StopsWithTheSignalsStatusAndLeavesTheOldResultAlone) {
  const std::string result = dir_.File("out.txt");
  const std::string oldResult = "P0\t\t5540944.467603\t\t5500000.000000\t\t100.0000\r\nan older result\r\n";
  struct Case {
    int signal;
    int status;
  };
  for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
    for (const char* threads : {"1", "2"}) {
      SCOPED_TRACE(std::string(strsignal(c.signal)) + ", --threads " + threads);
      WriteBytes(result, oldResult);
      const std::set<std::string> before = FolderNames(dir_.Path());
      const pid_t pid = fork();
      if (pid == 0) {
        // As a program started from a terminal: the signals with their default handling.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string input = input_->File("points.txt");
        execl(PELORIN_CLI, PELORIN_CLI, "--catalogue", kShippedCatalogue.c_str(), "convert", "--from", "1",
              "--from-type", "grid", "--to", "2", "--to-type", "grid", "--to-zone", "35", "--threads", threads,
              input.c_str(), result.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      ASSERT_GT(pid, 0);
      // Signalled once a megabyte of the new result is in its temporary file.
      int status = 0;
      bool ended = false;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (BytesBeingWritten(pid, dir_.Path()) < (int64_t{1} << 20)) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
          ended = true;
          break;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      ASSERT_FALSE(ended) << "the run ended before it could be interrupted (status " << ExitStatus(status) << ")";
      kill(pid, c.signal);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_EQ(ExitStatus(status), c.status);
      EXPECT_EQ(ReadBytes(result), oldResult);
      EXPECT_EQ(FolderNames(dir_.Path()), before) << "no temporary file stays behind";
    }
  }
}

// A child process that opens a writer on the target, writes a part of it and is then signalled by
// itself; returns its exit status.
int WriteAndSignal(const std::string& target, bool noUnnamedFile, int signal, bool ignoreSignal = false) {
  const pid_t pid = fork();
  if (pid == 0) {
    ::signal(SIGINT, ignoreSignal ? SIG_IGN : SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    TWriteFaults faults;
    faults.noUnnamedFile = noUnnamedFile;
    const TScopedWriteFaults seam(faults);
    InstallInterruptCleanup();
    AtomicFileWriter writer;
    if (!writer.Open(target) || !writer.Write(std::string(1 << 20, 'n'))) _exit(100);
    raise(signal);
    writer.Abandon();  // reached only when the signal was ignored
    _exit(ignoreSignal ? 7 : 101);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return ExitStatus(status);
}

TEST(InterruptCleanup, TheHandlerRemovesANamedTemporaryFileAndExitsWithTheSignalsStatus) {
  TempDir dir;
  const std::string target = dir.File("grid.gsb");
  WriteBytes(target, "old grid");
  for (const bool noUnnamedFile : {true, false}) {
    SCOPED_TRACE(noUnnamedFile ? "named temporary file" : "unnamed temporary file");
    EXPECT_EQ(WriteAndSignal(target, noUnnamedFile, SIGTERM), 143);
    EXPECT_EQ(WriteAndSignal(target, noUnnamedFile, SIGINT), 130);
    EXPECT_EQ(WriteAndSignal(target, noUnnamedFile, SIGHUP), 129);
    EXPECT_EQ(ReadBytes(target), "old grid");
    EXPECT_EQ(FolderNames(dir.Path()), std::set<std::string>{"grid.gsb"});
  }
  // A signal the program was started to ignore (nohup, a background job) stays ignored.
  EXPECT_EQ(WriteAndSignal(target, true, SIGINT, true), 7);
  EXPECT_EQ(FolderNames(dir.Path()), std::set<std::string>{"grid.gsb"});
}

// While a file is written, the folder shows no temporary name; only where the file system offers
// no unnamed file does one appear, and the finished file replaces the target either way.
TEST(InterruptCleanup, TheTemporaryFileHasNoNameWhileItIsWritten) {
  TempDir dir;
  const std::string target = dir.File("out.txt");
  for (const bool noUnnamedFile : {false, true}) {
    SCOPED_TRACE(noUnnamedFile ? "named temporary file" : "unnamed temporary file");
    WriteBytes(target, "old");
    TWriteFaults faults;
    faults.noUnnamedFile = noUnnamedFile;
    AtomicFileWriter writer;
    std::set<std::string> during;
    {
      const TScopedWriteFaults seam(faults);
      ASSERT_TRUE(writer.Open(target));
      ASSERT_TRUE(writer.Write(std::string(1 << 20, 'x')));  // past the writer's buffer, into the file
      during = FolderNames(dir.Path());
    }
    EXPECT_EQ(during.size(), noUnnamedFile ? 2u : 1u);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadBytes(target), std::string(1 << 20, 'x'));
    EXPECT_EQ(FolderNames(dir.Path()), std::set<std::string>{"out.txt"});
  }
}

}  // namespace
}  // namespace pelorin
