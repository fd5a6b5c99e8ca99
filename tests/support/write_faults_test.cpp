// Every file the program writes, under the faults a disk or a folder can throw at it: the
// temporary file cannot be created, the disk fills up part-way, the finished file cannot replace
// the target, the target's folder is not a folder, the target is a folder. Each write must be
// reported as failed and leave what was there byte for byte, with no temporary file left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "geodesy/catalogue.h"
#include "services/catalogue_coding.h"
#include "grids/ntv2.h"
#include "support/ini_file.h"
#include "support/message_sink.h"
#include "support/text_file.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"
#include "translation/file_conversion.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

using testing::FolderNames;
using testing::ReadBytes;
using testing::WriteBytes;

class YesSink : public IMessageSink {
 public:
  void Show(const std::string&) override {}
  bool Ask(const std::string&) override { return true; }
};

// A small east-positive grid of one 2 x 2 sub-grid, for the grid writers.
TGeoGrid SmallGrid() {
  TGeoGrid grid;
  TORec o;
  o.Num_ORec = 11;
  o.Num_SRec = 11;
  o.Num_File = 1;
  o.GS_TYPE = "SECONDS";
  grid.SetGridParams(o);
  grid.CreateSubFiles();
  TSRec s;
  s.Sub_Name = "SUB";
  s.Parent = "NONE";
  s.S_Lat = 180000, s.N_Lat = 180060, s.E_Long = 108060, s.W_Long = 108000;
  s.Lat_Inc = 60, s.Long_Inc = 60, s.GS_Count = 4;
  grid.CreateSubFile(1, s);
  return grid;
}

// A writer under test: writes to the path and says whether it reported success.
struct Writer {
  const char* name;
  const char* file;  // the target's name in the test folder
  std::function<bool(const std::string& path)> write;
};

// The old content every target holds before the faulty write: a valid file of its kind.
std::string OldContent(const Writer& w) {
  const std::string name = w.file;
  if (name == "Datums.ini") return ReadBytes(kShippedCatalogue);
  if (name == "grid.gsu" || name == "grid.gst") return std::string(300, '\x01') + "old grid";
  return "[Old]\r\nKey=old value\r\n";
}

std::vector<Writer> Writers(const std::string& folder) {
  return {
      {"catalogue, regional section appended", "Datums.ini",
       [](const std::string& path) {
         SetCatalogueFileOverride(path);
         LoadDatumCatalogue();
         return FindOrCreateRegionalDatum("MSK-01") != 0;
       }},
      {"catalogue, section coded", "Datums.ini",
       [](const std::string& path) { return CodeDatumSection(path, "UTM (WGS 84)") == TCodingResult::Coded; }},
      {"settings file", "pelorin.ini",
       [](const std::string& path) {
         TPointTranslator t;
         return t.SaveToINIFile(path);
       }},
      // The window's own section of the settings file (the regional system last chosen), written
      // as the window writes it.
      {"settings file, regional item", "pelorin.ini",
       [](const std::string& path) {
         TIniFile ini;
         ini.Load(path);
         ini.WriteInteger("MSK parameters", "MSKItemIndex", 4);
         return ini.Save();
       }},
      {"INI file", "any.ini",
       [](const std::string& path) {
         TIniFile ini;
         ini.WriteString("New", "Key", "new value");
         return ini.SaveAs(path);
       }},
      {"binary grid", "grid.gsu", [](const std::string& path) { return SmallGrid().SaveToBinary(path) == kGridSaved; }},
      {"text grid", "grid.gst", [](const std::string& path) { return SmallGrid().SaveToASCII(path) == kGridSaved; }},
      {"result file", "result.txt",
       [folder](const std::string& path) {
         const std::string source = folder + "/source.txt";
         WriteBytes(source, "P1 5540944.467603 5500000 100\nP2 5540000 5500000 100\n");
         TPointTranslator t;
         t.Side(sideSource).SetDatumNumber(1);
         t.Side(sideDest).SetDatumNumber(1);
         t.Side(sideSource).SetCoordType(ctGrid);
         t.Side(sideDest).SetCoordType(ctGrid);
         const TFileConversionResult r = ConvertPointFile(t, source, path);
         return r.resultWritten && r.sourceRead;
       }},
  };
}

