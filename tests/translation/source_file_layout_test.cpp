// The source file's layout in the settings file: [Source file layout] read and written, old files
// (without the section) read as point lines, values that are none of their key's replaced and named;
// convert --settings reads a table the settings file describes, --save-settings writes it, and the
// table options given on the command line stand over the file's.
#include "translation/source_file_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/text_file.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(SourceFileLayout, SavedLayoutReadsBackAndOtherSectionsStay) {
  TempDir dir;
  const std::string ini = dir.File("s.ini");
  WriteText(ini, "[Common parameters]\r\nLeft=7\r\n");
  for (const TTableDelimiter d :
       {TTableDelimiter::Comma, TTableDelimiter::Semicolon, TTableDelimiter::Tab, TTableDelimiter::Blank}) {
    SCOPED_TRACE(DelimiterCode(d));
    const TSourceFileLayout saved{true, "name,e,n,-,z", d, true};
    ASSERT_TRUE(SaveSourceFileLayout(ini, saved));
    std::vector<TLayoutReplacement> replaced;
    const TSourceFileLayout read = LoadSourceFileLayout(ini, &replaced);
    EXPECT_TRUE(replaced.empty());
    EXPECT_TRUE(read.table);
    EXPECT_EQ(read.columns, "name,e,n,-,z");
    EXPECT_EQ(read.delimiter, d);
    EXPECT_TRUE(read.header);
  }
  std::string text;
  ASSERT_TRUE(ReadBinaryFile(ini, text));
  EXPECT_NE(text.find("[Common parameters]\r\nLeft=7\r\n"), std::string::npos) << text;
}

TEST(SourceFileLayout, MissingAndUnreadableValuesGiveTheDefaults) {
  struct Case {
    std::string section;  // the file's [Source file layout] lines ("" no section)
    bool table;
    std::string columns;
    TTableDelimiter delimiter;
    bool header;
    std::vector<std::string> replacedKeys;
  };
  const std::vector<Case> cases = {
      {"", false, "PNEZD", TTableDelimiter::Comma, false, {}},  // a settings file of older versions
      {"Layout=1\r\n", true, "PNEZD", TTableDelimiter::Comma, false, {}},
      {"Layout=1\r\nColumns=ENZ\r\nDelimiter=2\r\nHeader=1\r\n", true, "ENZ", TTableDelimiter::Semicolon, true, {}},
      {"Layout=2\r\nColumns=nez,x\r\nDelimiter=5\r\nHeader=yes\r\n",
       false,
       "PNEZD",
       TTableDelimiter::Comma,
       false,
       {"Layout", "Delimiter", "Header", "Columns"}},
      {"Layout=1\r\nColumns=n,e,n\r\nDelimiter=3\r\n", true, "PNEZD", TTableDelimiter::Tab, false, {"Columns"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    const std::string ini = dir.File("s.ini");
    WriteText(ini, "[Source parameters]\r\nDatumNumber=1\r\n" +
                       (c.section.empty() ? std::string() : "[Source file layout]\r\n" + c.section));
    std::vector<TLayoutReplacement> replaced;
    const TSourceFileLayout l = LoadSourceFileLayout(ini, &replaced);
    EXPECT_EQ(l.table, c.table);
    EXPECT_EQ(l.columns, c.columns);
    EXPECT_EQ(l.delimiter, c.delimiter);
    EXPECT_EQ(l.header, c.header);
    std::vector<std::string> keys;
    for (const TLayoutReplacement& r : replaced) keys.push_back(r.key);
    EXPECT_EQ(keys, c.replacedKeys);
  }
}

class SourceFileLayoutCli : public ::testing::Test {
 protected:
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  TempDir dir;
  std::vector<std::string> Args(std::vector<std::string> options, const char* threads) const {
    std::vector<std::string> args = {"--catalogue", catalogue, "convert", "--threads", threads};
    args.insert(args.end(), options.begin(), options.end());
    return args;
  }
};

// Written by --save-settings with the table options and read back by --settings alone: the same
// bytes, at one and at two threads; the command line's table options stand over the file's.
TEST_F(SourceFileLayoutCli, SettingsCarryTheTableLayout) {
  const std::string table =
      "Name;E;N;Z;Note\r\nA;5500000;5540944,468;100;\"fence; post\"\r\nB;5400000.5;5600000;12.25;well\r\n";
  const std::vector<std::string> sides = {"--from", "1",         "--from-type", "grid",      "--to",
                                          "2",      "--to-type", "grid",        "--to-zone", "35"};
  std::vector<std::string> withColumns = {"--columns", "PENZD",           "--delimiter",    ";",
                                          "--header",  "--save-settings", dir.File("s.ini")};
  withColumns.insert(withColumns.end(), sides.begin(), sides.end());
  const CliResult given = RunCli(Args(withColumns, "1"), table);
  ASSERT_EQ(given.exitCode, 0) << given.err;
  ASSERT_NE(given.out.find("A;499873,983;5538605,268;122,591;\"fence; post\"\r\n"), std::string::npos) << given.out;
  const TSourceFileLayout saved = LoadSourceFileLayout(dir.File("s.ini"));
  EXPECT_TRUE(saved.table && saved.header);
  EXPECT_EQ(saved.columns, "PENZD");
  EXPECT_EQ(saved.delimiter, TTableDelimiter::Semicolon);
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(threads);
    const CliResult fromFile = RunCli(Args({"--settings", dir.File("s.ini")}, threads), table);
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, given.out);
    // --delimiter over the file's semicolon (the file's columns and header stay); --columns describes
    // the table whole (a comma, no header).
    const CliResult commas = RunCli(Args({"--settings", dir.File("s.ini"), "--delimiter", ","}, threads),
                                    "Name,E,N,Z\r\nA,5500000,5540944.468,100\r\n");
    ASSERT_EQ(commas.exitCode, 0) << commas.err;
    EXPECT_EQ(commas.out, "Name,E,N,Z\r\nA,499873.983,5538605.268,122.591\r\n");
    const CliResult columns =
        RunCli(Args({"--settings", dir.File("s.ini"), "--columns", "ENZ"}, threads), "5500000,5540944.468,100\r\n");
    ASSERT_EQ(columns.exitCode, 0) << columns.err;
    EXPECT_EQ(columns.out, "499873.983,5538605.268,122.591\r\n");
  }
}

// A settings file without the section (or with point lines) keeps point lines, and --delimiter
// without a table is still a usage error; --save-settings writes point lines then.
TEST_F(SourceFileLayoutCli, SettingsWithoutALayoutReadPointLines) {
  WriteText(dir.File("old.ini"),
            "[Source parameters]\r\nDatumNumber=1\r\nCoordinateType=20\r\n[Destination parameters]\r\n"
            "DatumNumber=2\r\nCoordinateType=20\r\nZone=35\r\n");
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(threads);
    const CliResult r =
        RunCli(Args({"--settings", dir.File("old.ini"), "--save-settings", dir.File("new.ini")}, threads),
               "A 5540944.468 5500000 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "A\t\t  5538605.268\t\t   499873.983\t\t      122.591\n");
    EXPECT_FALSE(LoadSourceFileLayout(dir.File("new.ini")).table);
    EXPECT_EQ(RunCli(Args({"--settings", dir.File("old.ini"), "--delimiter", ";"}, threads), "").exitCode, 2);
  }
}

}  // namespace
}  // namespace pelorin
