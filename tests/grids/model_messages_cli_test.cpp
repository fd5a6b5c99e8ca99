// A geoid or grid that does not load is reported once per run, however many datum objects name it
// (every datum object starts on catalogue row 2).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/common/run_cli.h"
#include "tests/common/text_checks.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

TEST(ModelMessagesCli, AMissingModelOfRowTwoIsReportedOnce) {
  TempDir dir;
  {
    std::ofstream f(dir.File("c.ini"), std::ios::binary);
    f << "[A]\na=6378245\nf=298.3\n[B]\na=6378245\nf=298.3\nGeoid=Nowhere\nGridName=Missing.gsb\n";
  }
  for (const char* command : {"selftest", "datums"}) {
    const CliResult r = RunCli({"--data-dir", dir.Path(), "--catalogue", dir.File("c.ini"), command});
    EXPECT_EQ(r.exitCode, 0) << command << r.err;
    EXPECT_EQ(CountIn(r.err, "Geoid Nowhere not loaded"), 1u) << command << r.err;
    EXPECT_EQ(CountIn(r.err, "Missing.gsb not loaded"), 1u) << command << r.err;
  }
  const CliResult convert = RunCli({"--data-dir", dir.Path(), "--catalogue", dir.File("c.ini"), "convert", "--from",
                                    "2", "--to", "2", "--from-angle", "deg", "--to-angle", "deg"},
                                   "P 50 27 0\n");
  EXPECT_EQ(CountIn(convert.err, "Geoid Nowhere not loaded"), 1u) << convert.err;
}

}  // namespace
}  // namespace pelorin
