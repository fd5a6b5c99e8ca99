// A file's lines with the bytes they came from: the same lines as the line reader gives, an edit
// written back that changes only the edited lines, and the two ends of a file too large to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/text_file.h"
#include "support/text_file_lines.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Utf16(std::u16string_view text, bool bigEndian, bool mark) {
  std::string bytes = mark ? (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : std::string();
  for (const char16_t u : text) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

std::vector<std::string> ReaderLines(const std::string& path) {
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadTextFileLines(path, lines));
  return lines;
}

struct TBytesCase {
  const char* name;
  std::string bytes;
};

// Files of every encoding and line end the reader knows, and the corners of its splitting.
std::vector<TBytesCase> ReaderCases() {
  std::string bigUtf16;  // UTF-16 without a mark, longer than the part the encoding is told from
  for (int i = 0; i < 5000; ++i) bigUtf16 += "P" + std::to_string(i) + " 50.5 30.25 100\r\n";
  std::u16string big16(bigUtf16.begin(), bigUtf16.end());
  return {
      {"empty", ""},
      {"one line end", "\r\n"},
      {"mixed line ends, last without one", "a\r\nb\nc\rd"},
      {"CR CR LF", "a\r\r\nb\n\n"},
      {"utf8 mark", "\xEF\xBB\xBF\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2\r\n; \xC2\xA0nbsp\r\n"},
      {"windows-1251 lines among utf8 ones", "; \xCA\xE8\xBF\xE2\r\n[\xD0\x9A]\r\na=1\r\n"},
      {"utf16le mark, odd last byte", Utf16(u"a\r\n\u041A\r\nz", false, true) + "x"},
      {"utf16be mark", Utf16(u"a\n\u041A\u0438\n", true, true)},
      {"utf16le without mark", Utf16(u"P1 1 2 3\r\nP2 4 5 6\r\n", false, false)},
      {"utf16be without mark, beyond the probe", Utf16(big16, true, false)},
      {"a stray NUL", std::string("P1 50.5\0 30.25\nP2\n", 18)},
  };
}

// The lines the text window is given are those the line reader gives, for every kind of file.
TEST(TextFileLines, LinesAreTheReadersLines) {
  TempDir dir;
  for (const TBytesCase& c : ReaderCases()) {
    const std::string path = dir.File("t.txt");
    WriteBytes(path, c.bytes);
    TTextFileLines file;
    ASSERT_TRUE(file.Load(path)) << c.name;
    EXPECT_EQ(file.Lines(), ReaderLines(path)) << c.name;
    EXPECT_EQ(file.EditedBytes(file.Lines()), c.bytes) << c.name << ": nothing edited, nothing changed";
  }
  TTextFileLines missing;
  EXPECT_FALSE(missing.Load(dir.File("missing.txt")));
}

struct TEditCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> edited;
  std::string expected;
};