struct Fault {
  const char* name;
  TWriteFaults faults;
  const char* reason;  // the system's reason the failure names
};

const Fault kSeamFaults[] = {
    {"temporary file cannot be created", {true, -1, false}, "Permission denied"},
    {"disk full at once", {false, 0, false}, "No space left on device"},
    {"disk full after 20 bytes", {false, 20, false}, "No space left on device"},
    {"rename fails", {false, -1, true}, "Operation not permitted"},
};

class WriteFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageSink(&sink_);
    SetCatalogueFileOverride(kShippedCatalogue);
    LoadDatumCatalogue();
  }
  void TearDown() override {
    SetCatalogueFileOverride("");
    LoadDatumCatalogue();
    SetMessageSink(nullptr);
  }
  YesSink sink_;
  TempDir dir_;
};

TEST_F(WriteFaults, EveryWriterSucceedsWithoutAFault) {
  for (const Writer& w : Writers(dir_.Path())) {
    SCOPED_TRACE(w.name);
    const std::string target = dir_.File(w.file);
    WriteBytes(target, OldContent(w));
    EXPECT_TRUE(w.write(target));
    EXPECT_NE(ReadBytes(target), OldContent(w)) << "the write replaced the file";
    LoadDatumCatalogue();
  }
}

// With an unnamed temporary file and with a named one (a file system that offers no unnamed file),
// the failure is reported with the system's reason.
TEST_F(WriteFaults, AFailedWriteIsReportedAndKeepsTheOldFile) {
  for (const bool named : {false, true})
    for (Fault f : kSeamFaults) {
      f.faults.noUnnamedFile = named;
      for (const Writer& w : Writers(dir_.Path())) {
        SCOPED_TRACE(std::string(w.name) + ": " + f.name + (named ? ", named temporary file" : ""));
        const std::string target = dir_.File(w.file);
        WriteBytes(target, OldContent(w));
        std::set<std::string> before = FolderNames(dir_.Path());
        {
          const TScopedWriteFaults seam(f.faults);
          ClearLastWriteFailure();
          EXPECT_FALSE(w.write(target));
          EXPECT_EQ(LastWriteFailure(), f.reason);
        }
        EXPECT_EQ(ReadBytes(target), OldContent(w));
        std::set<std::string> after = FolderNames(dir_.Path());
        for (auto* names : {&before, &after}) names->erase("source.txt");  // the result writer's input
        EXPECT_EQ(after, before) << "no temporary file stays behind";
        LoadDatumCatalogue();
      }
    }
}

// The seam is installed for a scope: an inner scope's faults stand while it lasts, the outer ones
// come back after it, and when the last scope ends the writer has no faults at all. The scope keeps
// its own copy, so the record it was made from may change or go.
TEST_F(WriteFaults, AScopedSeamPutsBackWhatWasInstalledBefore) {
  const std::string target = dir_.File("seam.txt");
  EXPECT_EQ(CurrentWriteFaults(), nullptr);
  {
    TWriteFaults renameFails;
    renameFails.renameFails = true;
    const TScopedWriteFaults outer(renameFails);
    renameFails.renameFails = false;
    {
      TWriteFaults tempFileFails;
      tempFileFails.tempFileFails = true;
      const TScopedWriteFaults inner(tempFileFails);
      ClearLastWriteFailure();
      EXPECT_FALSE(WriteFileAtomic(target, "inner"));
      EXPECT_EQ(LastWriteFailure(), "Permission denied");
    }
    ClearLastWriteFailure();
    EXPECT_FALSE(WriteFileAtomic(target, "outer"));
    EXPECT_EQ(LastWriteFailure(), "Operation not permitted") << "the outer faults are back";
  }
  EXPECT_EQ(CurrentWriteFaults(), nullptr);
  EXPECT_TRUE(WriteFileAtomic(target, "free"));
  EXPECT_EQ(ReadBytes(target), "free");
  EXPECT_EQ(FolderNames(dir_.Path()), std::set<std::string>{"seam.txt"}) << "no temporary file stays behind";
}

