// The convert and estimate command lines: settings files, point lines without names, separators,
// datum names, help and the messages of failed runs.
#include <gtest/gtest.h>

#include <fstream>

#include "support/text_file.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

// Each test runs the command line through Cli or RunCli and judges it by exit code, standard
// output and messages. A command that takes bad arguments ends with 2, and one that starts and
// then fails ends with 1. Files live in a TempDir made by the test, and some tests pass one file
// from run to run: a first run saves settings that a second run, or the test itself, reads back.
// The expected texts are compared down to blanks and tabs.
const std::string kCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

// The catalogue option goes in front of the command word. A test that needs a catalogue of its own
// calls RunCli directly, since this helper always names the repository's file.
CliResult Cli(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), {"--catalogue", kCatalogue});
  return RunCli(args, input);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// SK-42 Gauss-Kruger zone 5 to UTM zone 35, the pair of the README example (cs2cs reference).
const std::vector<std::string> kGkToUtm{"--from", "1",         "--from-type", "grid",      "--to",
                                        "2",      "--to-type", "grid",        "--to-zone", "35"};
// Holds neither the name nor the line end: a named point puts its name and two tabs in front, and
// a run with --no-names prints the fields alone.
const std::string kUtmFields = "  5538605.268\t\t   499873.983\t\t      122.591";

TEST(ConvertOptions, SettingsValuesGoThroughTheSettersAndReplacementsAreNamed) {
  struct Case {
    std::string ini, named;
  };
  // Each file sets one value outside its range or not a number, and the message must give section,
  // key, the value read and the value used instead.
  const Case cases[] = {
      {"[Source parameters]\nCoordinateType=40\n", "[Source parameters] CoordinateType=40 replaced by 10"},
      {"[Destination parameters]\nDatumNumber=99\n", "[Destination parameters] DatumNumber=99 replaced by 2"},
      {"[Source parameters]\nAngleFormat=5\n", "[Source parameters] AngleFormat=5 replaced by 1"},
      {"[Destination parameters]\nXYUnits=x\n", "[Destination parameters] XYUnits=x replaced by 1"},
      {"[Source parameters]\nZone=61\n", "[Source parameters] Zone=61 replaced by 0"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // The temporary stream is destroyed at the end of the statement, so the file is complete
    // before Cli opens it; truncation removes the previous case.
    std::ofstream(dir.File("s.ini"), std::ios::trunc) << c.ini;
    const CliResult r = Cli({"convert", "--settings", dir.File("s.ini")}, "P1 50 0 0 27 0 0 10\n");
    EXPECT_EQ(r.exitCode, 0) << c.ini << r.err;
    // The same line is expected in all five cases: the bad value costs the run neither its result
    // nor its exit code 0.
    EXPECT_EQ(r.out, "P1\t\t50  0  0.000000\t\t27  0  0.000000\t\t       10.000\n") << c.ini;
    EXPECT_TRUE(Has(r.err, c.named)) << c.ini << r.err;
  }
  // The counterpart of the cases above: 61 is replaced by 0 with a message, while a 0 written in
  // the file passes silently. The whole text is compared, so one extra note would fail.
  std::ofstream(dir.File("s.ini"), std::ios::trunc) << "[Source parameters]\nCoordinateType=10\nZone=0\n";
  EXPECT_EQ(NotesBesidesPath(Cli({"convert", "--settings", dir.File("s.ini")}, "P1 50 0 0 27 0 0 10\n").err),
            "1 points converted, 0 lines unreadable\n")
      << "valid values and a zone of 0 (none stored) are not reported";
}

TEST(ConvertOptions, SavedSettingsReadBackAndKeepOtherSections) {
  TempDir dir;
  const std::string ini = dir.File("pelorin.ini");
  // DatumNumber=3 is there to be overwritten by the 1 of --from; the first two sections belong to
  // no option of this command and must survive the save.
  std::ofstream(ini)
      << "[Common parameters]\nLeft=7\n\n[MSK parameters]\nMSKItemIndex=5\n\n[Source parameters]\nDatumNumber=3\n";
  std::vector<std::string> save = kGkToUtm;
  save.insert(save.end(), {"--to-units", "ft", "--to-height", "orth", "--save-settings", ini});
  save.insert(save.begin(), "convert");
  const CliResult saved = Cli(save, "P1 5540944.467603 5500000 100\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.err;

  // No side options this time, so equal output can come only from what the file holds.
  const CliResult read = Cli({"convert", "--settings", ini}, "P1 5540944.467603 5500000 100\n");
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out, saved.out) << "the file holds what the options set";
  std::vector<std::string> lines;
  // A failed read must stop the test here, because the lines below are taken by index.
  ASSERT_TRUE(ReadTextFileLines(ini, lines));
  EXPECT_EQ(lines[0], "[Common parameters]");
  EXPECT_EQ(lines[1], "Left=7");
  EXPECT_EQ(lines[3], "[MSK parameters]") << "the window's sections stay as they were";
  EXPECT_EQ(lines[4], "MSKItemIndex=5");
  // Whole lines are compared: 1 comes from --from, 35 from --to-zone, 2 from ft and 2 from orth.
  // The Helmert section shows that convert writes the estimation sides too.
  for (const char* kept : {"DatumNumber=1", "Zone=35", "XYUnits=2", "HeightType=2", "[Helmert destination parameters]"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), kept), lines.end()) << kept;

  // The folder "none" is never created, so the file cannot be opened for writing.
  const CliResult unwritable = Cli({"convert", "--save-settings", dir.File("none/pelorin.ini")});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_TRUE(Has(unwritable.err, "cannot write settings file")) << unwritable.err;
}

