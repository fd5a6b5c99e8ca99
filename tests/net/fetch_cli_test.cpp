// pelorin-cli fetch against the scripted server: the exit status says whether the file exists
// afterwards, the reason of a failure goes to standard error, wrong use exits 2.
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "net/folder_state.h"
#include "net/script_server.h"

namespace pelorin {
namespace {

using namespace pelorin::test;
using Files = std::map<std::string, std::string>;

struct CliRun {
  int exitCode = -1;
  std::string err;
};

// Runs the command while this test's event loop keeps serving.
CliRun RunFetch(const std::vector<std::string>& args) {
  QProcess process;
  QStringList list{"fetch"};
  for (const auto& a : args) list << QString::fromStdString(a);
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  process.start(PELORIN_CLI, list);
  loop.exec();
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardError().toStdString()};
}

TEST(FetchCommand, DownloadsAMissingGridAndSaysSoByItsStatus) {
  TScriptServer server;
  server.Serve("/grids/UkrGrid.gzu", Ok("grid bytes"));
  TempDir dir;
  const CliRun run = RunFetch({dir.File("UkrGrid.gzu"), "--grid-endpoint", server.Base() + "/grids"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FolderState(dir.Path()), (Files{{"UkrGrid.gzu", "grid bytes"}}));
}

TEST(FetchCommand, TheRussianFlagPicksTheRussianFolder) {
  TScriptServer server;
  server.Serve("/update/bin/pelorin.lng", Ok("bin"));
  TempDir dir;
  const CliRun run = RunFetch({dir.File("pelorin.lng"), "--download-endpoint", server.Base(), "--russian"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/update/rus/pelorin.lng", "/update/bin/pelorin.lng"}));
}

TEST(FetchCommand, AFailureExitsOneWithTheReasonAndLeavesNothing) {
  TScriptServer server;
  server.Serve("/big.gzu", Ok(std::string(100, 'x')));
  server.Serve("/moved.gzu",
               {Send("HTTP/1.1 302 Found\r\nLocation: /login\r\nContent-Length: 13\r\n\r\n<html></html>"), Close()});
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{dir.File("UkrGrid.gzu"), "--grid-endpoint", server.Base()}, "404"},
      {{dir.File("big.gzu"), "--grid-endpoint", server.Base(), "--max-bytes", "99"}, "over the cap of 99"},
      {{dir.File("UkrGrid.gzu"), "--grid-endpoint", "https://example.invalid/"}, "https://"},
      {{dir.File("UkrGrid.gzu"), "--grid-endpoint", ""}, "no grid endpoint"},
      {{dir.File("moved.gzu"), "--grid-endpoint", server.Base()}, "302"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const CliRun run = RunFetch(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_TRUE(FolderState(dir.Path()).empty());
  }
}

TEST(FetchCommand, WrongUseExitsTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"x.gzu"},
      {"x.gzu", "--grid-endpoint", "http://h/", "--download-endpoint", "http://h/"},
      {"x.gzu", "--grid-endpoint", "http://h/", "--russian"},
      {"x.gzu", "--grid-endpoint", "http://h/", "--timeout", "0"},
      {"x.gzu", "--grid-endpoint", "http://h/", "--max-bytes", "many"},
      {"--grid-endpoint", "http://h/"},
  };
  for (const auto& args : cases) EXPECT_EQ(RunFetch(args).exitCode, 2);
}

}  // namespace
}  // namespace pelorin