TEST_F(WriteFaults, ATargetFolderThatIsAFileOrATargetThatIsAFolderFails) {
  for (const Writer& w : Writers(dir_.Path())) {
    SCOPED_TRACE(w.name);
    // Coding reads the section from the file first, so it stops before it writes anything.
    const bool writes = std::string(w.name) != "catalogue, section coded";
    // The folder is a file: nothing can be created in it, and the file stays as it was.
    const std::string blocker = dir_.File("blocker");
    WriteBytes(blocker, "not a folder");
    ClearLastWriteFailure();
    EXPECT_FALSE(w.write(blocker + "/" + w.file));
    if (writes) {
      EXPECT_EQ(LastWriteFailure(), "Not a directory");
    }
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
    // The target is a folder: it stays a folder, with its contents.
    const std::string folderTarget = dir_.File(std::string("folder-") + w.file);
    fs::create_directories(folderTarget);
    WriteBytes(folderTarget + "/inside.txt", "kept");
    ClearLastWriteFailure();
    EXPECT_FALSE(w.write(folderTarget));
    if (writes) {
      EXPECT_EQ(LastWriteFailure(), "Is a directory");
    }
    EXPECT_TRUE(fs::is_directory(folderTarget));
    EXPECT_EQ(ReadBytes(folderTarget + "/inside.txt"), "kept");
    EXPECT_EQ(FolderNames(folderTarget), std::set<std::string>{"inside.txt"});
    LoadDatumCatalogue();
  }
}