// estimate saves the estimation sides it runs with; convert reads its own sides back untouched.
TEST(ConvertOptions, EstimateSavesItsSides) {
  TempDir dir;
  const std::string ini = dir.File("pelorin.ini");
  std::ofstream(dir.File("pairs.txt")) << "A 1 2 3 1 2 3\n";
  const CliResult saved = Cli({"estimate", "helmert", "--pairs", dir.File("pairs.txt"), "--from", "1", "--from-type",
                               "grid", "--from-zone", "7", "--to-angle", "deg", "--save-settings", ini});
  EXPECT_EQ(saved.exitCode, 1) << "one pair is too few, the settings are written all the same";
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(ini, lines));
  // The search below starts at this header, so an equal line in an earlier section, such as the
  // source side of convert, does not count.
  const auto section = std::find(lines.begin(), lines.end(), "[Helmert source parameters]");
  ASSERT_NE(section, lines.end());
  for (const char* kept : {"DatumNumber=1", "CoordinateType=20", "Zone=7"})
    EXPECT_NE(std::find(section, lines.end(), kept), lines.end()) << kept;
  EXPECT_EQ(
      Cli({"estimate", "affine", "--pairs", dir.File("pairs.txt"), "--save-settings", dir.File("no/x.ini")}).exitCode,
      1);
}

TEST(ConvertOptions, LinesWithoutNamesAndNamesWithBlanks) {
  struct Case {
    std::vector<std::string> options;
    std::string input, output;
  };
  // The second case mixes leading blanks, a tab and trailing blanks, and its unreadable line is
  // passed through as it stands. In the third the program receives a backslash and the letter t,
  // not a tab character. With a separator the name may contain blanks; the coordinates after it
  // are still split at blanks.
  const Case cases[] = {
      {{"--no-names"}, "5540944.467603 5500000 100\n", kUtmFields + "\n"},
      {{"--no-names"}, "  5540944.467603\t5500000 100  \nnothing\n", kUtmFields + "\nnothing\n"},
      {{"--from-sep", "\\t"},
       "Point with blanks\t5540944.467603 5500000 100\n",
       "Point with blanks\t\t" + kUtmFields + "\n"},
      {{"--from-sep", "|"}, "A 1|5540944.467603 5500000 100\n", "A 1\t\t" + kUtmFields + "\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = kGkToUtm;
    args.insert(args.begin(), "convert");
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = Cli(args, c.input);
    EXPECT_EQ(r.out, c.output) << c.input;
  }
  // A digit or a minus sign could be part of a coordinate, and the last value is one accented
  // letter that takes two bytes in UTF-8.
  for (const char* bad : {"", "1", "-", "\xc3\xa9"}) EXPECT_EQ(Cli({"convert", "--from-sep", bad}).exitCode, 2) << bad;
  EXPECT_EQ(Cli({"convert", "--to-sep", ";"}).exitCode, 2) << "result lines are written with tabs";
}

TEST(ConvertOptions, DatumNamesRowsAndEpsgCodes) {
  TempDir dir;
  // Rows 1 and 2 differ only in the case of their names and share one EPSG code, which makes both
  // lookups ambiguous; row 3 is unique in both.
  std::ofstream(dir.File("c.ini")) << "[Alpha]\na=6378137\nf=298.257223563\nEPSG=4326\n[ALPHA]\na=6378137\n"
                                      "f=298.257223563\nEPSG=4326\n[Beta]\na=6378245\nf=298.3\nEPSG=4284\n";
  struct Case {
    std::string datum;
    int exitCode;
    std::string row;  // the row selected, or a part of the message
  };
  // An exact name wins over one that differs in case: "Alpha" is row 1 although "ALPHA" fits too.
  // "alpha" equals neither, fits both and is refused, while "beta" fits row 3 alone and is
  // accepted.
  const Case cases[] = {
      {"Alpha", 0, "1"},
      {"ALPHA", 0, "2"},
      {"beta", 0, "3"},
      {"EPSG:4284", 0, "3"},
      {"epsg:4284", 0, "3"},
      {"alpha", 2, "fits rows 1 \"Alpha\", 2 \"ALPHA\""},
      {"EPSG:4326", 2, "fits rows 1"},
      {"EPSG:28405", 2, "no catalogue row has EPSG code 28405"},
      {"Gamma", 2, "unknown datum \"Gamma\"; pelorin-cli datums"},
  };
  for (const Case& c : cases) {
    const CliResult r =
        RunCli({"--catalogue", dir.File("c.ini"), "convert", "--from", c.datum, "--save-settings", dir.File("s.ini")});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.datum << r.err;
    // For a refused datum the row field holds message text. The test must not go on to s.ini,
    // which still holds the row saved by an earlier case.
    if (c.exitCode != 0) {
      EXPECT_TRUE(Has(r.err, c.row)) << c.datum << r.err;
      continue;
    }
    std::vector<std::string> lines;
    ReadTextFileLines(dir.File("s.ini"), lines);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[1], "DatumNumber=" + c.row) << c.datum;
  }
  // This runs with the repository's catalogue, where the code refused above must lead to row 1.
  EXPECT_EQ(Cli({"project", "--datum", "EPSG:28405"}, "50 27\n").out, Cli({"project", "--datum", "1"}, "50 27\n").out);
}

