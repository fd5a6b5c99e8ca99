// estimate --columns: SRC and DST read as delimited tables give the report of the same points read
// as point lines, byte for byte, with a refused row counted as an unreadable line is; options that
// do not fit are usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

// Works on its own copy of the text and replaces each occurrence from left to right. `from` must
// not be empty: an empty string is found at every position, so the loop would never end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a `to` that itself contains `from` is not
  // replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Each case runs the command twice, on files with the same base names in folders l (point lines)
// and t (tables). The two outputs can then differ only in the folder part of the paths, which
// Replaced maps from t to l before comparing.
TEST(EstimateTableCli, TablesGiveTheReportOfPointLines) {
  struct Case {
    const char* what;
    // Passed to both runs, while tableOptions goes to the table run alone.
    std::vector<std::string> options;  // the method and the sides
    std::string linesS, linesD;        // point lines
    std::string tableS, tableD;        // the same points as tables
    std::vector<std::string> tableOptions;
  };
  // The UTF-8 bytes of the degree sign, kept in a string of their own: a hex escape takes in every
  // hex digit after it, so "\xB0" followed directly by "06" would be read as one escape.
  const std::string dms = "\xC2\xB0";
  // Both forms of a case must hold equal values and equally many refused records. In the second
  // case, row C gives 30.5 and 50.2, east first, for the line's 50 12 0 and 30 30 0.
  const std::vector<Case> cases = {
      {"Helmert, decimal degrees, semicolons, decimal commas, a header and a refused row",
       {"helmert", "--from", "1", "--to", "2", "--from-angle", "deg", "--to-angle", "deg"},
       "A 50.1 30.1 100\nB 50.3 30.2 120\nC 50.2 30.5 90\nD 50.05 30.4 140\nE 50.25 30.35 110\n",
       "A 50.1000123 30.0998765 112.5\nbroken line\nB 50.3000131 30.1998702 132.1\nC 50.2000108 30.4998811 102.2\n"
       "D 50.0500119 30.3998790 152.4\nE 50.2500127 30.3498744 122.3\n",
       "Name;Lat;Lon;H;Note\nA;50,1;30,1;100;post\nB;50,3;30,2;120;\nC;50,2;30,5;90;\"a; b\"\nD;50,05;30,4;140;x\n"
       "E;50,25;30,35;110;\n",
       "Name;Lat;Lon;H\nA;50.1000123;30.0998765;112.5\nF;north;30.1;1\nB;50.3000131;30.1998702;132.1\n"
       "C;50.2000108;30.4998811;102.2\nD;50.0500119;30.3998790;152.4\nE;50.2500127;30.3498744;122.3\n",
       {"--columns", "PNEZD", "--delimiter", ";", "--header"}},
      {"Helmert, degrees-minutes-seconds cells, east first, the header guessed",
       {"helmert", "--from", "1", "--to", "2"},
       "A 50 6 0 30 6 0 100\nB 50 18 0 30 12 0 120\nC 50 12 0 30 30 0 90\nD 50 3 0 30 24 0 140\n",
       "A 50 6 0.04 30 5 59.56 112.5\nB 50 18 0.05 30 11 59.54 132.1\nC 50 12 0.04 30 29 59.57 102.2\n"
       "D 50 3 0.04 30 23 59.56 152.4\nshort 50\n",
       "Name,E,N,Z\nA,30" + dms + "06'00\",50" + dms + "06'00\",100\nB,30" + dms + "12',50" + dms +
           "18',120\nC,30.5,50.2,90\nD,30 24 0,50 3 0,140\n",
       "A,30" + dms + "05'59.56\",50" + dms + "06'00.04\",112.5\nB,30" + dms + "11'59.54\",50" + dms +
           "18'00.05\",132.1\nC,30" + dms + "29'59.57\",50" + dms + "12'00.04\",102.2\nD,30" + dms + "23'59.56\",50" +
           dms + "03'00.04\",152.4\nshort,50\n",
       {"--columns", "PENZ"}},
      {"affine, tabs, a kept column",
       {"affine", "--from", "1", "--to", "2"},
       "; the survey\nA 1000 2000 10\nB 1500 2100 11\nC 1200 2600 12\n",
       "A 1010 2005 10.5\nB 1510 2105 11.5\nC 1210 2605 12.5\n",
       "; the survey\nA\tk1\t1000\t2000\t10\nB\tk2\t1500\t2100\t11\nC\tk3\t1200\t2600\t12\n",
       "A\tk1\t1010\t2005\t10.5\nB\tk2\t1510\t2105\t11.5\nC\tk3\t1210\t2605\t12.5\n",
       {"--columns", "name,-,n,e,z", "--delimiter", "tab"}},
  };
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  TempDir dir;
  std::filesystem::create_directories(dir.File("l"));
  std::filesystem::create_directories(dir.File("t"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each temporary stream closes at the end of its statement, so the data is on disk before
    // RunCli reads it. Opening truncates, which lets all cases reuse the same four names.
    std::ofstream(dir.File("l/s.txt"), std::ios::binary) << c.linesS;
    std::ofstream(dir.File("l/d.txt"), std::ios::binary) << c.linesD;
    std::ofstream(dir.File("t/s.txt"), std::ios::binary) << c.tableS;
    std::ofstream(dir.File("t/d.txt"), std::ios::binary) << c.tableD;
    std::vector<std::string> lines = {"--catalogue", catalogue, "estimate"};
    lines.insert(lines.end(), c.options.begin(), c.options.end());
    // Unreadable records raise a question whose default answer is No; without --yes the cases that
    // hold such records would exit with 1.
    lines.insert(lines.end(), {"--yes", dir.File("l/s.txt"), dir.File("l/d.txt")});
    std::vector<std::string> tables = {"--catalogue", catalogue, "estimate"};
    tables.insert(tables.end(), c.options.begin(), c.options.end());
    tables.insert(tables.end(), c.tableOptions.begin(), c.tableOptions.end());
    tables.insert(tables.end(), {"--yes", dir.File("t/s.txt"), dir.File("t/d.txt")});
    const CliResult fromLines = RunCli(lines), fromTables = RunCli(tables);
    ASSERT_EQ(fromLines.exitCode, 0) << fromLines.err;
    ASSERT_EQ(fromTables.exitCode, 0) << fromTables.err;
    // Guards against two empty or trivial outputs passing the comparison as equal.
    EXPECT_GT(fromLines.out.size(), 200u) << fromLines.out;  // a report
    // The same report, but for the file names its closing lines give.
    EXPECT_EQ(Replaced(fromTables.out, dir.File("t/"), dir.File("l/")), fromLines.out);
    // Checked on the raw output, because the comparison above would also pass if the table run
    // named the files in l.
    EXPECT_NE(fromTables.out.find("Source points: " + dir.File("t/s.txt")), std::string::npos) << fromTables.out;
    // The same questions about the refused records; a guessed header is said.
    std::string err = Replaced(fromTables.err, dir.File("t/"), dir.File("l/"));
    // Spelled with the folder l because it is looked for after the replacement.
    const std::string guessed =
        dir.File("l/s.txt") + ": the first line holds no number in its coordinate columns: taken as the header\n";
    // Two table options mean --columns alone, so the header has to be guessed. Only the second
    // case is like this, and only its source table has a header; a new case with --columns alone
    // and no header would fail here.
    if (c.tableOptions.size() == 2) {
      // Position 0 requires the notice to come before the questions about refused records.
      ASSERT_EQ(err.find(guessed), 0u) << err;
      // Point lines have no header and so no such notice; what remains must match their error
      // output exactly.
      err.erase(0, guessed.size());
    }
    EXPECT_EQ(err, fromLines.err);
  }
}

TEST(EstimateTableCli, OptionsThatDoNotFitAreUsageErrors) {
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  // The point files named here are not created by the test, so each row must be refused for its
  // options and not for what a file holds.
  const std::vector<std::vector<std::string>> cases = {
      {"helmert", "--pairs", "p.txt", "--columns", "PNEZ"},
      {"helmert", "s.txt", "d.txt", "--delimiter", ";"},
      {"helmert", "s.txt", "d.txt", "--header"},
      {"helmert", "s.txt", "d.txt", "--columns", "PNEQ"},
      {"helmert", "s.txt", "d.txt", "--columns", "x,y,z"},  // geographic sides read n and e
      {"helmert", "s.txt", "d.txt", "--columns", "PNEZ", "--delimiter", "|"},
  };
  for (const auto& options : cases) {
    std::vector<std::string> args = {"--catalogue", catalogue, "estimate"};
    args.insert(args.end(), options.begin(), options.end());
    const CliResult r = RunCli(args);
    // The label reads the fourth element, so every row needs at least four; the --header row has
    // exactly that many.
    EXPECT_EQ(r.exitCode, 2) << options[3] << " " << r.err;
  }
}

}  // namespace
}  // namespace pelorin