// The command line reports a failed write with exit status 1, under a real full disk (a file-size
// limit the shell sets) as well as with an impossible target.
// Its standard error goes to errFile when one is named.
int RunCliInShell(const std::string& shellPrefix, const std::vector<std::string>& args,
                  const std::string& errFile = "") {
  std::string command = shellPrefix + " exec '" + std::string(PELORIN_CLI) + "'";
  for (const auto& a : args) command += " '" + a + "'";
  const std::string err = errFile.empty() ? "/dev/null" : "'" + errFile + "'";
  const int status = std::system(("sh -c \"" + command + "\" >/dev/null 2>" + err).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(WriteFaults, CommandLineWritersExitWithStatusOne) {
  const std::string source = dir_.File("points.txt");
  std::string points;
  for (int i = 0; i < 200; ++i) points += "P" + std::to_string(i) + " 5540944.467603 5500000 100\n";
  WriteBytes(source, points);
  const std::string oldResult(2000, 'r');
  const std::string result = dir_.File("result.txt");
  const std::vector<std::string> convert = {"--catalogue", kShippedCatalogue, "convert", "--from",
                                            "1",           "--from-type",     "grid",    "--to",
                                            "1",           "--to-type",       "grid",    source};
  auto with = [](std::vector<std::string> args, const std::string& out) {
    args.push_back(out);
    return args;
  };
  WriteBytes(result, oldResult);
  ASSERT_EQ(RunCliInShell("", with(convert, dir_.File("fresh.txt"))), 0) << "the run itself is sound";
  // 1 block of 512 bytes: the result of 200 points does not fit.
  EXPECT_EQ(RunCliInShell("trap '' XFSZ; ulimit -f 1;", with(convert, result)), 1);
  EXPECT_EQ(ReadBytes(result), oldResult);
  EXPECT_EQ(RunCliInShell("", with(convert, dir_.File("result.txt/below"))), 1);
  EXPECT_EQ(RunCliInShell("", with(convert, dir_.Path())), 1);
  EXPECT_EQ(ReadBytes(result), oldResult);

  const std::string catalogue = dir_.File("Datums.ini");
  WriteBytes(catalogue, ReadBytes(kShippedCatalogue));
  EXPECT_EQ(RunCliInShell("trap '' XFSZ; ulimit -f 1;", {"--catalogue", catalogue, "regional", "MSK-01"}), 1);
  EXPECT_EQ(RunCliInShell("trap '' XFSZ; ulimit -f 1;",
                          {"--catalogue", catalogue, "catalogue", "code", "UTM (WGS 84)", "--yes"}),
            1);
  EXPECT_EQ(ReadBytes(catalogue), ReadBytes(kShippedCatalogue));

  const std::string grid = dir_.File("grid.gsu");
  ASSERT_EQ(SmallGrid().SaveToBinary(grid), kGridSaved);
  const std::string oldGrid = std::string(5000, 'g');
  const std::string gridTarget = dir_.File("old.gst");
  WriteBytes(gridTarget, oldGrid);
  EXPECT_EQ(RunCliInShell("trap '' XFSZ; ulimit -f 1;", {"grid", "convert", grid, gridTarget}), 1);
  EXPECT_EQ(RunCliInShell("", {"grid", "convert", grid, dir_.Path()}), 1);
  EXPECT_EQ(ReadBytes(gridTarget), oldGrid);
  EXPECT_EQ(FolderNames(dir_.Path()),
            (std::set<std::string>{"Datums.ini", "fresh.txt", "grid.gsu", "old.gst", "points.txt", "result.txt"}));
}

// Each writer of the command line names the file and the system's reason: a file-size limit gives
// "File too large", a missing folder "No such file or directory".
TEST_F(WriteFaults, CommandLineWritersNameTheSystemsReason) {
  const std::string source = dir_.File("points.txt");
  std::string points;
  for (int i = 0; i < 200; ++i) points += "P" + std::to_string(i) + " 5540944.467603 5500000 100\n";
  WriteBytes(source, points);
  const std::string catalogue = dir_.File("Datums.ini");
  WriteBytes(catalogue, ReadBytes(kShippedCatalogue));
  const std::string grid = dir_.File("grid.gsu");
  ASSERT_EQ(SmallGrid().SaveToBinary(grid), kGridSaved);
  WriteBytes(dir_.File("old.gst"), std::string(5000, 'g'));
  WriteBytes(dir_.File("settings.ini"), "[Source parameters]\r\nDatumNumber=1\r\n" + std::string(2000, ';') + "\r\n");
  const std::vector<std::string> convert = {"--catalogue", kShippedCatalogue, "convert", "--from",
                                            "1",           "--from-type",     "grid",    "--to",
                                            "1",           "--to-type",       "grid",    source};
  auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  const std::string limited = "trap '' XFSZ; ulimit -f 1;";
  struct Case {
    const char* name;
    std::string shell;
    std::vector<std::string> args;
    std::string said;  // a part of standard error
  };
  const Case cases[] = {
      {"result file", limited, with(convert, {dir_.File("result.txt")}),
       "cannot write " + dir_.File("result.txt") + ": File too large\n"},
      {"result file in a missing folder", "", with(convert, {dir_.File("none/result.txt")}),
       "cannot write " + dir_.File("none/result.txt") + ": No such file or directory\n"},
      {"settings file", limited, with(convert, {"--save-settings", dir_.File("settings.ini"), dir_.File("fresh.txt")}),
       "cannot write settings file " + dir_.File("settings.ini") + ": File too large\n"},
      {"catalogue, regional section",
       limited,
       {"--catalogue", catalogue, "regional", "MSK-01"},
       "Datum not created: cannot write " + catalogue + ": File too large\n"},
      {"catalogue, coded section",
       limited,
       {"--catalogue", catalogue, "catalogue", "code", "UTM (WGS 84)", "--yes"},
       "File " + catalogue + " not written: File too large\n"},
      {"grid",
       limited,
       {"grid", "convert", grid, dir_.File("old.gst")},
       "cannot write " + dir_.File("old.gst") + ": code 7 writing the file failed: File too large\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string err = dir_.File("err.txt");
    EXPECT_EQ(RunCliInShell(c.shell, c.args, err), 1);
    const std::string said = ReadBytes(err);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  EXPECT_EQ(ReadBytes(catalogue), ReadBytes(kShippedCatalogue));
  EXPECT_EQ(ReadBytes(dir_.File("old.gst")), std::string(5000, 'g'));
}

}  // namespace
}  // namespace pelorin
