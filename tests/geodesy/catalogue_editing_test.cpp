#include "services/catalogue_coding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "geodesy/catalogue.h"
#include "support/message_sink.h"
#include "support/strings.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"

namespace pelorin {
namespace {

using testing::ReadBytes;
using testing::SplitLines;

const std::string kCodingFixture = std::string(PELORIN_TEST_DATA) + "/coding/Datums.ini";
const std::string kTieFixture = std::string(PELORIN_TEST_DATA) + "/tie_points/Datums.ini";

// Gives the path of the copy, so that coding never touches the fixture. This overload of copy_file
// throws when the copy fails, which ends the test instead of letting it run on a missing file.
std::string CopyInto(const TempDir& folder, const std::string& fixture) {
  const std::string target = folder.File("Datums.ini");
  std::filesystem::copy_file(fixture, target, std::filesystem::copy_options::overwrite_existing);
  return target;
}

// Takes the second tab-separated column of each line after the first, which is the heading. A line
// with no tab makes at(1) throw, so a changed listing cannot pass as wrong names.
std::vector<std::string> DatumNames(const std::string& datumsOut) {
  std::vector<std::string> names;
  const auto lines = SplitLines(datumsOut);
  for (size_t k = 1; k < lines.size(); ++k) names.push_back(SplitAll(lines[k], '\t').at(1));
  return names;
}

// Coding any section leaves the catalogue as the loader reads it unchanged (rows, values and
// messages), refuses a second coding, and the decoded view gives back the section's key lines.
TEST(CatalogueCoding, CodingAnySectionKeepsWhatTheCatalogueLoads) {
  for (const std::string& fixture : {kCodingFixture, kTieFixture}) {
    const auto before = RunCli({"--catalogue", fixture, "datums"});
    // The coding fixture's empty section is refused (no ellipsoid): status 1, the other rows listed.
    ASSERT_EQ(before.exitCode, fixture == kCodingFixture ? 1 : 0) << before.err;
    const auto names = DatumNames(before.out);
    // Without a lower limit an empty listing would let the loop below pass with nothing checked.
    ASSERT_GE(names.size(), 5u);
    for (const auto& name : names) {
      SCOPED_TRACE(fixture + " [" + name + "]");
      TempDir folder;
      const std::string file = CopyInto(folder, fixture);
      const auto view = RunCli({"--catalogue", file, "catalogue", "show", name});
      ASSERT_EQ(view.exitCode, 0);
      // What the section holds before coding, less its header: decoding prints the key lines
      // without a header, so the two are compared directly at the end.
      auto keyLines = SplitLines(view.out);
      ASSERT_EQ(keyLines.at(0), "[" + name + "]");
      keyLines.erase(keyLines.begin());

      const auto code = RunCli({"--catalogue", file, "catalogue", "code", name, "--yes"});
      if (keyLines.empty()) {
        EXPECT_EQ(code.exitCode, 1);
        EXPECT_EQ(code.err, before.err + "Datum is empty\n");
        continue;
      }
      ASSERT_EQ(code.exitCode, 0) << code.err;
      EXPECT_EQ(code.out, "Datum is coded\n");

      // The two runs name different files, the fixture and its copy, so these comparisons also
      // need the loader's messages to leave the path out.
      const auto after = RunCli({"--catalogue", file, "datums"});
      EXPECT_EQ(after.exitCode, before.exitCode);
      EXPECT_EQ(after.out, before.out);
      EXPECT_EQ(after.err, before.err);

      const auto shown = SplitLines(RunCli({"--catalogue", file, "catalogue", "show", name}).out);
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[1].rfind("Encrypted=", 0), 0u);

      // The bytes are kept because status 1 alone would not show whether the refused coding had
      // written to the file.
      const std::string coded = ReadBytes(file);
      const auto again = RunCli({"--catalogue", file, "catalogue", "code", name, "--yes"});
      EXPECT_EQ(again.exitCode, 1);
      // The loader's messages of the start-up come first.
      EXPECT_EQ(again.err, before.err + "Datum is coded\n");
      EXPECT_EQ(ReadBytes(file), coded);

      const auto decoded = RunCli({"--catalogue", file, "catalogue", "decode", name});
      EXPECT_EQ(decoded.exitCode, 0);
      EXPECT_EQ(SplitLines(decoded.out), keyLines);
    }
  }
}

TEST(CatalogueCoding, WithoutYesTheAnswerIsNoAndTheFileStays) {
  TempDir folder;
  const std::string file = CopyInto(folder, kCodingFixture);
  const std::string original = ReadBytes(file);
  const auto run = RunCli({"--catalogue", file, "catalogue", "code", "UTM 35N"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Coding datum?"), std::string::npos);
  EXPECT_EQ(ReadBytes(file), original);
}

TEST(CatalogueCoding, FileLayoutAfterCoding) {
  TempDir folder;
  const std::string file = CopyInto(folder, kCodingFixture);
  // Codes the first section and then the last, so the second run has to load and rewrite a file
  // that already holds a coded line.
  ASSERT_EQ(RunCli({"--catalogue", file, "catalogue", "code", "SK-42 zone 6", "--yes"}).exitCode, 0);
  ASSERT_EQ(RunCli({"--catalogue", file, "catalogue", "code", "Lambert", "--yes"}).exitCode, 0);
  const std::string text = ReadBytes(file);
  const auto lines = SplitLines(text);
  // The section's comments and blank lines are gone; the next header follows the coded line;
  // the last section's coded line ends the file; lines end with CR LF.
  EXPECT_EQ(lines[1], "[SK-42 zone 6]");
  EXPECT_EQ(lines[2].rfind("Encrypted=", 0), 0u);
  EXPECT_EQ(lines[3], "[Empty]");
  EXPECT_EQ(lines.back().rfind("Encrypted=", 0), 0u);
  EXPECT_EQ(lines[lines.size() - 2], "[Lambert]");
  // Checked on the raw text, since the split lines no longer carry their line ends.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(lines[0].rfind("; Coding fixture", 0), 0u);
}

// Coding rewrites only the section's lines: the coded line ends as the section's header does, and
// every other byte of the file stays, whatever its line ends (LF as the shipped catalogue has, CR
// LF, CR), its code page or UTF-16, with or without a line end after its last line.
TEST(CatalogueCoding, CodingKeepsTheFilesOwnLineEndsAndEveryOtherByte) {
  struct TLayout {
    const char* name;
    std::string eol;
    bool lastLineEnded;
    bool utf16;
  };
  const TLayout layouts[] = {{"LF", "\n", true, false},
                             {"CR LF", "\r\n", true, false},
                             {"CR", "\r", true, false},
                             {"LF, no last line end", "\n", false, false},
                             {"UTF-16 CR LF", "\r\n", true, true},
                             {"UTF-16 LF, no last line end", "\n", false, true}};
  // "Каталог" in Windows-1251 in the first comment: a single-byte file keeps it as it is.
  const std::vector<std::string> lines = {"; \xCA\xE0\xF2\xE0\xEB\xEE\xE3",
                                          "[A]",
                                          "a=6378245",
                                          "f=298.3",
                                          "",
                                          "[B]",
                                          "; a note",
                                          "a=6378137",
                                          "f=298.257223563",
                                          "Scale=0.9996",
                                          "[C]",
                                          "a=6378137",
                                          "f=298.257223563"};
  const auto units = [](const std::string& text, bool utf16) {
    if (!utf16) return text;
    std::string out;
    for (char c : text) out += std::string{c, '\0'};  // ASCII text as UTF-16 LE
    return out;
  };
  for (const TLayout& layout : layouts) {
    for (const char* name : {"B", "C"}) {
      SCOPED_TRACE(std::string(layout.name) + ", section " + name);
      std::vector<std::string> fileLines = lines;
      if (layout.utf16) fileLines[0] = "; catalogue";
      std::string text;
      for (size_t k = 0; k < fileLines.size(); ++k)
        text += fileLines[k] + (k + 1 < fileLines.size() || layout.lastLineEnded ? layout.eol : "");
      TempDir folder;
      const std::string file = folder.File("Datums.ini");
      std::ofstream(file, std::ios::binary) << (layout.utf16 ? "\xFF\xFE" : "") + units(text, layout.utf16);
      const auto before = RunCli({"--catalogue", file, "datums"});
      ASSERT_EQ(before.exitCode, 0) << before.err;

      const auto coded = RunCli({"--catalogue", file, "catalogue", "code", name, "--yes"});
      ASSERT_EQ(coded.exitCode, 0) << coded.err;
      const std::string after = ReadBytes(file);
      // What must stay: everything up to the end of the header line, and everything from the next
      // section on; between them the coded line and the header's line end.
      const std::string header = std::string("[") + name + "]" + layout.eol;
      const std::string head =
          (layout.utf16 ? "\xFF\xFE" : "") + units(text.substr(0, text.find(header) + header.size()), layout.utf16);
      const std::string tail = name == std::string("B") ? units(text.substr(text.find("[C]")), layout.utf16) : "";
      ASSERT_EQ(after.compare(0, head.size(), head), 0);
      ASSERT_GE(after.size(), head.size() + tail.size());
      EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
      const std::string middle = after.substr(head.size(), after.size() - head.size() - tail.size());
      const bool ended = name == std::string("B") || layout.lastLineEnded;
      const std::string eol = units(ended ? layout.eol : "", layout.utf16);
      ASSERT_GT(middle.size(), eol.size());
      EXPECT_EQ(middle.substr(middle.size() - eol.size()), eol);
      const std::string line = middle.substr(0, middle.size() - eol.size());
      EXPECT_EQ(line.rfind(units("Encrypted=", layout.utf16), 0), 0u);
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "one line";

      const auto reloaded = RunCli({"--catalogue", file, "datums"});
      EXPECT_EQ(reloaded.out, before.out);
      EXPECT_EQ(reloaded.err, before.err);
    }
  }
}

// The shipped catalogue has LF line ends: coding one of its sections keeps them all.
TEST(CatalogueCoding, TheShippedCatalogueKeepsItsLfLineEnds) {
  TempDir folder;
  const std::string file = CopyInto(folder, std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini");
  const std::string original = ReadBytes(file);
  ASSERT_EQ(original.find('\r'), std::string::npos);
  ASSERT_EQ(RunCli({"--catalogue", file, "catalogue", "code", "SK-42 Gauss-Kruger 6", "--yes"}).exitCode, 0);
  const std::string after = ReadBytes(file);
  EXPECT_EQ(after.find('\r'), std::string::npos);
  const size_t next = original.find("\n[", original.find("[SK-42 Gauss-Kruger 6]"));
  ASSERT_NE(next, std::string::npos);
  EXPECT_EQ(after.substr(after.size() - (original.size() - next)), original.substr(next));
}

TEST(CatalogueCoding, CommandsReportWhatIsMissing) {
  TempDir folder;
  const std::string file = CopyInto(folder, kCodingFixture);
  EXPECT_EQ(RunCli({"--catalogue", file, "catalogue", "show", "Nowhere"}).exitCode, 1);
  EXPECT_EQ(RunCli({"--catalogue", file, "catalogue", "code", "Nowhere", "--yes"}).exitCode, 1);
  // Status 1 answers a request the loaded catalogue cannot meet; status 2 below stands for a
  // catalogue that does not load or a command without its section name.
  const auto notCoded = RunCli({"--catalogue", file, "catalogue", "decode", "UTM 35N"});
  EXPECT_EQ(notCoded.exitCode, 1);
  EXPECT_TRUE(notCoded.out.empty());
  const auto missing = RunCli({"--catalogue", folder.File("none.ini"), "catalogue", "show", "X"});
  EXPECT_EQ(missing.exitCode, 2) << "a named catalogue must load";
  EXPECT_NE(missing.err.find("none.ini: no such file"), std::string::npos) << missing.err;
  EXPECT_EQ(RunCli({"--catalogue", file, "catalogue", "code"}).exitCode, 2);
}

TEST(CatalogueEditing, SectionsAndCodedLinesAreFoundAsTheTableSeesThem) {
  TStringParams t;
  t.SetDelimiter(MakeByteSet("="));
  t.SetLines({"; c", "[A]", "a=1", "  Encrypted=Z41", "[B]", "[C]", "x=1", " [D]", "y=2", "[E=F]", "[A]"});
  const TSectionRange a = FindDatumSection(t, "A");
  EXPECT_EQ(a.first, 1);
  EXPECT_EQ(a.last, 3);
  EXPECT_EQ(FindEncryptedLine(t, a.first, a.last), 3);  // indented, as the loader decodes it
  const TSectionRange b = FindDatumSection(t, "B");
  EXPECT_TRUE(b.Found());
  EXPECT_TRUE(b.Empty());
  // An indented header or one holding "=" is not a header for the table: C runs to the end.
  EXPECT_EQ(FindDatumSection(t, "C").last, 10 - 1);
  EXPECT_FALSE(FindDatumSection(t, "D").Found());
  EXPECT_EQ(FindDatumSection(t, "E").first, -1);
  // Only the given range is searched: the coded line at 3 lies outside 5 to 9.
  EXPECT_EQ(FindEncryptedLine(t, 5, 9), -1);
}

TEST(CatalogueEditing, DeclinedConfirmationChangesNothing) {
  TempDir folder;
  const std::string file = CopyInto(folder, kCodingFixture);
  const std::string original = ReadBytes(file);
  RecordingMessageSink sink;
  sink.answers = {false};
  ScopedMessageSink scope(&sink);
  EXPECT_EQ(CodeDatumSection(file, "MSK-05"), TCodingResult::Declined);
  EXPECT_EQ(sink.asked, std::vector<std::string>{"Coding datum?"});
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_EQ(ReadBytes(file), original);
  EXPECT_EQ(CodeDatumSection(file, "Empty"), TCodingResult::Empty);
  EXPECT_EQ(CodingResultText(TCodingResult::Empty, file), "Datum is empty");
}

}  // namespace
}  // namespace pelorin
