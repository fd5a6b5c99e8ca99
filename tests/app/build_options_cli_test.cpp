// The command line of every build configuration: without the network layer (PELORIN_GUI=OFF) and
// without the EPSG registry (PELORIN_REGISTRY=OFF) each command is still there, with the same
// options and help (so the manual page is made from any build), and says what the build cannot do.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(BuildOptionsCli, FetchHasItsHelpAndOptionsInEveryBuild) {
  const CliResult help = RunCli({"fetch", "--help"});
  EXPECT_EQ(help.exitCode, 0) << help.err;
  for (const char* option : {"--grid-endpoint", "--download-endpoint", "--russian", "--timeout", "--max-bytes"})
    EXPECT_TRUE(Has(help.out, option)) << option;
  EXPECT_TRUE(Has(RunCli({"--help"}).out, "\n  fetch PATH")) << "listed among the commands";
  // Usage errors are the same whatever the build.
  EXPECT_EQ(RunCli({"fetch", "x"}).exitCode, 2);
  EXPECT_EQ(RunCli({"fetch", "x", "--grid-endpoint", "http://127.0.0.1:9", "--timeout", "0"}).exitCode, 2);
}

TEST(BuildOptionsCli, FetchOfAFileThatExistsAsksNothing) {
  TempDir dir;
  std::ofstream(dir.File("UkrGrid.gzu")) << "here";
  const CliResult r = RunCli({"fetch", dir.File("UkrGrid.gzu"), "--grid-endpoint", "http://127.0.0.1:9/grids"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(BuildOptionsCli, FetchOfAMissingFileFailsAndABuildWithoutNetworkSaysWhy) {
  TempDir dir;
  // An empty endpoint fetches nothing in any build.
  const CliResult r = RunCli({"fetch", dir.File("UkrGrid.gzu"), "--grid-endpoint", "", "--timeout", "2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(r.err.empty());
#ifndef PELORIN_TEST_WITH_NET
  EXPECT_EQ(r.err, dir.File("UkrGrid.gzu") +
                       " is missing and this build cannot download it: it has no network layer (built with "
                       "PELORIN_GUI=OFF)\n");
#endif
}

TEST(BuildOptionsCli, RegistryCommandsSayWhenTheRegistryIsNotBuilt) {
  const CliResult r = RunCli({"catalogue", "search", "Pulkovo", "--limit", "1"});
#ifdef PELORIN_TEST_WITH_REGISTRY
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Has(r.err, "PELORIN_REGISTRY=OFF"));
#else
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.err, "this build has no EPSG registry (built with PELORIN_REGISTRY=OFF)")) << r.err;
#endif
}

}  // namespace
}  // namespace pelorin
