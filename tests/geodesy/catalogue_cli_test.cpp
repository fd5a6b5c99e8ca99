// The catalogue commands as a user runs them.
#include <gtest/gtest.h>

#include <fstream>

#include "support/strings.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  auto lines = SplitAll(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST(CatalogueCli, DatumsListsRowsAndReportsAnEarlyStop) {
  const std::string rules = std::string(PELORIN_TEST_DATA) + "/catalogue_rules.ini";
  CliResult r = RunCli({"--catalogue", rules, "datums"});
  EXPECT_EQ(r.exitCode, 1) << "the loader stopped at an unreadable value";
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0].rfind("#row\tName\ta\tinverse_f\tprojection", 0), 0u);
  for (const auto& l : lines) EXPECT_EQ(SplitAll(l, '\t').size(), 45u) << l;
  auto fixed = SplitAll(lines[2], '\t');
  EXPECT_EQ(fixed[1], "Fixed zone");
  EXPECT_EQ(fixed[8], "25.5");   // PM
  EXPECT_EQ(fixed[13], "0");     // AZ
  EXPECT_EQ(fixed[16], "1");     // CurZone
  auto helmert = SplitAll(lines[6], '\t');
  EXPECT_EQ(helmert[22], "-0.736") << "RZ back in arc-seconds";

  TempDir dir;
  r = RunCli({"--catalogue", dir.File("missing.ini"), "datums"});
  EXPECT_EQ(r.exitCode, 0);
  lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(SplitAll(lines[1], '\t')[1], "Krassovsky (SK42)");
  EXPECT_EQ(SplitAll(lines[2], '\t')[1], "UTM(WGS 84)");
}

TEST(CatalogueCli, RegionalCreatesOrRefuses) {
  TempDir dir;
  const std::string path = dir.File("Datums.ini");
  std::ofstream(path) << "[Mine]\na=6378245\nf=298.3\n";
  CliResult r = RunCli({"--catalogue", path, "regional", "MSK-05"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "2\n");
  r = RunCli({"--catalogue", path, "regional", "MSK-99"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Datum not created"), std::string::npos);
  r = RunCli({"--catalogue", path, "regional"});
  EXPECT_EQ(r.exitCode, 2);
  r = RunCli({"--catalogue", path, "nosuch"});
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace pelorin