// An edit changes the bytes of the lines it changed, and only those: comments (in any code page,
// with no-break spaces), blank lines, line ends, the mark and a last line without a line end stay
// as they were. New lines go in the file's encoding and its first line end; every result reads
// back as the edited lines.
TEST(TextFileLines, AnEditChangesOnlyTheEditedLines) {
  const std::string catalogue =
      "; Catalogue \xC2\xA0 notes\n[SK-42]\n; Pulkovo 1942\na=6378245\nf=298.3\n\n[UTM]\r\na=6378137\r\n";
  const std::vector<TEditCase> cases = {
      {"one value changed",
       catalogue,
       {"; Catalogue \u00A0 notes", "[SK-42]", "; Pulkovo 1942", "a=6378245", "f=298.25", "", "[UTM]", "a=6378137"},
       "; Catalogue \xC2\xA0 notes\n[SK-42]\n; Pulkovo 1942\na=6378245\nf=298.25\n\n[UTM]\r\na=6378137\r\n"},
      {"a section added between, a comment removed",
       catalogue,
       {"; Catalogue \u00A0 notes", "[SK-42]", "a=6378245", "f=298.3", "", "[New]", "a=1", "", "[UTM]", "a=6378137"},
       "; Catalogue \xC2\xA0 notes\n[SK-42]\na=6378245\nf=298.3\n\n[New]\na=1\n\n[UTM]\r\na=6378137\r\n"},
      {"windows-1251 comments kept, a Cyrillic line added in that code page, one beyond it in UTF-8",
       "; \xCA\xE8\xBF\xE2\r\na=1\r\n",
       {"; Київ", "a=1", "; Львів", "; 中"},
       "; \xCA\xE8\xBF\xE2\r\na=1\r\n; \xCB\xFC\xE2\xB3\xE2\r\n; \xE4\xB8\xAD\r\n"},
      {"utf8 file: a Cyrillic line added in UTF-8",
       "a=1\n",
       {"a=1", "; Київ"},
       "a=1\n; \xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2\n"},
      {"utf16le with its mark",
       Utf16(u"; \u041A\r\na=1\r\n", false, true),
       {"; К", "a=2"},
       Utf16(u"; \u041A\r\na=2\r\n", false, true)},
      {"utf8 mark kept", "\xEF\xBB\xBF; c\na=1\n", {"; c", "a=1", "b=2"}, "\xEF\xBB\xBF; c\na=1\nb=2\n"},
      {"last line without a line end stays so", "a\r\nb", {"a", "b", "c"}, "a\r\nb\r\nc"},
      {"a file without line ends gets CR LF", "a", {"z", "a"}, "z\r\na"},
      {"blank last line kept", "a\n\n", {"a", "b", ""}, "a\nb\n\n"},
      {"everything removed", "a\nb\n", {}, ""},
      {"into an empty file", "", {"a", "b"}, "a\r\nb\r\n"},
  };
  TempDir dir;
  for (const TEditCase& c : cases) {
    TTextFileLines file;
    file.SetBytes(c.bytes);
    const std::string written = file.EditedBytes(c.edited);
    EXPECT_EQ(written, c.expected) << c.name;
    WriteBytes(dir.File("t.txt"), written);
    EXPECT_EQ(ReaderLines(dir.File("t.txt")), c.edited) << c.name << ": read back";
  }
}

// The number of lines of the longest common subsequence, by the table of prefixes.
size_t CommonSubsequenceLength(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::vector<size_t>> t(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j)
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
  return t[a.size()][b.size()];
}

// The kept lines are equal pairs in order, and as many as can be kept: the length of the longest
// common subsequence, on random edits of random files of few distinct lines.
TEST(TextFileLines, KeptLinesAreALongestCommonSubsequence) {
  std::mt19937 random(36);
  for (int round = 0; round < 400; ++round) {
    const auto line = [&] { return std::string(1, static_cast<char>('a' + random() % 4)); };
    std::vector<std::string> a(random() % 14), b;
    for (std::string& s : a) s = line();
    b = a;
    for (int edits = static_cast<int>(random() % 6); edits > 0; --edits) {
      const size_t at = b.empty() ? 0 : random() % (b.size() + 1);
      switch (random() % 3) {
        case 0: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), line()); break;
        case 1:
          if (at < b.size()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        default:
          if (at < b.size()) b[at] = line();
      }
    }
    const auto kept = KeptLines(a, b, 1000);
    ASSERT_EQ(kept.size(), CommonSubsequenceLength(a, b)) << "round " << round;
    for (size_t k = 0; k < kept.size(); ++k) {
      ASSERT_EQ(a[kept[k].first], b[kept[k].second]);
      if (k > 0) {
        ASSERT_TRUE(kept[k].first > kept[k - 1].first && kept[k].second > kept[k - 1].second);
      }
    }
  }
  // Beyond the limit of edit places only the common beginning and end are kept.
  const std::vector<std::string> a{"s", "x", "1", "y", "2", "e"}, b{"s", "1", "z", "2", "e"};
  EXPECT_EQ(KeptLines(a, b, 1).size(), 3u);
  EXPECT_EQ(KeptLines(a, b, 1000).size(), 4u);
}

