// convert --columns: a table with descriptions (blanks, commas, doubled quotes, quoted line ends,
// Cyrillic) past several blocks of a threaded run gives the same bytes at one and two threads, every
// cell that is not a coordinate byte for byte, and the coordinates of the same points as point lines.
#include <gtest/gtest.h>

#include <fstream>

#include "support/text_file.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

TEST(PointTableCli, DescriptionsKeptAtOneAndTwoThreads) {
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  const std::vector<std::string> descriptions = {"FENCE post A",
                                                 "\"fence, post  B\"",
                                                 "\"the \"\"old\"\" well\"",
                                                 "\"two\r\nlines\"",
                                                 "\xD0\xB4\xD1\x83\xD0\xB1 2.5m",
                                                 ""};
  std::string table = "\xEF\xBB\xBFName,N,E,Z,Description\r\n", lines,
              expected = "\xEF\xBB\xBFName,N,E,Z,Description\r\n";
  // The result of the points as point lines gives the expected coordinates.
  constexpr int kRows = 9000;  // past two blocks of 4096
  for (int i = 0; i < kRows; ++i) {
    const std::string n = std::to_string(5540000 + (i % 97) * 10) + ".468", e = std::to_string(5500000 + (i % 89) * 10);
    table += "P" + std::to_string(i) + "," + n + "," + e + ",100," + descriptions[i % descriptions.size()] + "\r\n";
    lines += "P" + std::to_string(i) + " " + n + " " + e + " 100\n";
  }
  const std::vector<std::string> side = {"--from", "1",         "--from-type", "grid",      "--to",
                                         "2",      "--to-type", "grid",        "--to-zone", "35"};
  std::vector<std::string> plainArgs = {"--catalogue", catalogue, "convert", "--threads", "1"};
  plainArgs.insert(plainArgs.end(), side.begin(), side.end());
  const CliResult plain = RunCli(plainArgs, lines);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  size_t at = 0;
  for (int i = 0; i < kRows; ++i) {
    const size_t end = plain.out.find('\n', at);
    std::string line = plain.out.substr(at, end - at);
    at = end + 1;
    // name, two tabs, three right-aligned fields two tabs apart
    std::string cells[4];
    size_t p = 0;
    for (int c = 0; c < 4; ++c) {
      const size_t q = line.find("\t\t", p);
      cells[c] = line.substr(p, q == std::string::npos ? std::string::npos : q - p);
      cells[c].erase(0, cells[c].find_first_not_of(' '));
      p = q == std::string::npos ? line.size() : q + 2;
    }
    expected += cells[0] + "," + cells[1] + "," + cells[2] + "," + cells[3] + "," +
                descriptions[i % descriptions.size()] + "\r\n";
  }
  TempDir dir;
  std::ofstream(dir.File("in.csv"), std::ios::binary) << table;
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> args = {"--catalogue", catalogue,  "convert",   "--columns",
                                     "PNEZD",       "--header", "--threads", threads};
    args.insert(args.end(), side.begin(), side.end());
    const CliResult r = RunCli(args, table);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(NotesBesidesPath(r.err), std::to_string(kRows) + " points converted, 0 lines unreadable\n");
    EXPECT_TRUE(r.out == expected) << "the table's bytes with the coordinates of the point lines";
    std::vector<std::string> fileArgs = {"--catalogue", catalogue, "convert",  dir.File("in.csv"), dir.File("out.csv"),
                                         "--columns",   "PNEZD",   "--header", "--threads",        threads};
    fileArgs.insert(fileArgs.end(), side.begin(), side.end());
    ASSERT_EQ(RunCli(fileArgs).exitCode, 0);
    std::string written;
    ASSERT_TRUE(ReadBinaryFile(dir.File("out.csv"), written));
    EXPECT_TRUE(written == expected) << "a file keeps the table's own line ends";
  }
}

// Rows that cannot be converted are copied as they are and counted; options that do not fit are
// usage errors.
TEST(PointTableCli, RefusedRowsAndUsage) {
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  const std::vector<std::string> side = {"--from", "1",         "--from-type", "grid",      "--to",
                                         "2",      "--to-type", "grid",        "--to-zone", "35"};
  struct Case {
    std::vector<std::string> options;
    std::string input;
    int exit;
    std::string out;  // "" for not checked
  };
  const std::vector<Case> cases = {
      {{"--columns", "PNEZD"},
       "P1,5540944.468\n;c\nP2,5540944.468,55O0000,100,x\n",
       1,
       "P1,5540944.468\n;c\nP2,5540944.468,55O0000,100,x\n"},
      {{"--columns", "PNEZD", "--delimiter", ";"},
       ";5540944,468;5500000;100;x\n",
       0,
       ";5538605,268;499873,983;122,591;x\n"},
      {{"--columns", "name,x,y,z"}, "", 2, ""},
      {{"--columns", "PNEZQ"}, "", 2, ""},
      {{"--columns", "n,e,n"}, "", 2, ""},
      {{"--header"}, "", 2, ""},
      {{"--columns", "PNEZ", "--delimiter", "|"}, "", 2, ""},
      {{"--columns", "PNEZ", "--no-names"}, "", 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--catalogue", catalogue, "convert", "--threads", "1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), side.begin(), side.end());
    const CliResult r = RunCli(args, c.input);
    SCOPED_TRACE(c.input + r.err);
    EXPECT_EQ(r.exitCode, c.exit);
    if (!c.out.empty()) {
      EXPECT_EQ(r.out, c.out);
    }
  }
}

}  // namespace
}  // namespace pelorin
