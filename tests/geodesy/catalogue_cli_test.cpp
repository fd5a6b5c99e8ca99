// The catalogue commands as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/strings.h"
#include "support/text_numbers.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

// Drops one empty last piece, so "a\nb\n" counts as two lines. A blank line before the end is kept
// and would show up in a line count.
std::vector<std::string> Lines(const std::string& text) {
  auto lines = SplitAll(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST(CatalogueCli, DatumsListsEveryRowAndNamesTheRefusedOnes) {
  const std::string rules = std::string(PELORIN_TEST_DATA) + "/catalogue_rules.ini";
  CliResult r = RunCli({"--catalogue", rules, "datums"});
  EXPECT_EQ(r.exitCode, 1) << "two rows are refused";
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0].rfind("#row\tName\ta\tinverse_f\tprojection", 0), 0u);
  for (const auto& l : lines) EXPECT_EQ(SplitAll(l, '\t').size(), 50u) << l;
  EXPECT_NE(lines[0].find("\tEPSGCode\tHelmertEPSG\tHelmertName\tHelmertAccuracy\tAreaOfUse\tAreaName"),
            std::string::npos);
  auto fixed = SplitAll(lines[2], '\t');
  EXPECT_EQ(fixed[1], "Fixed zone");
  EXPECT_EQ(fixed[8], "25.5");  // PM
  EXPECT_EQ(fixed[13], "0");    // AZ
  EXPECT_EQ(fixed[16], "1");    // CurZone
  auto helmert = SplitAll(lines[6], '\t');
  EXPECT_EQ(helmert[22], "-0.736") << "RZ back in arc-seconds";
  // A refused row keeps its number and name; its values are no datum and stay empty.
  auto refused = SplitAll(lines[11], '\t');
  EXPECT_EQ(refused[0], "11");
  EXPECT_EQ(refused[1], "Stops here");
  EXPECT_EQ(refused[2], "");
  EXPECT_EQ(SplitAll(lines[12], '\t')[1], "Never read");
  EXPECT_NE(r.err.find("Datum 11 [Stops here] is refused: line 80: projection=x"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Datum 12 [Never read] is refused: no ellipsoid"), std::string::npos) << r.err;
}

// The shipped rows name their Helmert set and area of use as the registry states them (projinfo
// -k operation EPSG:15865; projinfo EPSG:4284, EPSG:5561, EPSG:3034); a row without them leaves
// the fields empty.
TEST(CatalogueCli, DatumsPrintsWhereTheShippedRowsSetsAndAreasComeFrom) {
  CliResult r = RunCli({"--catalogue", std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini", "datums"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  struct Expected {
    const char* row;
    const char* code;
    const char* name;
    const char* accuracy;
    const char* area;
  };
  const Expected rows[] = {
      {"SK-42 Gauss-Kruger 6", "15865", "Pulkovo 1942 to WGS 84 (16)", "4.5", "19.57 35.14 -168.97 81.91"},
      {"SK-42 Gauss-Kruger 3", "15865", "Pulkovo 1942 to WGS 84 (16)", "4.5", "19.57 35.14 -168.97 81.91"},
      {"UCS-2000 Gauss-Kruger 6", "", "", "", "22.15 43.18 40.18 52.38"},
      {"UTM (WGS 84)", "", "", "", "-180 0 180 84"},
      {"ETRS89 / LCC Europe", "", "", "", "-35.58 24.6 44.83 84.73"},
  };
  for (const Expected& e : rows) {
    SCOPED_TRACE(e.row);
    bool found = false;
    for (const auto& line : Lines(r.out)) {
      const auto f = SplitAll(line, '\t');
      if (f.size() != 50 || f[1] != e.row) continue;
      found = true;
      EXPECT_EQ(f[45], e.code);
      EXPECT_EQ(f[46], e.name);
      EXPECT_EQ(f[47], e.accuracy);
      EXPECT_EQ(f[48], e.area);
      EXPECT_EQ(f[49].empty(), false) << "the area's name";
    }
    EXPECT_TRUE(found);
  }
}

// A catalogue named on the command line loads, or the command stops before it prints anything.
TEST(CatalogueCli, ANamedCatalogueThatDoesNotLoadStopsTheCommand) {
  TempDir dir;
  std::ofstream(dir.File("comments.ini")) << "; no section\na=1\n";
  struct Case {
    std::string file;
    const char* why;
  };
  const Case cases[] = {
      {dir.File("missing.ini"), "no such file"},
      {dir.File("comments.ini"), "holds no datum section"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& command : {std::vector<std::string>{"datums"}, {"project", "--datum", "1"}}) {
      std::vector<std::string> args = {"--catalogue", c.file};
      args.insert(args.end(), command.begin(), command.end());
      const CliResult r = RunCli(args, "50 27\n");
      EXPECT_EQ(r.exitCode, 2) << c.file << " " << command[0];
      EXPECT_EQ(r.out, "") << c.file << " " << command[0];
      EXPECT_NE(r.err.find("--catalogue " + c.file + ": " + c.why), std::string::npos) << r.err;
    }
  }
}

// Row 2 is refused: row 3 stays row 3 on the command line and in a settings file, and every way of
// choosing row 2 says why it was refused.
TEST(CatalogueCli, ARefusedRowKeepsItsNumberAndSaysWhyWhenChosen) {
  TempDir dir;
  const std::string catalogue = dir.File("c.ini");
  std::ofstream(catalogue) << "[WGS 84]\na=6378137\nf=298.257223563\n"
                              "[Typo]\na=6378245\nf=298.3\nFalseNorth=10,000,000\n"
                              "[UTM south]\na=6378137\nf=298.257223563\nScale=0.9996\nFalseNorth=10000000\n"
                              "PrimeMeridian=-180\nAddZone=0\n";
  auto settings = [&](int row) {
    const std::string path = dir.File("settings" + std::to_string(row) + ".ini");
    std::ofstream(path) << "[Source parameters]\nDatumNumber=1\nCoordinateType=10\nAngleFormat=2\n"
                           "[Destination parameters]\nDatumNumber="
                        << row << "\nCoordinateType=20\nCoordinateOrder=2\n";
    return path;
  };
  const std::string why = "Datum 2 [Typo] is refused: line 7: FalseNorth=10,000,000 (the value of FalseNorth";
  for (const char* threads : {"1", "2"}) {
    const CliResult ok = RunCli({"--catalogue", catalogue, "convert", "--threads", threads, "--settings", settings(3)},
                                "P -33.9 18.4 0\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find(" 6245888.04"), std::string::npos) << ok.out << ": row 3 (cs2cs: 6245888.045)";
    const CliResult byNumber =
        RunCli({"--catalogue", catalogue, "convert", "--threads", threads, "--settings", settings(3), "--to", "2"},
               "P -33.9 18.4 0\n");
    EXPECT_EQ(byNumber.exitCode, 2);
    EXPECT_EQ(byNumber.out, "");
    EXPECT_NE(byNumber.err.find("--to: " + why), std::string::npos) << byNumber.err;
    const CliResult bySettings = RunCli(
        {"--catalogue", catalogue, "convert", "--threads", threads, "--settings", settings(2)}, "P -33.9 18.4 0\n");
    EXPECT_EQ(bySettings.exitCode, 2);
    EXPECT_EQ(bySettings.out, "");
    EXPECT_NE(bySettings.err.find("destination datum: " + why), std::string::npos) << bySettings.err;
  }
  const CliResult byName = RunCli({"--catalogue", catalogue, "project", "--datum", "Typo"}, "50 27\n");
  EXPECT_EQ(byName.exitCode, 2);
  EXPECT_EQ(byName.out, "");
  EXPECT_NE(byName.err.find("--datum: " + why), std::string::npos) << byName.err;
}

TEST(CatalogueCli, RegionalCreatesOrRefuses) {
  TempDir dir;
  const std::string path = dir.File("Datums.ini");
  // The command changes this file, so it is made fresh in the test's own folder.
  std::ofstream(path) << "[Mine]\na=6378245\nf=298.3\n";
  CliResult r = RunCli({"--catalogue", path, "regional", "MSK-05"});
  EXPECT_EQ(r.exitCode, 0);
  // The output is the number of the new row: [Mine] is row 1, so the added section is row 2.
  EXPECT_EQ(r.out, "2\n");
  r = RunCli({"--catalogue", path, "regional", "MSK-99"});
  // A well-formed command that cannot create its datum gives 1. The two calls below, one without a
  // name and one with an unknown command, are usage errors and give 2.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Datum not created"), std::string::npos);
  r = RunCli({"--catalogue", path, "regional"});
  EXPECT_EQ(r.exitCode, 2);
  r = RunCli({"--catalogue", path, "nosuch"});
  EXPECT_EQ(r.exitCode, 2);
}

// A program folder whose user data live elsewhere (here the documents folder, as dat.ini's mode 1
// asks; an installed program's folder is another such case): a change copies the shipped catalogue
// into the user data folder and changes the copy, which later runs read.
TEST(CatalogueCli, ChangesGoToACopyInTheUserDataFolder) {
  TempDir dir;
  const std::string program = dir.File("program");
  std::filesystem::create_directories(program);
  std::ofstream(program + "/dat.ini") << "1\n";
  const std::string shipped = "[Mine]\r\na=6378245\r\nf=298.3\r\n";
  std::ofstream(program + "/Datums.ini", std::ios::binary) << shipped;
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  struct DocumentsFolder {
    explicit DocumentsFolder(const std::string& path) { setenv("XDG_DOCUMENTS_DIR", path.c_str(), 1); }
    ~DocumentsFolder() { unsetenv("XDG_DOCUMENTS_DIR"); }
  };

  {
    DocumentsFolder documents(dir.File("docs"));
    // Commands that change nothing make no copy: it would hide the next shipped catalogue.
    EXPECT_EQ(RunCli({"--data-dir", program, "catalogue", "code", "NoSuchDatum", "--yes"}).exitCode, 1);
    EXPECT_EQ(RunCli({"--data-dir", program, "catalogue", "code", "Mine"}).exitCode, 1);  // declined
    EXPECT_EQ(RunCli({"--data-dir", program, "regional", "MSK-99"}).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("docs/Morvane/Datums.ini")));
    CliResult r = RunCli({"--data-dir", program, "regional", "MSK-05"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2\n");
    EXPECT_EQ(bytes(program + "/Datums.ini"), shipped);
    const std::string copy = bytes(dir.File("docs/Morvane/Datums.ini"));
    EXPECT_EQ(copy.substr(0, shipped.size()), shipped);
    EXPECT_NE(copy.find("\r\n[MSK-05]\r\n"), std::string::npos) << copy;
    r = RunCli({"--data-dir", program, "datums"});
    EXPECT_NE(r.out.find("\n2\tMSK-05\t"), std::string::npos) << r.out;
  }
  {
    // The copy cannot be made: nothing is written anywhere, and the run says so.
    std::ofstream(dir.File("blocked")) << "a file where the folder would be";
    DocumentsFolder documents(dir.File("blocked"));
    CliResult r = RunCli({"--data-dir", program, "regional", "MSK-07"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("The catalogue could not be copied to " + dir.File("blocked/Morvane/Datums.ini")),
              std::string::npos)
        << r.err;
    EXPECT_EQ(bytes(program + "/Datums.ini"), shipped);
  }
}

// A name two sections share picks neither: the command stops with both rows' numbers (status 2),
// whichever option names it and whatever its letter case; each row is still reached by its number.
// A key a section gives twice is named once at load, with the section and the file lines.
TEST(CatalogueCli, ANameOfSeveralRowsIsRefusedAndAKeyGivenTwiceIsNamed) {
  TempDir dir;
  const std::string catalogue = dir.File("c.ini");
  std::ofstream(catalogue) << "[Zone A]\na=6378245\nf=298.3\nFalseNorth=5\n; the old value\nfalsenorth=7\n"
                              "[Zone B]\na=6378245\nf=298.3\n"
                              "[Zone A]\na=6378137\nf=298.257223563\nScale=0.9996\nAddZone=0\nPrimeMeridian=-180\n";
  const std::string named = "Datum 1 [Zone A]: FalseNorth is given more than once (lines 4, 6)\n";
  for (const std::string name : {"Zone A", "zone a"}) {
    for (const std::vector<std::string>& command : {std::vector<std::string>{"project", "--datum", name},
                                                    {"convert", "--no-names", "--from", name},
                                                    {"convert", "--no-names", "--to", name},
                                                    {"estimate", "helmert", "s.txt", "d.txt", "--from", name}}) {
      std::vector<std::string> args = {"--catalogue", catalogue};
      args.insert(args.end(), command.begin(), command.end());
      const CliResult r = RunCli(args, "50 27\n");
      EXPECT_EQ(r.exitCode, 2) << name << " " << command[0];
      EXPECT_EQ(r.out, "") << name << " " << command[0];
      const std::string option = command[command.size() - 2];
      EXPECT_EQ(r.err, named + "pelorin-cli: " + option + ": \"" + name +
                           "\" fits rows 1 \"Zone A\", 3 \"Zone A\"; give the row number (see pelorin-cli --help)\n")
          << name << " " << command[0];
    }
  }
  // By number each row is itself: the first with FalseNorth 7 (the last value given), the third UTM.
  // References: echo "27 50" | cs2cs +proj=longlat +ellps=krass +to +proj=tmerc +lon_0=27 +k=1
  //   +x_0=5500000 +y_0=7 +ellps=krass -f %.6f        -> 5500000.000000 5540951.467603
  // echo "27 50" | cs2cs +proj=longlat +datum=WGS84 +to +proj=utm +zone=35 +datum=WGS84 -f %.6f
  //                                                    -> 500000.000000 5538630.702867
  const struct {
    const char* row;
    const char* zone;
    long double north, east;
  } rows[] = {{"1", "5", 5540951.467603L, 5500000}, {"3", "35", 5538630.702867L, 500000}};
  for (const auto& row : rows) {
    const CliResult r =
        RunCli({"--catalogue", catalogue, "project", "--datum", row.row, "--zone", row.zone}, "50 27\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, named);
    const auto fields = SplitAll(Trim(r.out), ' ');
    ASSERT_GE(fields.size(), 2u) << r.out;
    long double north = 0, east = 0;
    ASSERT_TRUE(TryParseNumber(fields[0], north) && TryParseNumber(fields[1], east)) << r.out;
    EXPECT_NEAR(north, row.north, 0.0002L) << row.row;
    EXPECT_NEAR(east, row.east, 0.0002L) << row.row;
  }
}

}  // namespace
}  // namespace pelorin