// The two ends of a file: whole lines from its beginning and from its end, as the reader reads
// them, and between them exactly the bytes that hold the other lines, so that nothing is lost
// unsaid: the lines not shown are those the bytes between hold.
TEST(TextFileLines, EndsOfAFileAreItsFirstAndLastLines) {
  std::string points;
  for (int i = 1; i <= 300; ++i)
    points += "P" + std::to_string(i) + " 5591643.825 324153.019 " + std::to_string(i) + "\r\n";
  std::u16string points16(points.begin(), points.end());
  std::string cyrillic;
  for (int i = 1; i <= 300; ++i) cyrillic += "\xCF\xF3\xED\xEA\xF2 " + std::to_string(i) + "\n";  // "Пункт" in 1251
  struct TCase {
    const char* name;
    std::string bytes;
    TTextEncoding encoding;
  };
  const std::vector<TCase> files = {
      {"utf8 CR LF", points, {}},
      {"utf8 LF without a last line end", cyrillic.substr(0, cyrillic.size() - 1), {}},
      {"utf16le with mark", Utf16(points16, false, true), {TTextUnits::Utf16LE, 2}},
      {"utf16be without mark", Utf16(points16, true, false), {TTextUnits::Utf16BE, 0}},
  };
  TempDir dir;
  const std::string path = dir.File("big.txt");
  for (const TCase& c : files) {
    WriteBytes(path, c.bytes);
    const std::vector<std::string> all = ReaderLines(path);
    for (const auto& [head, tail] :
         std::vector<std::pair<size_t, size_t>>{{500, 700}, {1001, 999}, {64, 64}, {7, 3}, {1, 1}, {100000, 100000}}) {
      TTextFileEnds ends;
      ASSERT_TRUE(ReadTextFileEnds(path, head, tail, ends));
      const std::string at = std::string(c.name) + ", " + std::to_string(head) + "/" + std::to_string(tail);
      EXPECT_EQ(ends.fileBytes, static_cast<int64_t>(c.bytes.size())) << at;
      ASSERT_LE(ends.headEnd, ends.tailBegin) << at;
      ASSERT_LE(ends.head.size() + ends.tail.size(), all.size()) << at;
      // No more than asked for is read.
      EXPECT_LE(ends.headEnd, static_cast<int64_t>(c.encoding.markBytes + head)) << at;
      EXPECT_GE(ends.tailBegin, static_cast<int64_t>(c.bytes.size()) - static_cast<int64_t>(tail)) << at;
      // The lines of the bytes between the ends, with the ends, are the file's lines.
      const std::string between =
          c.bytes.substr(static_cast<size_t>(ends.headEnd), static_cast<size_t>(ends.tailBegin - ends.headEnd));
      std::vector<std::string> joined = ends.head;
      const bool firstCut = ends.headCut;
      if (firstCut) {
        EXPECT_EQ(ends.head.size(), 1u) << at;
        // A first line longer than the head is given cut: the rest of it comes first between.
        EXPECT_EQ(all[0].compare(0, ends.head[0].size(), ends.head[0]), 0) << at;
        joined.clear();
      }
      for (const TTextLineSpan& s : SplitTextLines(between, {c.encoding.units, 0}))
        joined.push_back(DecodeTextLine(between.substr(s.begin, s.textEnd - s.begin), c.encoding.units));
      if (firstCut && !joined.empty()) joined[0] = ends.head[0] + joined[0];
      joined.insert(joined.end(), ends.tail.begin(), ends.tail.end());
      EXPECT_EQ(joined, all) << at;
      if (head >= 500) {
        EXPECT_FALSE(ends.head.empty()) << at;
      }
      if (tail >= 500 && ends.headEnd < ends.fileBytes) {
        EXPECT_FALSE(ends.tail.empty()) << at;
      }
    }
  }
  TTextFileEnds ends;
  EXPECT_FALSE(ReadTextFileEnds(dir.File("missing.txt"), 10, 10, ends));
}

}  // namespace
}  // namespace pelorin