TEST(ConvertOptions, HelpListsEveryOption) {
  const std::vector<std::string> sides{"--settings",   "--from",       "--to",          "--from-type",   "--from-angle",
                                       "--from-order", "--from-units", "--from-zunits", "--from-height", "--from-zone",
                                       "--to-zone",    "--from-sep",   "--to-sep"};
  const CliResult convert = Cli({"convert", "--help"});
  const CliResult estimate = Cli({"estimate", "--help"});
  for (const auto& option : sides) {
    // The blanks on both sides keep "--to" from being satisfied by "--to-type" or "--to-zone".
    EXPECT_TRUE(Has(convert.out, " " + option + " ")) << option;
    EXPECT_TRUE(Has(estimate.out, " " + option + " ")) << option;
  }
  // The line break and two blanks require the option to open its own help line, not merely to be
  // mentioned in another one.
  for (const char* option : {"--no-names", "--eol lf|crlf", "--save-settings FILE"})
    EXPECT_TRUE(Has(convert.out, std::string("\n  ") + option)) << option;
  for (const char* option : {"--pairs FILE", "--off NAME", "--yes", "--save-settings FILE"})
    EXPECT_TRUE(Has(estimate.out, std::string("\n  ") + option)) << option;
  EXPECT_TRUE(Has(convert.out, "dms|deg|rad|gon  ")) << "values are listed";
  EXPECT_TRUE(Has(convert.out, "(default dms)"));
}

TEST(ConvertOptions, FailedRunsSayWhatFailedAndCountNothing) {
  TempDir dir;
  struct Case {
    std::vector<std::string> files;
    std::string said;
  };
  // The files are input, then output, and "-" stands for standard input. The cases are an output
  // in a folder that does not exist, a folder as input, a folder as output and a missing input.
  const Case cases[] = {
      {{"-", dir.File("none/out.txt")}, "cannot write " + dir.File("none/out.txt") + ": No such file or directory\n"},
      {{dir.Path(), dir.File("out.txt")}, dir.Path() + " is a folder, not a point file\n"},
      {{"-", dir.Path()}, "cannot write " + dir.Path() + ": it is a folder\n"},
      {{dir.File("missing.txt")}, dir.File("missing.txt") + " not found.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"convert"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const CliResult r = Cli(args, "P1 50 0 0 27 0 0 0\n");
    EXPECT_EQ(r.exitCode, 1);
    // The full text is compared, so a count of converted points after the message would fail the
    // test.
    EXPECT_EQ(r.err, c.said);
  }
}

}  // namespace
}  // namespace pelorin
