/*
 * Checks the basic services for text files, INI files, number texts, program folders and cutting
 * strings, mostly by comparing exact bytes. Tests that need files write them into a temporary
 * folder of their own, read them back through the code under test and compare. The folder and
 * number-format tests change process-wide settings (the chosen folders, two environment variables,
 * the user's number format) and put them back as their last steps, so a new check belongs before
 * those steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "support/ini_file.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_file.h"
#include "support/user_number_format.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

// Replaces the whole file. The unnamed stream is closed at the end of the statement, so a reader
// opened next sees all the bytes; the length comes from the string, so NUL bytes are written too.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file's bytes and the lines a reader gives back.
struct TLinesCase {
  const char* name;
  // Bytes that contain a NUL need the std::string constructor with a length; from a plain literal
  // the text would end at the first NUL.
  std::string bytes;
  std::vector<std::string> lines;
};

// `read` gets each case's bytes as a file and returns its lines.
void ExpectLines(const std::vector<TLinesCase>& cases,
                 const std::function<std::vector<std::string>(const std::string& path)>& read) {
  // One file name serves all the cases, each overwriting the one before, so `read` must be done
  // with the file when it returns.
  TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.File("t.txt");
    WriteBytes(path, c.bytes);
    EXPECT_EQ(read(path), c.lines) << c.name;
  }
}

TEST(TextFile, EncodingsAndLineEnds) {
  // A CR alone ends a line, and a last line without a line end still counts. The windows-1251
  // bytes are not valid UTF-8: CA announces a two-byte character, but E8 cannot continue it. The
  // UTF-16 literal is split after FE because the hex escape would otherwise take in the following
  // "a" as a digit.
  ExpectLines(
      {
          {"utf8 with mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
          {"utf8 bom", "\xEF\xBB\xBF\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2\r\n", {"Київ"}},
          {"windows-1251 fallback", "\xCA\xE8\xBF\xE2\r\n", {"Київ"}},
          {"utf16le bom",
           std::string("\xFF\xFE"
                       "a\0\r\0\n\0\x1A\x04",
                       10),
           {"a", "К"}},
          {"empty lines kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      },
      [](const std::string& path) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadTextFileLines(path, lines));
        return lines;
      });
  TempDir dir;
  std::vector<std::string> lines;
  // A file that cannot be opened is reported as a failure, not as a file without lines.
  EXPECT_FALSE(ReadTextFileLines(dir.File("missing.txt"), lines));
}

// UTF-16 without a byte-order mark (as some programs export) is told by its NUL bytes, which stand
// beside every ASCII character; read byte by byte its NULs would sit between the digits. A stray
// NUL in a file of another encoding does not make it UTF-16: the line keeps it (and a point line
// holding it is unreadable).
TEST(TextFile, Utf16WithoutByteOrderMarkIsToldByItsNulBytes) {
  // Writes each unit as two bytes and no mark: U+041A becomes 1A 04 in little-endian order and 04
  // 1A in big-endian order.
  auto utf16 = [](std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t u : text) {
      const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
      bytes += bigEndian ? high : low;
      bytes += bigEndian ? low : high;
    }
    return bytes;
  };
  const std::u16string points = u"P1 50.5 30.25 100\r\nP2 51.5 31.25 101\r\n";
  // The Cyrillic letters have 04 as their high byte, so only the digits, blanks, points and the
  // line end supply NUL bytes here.
  const std::u16string cyrillic = u"\u041A\u0438\u0457\u0432 50.5 30.25 100\n";
  // The lengths of the last case count the NUL: the first line is 18 bytes, its LF makes 19, and
  // the second line with its LF adds 18, which gives 37.
  ExpectLines(
      {
          {"utf16le", utf16(points, false), {"P1 50.5 30.25 100", "P2 51.5 31.25 101"}},
          {"utf16be", utf16(points, true), {"P1 50.5 30.25 100", "P2 51.5 31.25 101"}},
          {"utf16le cyrillic name", utf16(cyrillic, false), {"\u041A\u0438\u0457\u0432 50.5 30.25 100"}},
          {"utf16be cyrillic name", utf16(cyrillic, true), {"\u041A\u0438\u0457\u0432 50.5 30.25 100"}},
          {"a stray nul stays",
           std::string("P1 50.5\0 30.25 100\nP2 51.5 31.25 101\n", 37),
           {std::string("P1 50.5\0 30.25 100", 18), "P2 51.5 31.25 101"}},
      },
      [](const std::string& path) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadTextFileLines(path, lines));
        return lines;
      });
}

// With a line limit of 8: leading blanks do not count, whole characters are kept, the line still
// ends at its own line end, and lines within the limit are read as they are.
TEST(TextFile, LineLimitKeepsTheBeginningOfEachLine) {
  // In "character across the cut" seven letters leave one byte of the eight, too little for the
  // two-byte letter, so it is dropped, and the "xyz" after it as well. The limit counts decoded
  // text: eight UTF-16 letters take 16 bytes in the file and are still kept. Blanks are dropped
  // only from a line that exceeds the limit; "  ab  " has six bytes and keeps its own.
  ExpectLines(
      {
          {"long line cut", "abcdefghijkl\nnext", {"abcdefgh", "next"}},
          {"CR LF after the cut", "abcdefghijk\r\n\r\nz", {"abcdefgh", "", "z"}},
          {"leading blanks dropped", std::string(20, ' ') + "\t\t   ab\n", {"ab"}},
          {"short lines untouched", "  ab  \n\nabcdefgh\n", {"  ab  ", "", "abcdefgh"}},
          {"character across the cut", "abcdefg\xD0\x96xyz\n", {"abcdefg"}},
          {"utf16le",
           std::string("\xFF\xFE"
                       "a\0b\0c\0d\0e\0f\0g\0h\0i\0\n\0z\0",
                       24),
           {"abcdefgh", "z"}},
      },
      [](const std::string& path) {
        TextLineReader reader;
        EXPECT_TRUE(reader.Open(path));
        // Set before the first ReadLine, so that the first line is limited too.
        reader.LimitLineBytes(8);
        std::vector<std::string> lines;
        std::string line;
        while (reader.ReadLine(line)) lines.push_back(line);
        return lines;
      });
}

TEST(TextFile, AtomicWriteKeepsTargetUntilCommit) {
  TempDir dir;
  std::string path = dir.File("result.txt");
  WriteBytes(path, "old\r\n");
  {
    // The block ends the writer's life without a Commit, which has to count as giving up the new
    // file.
    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(path));
    w.WriteLine("new");
    // Abandoned: the old file stays and no temporary file is left behind.
  }
  std::string bytes;
  ASSERT_TRUE(ReadBinaryFile(path, bytes));
  EXPECT_EQ(bytes, "old\r\n");
  // One entry in the folder means the target alone, whatever name a temporary file might have had.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  ASSERT_TRUE(WriteTextLinesAtomic(path, {"x", "y"}));
  ASSERT_TRUE(ReadBinaryFile(path, bytes));
  EXPECT_EQ(bytes, "x\r\ny\r\n");
  // The folders on the way to the target are not created; the write fails instead.
  EXPECT_FALSE(WriteTextLinesAtomic(dir.File("no/such/folder/f.txt"), {"x"}));
}

// Pieces smaller than the writer's buffer, as big as it and bigger, in every order, and a file
// past the size from which the writer starts the disk writes early: the bytes arrive as written.
TEST(TextFile, AtomicWriterKeepsEveryPieceInOrder) {
  TempDir dir;
  const std::string path = dir.File("result.txt");
  // 262144 bytes, meant to equal the writer's buffer. The sizes below are chosen around it, so it
  // has to follow a change of that buffer or the edge cases are no longer met.
  const size_t buffer = size_t{1} << 18;
  auto piece = [](size_t size, char c) { return std::string(size, c); };
  // WriteLine adds CR LF and the loop adds a one-byte tag, so a piece of buffer - 3 bytes fills
  // exactly one buffer in the file, and 40 of them make 10485760 bytes. A piece of buffer - 1
  // bytes reaches WriteLine as exactly one buffer.
  const std::vector<std::vector<std::string>> cases = {
      {"a", piece(buffer, 'b'), "c"},
      {piece(buffer - 1, 'a'), "bb", piece(3 * buffer + 5, 'c')},
      {piece(buffer + 1, 'a'), piece(buffer + 1, 'b')},
      std::vector<std::string>(40, piece(buffer - 3, 'x')),  // 10 MB
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(path));
    std::string expected;
    // The tag moves on with each piece, from 'A' to 'h' for the 40 equal ones, so pieces that were
    // swapped, lost or written twice show up in the comparison.
    char tag = 'A';
    for (const std::string& p : cases[i]) {
      ASSERT_TRUE(w.WriteLine(p + tag));
      expected += p + tag++ + "\r\n";
    }
    ASSERT_TRUE(w.Commit());
    std::string bytes;
    ASSERT_TRUE(ReadBinaryFile(path, bytes));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, which are up to 10
    // MB long, on a failure.
    EXPECT_TRUE(bytes == expected) << "case " << i << ": " << bytes.size() << " bytes, " << expected.size()
                                   << " written";
  }
}

TEST(IniFile, CaseInsensitiveAndKeepsOtherContent) {
  TempDir dir;
  std::string path = dir.File("s.ini");
  WriteBytes(path, "; comment\r\n[Main]\r\nLanguage=2\r\nScale = 1.5\r\n\r\n[Other]\r\nKeep=me\r\n");
  TIniFile ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.ReadInteger("MAIN", "language", 0), 2);
  EXPECT_EQ(ini.ReadFloat("main", "SCALE", 0), 1.5L);
  EXPECT_EQ(ini.ReadInteger("main", "missing", 7), 7);
  ini.WriteInteger("main", "LANGUAGE", 4);
  ini.WriteString("main", "New", "v");
  ini.WriteFloat("Third", "X", 0.1L);
  ASSERT_TRUE(ini.Save());
  std::string bytes;
  ReadBinaryFile(path, bytes);
  // An existing key keeps its spelling ("Language") when written under another case. The blanks
  // around "=" go, even for Scale, which was not written to. A new key goes after the last key of
  // its section, before the blank line, and a new section goes to the end, followed by a blank
  // line.
  EXPECT_EQ(
      bytes,
      "; comment\r\n[Main]\r\nLanguage=4\r\nScale=1.5\r\nNew=v\r\n\r\n[Other]\r\nKeep=me\r\n[Third]\r\nX=0.1\r\n\r\n");
  // A second object has to take the value from the disk. The comparison is exact, so the text
  // "0.1" must be read back at long double precision; where that type is wider than double, going
  // through double would give another value.
  TIniFile again;
  again.Load(path);
  EXPECT_EQ(again.ReadFloat("third", "x", 0), 0.1L);
}

TEST(NumberFormat, AlwaysAPoint) {
  EXPECT_EQ(FormatFixed(1234.5L, 3), "1234.500");
  // Fifteen significant digits are two before the point and thirteen after it, the last 6 rounded
  // up to 7.
  EXPECT_EQ(FormatSignificant(28.666666666666666667L, 15), "28.6666666666667");
  EXPECT_EQ(FormatShortest(0.1L), "0.1");
}

TEST(Paths, InstalledProgramKeepsUserDataInThePerUserFolder) {
  TempDir dir;
  const std::string program = dir.File("usr/share/pelorin");
  std::filesystem::create_directories(program);
  std::filesystem::create_directories(dir.File("usr/bin"));
  EXPECT_EQ(ProgramFolderOfExecutable(dir.File("usr/bin")), program) << "installed: data beside bin";
  // An empty Geoids.ini is enough: its presence beside the program decides, not its content.
  WriteBytes(dir.File("usr/bin") + "/Geoids.ini", "");
  EXPECT_EQ(ProgramFolderOfExecutable(dir.File("usr/bin")), dir.File("usr/bin"))
      << "build tree: data beside the program";

  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // The values are copied before setenv, which may invalidate the pointers getenv returned.
  // Afterwards savedXdg serves only to tell a variable that was set from one that was not.
  const std::string saved = savedXdg ? savedXdg : "", savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
  setenv("HOME", dir.File("home").c_str(), 1);
  // Answers false for each folder asked about, so the program folder counts as not writable
  // without changing permissions, which would not stop a test run as root.
  auto readOnly = [](const std::string&) { return false; };
  SetupFolders(program, nullptr, readOnly);
  EXPECT_EQ(UserDataFolder(), dir.File("xdg") + "/Morvane/Pelorin");
  EXPECT_TRUE(std::filesystem::is_directory(UserDataFolder()));
  // With XDG_DATA_HOME gone, the folder comes from HOME and the standard ".local/share" below it.
  unsetenv("XDG_DATA_HOME");
  SetupFolders(program, nullptr, readOnly);
  EXPECT_EQ(UserDataFolder(), dir.File("home") + "/.local/share/Morvane/Pelorin");

  WriteBytes(program + "/dat.ini", "0\r\n");
  SetupFolders(program, nullptr, readOnly);
  EXPECT_EQ(UserDataFolder(), program) << "an explicit mode 0 keeps the program folder";
  if (savedXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  setenv("HOME", savedHome.c_str(), 1);
  // The chosen folders are process-wide and the temporary ones vanish with `dir`, so later tests
  // must not inherit them.
  SetupFolders(".", nullptr);
}

TEST(Paths, FolderModesOfDatIni) {
  TempDir dir;
  std::string program = dir.File("prog");
  std::filesystem::create_directories(program);
  // Stands in for the lookup of the documents folder, which mode 1 needs, so the test does not
  // touch the user's real one.
  auto docs = [&] { return dir.File("docs"); };

  SetupFolders(program, docs);
  EXPECT_EQ(UserDataFolder(), program) << "no dat.ini: the program folder";
  // The leading backslash of the name becomes "/", and a path comes back although no such file
  // exists yet.
  EXPECT_EQ(FindDataFile("\\Datums.ini"), program + "/Datums.ini");

  WriteBytes(program + "/dat.ini", "1\r\n");
  SetupFolders(program, docs);
  EXPECT_EQ(UserDataFolder(), dir.File("docs") + "/Morvane");
  EXPECT_TRUE(std::filesystem::is_directory(UserDataFolder()));
  WriteBytes(UserDataFolder() + "/Datums.ini", "[x]\r\n");
  // Now that the user's folder differs from the program folder and holds the file, the path leads
  // there.
  EXPECT_EQ(FindDataFile("\\Datums.ini"), UserDataFolder() + "/Datums.ini");

  WriteBytes(program + "/dat.ini", "2\r\nAnna\r\n");
  SetupFolders(program, docs);
  EXPECT_EQ(UserDataFolder(), program + "/Users/Anna");
  // In mode 2 the second line of dat.ini names the folder below Users. Unlike the folder of mode
  // 1, it is not created by SetupFolders.
  EXPECT_FALSE(std::filesystem::exists(UserDataFolder()));

  WriteBytes(program + "/dat.ini", "one\r\n");
  SetupFolders(program, docs);
  EXPECT_EQ(UserDataFolder(), program) << "a line 1 that is not an integer counts as mode 0";
}

TEST(UserNumberFormat, FormatNumberAndSeparatorGuard) {
  // UserNumberFormat() gives a reference to the shared format, so assigning a fresh TNumberFormat
  // restores the defaults.
  UserNumberFormat() = TNumberFormat{};
  EXPECT_EQ(FormatNumber(1234567.891L, 2), "1,234,567.89");
  SetDigitGrouping("0");
  EXPECT_EQ(FormatNumber(1234567.891L, 2), "1234567.89");
  // "3;0" brings the groups of three back after "0" had switched grouping off.
  SetDigitGrouping("3;0");
  UserNumberFormat().decimalSeparator = ',';
  UserNumberFormat().thousandSeparator = ' ';
  EXPECT_EQ(FormatNumber(-1234.5L, 1), "-1 234,5");
  SetDecimalSeparator('.');
  SetDecimalSeparator(';');  // a second call keeps the first saved value
  // The comma in force before the first call is what has to be saved. Had the second call saved
  // again, the restore would give '.' instead of ','.
  EXPECT_EQ(CurrentDecimalSeparator(), ';');
  RestoreDecimalSeparator();
  EXPECT_EQ(CurrentDecimalSeparator(), ',');
  EXPECT_FALSE(DecimalSeparatorGuardSet());
  UserNumberFormat() = TNumberFormat{};
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

TEST(NumberFormat, FixedTextAgreesWithPrintf) {
  const long double values[] = {0,
                                -0.0L,
                                5575575.0L,
                                621222.0004999L,
                                -0.0001L,
                                1234.5678L,
                                0.125L,
                                -98765.4321L,
                                1e17L,
                                3.14159265358979L,
                                299792458.123456789L};
  for (long double v : values)
    for (int d : {0, 3, 6, 8, 11}) {
      std::string expected = FormatLongDouble(("%." + std::to_string(d) + "Lf").c_str(), v);
      // printf writes -0.0001 with three decimals as "-0.000", while FormatFixed drops that sign.
      // The minus is removed only if nothing but zeros and the point follow it: with six decimals,
      // "-0.000100" keeps it.
      if (expected[0] == '-' && expected.find_first_not_of("0.", 1) == std::string::npos) expected.erase(0, 1);
      EXPECT_EQ(FormatFixed(v, d), expected) << d;
    }
  EXPECT_EQ(FormatFixedWidth(0, 13, 3), "        0.000");
  // The width is a minimum: the text has 14 characters and is not cut to 5.
  EXPECT_EQ(FormatFixedWidth(-12345678901.5L, 5, 1), "-12345678901.5");
  // Blanks in front up to the width, on the fast path and on the printf path (1e30), for widths
  // around the fast path's buffer.
  for (long double v : {1.5L, -98765.4321L, 1e30L})
    for (int width : {0, 12, 13, 47, 48, 49, 80}) {
      // For width 0 the format reads "%0.3Lf", where the 0 is a flag without a width, so nothing
      // is padded.
      const std::string expected = FormatLongDouble(("%" + std::to_string(width) + ".3Lf").c_str(), v);
      EXPECT_EQ(FormatFixedWidth(v, width, 3), expected) << width;
    }
}

// A value that prints as zero prints without a minus, on the fast path and the printf path alike.
TEST(NumberFormat, ZeroHasNoMinus) {
  struct Case {
    long double value;
    int decimals;
    const char* text;
  };
  // The sign depends on the rounded text, not on the value: with three decimals -0.0004 rounds to
  // zero and loses its minus, while -0.0006 rounds to -0.001 and keeps it.
  const Case cases[] = {{-0.0L, 3, "0.000"},
                        {-0.0004L, 3, "0.000"},
                        {-0.0006L, 3, "-0.001"},
                        {-1e-7L, 7, "-0.0000001"},
                        {-4e-8L, 7, "0.0000000"},
                        {-0.4L, 0, "0"},
                        {-1e-30L, 20, "0.00000000000000000000"},
                        {-2e-20L, 20, "-0.00000000000000000002"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.text;
  EXPECT_EQ(FormatFixedWidth(-0.0001L, 13, 3), "        0.000");
}

// Point lines are cut by characters: a Cyrillic or CJK text keeps 255 whole characters.
TEST(Strings, CutToCharactersNeverSplitsACharacter) {
  struct Case {
    std::string text;
    // Counted in characters, not bytes.
    size_t max;
    std::string cut;
  };
  const std::string cyrillic = "\xD0\x9A";       // К, 2 bytes
  const std::string cjk = "\xE6\x96\x87";        // 文, 3 bytes
  const std::string emoji = "\xF0\x9F\x97\xBA";  // 4 bytes
  auto times = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  // 200 Cyrillic letters and " 1 2" are 404 bytes but only 204 characters, so a limit of 255
  // leaves them whole. "a" and four CJK characters cut to 3 keep the "a" and two of them, 7 bytes.
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {times(cyrillic, 300), 255, times(cyrillic, 255)},
      {times(cyrillic, 200) + " 1 2", 255, times(cyrillic, 200) + " 1 2"},
      {"a" + times(cjk, 4), 3, "a" + times(cjk, 2)},
      {times(emoji, 3) + "x", 3, times(emoji, 3)},
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToCharacters(c.text, c.max), c.cut) << c.text.size() << " bytes";
}

}  // namespace
}  // namespace pelorin
